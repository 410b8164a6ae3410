// df_sysdump: prints the "system" and "bodies" lines of a star's system at a given time, through the
// game's own dump writer, so that a star can be shown to give the same system bit for bit.
//
//   df_sysdump HIP TIME           the parameter pass, as the galactic map's preview builds it
//   df_sysdump HIP TIME --full    the full build with models, through the jump the game makes
//
// Run it in the runtime folder: it reads "galaxy/gal_db.txt" and "galaxy/city.txt" there.
#include "base/maths.h"
#include "core/core_init.h"
#include "galaxy/galaxy.h"
#include "host/host_system.h"
#include "platform/platform_bitmap.h"
#include "ships/ships.h"
#include "systems/systems.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: df_sysdump HIP TIME [--full]\n");
    return 2;
}

bool read_number(const char *text, unsigned long max, unsigned long *value)
{
    char *end = nullptr;
    errno = 0;
    *value = std::strtoul(text, &end, 10);
    return *text >= '0' && *text <= '9' && *end == '\0' && errno == 0 && *value <= max;
}

} // namespace

int main(int argc, char **argv)
{
    unsigned long hip = 0, time_value = 0;
    bool full = argc == 4 && std::strcmp(argv[3], "--full") == 0;
    if ((argc != 3 && !full) || !read_number(argv[1], GL_MAX_HIP_ID - 1, &hip) ||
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
