// Fuzz target of texture templates: the first byte picks the use, the rest is the stored template.
// Every use reads it as a set's folder does, then generates it: 0 and 1 into a small map as the
// designer and the arrivals do, 2 as a planet's sphere map from its first layer.
#include "fuzz_support.h"
#include "base/maths.h"
#include "base/settings.h"
#include "geometry/geometry.h"
#include "systems/systems.h"

#include <dirent.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t FZ_MAP_SIZE = 32;

// The shipped templates of every set, each behind the switches of each use.
void fz_write_seeds()
{
    const char *const sets[] = {"planets/gas_giant_templates", "planets/rock_templates",
                                "planets/life_templates",      "planets/desert_templates",
                                "planets/atmos_templates",     "nebula_templates"};
    for (const char *set : sets) {
        std::string folder = std::string(DF_GAME_DIR "/textures/") + set;
        DIR *dir = opendir(folder.c_str());
        if (!dir)
            continue;
        std::vector<std::string> names;
        while (dirent *entry = readdir(dir))
            if (std::strstr(entry->d_name, ".tmp"))
                names.push_back(entry->d_name);
        closedir(dir);
        std::sort(names.begin(), names.end());
        for (const std::string &name : names) {
            static TXT_text_temp temp;
            if (txut_read_temp_file((folder + "/" + name).c_str(), &temp) != 0)
                continue;
            std::vector<uint8_t> bytes(1 + TX_TEMP_FILE_SIZE);
            txut_encode_temp(&temp, bytes.data() + 1);
            bytes[0] = std::strstr(set, "rock") ? 2 : 0;
            fz_write_seed(name.c_str(), bytes.data(), bytes.size());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder()) {
        const char *const folders[] = {nullptr};
        fz_enter_folder(folders);
        fz_write_seeds();
        std::exit(0);
    }
    const char *const folders[] = {"set", nullptr};
    fz_enter_folder(folders);
    mt_create_angle_tables();
    const uint32_t sizes[7] = {512, 256, 512, 512, 512, 512, 512};
    std::memcpy(in_video_settings.text_size, sizes, sizeof sizes);
    in_video_settings.surface_text_size = 1024;
    txwn_window_init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || !fz_write_file("set/temp_fz.tmp", data + 1, size - 1))
        return 0;
    static TXT_text_temp temps[2];
    static BMT_texture target;
    static TXT_text_layer layer;
    static std::vector<float> lattice(TX_LATTICE_SIZE);
    if (!target.pixels)
        txut_create_texture_map(FZ_MAP_SIZE, FZ_MAP_SIZE, 1, 0, &target);
    const uint8_t use = data[0] % 3;
    fz_run([&] {
        uint32_t count = 0;
        txut_load_temp_files("set", 2, -1, &count, temps);
        if (count == 0)
            return;
        if (use < 2) {
            target.width = target.height = FZ_MAP_SIZE;
            txut_create_text_map(&temps[0], &target, use == 0 ? 3 : 99);
        } else {
            layer = TXT_text_layer{};
            layer.texture = &target;
            target.width = target.height = FZ_MAP_SIZE;
            txut_set_noise_from_temp(&temps[0], 77, &layer, lattice.data());
            uint32_t column = 0, row = 0;
            txgn_create_sphere_text_part(&layer, lattice.data(), &column, &row, 100000000);
        }
    });
    return 0;
}
