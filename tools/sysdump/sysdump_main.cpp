// df_sysdump: prints the "system" and "bodies" lines of a star's system at a given time (the full
// build also the "market" lines of its arrival), through the game's own dump writer, so that a
// star can be shown to give the same system bit for bit.
//
//   df_sysdump HIP TIME           the parameter pass, as the galactic map's preview builds it
//   df_sysdump HIP TIME --full    the full build with models, through the jump the game makes
//   df_sysdump HIP TIME --full --surface N
//                                 and then planet N's surface loaded as the approach loads it:
//                                 its "surface load" line is the last line
//   df_sysdump HIP TIME --full --surface N --view H SUN
//                                 and ship 0 and the camera placed as "near planet N H SUN"
//                                 places them, the surface built from phase 0 until it is live
//                                 (at most 20000 steps): its "surface cycle" line and the
//                                 "surface group" lines after it are the last
//   df_sysdump HIP TIME --full --bmp DIR
//                                 and each body's texture, the ring image, the six atmosphere
//                                 textures, the nebula texture and one finished near-planet
//                                 texture as BMP files in DIR (which must exist); the exit
//                                 status is 1 when any of them could not be written
//
// Run it in the runtime folder: it reads "galaxy/gal_db.txt" and "galaxy/city.txt" there, and
// --full everything the game's start-up reads.
#include "base/clock.h"
#include "base/maths.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "galaxy/galaxy.h"
#include "host/host.h"
#include "host/host_system.h"
#include "platform/platform.h"
#include "platform/platform_bitmap.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "world/world.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A height as the script's "near planet" takes it: a number, or one ending in r (radii).
bool view_height(const char *text)
{
    std::string h = text;
    if (h.size() > 1 && h.back() == 'r')
        h.pop_back();
    char *end = nullptr;
    errno = 0;
    const double value = std::strtod(h.c_str(), &end);
    return !h.empty() && *end == '\0' && errno == 0 && value == value && value > -1e12 && value < 1e12;
}

int usage()
{
    std::fprintf(stderr, "usage: df_sysdump HIP TIME [--full [--bmp DIR | --surface N [--view H SUN]]]\n");
    return 2;
}

bool read_number(const char *text, unsigned long max, unsigned long *value)
{
    char *end = nullptr;
    errno = 0;
    *value = std::strtoul(text, &end, 10);
    return *text >= '0' && *text <= '9' && *end == '\0' && errno == 0 && *value <= max;
}

// The game's own start-up before the jump, on the null host: the settings and devices, the pools,
// static vertex buffers, bitmaps and module start-ups, then every model type (the part profiles,
// wing templates and ship designs the system's ships are built from). The start star is the one
// asked for, so the ships made at start-up are that system's, as a game started there makes them;
// then the game's own first jump, at the time asked for. -1 when the catalogue lacks the star.
int start_game(unsigned long hip, uint32_t time_value)
{
    // The input devices are the one start-up left out: the tool reads no input, and their start-up
    // would take the dump, which goes to standard output here, for the harness's own.
    for (INT_startup &s : in_device_startups)
        if (std::strcmp(s.name, "in_input_init") == 0)
            s.start = [] {};
    in_game_init();
    in_initialise();
    int star = gldb_find_hip_id(static_cast<int>(hip));
    if (star < 0)
        return -1;
    sl_system_state.star = star;
    sl_show_progress = 0;
    in_create_object_types();
    game_seconds = time_value;
    in_create_objects();
    return star;
}

// A picture that cannot be written is counted, so the run can say it failed.
uint32_t write_failures = 0;

void write_slot(const std::string &dir, const char *name, uint32_t slot)
{
    const BMT_texture &t = bm_textures[slot];
    const std::string path = dir + "/" + name;
    if (!t.surface) {
        std::fprintf(stderr, "df_sysdump: no picture in texture slot %u for %s\n", slot, path.c_str());
        ++write_failures;
    } else if (bm_write_bmp_file(path.c_str(), t.surface, t.width, t.height, 32) != 0) {
        std::fprintf(stderr, "df_sysdump: could not write %s\n", path.c_str());
        ++write_failures;
    }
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
    bool view = argc == 9 && std::strcmp(argv[6], "--view") == 0;
    bool full = (argc == 4 || argc == 6 || view) && std::strcmp(argv[3], "--full") == 0;
    bool bmp = full && argc == 6 && std::strcmp(argv[4], "--bmp") == 0;
    bool surface = full && (argc == 6 || view) && std::strcmp(argv[4], "--surface") == 0;
    unsigned long surface_planet = 0, sun_angle = 0;
    if (surface && !read_number(argv[5], PL_MAX_PLANETS - 1, &surface_planet))
        return usage();
    if (view && (!surface || !read_number(argv[8], 3599, &sun_angle) || !view_height(argv[7])))
        return usage();
    if ((argc != 3 && !full) || (argc == 6 && !bmp && !surface) || !read_number(argv[1], GL_MAX_HIP_ID - 1, &hip) ||
        !read_number(argv[2], 0xFFFFFFFFul, &time_value))
        return usage();

    host_dump_open_stdout();
    if (full) {
        if (start_game(hip, static_cast<uint32_t>(time_value)) < 0) {
            std::fprintf(stderr, "df_sysdump: no star has catalogue number %lu\n", hip);
            return 1;
        }
        if (bmp)
            write_bitmaps(argv[5], sl_system_state.planet_count);
        if (surface) {
            // As the approach does: leave whatever surface the jump loaded, then load this one.
            fr_active = frrg_active = nullptr;
            fr_first_cycle = 0;
            sl_system_state.current_planet = static_cast<uint32_t>(surface_planet);
            if (frbd_city_db)
                frbd_city_db->planet = -1;
            if (view && !hr_place_near_planet(static_cast<int>(surface_planet), argv[7],
                                              static_cast<int>(sun_angle), 0)) {
                std::fprintf(stderr, "df_sysdump: planet %lu is not in use\n", surface_planet);
                return 1;
            }
            fr_load_fractal(static_cast<uint32_t>(surface_planet));
            if (view) {
                // The land and water lists need the surface's vertex buffers: the null display's
                // Direct3D object makes them, as the screen start-up does.
                if (!in_dx.ddraw && host_dd_create(&in_dx.ddraw) != HOST_OK)
                    in_dx.ddraw = nullptr;
                if (in_dx.ddraw && !in_dx.d3d && host_dd_query_direct3d(in_dx.ddraw, &in_dx.d3d) != HOST_OK)
                    in_dx.d3d = nullptr;
                if (!in_dx.d3d || fr_create_vb() != 0) {
                    std::fprintf(stderr, "df_sysdump: the surface's vertex buffers could not be made\n");
                    return 1;
                }
                // The machine as the frame loop runs it, one step a frame, until the surface is live.
                uint32_t steps = 0;
                while (!fr_active && fr_first_cycle && steps++ < 20000)
                    frsd_cull_sd_fractal_poly_faces();
                if (!fr_active) {
                    std::fprintf(stderr, "df_sysdump: the surface did not become live\n");
                    return 1;
                }
            }
        }
        host_dump_close();
        if (write_failures) {
            std::fprintf(stderr, "df_sysdump: %u pictures not written\n", write_failures);
            return 1;
        }
        return 0;
    }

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
    PLT_sun sun = {};
    uint32_t main_count = 0, planet_count = 0;
    sl_create_solar_system(star, gl_planets, &sun, &main_count, &planet_count, t, 1);
    sldp_dump_system(gl_planets, main_count, planet_count, star, t, sl_det_star_race(star, nullptr, nullptr), -1);
    host_dump_close();
    return 0;
}
