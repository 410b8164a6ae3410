// df_sysdump: prints the "system" and "bodies" lines of a star's system at a given time (the full
// build also the "market" lines of its arrival), through the game's own dump writer, so that a
// star can be shown to give the same system bit for bit.
//
//   df_sysdump HIP TIME           the parameter pass, as the galactic map's preview builds it
//   df_sysdump HIP TIME --full    the full build with models, through the jump the game makes
//   df_sysdump HIP TIME --full --bmp DIR
//                                 and each body's texture, the ring image, the six atmosphere
//                                 textures, the nebula texture and one finished near-planet
//                                 texture as BMP files in DIR (which must exist)
//
// Run it in the runtime folder: it reads "galaxy/gal_db.txt" and "galaxy/city.txt" there.
#include "base/maths.h"
#include "base/screen.h"
#include "core/core_init.h"
#include "galaxy/galaxy.h"
#include "host/host.h"
#include "host/host_gfx_native.h"
#include "host/host_system.h"
#include "platform/platform.h"
#include "platform/platform_bitmap.h"
#include "ships/ships.h"
#include "systems/systems.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: df_sysdump HIP TIME [--full [--bmp DIR]]\n");
    return 2;
}

bool read_number(const char *text, unsigned long max, unsigned long *value)
{
    char *end = nullptr;
    errno = 0;
    *value = std::strtoul(text, &end, 10);
    return *text >= '0' && *text <= '9' && *end == '\0' && errno == 0 && *value <= max;
}

// The generated textures need slots with surfaces, as the display start-up gives the game: a null
// display at 32 bits, the settings' texture sizes, and the bitmap slots.
void start_textures()
{
    in_load_options();
    sc_screen.bits_per_pixel = 32;
    d3d_texture_format = {32, HOST_PF_RGB | HOST_PF_ALPHAPIXELS, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    if (host_dd_create(&in_dx.ddraw) != HOST_OK)
        std::fprintf(stderr, "df_sysdump: no display object; textures stay empty\n");
    bm_init();
    bm_load_bmp_files();
}

void write_slot(const std::string &dir, const char *name, uint32_t slot)
{
    const BMT_texture &t = bm_textures[slot];
    if (t.surface)
        bm_write_bmp_file((dir + "/" + name).c_str(), t.surface, t.width, t.height, 32);
}

// The first solid planet's detail texture, made 5000 texels a call as the frame makes it.
void write_near_planet(const std::string &dir, uint32_t planet_count)
{
    for (uint32_t n = 1; n < planet_count; ++n) {
        PLT_planet *p = &sl_planets[n];
        if (!pl_is_solid(p->type))
            continue;
        nptx_near_planet_slot[0] = n | NPTX_REQUESTED;
        uint32_t calls = 0;
        while (nptx_near_planet_slot[0] != PL_NONE && (nptx_near_planet_slot[0] & (NPTX_REQUESTED | NPTX_GENERATING)) &&
               calls < 100000) {
            nptx_create_near_planet_text(0, p, 5000);
            ++calls;
        }
        write_slot(dir, "near_planet.bmp", TX_SLOT_NEAR_PLANET);
        std::fprintf(stderr, "near planet %u: %u calls of 5000 texels\n", n, calls);
        return;
    }
}

void write_bitmaps(const std::string &dir, uint32_t planet_count)
{
    char name[64];
    for (uint32_t n = 0; n < planet_count; ++n) {
        const PLT_planet *p = &sl_planets[n];
        if (p->type == PL_EMPTY_TYPE || p->texture >= static_cast<uint32_t>(BM_MAX_TEXTURES))
            continue;
        std::snprintf(name, sizeof name, "body_%02u.bmp", n);
        write_slot(dir, name, p->texture);
    }
    write_slot(dir, "ring.bmp", PLRG_RING_SLOT);
    for (uint32_t k = 0; k < 6; ++k) {
        std::snprintf(name, sizeof name, "atmos_%u.bmp", k);
        write_slot(dir, name, TX_SLOT_ATMOS + k);
    }
    write_slot(dir, "nebula.bmp", TX_SLOT_NEBULA);
    write_near_planet(dir, planet_count);
}

} // namespace

int main(int argc, char **argv)
{
    unsigned long hip = 0, time_value = 0;
    bool full = (argc == 4 || argc == 6) && std::strcmp(argv[3], "--full") == 0;
    bool bmp = full && argc == 6 && std::strcmp(argv[4], "--bmp") == 0;
    if ((argc != 3 && !full) || (argc == 6 && !bmp) || !read_number(argv[1], GL_MAX_HIP_ID - 1, &hip) ||
        !read_number(argv[2], 0xFFFFFFFFul, &time_value))
        return usage();

    host_dump_open_stdout();
    sl_show_progress = 0;
    mt_create_angle_tables();
    in_connect_systems();
    in_allocate_pools();
    msg_init();
    nm_init();
    gl_init();
    // A star with a system file builds from it, as in the game: the file may name texture templates.
    txwn_window_init();
    gledld_load_system_files();
    int star = gldb_find_hip_id(static_cast<int>(hip));
    if (star < 0) {
        std::fprintf(stderr, "df_sysdump: no star has catalogue number %lu\n", hip);
        return 1;
    }
    uint32_t t = static_cast<uint32_t>(time_value);
    if (full) {
        start_textures();
        pl_init();
        pl_create_planet_models();
        // The ship designs and skins are drawn from the generator on every arrival, so the
        // start-up's Ship Database is made as the game makes it, the player's blue skin included.
        std::snprintf(bm_textures[39].path, sizeof bm_textures[39].path, "%s",
                      "textures/ships/ship_blue.bmp");
        kzsh_init_ship_types();
        kzsh_create_sys_ships(star);
        in_create_user_ship();
        sl_jump_to_solar_system(star, 0, t);
        if (bmp)
            write_bitmaps(argv[5], sl_system_state.planet_count);
    } else {
        PLT_sun sun = {};
        uint32_t main_count = 0, planet_count = 0;
        sl_create_solar_system(star, gl_planets, &sun, &main_count, &planet_count, t, 1);
        sldp_dump_system(gl_planets, main_count, planet_count, star, t,
                         sl_det_star_race(star, nullptr, nullptr), -1);
    }
    host_dump_close();
    return 0;
}
