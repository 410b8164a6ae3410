// Start-up: the application window, the devices, the memory pools and the module start-ups,
// in the phases that run before the frame loop.
#include "buildings/buildings.h"
#include "base/clock.h"
#include "base/jobs.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "base/screen.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "core/core_input.h"
#include "core/core_main.h"
#include "core/core_screen.h"
#include "galaxy/galaxy.h"
#include "geometry/geometry.h"
#include "host/host.h"
#include "life/life.h"
#include "platform/platform.h"
#include "render/render.h"
#include "screens/dock/advert.h"
#include "screens/screens.h"
#include "screens/design/texture_win.h"
#include "screens/cockpit/info.h"
#include "screens/maps/solar_map.h"
#include "screens/options/options.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "weapons/weapons.h"
#include "world/world.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The start-up's work that runs beside the main thread, joined where its results are first used.
static UTT_job_set in_startup_jobs;
void (*in_catalogue_load)() = gl_load_catalogue;

int32_t in_start_hip_id = -1;
char (&in_user_ship_design)[IN_DESIGN_NAME_SIZE] = kzsh_player_design_name;
char in_system_ship_design[IN_DESIGN_NAME_SIZE] = "";
uint32_t &in_user_ship_class = kzsh_player_category;
SDSHT_ship_design in_user_design = {}; // the player's design, at the head of "Ship Database"
uint32_t in_jump_time = 0;             // game_seconds at the last jump

/* ---- start-up tables: the order is the contract, tests read and replace the entries ---- */

INT_startup in_device_startups[IN_DEVICE_STARTUPS] = {
    {"in_load_options", in_load_options},
    {"ff_init_effects", ff_init_effects},
    {"in_input_init", [] { in_input_init(); }}, // a failed device is logged by its start-up
    // A game without its display would use a null device every frame: stop with a clear entry.
    {"in_screen_init",
     [] {
         if (in_screen_init() != 0)
             LOG_FATAL_AS("in_game_init", "Display start-up failed");
     }},
    {"in_sound_init", [] { in_sound_init(); }},
    {"dm_music_init", [] { dm_music_init(); }},
    {"kzvp_create_vb", kzvp_create_vb},
};

// Names before windows, the galaxy before the surface and the systems, window fonts before the
// screens' windows, and the system-file list last.
INT_startup in_module_startups[IN_MODULE_STARTUPS] = {
    {"lt_init", lt_init},
    {"sv_init", sv_init},
    {"gl_init",
     [] {
         in_startup_jobs.wait_for("gl_load_catalogue");
         gl_init();
         // The map's and the system editor's windows stand above the catalogue they show.
         glwn_window_init();
         gledwn_window_init();
         lt_window_sets[1] = glwn_system_win; // "language/galactic_windows.txt"
         lt_window_sets[3] = gledwn_system_win; // "language/galactic_edit_windows.txt"
     }},
    {"fr_init",
     [] {
         fr_init();
         fr_set_planet_explored = gldb_set_planet_explored; // a loaded surface explores its planet
         // The build selects around the player and is the only measure of the player's height.
         fr_player_position = [](float position[3]) {
             const RNT_poly *p = kz_ships && kz_ships[0].poly ? kz_ships[0].poly : nullptr;
             position[0] = p ? p->x : sc_view.x;
             position[1] = p ? p->y : sc_view.y;
             position[2] = p ? p->z : sc_view.z;
         };
         // The cities draw through the building renderers and read the scene's night and light.
         frbd_draw = {rnbd_render_building_mtrl, rnbd_render_building_opaque,
                      rnbd_render_building_mesh,  rnbd_render_building_alpha,
                      rnbd_render_train,          rn_render_poly,
                      &rn_night,                  rn_ambient_level,
                      rnbb_render_pass};
         // The ring field's bursts, drawing and target, from the layers above it.
         frrg_explode = [](const float *p, const float *d, float size, float speed) {
             kzex_create_explosion(p, d, size, speed, &bm_textures[21], 1, 1);
         };
         frrg_draw_poly = [](RNT_poly *poly) { rn_render_poly(poly, 0.0f); };
         frrg_restore_scene_light = [] {
             d3d_set_render_state(139, static_cast<uint32_t>(rn_ambient_level[0]) * 65536u +
                                           static_cast<uint32_t>(rn_ambient_level[1]) * 256u +
                                           rn_ambient_level[2]);
             rn_set_sun_light(1.0f, 1.0f);
         };
         frrg_player_target = {&tg_target_kind, &tg_target_asteroid, &tg_target_object};
         frve_create_explosion = kzex_create_explosion; // a burning tree bursts into debris
         frve_draw_model = rn_render_poly_primitive;
         // The animals are drawn by the animal renderer and burst through the weapons' effects.
         fran_draw_animal = rnan_render_animal;
         fran_create_explosion = kzex_create_explosion;
         fran_add_debris_object = kzex_add_debris_object;
         fr_set_player_altitude = [](float altitude, uint32_t type) {
             if (kz_ships) {
                 kz_ships[0].altitude = altitude;
                 kz_ships[0].ground_face = type;
             }
         };
     }},
    // The design window first (records only, as the map's), then the bark and leaf pieces.
    {"ve_init",
     [] {
         vewn_init();
         ve_init();
     }},
    // The kit, then the designers on it, each design screen's windows after its designer. The kit
    // sits below the designers, so their start-ups run here, in the order the kit would run them.
    {"sd_init",
     [] {
         sd_init();
         sdsh_init();
         sdshwn_init();
         sdst_init();
         sdbd_init();
         sdanwn_init();
         sdan_init();
         ut_diag("\n\nSIZE OF SDT_poly_def : %d\n", static_cast<int>(sizeof(SDT_poly_def)));
     }},
    {"pl_init", pl_init},
    {"wn_init", wn_init},
    {"dc_init",
     [] {
         dc_init();
         lt_window_sets[4] = dc_main_win; // "language/dock_windows.txt"
     }},
    {"op_init",
     [] {
         op_init();
         lt_window_sets[0] = op_main_win; // "language/option_windows.txt"
     }},
    {"co_init", co_init},
    {"sc_init",
     [] {
         sc_init();
         lt_window_sets[6] = scwn_rem_view_win; // "language/main_windows.txt"
     }},
    {"nb_init", nb_init},
    {"ad_init", ad_init},
    {"sn_init", sn_init},
    {"tc_init", tc_init},
    {"nm_init", nm_init},
    {"msg_init", msg_init},
    {"mi_init", mi_init},
    {"fe_init_fire_effects", fe_init_fire_effects},
    {"miwn_init", miwn_init},
    {"em_init", em_init},
    {"in_init_info_win",
     [] {
         in_init_info_win();
         lt_window_sets[5] = in_option_win; // "language/ship_info_windows.txt"
     }},
    {"slmpwn_window_init",
     [] {
         slmpwn_window_init();
         lt_window_sets[2] = slmpwn_planet_win; // "language/solar_system_windows.txt"
     }},
    {"hl_init",
     [] {
         hl_init();
         lt_window_sets[7] = hl_help_win; // "language/help_windows.txt"
     }},
    {"txwn_window_init",
     [] {
         txwn_window_init();
         txwn_build_windows(); // the designer's windows stand above the templates they edit
     }},
    {"gledld_load_system_files", gledld_load_system_files},
};

/*
==================
init_app

The window class and the one window "GAME", then the settings and devices; 1 on success, 0 when
the window cannot be made.
==================
*/
int init_app()
{
    ut_diag("\nINITIALISING APPLICATION");
    if (!host_register_class("WINCLASS1", WindowProc)) {
        LOG_ERROR("Failed to Register Class");
        return 0;
    }
    host_show_cursor(0);
    // The device objects start as none; the display start-up chooses the device.
    d3d_best_device = -1;
    if (!host_create_window("GAME", 400, 300)) {
        LOG_ERROR("Failed to Create Window");
        return 0;
    }
    in_game_init();
    return 1;
}

/*
==================
in_game_init

Settings, then the devices in order. A device that fails logs itself and the game goes on
without it, so no result is examined.
==================
*/
int in_game_init()
{
    LOG_TRACE("Beginning Initialisation");
    in_video_description =
        static_cast<char *>(in_malloc(IN_VIDEO_DESCRIPTION_SIZE, "Video Description"));
    sc_screen.req_width = 1280;
    sc_screen.req_height = 1024;
    sc_screen.bits_per_pixel = 32;
    sc_screen.bytes_per_pixel = 4;
    for (int i = 0; i < IN_DEVICE_STARTUPS; ++i) {
        const INT_startup &s = in_device_startups[i];
        // The sound device and the music synthesiser (its sound font is the slow part) start on a
        // worker thread while the display starts: they share nothing with it, and their entries
        // are written after the display's, where a one-thread start writes them.
        if (std::strcmp(s.name, "in_screen_init") == 0 && i + 2 < IN_DEVICE_STARTUPS &&
            std::strcmp(in_device_startups[i + 1].name, "in_sound_init") == 0 &&
            std::strcmp(in_device_startups[i + 2].name, "dm_music_init") == 0) {
            void (*sound)() = in_device_startups[i + 1].start;
            void (*music)() = in_device_startups[i + 2].start;
            UTT_job_set audio;
            audio.start({{"in_sound_init", [sound, music] {
                              sound();
                              music();
                          }}});
            s.start();
            audio.join();
            i += 2;
            continue;
        }
        s.start();
    }
    // The driver's capabilities, then the description the display start-up built.
    HostDDCaps driver = {}, emulation = {};
    driver.dwSize = emulation.dwSize = 380;
    if (in_dx.ddraw)
        host_dd_get_caps(in_dx.ddraw, &driver, &emulation);
    dd_dump_caps(&driver, ut_diag_file());
    ut_diag("%s", in_video_description);
    LOG_TRACE_AS("game_init", "Initialise Complete");
    return 0;
}

// The figures were 32-bit: cap them rather than let them wrap.
static uint32_t in_cap_u32(uint64_t v)
{
    return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

static void in_write_memory_report()
{
    HostMemoryStatus ms;
    host_memory_status(&ms);
    uint32_t total = in_cap_u32(ms.total_phys);
    uint32_t avail = in_cap_u32(ms.avail_phys);
    LOG_TRACE_AS("in_initialise", "Memory Available %u %x", avail, avail);
    LOG_TRACE_AS("in_initialise", "Memory Total %u %x -> In use %u", total, total,
                 ms.load_percent);
    ut_diag("\n\nTOTAL MEMORY %u %x -> In Use %u", total, total, ms.load_percent);
    ut_diag("\n\nAVAILABLE MEMORY %u %x -> In Use %u", avail, avail, ms.load_percent);
}

static void in_write_allocation_total()
{
    ut_diag("\n\nTOTAL MEMORY ALLOCATED %u %x", in_malloc_total, in_malloc_total);
}

template <typename T> static void in_pool(T *&table, size_t records, const char *label)
{
    static_assert(alignof(T) <= alignof(std::max_align_t));
    table = static_cast<T *>(in_malloc(static_cast<uint32_t>(sizeof(T) * records), label));
}

/*
==================
in_allocate_pools

The game's tables, in the order of the diagnostics log.
==================
*/
void in_allocate_pools()
{
    in_pool(sp_poly_table, SP_POLY_TABLE_SIZE, "Poly Table");
    for (int c = 0; c < SP_CLASSES; ++c)
        sp_poly_defs[c] = static_cast<uint8_t *>(
            in_malloc(sp_poly_def_record_size(c + 1) * sp_poly_classes[c].records,
                      sp_poly_classes[c].label));
    in_pool(rn_polys, RN_MAX_POLYS + 1, "Polygons");
    in_pool(rn_lines, RN_MAX_LINES, "Lines");
    in_pool(rn_points, RN_MAX_POINTS, "Points");
    in_pool(rn_sprites, RN_MAX_SPRITES, "Sprites");
    in_pool(cl_view_objects, CL_MAX_OBJECTS, "View Objects");
    in_pool(cl_cull_list, CL_MAX_OBJECTS, "Cull Objects");
    in_pool(mouse_sel_objects, CL_MAX_OBJECTS, "mouse_sel_objects");
    in_pool(cl_view_primitives, CL_MAX_PRIMITIVES, "View Primitives");
    in_pool(pt_particles, PT_MAX_PARTICLES, "Particles");
    in_pool(kz_ships, KZ_MAX_SHIPS, "Ships");
    in_pool(kzsh_ship_db, 1, "Ship Database");
    in_pool(kzst_stations, KZST_MAX_STATIONS, "Stations");
    in_pool(kzgn_gun_fire, KZGN_MAX_GUN_FIRE, "Gun Fire");
    in_pool(kzgn_rail_fire, KZGN_MAX_RAIL_FIRE, "Rail Fire");
    in_pool(kzgn_beam_fire, KZGN_MAX_BEAM_FIRE, "Beam Fire");
    in_pool(kzgn_laser_fire, KZGN_MAX_LASER_FIRE, "Laser Fire");
    in_pool(kzms_missiles, KZMS_MAX_MISSILES, "Missile");
    in_pool(kzbm_beams, KZBM_MAX_BEAMS, "Beam");
    in_pool(frrg_asteroids, FRRG_MAX_ASTEROIDS, "Asteroids");
    in_pool(sp_stars, SP_MAX_STARS, "Star");
    in_pool(sl_planets, PL_MAX_PLANETS, "Planet");
    in_pool(sl_suns, PL_MAX_SUNS, "Suns");
    in_pool(sdbd_build_db, 1, "Building DB");
    in_pool(frbd_city_db, 1, "City DB");
    in_pool(kzshsq_squadron_ships, KZ_MAX_SHIPS, "Squadron Ships");
    in_pool(sp_d3d_vertices, SP_D3D_SCRATCH, "D3D Vertices");
    in_pool(sp_d3d_vert_indexes, SP_D3D_SCRATCH, "D3D Vert Indexes");
    in_pool(ut_text_buffer, IN_TEXT_BUFFER_SIZE, "Text Buffer");
}

/*
==================
in_initialise

Geometry, tables, pools, media, then the module start-ups; each step relies on the ones before.
==================
*/
void in_initialise()
{
    LOG_TRACE("Beginning Initialisation");
    in_set_screen_geometry();

    sc_look_angle_x = 0;
    sc_look_angle_y = 0;
    game_look_return = 1;

    mt_create_angle_tables();

    in_write_memory_report();

    // Counted from here, so the video text is not in the total.
    in_malloc_total = 0;
    in_allocate_pools();
    ut_diag("\nPOLY DEFINITION SIZE : %d -> ( %d V x 3 ) ( %d F )",
            static_cast<int>(sizeof(SDT_comp_poly_def)), static_cast<int>(sizeof(SDT_vertex)),
            static_cast<int>(sizeof(SDT_poly_face)));
    in_write_allocation_total();

    LOG_TRACE("Creating static Vertex Buffers");
    in_fill_static_vbs();
    game_mouse_x = 0;
    game_mouse_y = 0;

    // The catalogue is read while the textures, sounds and music load: it writes only the galaxy's
    // tables, which nothing reads before the galaxy's start-up waits for it.
    in_startup_jobs.start({{"gl_load_catalogue", in_catalogue_load}});
    bm_init();
    bm_load_bmp_files();
    wv_load_wav_files();
    mx_init();
    md_load_midi_files();
    mx_play_intro_music();
    kz_ships_generated = 0;

    in_connect_systems();
    LOG_TRACE("Initialising Libraries");
    for (const INT_startup &s : in_module_startups)
        s.start();

    for (const UTT_job_failure &f : in_startup_jobs.join())
        LOG_FATAL_AS("in_initialise", "Start-up work %s failed: %s", f.name.c_str(), f.what.c_str());

    in_write_memory_report();
    in_write_allocation_total();
}

/*
==================
in_det_start_star_id

The start star by catalogue number; "sol" when there is none or the catalogue lacks it.
==================
*/
void in_det_start_star_id()
{
    LOG_TRACE("Determing the starting Star ID");
    int star = -1;
    if (in_start_hip_id != -1)
        star = gldb_find_hip_id(in_start_hip_id);
    if (star == -1) {
        char sol[] = "sol";
        star = gldb_find_star_name(sol);
    }
    sl_system_state.star = star;
}

/*
==================
in_create_object_types

Builds every model type behind the title and the loading box at the bottom of the screen.
==================
*/
void in_create_object_types()
{
    LOG_TRACE("Creating Objects");
    sdal_init_alphabet();
    sc_draw_title_view();
    wn_prepare_status();
    const uint32_t bottom = 2;
    wn_show_progress("LOADING : Border Systems", 1, bottom);
    gl_create_border_stars();
    wn_show_progress("LOADING : Weapons", 10, bottom);
    sdwd_create_missile_types();
    sdwd_create_gun_types();
    sdwd_create_beam_weapon_types();
    wn_show_progress("LOADING : Spacecraft", 20, bottom);
    sdsh_load_ships();
    sdbd_load_trains();
    wn_show_progress("INITIALISING : Spacecraft", 30, bottom);
    in_set_flight_hooks();
    kzsh_init_ship_types();
    // The Ship Database loads its two named slots by the names the settings chose; a name longer
    // than a design's is cut, and then names no template.
    if (kzsh_ship_db) {
        struct {
            SDSHT_ship_design *slot;
            const char *name;
        } const named[] = {{&kzsh_ship_db->user_design, in_user_ship_design},
                           {&kzsh_ship_db->spare_design, in_system_ship_design}};
        for (const auto &n : named) {
            std::memset(n.slot->name, 0, sizeof n.slot->name);
            std::memcpy(n.slot->name, n.name, strnlen(n.name, sizeof n.slot->name - 1));
        }
    }
    kzsh_create_sys_ships(sl_system_state.star);
    wn_show_progress("INITIALISING : Weapons", 50, bottom);
    kzgnrg_init_rail_gun_fire();
    kzgnbm_init_beam_gun_fire();
    kzgnls_init_laser_gun_fire();
    wn_show_progress("CREATING : Space Stations", 65, bottom);
    sdst_create_station_pieces();
    frbd_init();
    frwv_init();
    frwt_init();
    wn_show_progress("LOADING : Planetary Models", 80, bottom);
    pl_create_planet_models();
    txwn_create_planet();
    frrg_init();
    wn_show_progress("CREATING : Debris", 90, bottom);
    const float debris_sizes[4] = {10.0f, 10.0f, 50.0f, 50.0f};
    for (int i = 0; i < 4; ++i)
        kzex_create_debris_poly(&kzex_debris_ids[i], debris_sizes[i]);
    kzex_create_veg_debris_poly(&kzex_veg_debris_ids[0], 40.0f);
    kzex_create_veg_debris_poly(&kzex_veg_debris_ids[1], 80.0f);
    wn_show_progress("CREATING : Effects", 95, bottom);
    kzshsv_create_tractor_beam();
    kzshpl_create_police_lights(&kzshpl_police_light_ids[0], 5, 300, 0, 0);
    kzshpl_create_police_lights(&kzshpl_police_light_ids[1], 130, 3300, 0, 0);
    ut_diag("\n\nTOTAL MEMORY ALLOCATED %d %x", static_cast<int>(in_malloc_total), in_malloc_total);
}

// A field is written only when it differs: a table no game has used yet is still the system's
// untouched zero pages, and a store into every record would make it back each page (the particles
// alone are 4 MiB) only to write the zero they already hold.
template <typename T, typename V> static void in_reset(T &field, V value)
{
    if (field != static_cast<T>(value))
        field = static_cast<T>(value);
}

// Every record of the object tables marked free, ready for a new system.
static void in_free_object_tables()
{
    if (rn_polys)
        for (int i = 0; i <= RN_MAX_POLYS; ++i)
            in_reset(rn_polys[i].in_use, 0);
    if (rn_lines)
        for (int i = 0; i < RN_MAX_LINES; ++i)
            in_reset(rn_lines[i].in_use, 0);
    if (rn_points)
        for (int i = 0; i < RN_MAX_POINTS; ++i)
            in_reset(rn_points[i].in_use, 0);
    if (sp_stars)
        for (int i = 0; i < SP_MAX_STARS; ++i)
            in_reset(sp_stars[i].in_use, 0);
    if (rn_sprites)
        for (int i = 0; i < RN_MAX_SPRITES; ++i)
            in_reset(rn_sprites[i].in_use, 0);
    if (kzgn_gun_fire)
        for (int i = 0; i < KZGN_MAX_GUN_FIRE; ++i)
            in_reset(kzgn_gun_fire[i].line, nullptr);
    auto free_shots = [](auto *shots, int count) {
        for (int i = 0; shots && i < count; ++i) {
            shots[i].first_vertex = shots[i].first_index = 65535;
            shots[i].weapon_row = nullptr;
            shots[i].age = 0;
        }
    };
    free_shots(kzgn_rail_fire, KZGN_MAX_RAIL_FIRE);
    free_shots(kzgn_beam_fire, KZGN_MAX_BEAM_FIRE);
    free_shots(kzgn_laser_fire, KZGN_MAX_LASER_FIRE);
    // The rail, beam and laser shot models and the vapour-trail models keep their references: the
    // jump's start-ups refill a model they find and allocate one only for a null reference, and no
    // pool block is ever given back, so clearing them would strand the blocks made at start-up.
    if (pt_particles)
        for (int i = 0; i < PT_MAX_PARTICLES; ++i)
            in_reset(pt_particles[i].in_use, 0);
    if (kz_ships)
        for (int i = 0; i < KZ_MAX_SHIPS; ++i)
            in_reset(kz_ships[i].poly, nullptr);
    if (kzst_stations)
        for (int i = 0; i < KZST_MAX_STATIONS; ++i) {
            // No layout is a part count of 0: every reader of the parts stops at the count.
            in_reset(kzst_stations[i].in_use, 0);
            in_reset(kzst_stations[i].part_count, 0);
        }
    if (kzms_missiles)
        for (int i = 0; i < KZMS_MAX_MISSILES; ++i)
            in_reset(kzms_missiles[i].poly.in_use, 0);
    if (kzbm_beams)
        for (int i = 0; i < KZBM_MAX_BEAMS; ++i)
            in_reset(kzbm_beams[i].in_use, 0);
    if (frrg_asteroids)
        for (int i = 0; i < FRRG_MAX_ASTEROIDS; ++i)
            in_reset(frrg_asteroids[i].poly, nullptr);
    if (sl_planets)
        for (int i = 0; i < PL_MAX_PLANETS; ++i)
            sl_planets[i].poly = sl_planets[i].atmos_poly = nullptr;
}

// The flight code's ways back into the frame: the camera, the player's jumps, the target display.
static void in_flight_camera(uint32_t kind)
{
    sc_set_view_kind(static_cast<uint8_t>(kind));
}

static void in_flight_wormhole_jump()
{
    wn_prepare_status();
    in_jump_time = game_seconds;
    sl_jump_to_solar_system(sl_system_state.destination, 0, game_seconds);
    sc_screen_mode = SC_FLIGHT;
}

static void in_flight_ship_deleted(uint32_t ship)
{
    if (tg_target_kind == TG_SHIP && tg_target_ship == ship) {
        tg_target_kind = TG_NONE;
        tg_target_lock = 0;
    }
}

static void in_flight_ship_lock_release(uint32_t ship)
{
    if (tg_target_kind == TG_SHIP && tg_target_ship == ship)
        tg_target_lock = 0;
}

// What a missile launch reads of the target display, and the remote view a missile touches.
static void in_missile_player_target(KZMST_player_target *target)
{
    target->kind = tg_target_kind;
    target->index = -1;
    target->model = nullptr;
    target->lock = tg_target_lock;
    if (tg_target_kind == TG_SHIP && tg_target_ship_live()) {
        target->index = static_cast<int32_t>(tg_target_ship);
        target->model = kz_ships[tg_target_ship].poly;
    } else if (tg_target_kind == TG_PLANET && sl_planets && tg_target_planet < PL_MAX_PLANETS) {
        target->index = static_cast<int32_t>(tg_target_planet);
        target->model = sl_planets[tg_target_planet].poly;
    } else if (tg_target_kind == TG_STATION) {
        target->index = static_cast<int32_t>(tg_target_station);
    } else if (tg_target_kind == TG_CITY) {
        target->index = static_cast<int32_t>(tg_target_city);
    } else if (tg_target_kind == TG_BASE) {
        target->index = static_cast<int32_t>(tg_target_base);
    }
}

static void in_missile_release_rem_view(const void *model)
{
    if (!scwn_rem_view_active || scwn_rem_view_model != model)
        return;
    scwn_rem_view_active = 0;
    scwn_rem_view_kind = 0;
    scwn_rem_view_model = nullptr;
    scwn_rem_view_size = 0.0f;
    scwn_rem_view_frames = 0;
}

static void in_missile_follow_rem_view(const RNT_poly *model, float radius, const char *title)
{
    if (scwn_rem_view_active)
        return;
    scwn_rem_view_active = 1;
    scwn_rem_view_kind = 3;
    scwn_rem_view_model = model;
    scwn_rem_view_size = radius;
    scwn_rem_view_frames = 0;
    std::snprintf(scwn_rem_view_title, sizeof scwn_rem_view_title, "%s", title);
}

void in_set_flight_hooks()
{
    kzms_player_target_hook = in_missile_player_target;
    kzms_release_rem_view_hook = in_missile_release_rem_view;
    kzms_follow_rem_view_hook = in_missile_follow_rem_view;
    kz_set_camera_kind = in_flight_camera;
    kz_player_wormhole_jump = in_flight_wormhole_jump;
    kz_player_jump_to_planet = sl_jump_to_planet;
    kz_ship_deleted_hook = in_flight_ship_deleted;
    kz_ship_lock_release_hook = in_flight_ship_lock_release;
    kz_post_message = msg_add_message;
    kz_error_statement = scwn_error_statement;
    kz_salvage_statement = scwn_salvage_statement;
}

// The 30 dust points around the camera as it stands.
static void in_place_dust()
{
    if (sp_stars)
        for (int i = 0; i < SP_MAX_STARS; ++i)
            sp_create_star(&sp_stars[i], 130, static_cast<float>(sc_screen.focal_length),
                           static_cast<float>(sc_screen.half_width),
                           static_cast<float>(sc_screen.half_height));
}

// The player's ship as a new game starts it: materialising, seen from the materialising view.
// The jump placed the dust around the ship itself; the first frame looks from the materialising
// camera, well away from it, and a streak runs along the camera's move since the point was
// placed, so the dust is placed again around that camera: left as it was, every point in view
// drew a streak from the ship's position to the camera's across the whole first frame.
static void in_start_user_ship()
{
    if (!kz_ships)
        return;
    KZSHT_ship *ship = &kz_ships[0];
    ship->mode = 3; // MATERIALISING
    ship->mode_counter = ship->mode_duration = 0;
    ship->target[0] = ship->target[1] = 0;
    ship->attack_manoeuvre = 0;
    if (ship->poly)
        ship->poly->effect = 1;
    sc_set_view_kind(2);
    if (ship->poly) {
        // The draws are given back: what the start draws after this stays as it was.
        const uint32_t random_state = mt_rand_state;
        sc_set_camera(2, ship->poly, ship->mode_counter, ship->radius);
        in_place_dust();
        mt_rand_state = random_state;
    }
}

/*
==================
in_create_objects

Empties the object tables, makes the player's ship and the dust, and jumps to the start system.
==================
*/
void in_create_objects()
{
    LOG_TRACE("Creating Objects");
    nb_bnebula_poly_id = nb_dnebula_poly_id = SP_NO_POLY_DEF;
    in_free_object_tables();
    kz_ships_generated = 0;
    in_create_user_ship();
    in_place_dust();
    gl_create_gm_poly_defs();
    gldb_create_explore_db();
    sc_view_kind = 0;
    sc_screen_mode = SC_FLIGHT;
    op_options_active = 0;
    hl_help_active = 0;
    game_paused = 0;
    scwn_rem_view_active = scwn_rem_view_kind = 0;
    scwn_rem_view_model = nullptr;
    scwn_rem_view_size = 0.0f;
    scwn_rem_view_frames = 0;
    tg_clear_target();
    LOG_TRACE("Jumping to Solar System");
    in_jump_time = game_seconds;
    sl_jump_to_solar_system(sl_system_state.star, 0, game_seconds);
    in_start_user_ship();
    LOG_TRACE("Jumping to Planet");
    kzshin_create_incident();
    sc_incident_timer = 0;
    sc_incident_period = 1000 + mt_rand() % 500;
    fr_active = nullptr;
    LOG_TRACE("Objects Created");
}

/*
==================
in_create_user_ship

Record 0 of "Polygons" and of "Ships" become the player's ship as a new game gives it.
==================
*/
void in_create_user_ship()
{
    if (!rn_polys || !kz_ships)
        return;
    RNT_poly *poly = &rn_polys[0];
    *poly = {};
    poly->z = 50.0f;
    poly->scale = 1.0f;
    poly->kind = 1;
    poly->right[0] = poly->up[1] = poly->forward[2] = 1.0f;
    poly->poly_def_id = SP_NO_POLY_DEF;
    poly->colour = 0xdf0000;
    poly->in_use = 1;
    poly->texture_address = 2;
    KZSHT_ship *ship = &kz_ships[0];
    *ship = {};
    // The Ship Database holds the player's design once it is loaded; before, the restart's copy.
    const SDSHT_ship_design &design =
        kzsh_ship_db && kzsh_ship_db->user_design.ship_type != 255 ? kzsh_ship_db->user_design
                                                                    : in_user_design;
    ship->design = design;
    ship->radius = design.radius;
    in_user_ship_class = 4;
    ship->poly = poly;
    ship->shields = ship->max_shields = 1000;
    ship->max_speed = design.max_velocity;
    ship->max_acceleration = design.max_acceleration;
    ship->altitude = 100000.0f;
    ship->fire_side = 1;
    ship->station = ship->port = -1;
    ship->nearest_ship = ship->nearest_station = -1;
    ship->contract_links[0] = ship->contract_links[1] = -1;
    ship->police_light_angle = -1;
    ship->squadron_leader = -1;
    ship->engine_sound = ship->siren_sound = -1;
    static constexpr uint32_t gate_limits[4] = {5, 3, 12, 40};
    for (int g = 0; g < 4; ++g)
        ship->sound_gates[g][1] = gate_limits[g];
    for (auto &t : ship->turret_targets)
        t[0] = t[1] = 65535;
    ship->cash = 10000;
    ship->player = 1;
    ship->mode = 3; // MATERIALISING
    ship->purpose = 0; // USER
    std::snprintf(ship->registration, sizeof ship->registration, "%s", "BSA-021");
    for (int32_t &v : ship->vapour)
        v = -1;
    for (KZSHT_attacker &a : ship->attackers)
        a = {-1, 0, 0};
    ship->missile_interval = 1000;
    ship->attack_manoeuvre = 0;
    for (KZSHT_weapon_slot &w : ship->weapon_slots)
        w.row = 65535;
    kzshdm_det_ship_status(ship);
    kzsh_det_undercarriage_height(ship);
    kzsh_init_missile_magazines(0, 3);
    sdshwp_fit_ship_weapons(&ship->design, 3);
    ship->gun_aim = 4000.0f;
    kzsh_init_shields(0);
}

/*
==================
in_restart_game

A new game after the player's death: start star, ship, system, incidents and an empty inbox.
==================
*/
void in_restart_game()
{
    wn_prepare_status();
    in_det_start_star_id();
    gldb_create_explore_db();
    // The default design goes into the Ship Database's own slot: the ship is made from that slot,
    // and the jump reloads it by the name it holds, so a design bought or loaded earlier would
    // otherwise outlive the restart. The load fills the slot afresh, so the models of the design
    // it replaces (an empty slot has none) are given back first, or each restart would keep one
    // more design's models.
    std::snprintf(in_user_ship_design, sizeof in_user_ship_design, "%s", "Redure");
    if (kzsh_ship_db && kzsh_ship_db->user_design.ship_type != 255)
        sdsh_delete_ship_pd_ids(&kzsh_ship_db->user_design);
    sdsh_load_ship_design("Redure", kzsh_ship_db ? &kzsh_ship_db->user_design : &in_user_design);
    in_create_user_ship();
    in_jump_time = game_seconds;
    sl_jump_to_solar_system(sl_system_state.star, 0, game_seconds);
    in_create_user_ship();
    in_start_user_ship();
    sc_incident_timer = 0;
    sc_incident_period = 1000 + mt_rand() % 500;
    msg_count = 0;
    msg_next = 0;
    msg_selected = 0;
    msg_refresh_windows();
    msg_show_message();
}

// The refresh-conditions switch of the input settings.
int in_refresh_conditions()
{
    return static_cast<int>(in_input_settings.refresh_conditions);
}
