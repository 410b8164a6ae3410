// Fuzz target of ship templates "ship_temps/sdsh_NAME.temp": the file listed as the ship lists do,
// then loaded and built into a flown design, whose models go back to their pools afterwards.
#include "fuzz_support.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/settings.h"
#include "geometry/geometry.h"
#include "geometry/geometry_kit.h"
#include "geometry/geometry_lathe.h"
#include "platform/platform.h"
#include "shipdesign/shipdesign.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

std::vector<SPT_poly_entry> fz_table(SP_POLY_TABLE_SIZE);
std::vector<uint8_t> fz_pools[SP_CLASSES];
std::vector<SDT_bsphere_vertex> fz_spheres(SD_BSPHERE_LIST_MAX);

// The fixed slots the part meshes name: found without loading anything.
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
    bm_texture_count = 182;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (fz_seed_folder())
        std::exit(0); // the shipped library is the seed
    const char *const folders[] = {"ship_temps", "textures", nullptr};
    fz_enter_folder(folders);
    // The part meshes the builders turn and bend are the shipped ones.
    if (symlink(DF_GAME_DIR "/objects", "objects") != 0)
        std::abort();
    mt_create_angle_tables();
    sp_poly_table = fz_table.data();
    for (int c = 0; c < SP_CLASSES; ++c) {
        fz_pools[c].assign(static_cast<size_t>(sp_poly_def_record_size(c + 1)) * sp_poly_classes[c].records, 0);
        sp_poly_defs[c] = fz_pools[c].data();
    }
    in_use_static_vbs = 0;
    sd_bsphere_vertex_list = fz_spheres.data();
    fz_seed_texture_slots();
    sdsh_init();
    sd_create_thrust_objects();
    for (SDWDT_gun &g : sdwd_guns)
        g.model = 0xFFFFFFFFu;
    for (SDWDT_beam_weapon &b : sdwd_beam_weapons)
        b.model = 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fz_write_file("ship_temps/sdsh_Fz.temp", data, size))
        return 0;
    static auto design = std::make_unique<SDSHT_ship_design>();
    fz_run([] {
        char name[64] = {};
        uint32_t category = 0, style = 0;
        sdsh_det_ship_file_char("ship_temps/sdsh_Fz.temp", name, &category, &style);
        *design = SDSHT_ship_design{};
        sdsh_load_ship_design("Fz", design.get());
    });
    sdsh_delete_ship_pd_ids(design.get());
    return 0;
}
