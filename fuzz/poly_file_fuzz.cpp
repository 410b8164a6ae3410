// Fuzz target of polygon model files: the first byte picks the reader, the rest is the file. 0 reads
// it into the composite, 1 makes a model record of it, 2 loads it as a lathe profile and turns a
// piece from it, as the designers do with their templates.
#include "fuzz_support.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/settings.h"
#include "geometry/geometry.h"
#include "geometry/geometry_kit.h"
#include "geometry/geometry_lathe.h"
#include "platform/platform.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<SPT_poly_entry> fz_table(SP_POLY_TABLE_SIZE);
std::vector<uint8_t> fz_pools[SP_CLASSES];
std::vector<SDT_bsphere_vertex> fz_spheres(SD_BSPHERE_LIST_MAX);
constexpr uint16_t FZ_FIXED_SLOTS = 182; // the start-up layout; the face-texture cache starts after it
constexpr uint32_t FZ_MODEL_ID = 5;

// The fixed slots the shipped model files name: found without loading anything.
void fz_seed_texture_slots()
{
    const struct {
        int slot;
        const char *path;
    } named[] = {{3, "textures/station_gen.bmp"}, {15, "textures/gun.bmp"}, {16, "textures/missile.bmp"},
                 {30, "textures/ship_part.bmp"},  {31, "textures/ships/ship_tiger.bmp"},
                 {51, "textures/build_gen.bmp"},  {57, "textures/animals/animal1.bmp"}};
    for (const auto &n : named)
        std::snprintf(bm_textures[n.slot].path, sizeof bm_textures[n.slot].path, "%s", n.path);
}

// The shipped model files, each behind the switches of the first and the last reader.
void fz_write_seeds()
{
    std::string folder = DF_GAME_DIR "/objects";
    DIR *dir = opendir(folder.c_str());
    if (!dir)
        return;
    std::vector<std::string> names;
    while (dirent *entry = readdir(dir))
        if (std::string(entry->d_name).size() > 4 && entry->d_name[0] != '.')
            names.push_back(entry->d_name);
    closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        FILE *fp = std::fopen((folder + "/" + name).c_str(), "rb");
        if (!fp)
            continue;
        std::vector<uint8_t> bytes(1);
        int c;
        while ((c = std::fgetc(fp)) != EOF)
            bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(fp);
        for (uint8_t mode : {0, 2}) {
            bytes[0] = mode;
            fz_write_seed((std::to_string(mode) + "_" + name).c_str(), bytes.data(), bytes.size());
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder()) {
        fz_write_seeds();
        std::exit(0);
    }
    const char *const folders[] = {"objects", "textures", nullptr};
    fz_enter_folder(folders);
    mt_create_angle_tables();
    sp_poly_table = fz_table.data();
    for (int c = 0; c < SP_CLASSES; ++c) {
        fz_pools[c].assign(static_cast<size_t>(sp_poly_def_record_size(c + 1)) * sp_poly_classes[c].records, 0);
        sp_poly_defs[c] = fz_pools[c].data();
    }
    in_use_static_vbs = 0;
    sd_bsphere_vertex_list = fz_spheres.data();
    fz_seed_texture_slots();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || !fz_write_file("objects/fz.txt", data + 1, size - 1))
        return 0;
    static auto comp = std::make_unique<SDT_comp_poly_def>();
    static auto profile = std::make_unique<SDT_poly_def>();
    static auto piece = std::make_unique<SDT_poly_def>();
    bm_texture_count = FZ_FIXED_SLOTS;
    const uint8_t mode = data[0] % 3;
    fz_run([&] {
        uint32_t count = 0;
        if (mode == 0) {
            in_read_polygon_file("objects/fz.txt", comp.get(), &count);
        } else if (mode == 1) {
            in_create_d3d_polygon_file("objects/fz.txt", FZ_MODEL_ID);
        } else {
            sd_load_poly_template("objects/fz.txt", 0, profile.get());
            float radius = 0.0f;
            sd_create_lathe(profile.get(), piece.get(), 3 + data[size - 1] % 18, 2.5f, 7.0f, &radius);
        }
    });
    // The model record goes back to its pool, as a freed design's does.
    if (fz_table[FZ_MODEL_ID].model) {
        fz_table[FZ_MODEL_ID].model->vertex_count = 0;
        fz_table[FZ_MODEL_ID].model = nullptr;
    }
    return 0;
}
