// The flight camera and the frame's drawing stages: the 3-D picture of the screen mode, the
// simulation step, sounds and textures, then the 2-D layer, all inside one scene.
#include "base/log.h"
#include "base/maths.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "core/core_input.h"
#include "core/core_main.h"
#include "core/core_screen.h"
#include "galaxy/galaxy.h"
#include "geometry/geometry.h"
#include "host/host.h"
#include "life/life.h"
#include "platform/platform.h"
#include "render/render.h"
#include "screens/screens.h"
#include "shipdesign/shipdesign.h"
#include "buildings/buildings.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "weapons/weapons.h"
#include "world/world.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

// Read by sc_flight_camera, which hands it to sc_set_camera in both the 3-D and the 2-D stage;
// only kind 0 draws the sights, and sc_set_view_kind is the one setter here.
uint8_t sc_view_kind = 0;
// Turns added to the cockpit view about x; sc_draw_sights uses it to move the sights up or down,
// so it acts on screen y.
uint32_t sc_look_angle_x = 0;
// Turn about y, added the same way; in sc_draw_sights it moves the sights sideways, so it acts on
// screen x.
uint32_t sc_look_angle_y = 0;
// sc_move_objects seeds the random generator with this at the start of each step and adds one at
// the end, so step n always draws the same random sequence.
uint32_t sc_move_seed = 0;
// Counts simulation steps since the last incident; reset to 0 each time one is created.
uint32_t sc_incident_timer = 0;
// Starts at 0, so the first step (timer 1 > 0) creates an incident at once; later periods are
// drawn as mt_rand() % 500 + 1000, between 1000 and 1499 steps.
uint32_t sc_incident_period = 0;
// Null leaves sc_record silent; otherwise it gets each stage's call text and a value, which is the
// distance for the game-over words and 0 elsewhere.
void (*sc_stage_recorder)(const char *stage, double value) = nullptr;

namespace {

// Each neighbour's stage goes through here so tests can see the order the frame runs them in.
inline void sc_record(const char *stage, double value = 0.0)
{
    if (sc_stage_recorder)
        sc_stage_recorder(stage, value);
}
// The whole call, arguments included, is stringized as the stage name and recorded before the call
// runs; the do/while(0) wrapper makes it one statement, so an unbraced if/else around it still
// pairs correctly.
#define SC_STAGE(call)                                                                             \
    do {                                                                                           \
        sc_record(#call);                                                                          \
        call;                                                                                      \
    } while (0)

// sc_move_objects times six sections as this id plus 0 to 5, that is 113 to 118.
constexpr int SC_PROF_MOVE_OBJECTS_PART = 113; // "sc_move_objects1" .. "sc_move_objects6"
constexpr uint32_t SC_GLYPH_WIDTH = 7;
constexpr uint32_t SC_GLYPH_HEIGHT = 11;
// Size of one glyph cell in the font texture, passed to every text draw with the glyph size.
constexpr uint32_t SC_FONT_CELL = 16;
// bm_textures index of the status-text font.
constexpr int SC_FONT_SLOT = 65;
constexpr int SC_SIGHTS_SLOT = 0;

// Ship record 0 is the player; null while the ship array is not allocated.
KZSHT_ship *sc_player()
{
    return kz_ships ? &kz_ships[0] : nullptr;
}

const RNT_poly *sc_player_model()
{
    KZSHT_ship *p = sc_player();
    return p ? static_cast<const RNT_poly *>(p->poly) : nullptr;
}

// Right and bottom are the last pixel and the top row starts at 1, unlike sc_map_view_window's
// right = width and top 0.
void sc_normal_view_window()
{
    rn_view_window.left = 0;
    rn_view_window.right = sc_screen.width - 1;
    rn_view_window.top = 1;
    rn_view_window.bottom = sc_screen.height - 1;
}

// Rebuilds the forward vector from the view angles by turning unit z; the chase views need it
// because their angles are computed, not copied.
void sc_turn_forward()
{
    MTT_vector f = {0.0f, 0.0f, 1.0f};
    mt_rotate_vector(&f, sc_view.ax, sc_view.ay, sc_view.az);
    sc_view.forward[0] = f.x;
    sc_view.forward[1] = f.y;
    sc_view.forward[2] = f.z;
}

// A point off the model along its turned d, and a further f, as the chase views sit.
void sc_place_off_model(const RNT_poly *m, MTT_vector d, float dn, MTT_vector f, float fn)
{
    // d and f are copies, so turning them into the model's frame leaves the caller's vectors as
    // they were.
    mt_rotate_vector(&d, m->ax, m->ay, m->az);
    mt_rotate_vector(&f, m->ax, m->ay, m->az);
    sc_view.x = m->x + d.x * dn + f.x * fn;
    sc_view.y = m->y + d.y * dn + f.y * fn;
    sc_view.z = m->z + d.z * dn + f.z * fn;
}

// Aims the camera at the model: angles about x and y from the camera to it.
void sc_aim_at_model(const RNT_poly *m)
{
    // Only the angles about x and y are written; distance and the roll angle are dropped, so
    // callers set az themselves.
    MTT_vector from = {sc_view.x, sc_view.y, sc_view.z}, to = {m->x, m->y, m->z};
    float distance;
    uint32_t az;
    kz_det_direction_to_point(&from, &to, &distance, &sc_view.ax, &sc_view.ay, &az);
}

} // namespace

/*
==================
sc_set_view_kind

The view kind the flight camera takes from the next frame on.
==================
*/
void sc_set_view_kind(uint8_t kind)
{
    sc_view_kind = kind;
}

/*
==================
sc_init

The screen module's start-up: the cockpit window set.
==================
*/
void sc_init()
{
    scwn_init();
}

/*
==================
sc_set_camera

Places the camera from a placed model by the view kind; counter runs the light-jump sweep.
==================
*/
void sc_set_camera(uint8_t kind, const RNT_poly *m, uint32_t counter, float size)
{
    // A null model leaves the previous camera untouched.
    if (!m)
        return;
    // Sweep factor for the chase views: counter 0 gives -1, 75 gives 0 and 150 gives 1, so the
    // forward offset -12 * size * k runs from 12 sizes ahead of the model to 12 behind.
    float k = (static_cast<float>(counter) - 75.0f) / 75.0f;
    switch (kind) {
    // Cockpit view: the camera sits at the model with its angles.
    case 0:
        sc_view.x = m->x;
        sc_view.y = m->y;
        sc_view.z = m->z;
        sc_view.ax = m->ax;
        sc_view.ay = m->ay;
        sc_view.az = m->az;
        // Straight ahead the model's angles are copied exactly: no turn is computed.
        if (sc_look_angle_x != 0 || sc_look_angle_y != 0)
            mt_add_rotation(sc_look_angle_x, sc_look_angle_y, 0, &sc_view.ax, &sc_view.ay,
                            &sc_view.az);
        // Forward is the model's own even when the look angles turn the view, so looking around
        // does not change the heading.
        std::memcpy(sc_view.forward, m->forward, sizeof sc_view.forward);
        // Speed comes from the player's ship record rather than from the model passed in.
        sc_view.speed = sc_player() ? sc_player()->speed : 0.0f;
        return;
    // Chase views: two sizes off the model along its turned -y, plus the sweep along its turned z.
    case 1:
    case 2:
        sc_place_off_model(m, {0, -1, 0}, 2.0f * size, {0, 0, 1}, -12.0f * size * k);
        if (kind == 1) {
            sc_aim_at_model(m);
            sc_view.az = 0;
        } else {
            // Kind 2 takes its angles from the direction to the model, and its roll is the model's
            // roll taken from one full turn.
            MTT_vector dir = {m->x - sc_view.x, m->y - sc_view.y, m->z - sc_view.z};
            uint32_t az;
            mt_det_vector_angles(&dir, nullptr, &sc_view.ax, &sc_view.ay, &az);
            sc_view.az = MT_FULL_TURN - mt_angle_index(m->az);
        }
        // Cases that break here get a recomputed forward and zero speed below; cases that return
        // keep whatever they set.
        break;
    case 3:
        // The explosion, docking, landing and orbit kinds place the camera in their own modules
        // and skip the forward rebuild.
        kzex_move_explosion_camera();
        return;
    case 6:
        sc_place_off_model(m, {-0.75f, -0.75f, 0}, 3.0f * size, {0, 0, -0.75f}, 10.0f * size);
        sc_aim_at_model(m);
        sc_view.az = MT_FULL_TURN - mt_angle_index(m->az);
        break;
    case 7:
        kzdk_set_docking_camera();
        return;
    case 9:
        kzld_set_landing_camera();
        return;
    case 10:
        kzshmv_set_orbit_camera();
        return;
    // Unknown kinds copy the model like kind 0, but with no look angles and zero speed.
    default:
        sc_view.x = m->x;
        sc_view.y = m->y;
        sc_view.z = m->z;
        sc_view.ax = m->ax;
        sc_view.ay = m->ay;
        sc_view.az = m->az;
        std::memcpy(sc_view.forward, m->forward, sizeof sc_view.forward);
        sc_view.speed = 0.0f;
        return;
    }
    // Forward must follow the angles just computed, since chase cases never copy the model's
    // forward.
    sc_turn_forward();
    sc_view.speed = 0.0f;
}

/* ======================== frame stages ======================== */

static void sc_flight_camera()
{
    // The player's mode counter drives the sweep and its radius scales the chase offsets; with no
    // player the camera is not placed.
    KZSHT_ship *p = sc_player();
    if (p)
        sc_set_camera(sc_view_kind, sc_player_model(), p->mode_counter, p->radius);
}

static void sc_draw_3d_stage()
{
    // The four flight-type modes share one scene render; each other mode draws its own picture,
    // and modes not listed draw nothing in 3-D.
    switch (sc_screen_mode) {
    case SC_FLIGHT:
    case SC_STATION_DOCKED:
    case SC_PLANET_SURFACE:
    case SC_CITY_DOCKED:
        // The camera is placed before rendering so the scene uses this frame's view.
        sc_flight_camera();
        SC_STAGE(rn_render_scene(0, sc_screen.width, 0, sc_screen.height,
                                 static_cast<float>(sc_screen.focal_length), 0));
        break;
    case SC_TACTICAL:
        SC_STAGE(tc_draw_rem_view());
        break;
    case SC_SOLAR_MAP:
        SC_STAGE(slmp_display_solar_system_map(0));
        break;
    case SC_GALACTIC_MAP:
    case SC_GALAXY_EDIT:
        SC_STAGE(gl_draw_galactic_map());
        break;
    case SC_SHIP_INFO:
        SC_STAGE(in_draw_ship_stats(0));
        break;
    case SC_TARGET_INFO:
        SC_STAGE(in_draw_ship_stats(tg_target_ship));
        break;
    case SC_VEGETATION_VIEW:
        SC_STAGE(ve_draw_vegetation(0));
        SC_STAGE(vewn_draw_design_win());
        break;
    case SC_SHIP_DESIGN:
        SC_STAGE(sdsh_draw_ship(0));
        SC_STAGE(sdshwn_draw_design_win());
        break;
    case SC_STATION_DESIGN:
        SC_STAGE(sd_draw_station(0));
        SC_STAGE(sdst_draw_design_win());
        break;
    case SC_BUILDING_DESIGN:
        SC_STAGE(sdbd_draw_building(0));
        SC_STAGE(sdbd_draw_design_win());
        break;
    case SC_ANIMAL_DESIGN:
        SC_STAGE(sdan_draw_animal(0));
        SC_STAGE(sdan_draw_design_win());
        break;
    case SC_ALPHABET_VIEW:
        SC_STAGE(sdal_draw_letter());
        break;
    case SC_TEXTURE_DESIGN:
        SC_STAGE(txwn_draw_design(0));
        SC_STAGE(txwn_draw_design_win());
        break;
    default:
        break;
    }
}

static void sc_map_view_window()
{
    rn_view_window.left = 0;
    rn_view_window.right = sc_screen.width;
    rn_view_window.top = 0;
    rn_view_window.bottom = sc_screen.height - 1;
}

static void sc_draw_sights()
{
    // Slot 0 of bm_textures holds the sights image.
    BMT_texture *sights = &bm_textures[SC_SIGHTS_SLOT];
    float focal = static_cast<float>(sc_screen.focal_length);
    // The sights stay on the ship's heading while the view looks around.
    int32_t x = static_cast<int32_t>(focal * -mt_tan(sc_look_angle_y)) + sc_screen.width / 2 -
                sights->width / 2;
    // With both look angles 0, tan is 0 and the sights are centred, e.g. on a 640-wide screen x =
    // 320 - width/2.
    int32_t y = static_cast<int32_t>(focal * -mt_tan(sc_look_angle_x)) + sc_screen.height / 2 -
                sights->height / 2;
    SC_STAGE(rndd_draw_sprite_vd(0, x, y, sights, 0));
}

static void sc_draw_2d_stage()
{
    // sc_move_objects runs between the 3-D and 2-D stages, so the flight modes place the camera
    // again from the moved ship before drawing target markers.
    switch (sc_screen_mode) {
    case SC_FLIGHT:
    case SC_STATION_DOCKED:
    case SC_PLANET_SURFACE:
    case SC_CITY_DOCKED:
        sc_flight_camera();
        SC_STAGE(tg_draw_target());
        if (sc_view_kind == 0)
            sc_draw_sights();
        SC_STAGE(scwn_draw_screen_win());
        // The HUD dump is not passed through SC_STAGE, so the recorder does not see it.
        hr_dump_hud();
        if (sc_screen_mode == SC_STATION_DOCKED || sc_screen_mode == SC_CITY_DOCKED)
            SC_STAGE(dc_draw_dock_win());
        break;
    case SC_TACTICAL:
        // The tactical view's own camera is set before its target and markers are drawn.
        SC_STAGE(tc_set_rem_view_camera());
        SC_STAGE(tg_draw_target());
        SC_STAGE(tc_draw_markers());
        SC_STAGE(scwn_draw_screen_win());
        hr_dump_hud();
        break;
    case SC_SOLAR_MAP:
        // Map windows draw with the wider map view window; sc_draw_view restores the normal one
        // before the cursor.
        sc_map_view_window();
        SC_STAGE(slmpwn_draw_win());
        break;
    case SC_GALACTIC_MAP:
        sc_map_view_window();
        SC_STAGE(glwn_draw_win());
        break;
    case SC_GALAXY_EDIT:
        sc_map_view_window();
        SC_STAGE(gledwn_draw_win());
        break;
    case SC_SHIP_INFO:
    case SC_TARGET_INFO:
        SC_STAGE(in_draw_info_win());
        break;
    default:
        break;
    }
}

static void sc_draw_status_texts()
{
    BMT_texture *font = &bm_textures[SC_FONT_SLOT];
    const int32_t cw = SC_GLYPH_WIDTH, ch = SC_GLYPH_HEIGHT;
    int32_t w = sc_screen.width, h = sc_screen.height;
    // Frame rate drawn 30 pixels in from the right edge and 30 down.
    SC_STAGE(rndd_draw_num(0, game_fps, 0xFFFF00, w - 30, 30, font, SC_GLYPH_WIDTH, SC_GLYPH_HEIGHT,
                           SC_FONT_CELL));
    if (rnsh_texture_lost == 1)
        SC_STAGE(rndd_draw_str(nullptr, "FAULT", 0xDF0000, w / 2 - 2 * cw - cw / 2, h / 2 - 4 * ch,
                               font, SC_GLYPH_WIDTH, SC_GLYPH_HEIGHT, SC_FONT_CELL));
    // The drive's warning stands four text rows below the sights while it spins up.
    KZSHT_ship *player = sc_player();
    // The text has 26 glyphs, so starting 13 glyph widths, 91 pixels, left of centre centres it.
    if (player && player->poly && player->mode == KZ_MODE_ENGAGE_LIGHT_DRV)
        SC_STAGE(rndd_draw_str(nullptr, "Engaging Light Speed Drive", 0xFFFF00, w / 2 - 13 * cw,
                               h / 2 + 4 * ch, font, SC_GLYPH_WIDTH, SC_GLYPH_HEIGHT, SC_FONT_CELL));
    if (game_paused) {
        static const uint32_t black = 0; // the box is filled black, as the progress box is
        // The box starts 2 pixels left of and 4 above the text at 50; its width 8 * cw + 4 = 60
        // pixels holds the 7 glyphs, 49 pixels, of " PAUSED".
        SC_STAGE(wn_simple_window(w - 10 * cw - 2, 46, 8 * cw + 4, ch + 5,
                                  &in_window_settings.frame_colour, &black));
        SC_STAGE(rndd_draw_str(nullptr, " PAUSED", in_window_settings.text_colour, w - 10 * cw, 50,
                               font, SC_GLYPH_WIDTH, SC_GLYPH_HEIGHT, SC_FONT_CELL));
    }
}

// The repair switch restores the player's ship every frame: shields, and every component of its
// design but the unfitted weapons. The damage lives in the design's components, where the damage
// code, the renderers and the shops read it; the status flags are worked out again from them, so
// a ship disabled before the switch flies again.
static void sc_repair_player(KZSHT_ship *p)
{
    p->shields = p->max_shields;
    SDSHT_ship_design &d = p->design;
    // The count is clamped to the array size so a bad comp_count cannot index past comps.
    const uint32_t count = d.comp_count < static_cast<uint32_t>(SDSH_MAX_COMPS)
                               ? d.comp_count
                               : static_cast<uint32_t>(SDSH_MAX_COMPS);
    for (uint32_t c = 0; c < count; ++c) {
        const uint32_t type = d.comps[c].type;
        // Weapon types are skipped here; only weapons that sit in a slot are restored below.
        if (type < KZSH_FIRST_WEAPON_TYPE || type > KZSH_LAST_WEAPON_TYPE)
            d.comps[c].damage = 0;
    }
    for (const SDSHT_weapon_pos &slot : d.weapons)
        if (slot.row != 65535 && slot.weapon < count)
            d.comps[slot.weapon].damage = 0;
    // Status flags are worked out again after the damage is cleared.
    kzshdm_det_ship_status(p);
}

static bool sc_key_went_down(uint8_t key)
{
    // True only on the frame the key goes from up to down, so holding it acts once.
    return di_keys[key] && !di_old_keys[key];
}

static void sc_begin_scene()
{
    // A failed begin is only logged; the frame's drawing still goes ahead.
    in_dx.d3d_result = host_dev_begin_scene(in_dx.device);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS("sc_draw_view", "Failed to Begin Scene : %x", in_dx.d3d_result);
}

static void sc_end_scene(const char *function)
{
    in_dx.d3d_result = host_dev_end_scene(in_dx.device);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR_AS(function, "Failed to End Scene : %x", in_dx.d3d_result);
}

/*
==================
sc_draw_view

One frame's picture and simulation; input_result is nonzero when a window took the mouse.
==================
*/
void sc_draw_view(int input_result)
{
    ut_start_profile(UT_PROF_DRAW_VIEW);
    ut_restart_trace_file();
    LOG_TRACE("Start Screen Render>--------------------------------------");
    KZSHT_ship *player = sc_player();
    RNT_poly *player_model = player ? static_cast<RNT_poly *>(player->poly) : nullptr;

    const float *player_position = player_model ? &player_model->x : nullptr;
    // The environment map is rendered before the scene begins; with no player model it gets a null
    // position.
    SC_STAGE(em_render_scene(em_env_map, player_position, rn_render_env_map));
    // Cleared before drawing so this frame's picture can fill the mouse selection list, which is
    // sorted nearest first below.
    mouse_sel_object_count = 0;
    sc_begin_scene();

    // A target of kind none leaves the screen too, not only a gone ship: a cleared target keeps
    // index 0, the player's own record, which would otherwise be shown as the target.
    if (sc_screen_mode == SC_TARGET_INFO && !tg_target_ship_live())
        sc_screen_mode = sc_det_ship_screen_mode();

    sc_normal_view_window();
    sc_draw_3d_stage();

    // Worked example: mode counter 60 gives (240 - 0) * 2.5 + 40 = 640, and 300 gives 40, the
    // distance sc_draw_gameover_view uses.
    if (player && player->mode == KZ_MODE_EXPLODING && player->mode_counter >= 60) {
        float distance = (240.0f - static_cast<float>(player->mode_counter - 60)) * 2.5f + 40.0f;
        sc_draw_gameover_text(distance);
    }
    ut_end_profile(UT_PROF_DRAW_VIEW);
    LOG_TRACE("Moving objects and SFX");

    // The comma snapshot is taken after the 3-D picture but before the 2-D layer; the period
    // snapshot after the scene ends holds both, and neither fires when a window took the mouse.
    if (sc_key_went_down(DIK_COMMA) && input_result == 0)
        SC_STAGE(sn_screen_snapshot());
    if (mouse_sel_objects && mouse_sel_object_count > 0)
        std::qsort(mouse_sel_objects, mouse_sel_object_count, sizeof(CLT_cull_object),
                   cl_compare_near_first);

    if (!op_options_active) {
        ut_start_profile(UT_PROF_GENERAL_CPU);
        // The planet surface keeps building while the game is paused.
        SC_STAGE(frsd_cull_sd_fractal_poly_faces());
        SC_STAGE(miwn_create_mission_text());
        if (!game_paused) {
            SC_STAGE(sc_move_objects());
            // The economy and mission clock advance only with the simulation, never while paused.
            SC_STAGE(ec_update_system_economy(sl_planets, sl_system_state.planet_count));
            SC_STAGE(mi_update_user_mission_elapsed_time());
        }
        ut_start_profile(UT_PROF_SOUND_FX);
        if (!game_paused)
            SC_STAGE(sx_play_3d_sfx());
        SC_STAGE(sx_create_user_sfx(op_options_active));
        SC_STAGE(mx_update_music_fx(mx_wanted_theme(), op_options_active));
        ut_end_profile(UT_PROF_SOUND_FX);
        ut_end_profile(UT_PROF_GENERAL_CPU);
    } else {
        // Under the options overlay only the player's engine sound and the music go on.
        SC_STAGE(sx_create_user_sfx(op_options_active));
        SC_STAGE(mx_update_music_fx(mx_wanted_theme(), op_options_active));
    }

    // Near-planet text of the second kind is made only when the first call returns 0.
    if (nptx_create_near_planet_text(0, nullptr, in_user_settings.near_text_create) == 0)
        nptx_create_near_planet_text(1, nullptr, in_user_settings.near_text_create);
    SC_STAGE(nptx_select_near_planets());

    // The 2-D drawing pass is started before any overlay, fire effect or sprite is drawn.
    SC_STAGE(rndd_start_dd());
    ut_start_profile(UT_PROF_DRAW_VIEW_OTHER);
    LOG_TRACE("Drawing other stuff");
    SC_STAGE(fe_draw_fire_effects());
    sc_draw_2d_stage();

    if (op_options_active)
        SC_STAGE(op_draw_options_win());
    if (hl_help_active)
        SC_STAGE(hl_draw_help_win());
    LOG_TRACE("Drawing sprites");
    // Map modes changed the view window; it is reset so the cursor and status texts use the normal
    // one.
    sc_normal_view_window();
    SC_STAGE(wn_draw_cursor());
    sc_draw_status_texts();

    if (player) {
        // The player's ship starts every frame with cool guns.
        player->fire_counter = 0;
        player->fire_side = 1;
        // With the repair setting on, the ship is restored after the frame's movement and drawing.
        if (in_user_settings.repair)
            sc_repair_player(player);
    }

    // The scene ends before the period snapshot so the snapshot sees the finished frame.
    sc_end_scene("sc_draw_view");
    LOG_TRACE("END");
    ut_end_profile(UT_PROF_DRAW_VIEW_OTHER);

    if (sc_key_went_down(DIK_PERIOD) && input_result == 0)
        SC_STAGE(sn_screen_snapshot());
}

/*
==================
sc_move_objects

One simulation step, reseeded from its own step number so every step starts from a known state.
==================
*/
void sc_move_objects()
{
    ut_start_profile(UT_PROF_MOVE_OBJECTS);
    KZSHT_ship *player = sc_player();

    ut_start_profile(SC_PROF_MOVE_OBJECTS_PART);
    // Reseeding first makes every random draw of this step depend on the step number only.
    mt_srand(sc_move_seed);
    // The origin check runs before anything moves, so this step's movement uses the shifted
    // coordinates.
    SC_STAGE(nv_check_origin());
    SC_STAGE(kzshcb_count_attackers());
    if (player && !game_paused) {
        SC_STAGE(kzsh_det_hull_shield_max(player, &player->hull, &player->max_shields));
        SC_STAGE(kzsh_recharge_shields(player));
    }
    if (player)
        SC_STAGE(kzshcr_det_crime_status(player));
    ut_end_profile(SC_PROF_MOVE_OBJECTS_PART);

    ut_start_profile(SC_PROF_MOVE_OBJECTS_PART + 1);
    if (player && player->poly) {
        if (player->mode == KZ_MODE_USER) {
            bool flight_screen = sc_screen_mode == SC_FLIGHT || sc_screen_mode == SC_TACTICAL;
            bool held = di_keys[DIK_LSHIFT] || (di_mouse_state.buttons[1] & 0x80);
            // The ship flies straight while the cockpit windows take the mouse.
            if (flight_screen && !held)
                SC_STAGE(kz_move_user_ship(player, sc_turn_input, sc_pitch_input));
            else
                SC_STAGE(kz_move_user_ship(player, 0, 0));
        } else {
            // Any mode other than user control is flown by the ship's own mover.
            SC_STAGE(kz_determine_move_ship(player));
        }
        // A ship counts as able to fly low only with both lift flags set.
        bool can_fly_low =
            (player->status & KZSH_STATUS_LIFT) && (player->status & KZSH_STATUS_LIFT_INTACT);
        // Below 10000 units of altitude a ship that is not a wreck and cannot fly low takes
        // damage, with no attacker given.
        if (player->altitude < 10000.0f && player->purpose != KZ_PURPOSE_WRECK && !can_fly_low)
            SC_STAGE(kzshdm_det_ship_damage(player, nullptr));
        if (!in_user_settings.below_ground)
            SC_STAGE(kzsh_keep_above_ground(player));
    }
    ut_end_profile(SC_PROF_MOVE_OBJECTS_PART + 1);

    ut_start_profile(SC_PROF_MOVE_OBJECTS_PART + 2);
    SC_STAGE(kzshmv_move_system_ships());
    SC_STAGE(kzshsv_move_tractor_beams());
    SC_STAGE(kzvp_create_vapour_trails());
    SC_STAGE(kzshmv_det_ship_altitude());
    SC_STAGE(kzsh_ctrl_ship_sfx());
    ut_end_profile(SC_PROF_MOVE_OBJECTS_PART + 2);

    ut_start_profile(SC_PROF_MOVE_OBJECTS_PART + 3);
    // Stations and asteroids move before collisions are worked out, and missiles after.
    for (int i = 0; kzst_stations && i < KZST_MAX_STATIONS; ++i)
        if (kzst_stations[i].in_use)
            kzst_turn_docking_rings(&kzst_stations[i]);
    for (int i = 0; frrg_asteroids && i < FRRG_MAX_ASTEROIDS; ++i)
        if (frrg_asteroids[i].poly)
            frrg_move_asteroid(&frrg_asteroids[i]);
    SC_STAGE(co_det_collision());
    for (int i = 0; kzms_missiles && i < KZMS_MAX_MISSILES; ++i)
        if (kzms_missiles[i].poly.in_use)
            kzms_determine_move_missile(&kzms_missiles[i]);
    ut_end_profile(SC_PROF_MOVE_OBJECTS_PART + 3);

    ut_start_profile(SC_PROF_MOVE_OBJECTS_PART + 4);
    LOG_TRACE("Start gun Fire");
    if (player)
        SC_STAGE(kzgn_move_ship_turrets(player));
    SC_STAGE(kzgn_move_gun_fire());
    SC_STAGE(pt_move_particles());
    SC_STAGE(kzex_move_debris());
    SC_STAGE(kzbm_move_beam());
    SC_STAGE(frvc_move_volcanoes());
    ut_end_profile(SC_PROF_MOVE_OBJECTS_PART + 4);

    ut_start_profile(SC_PROF_MOVE_OBJECTS_PART + 5);
    sc_incident_timer++;
    LOG_TRACE("Determining if creating incident %d -> %d", sc_incident_timer, sc_incident_period);
    // Worked example: with period 1200, the 1201st step after the last incident creates the next
    // one and draws a new period.
    if (sc_incident_timer > sc_incident_period) {
        sc_incident_period = mt_rand() % 500 + 1000;
        sc_incident_timer = 0;
        SC_STAGE(kzshin_create_incident());
    }
    // Advanced after the incident draw, so the next step starts from the next seed.
    sc_move_seed++;
    ut_end_profile(SC_PROF_MOVE_OBJECTS_PART + 5);
    // Dumps run last, after every move of the step.
    SC_STAGE(hr_dump_player());
    SC_STAGE(kzsh_dump_ships());
    SC_STAGE(mi_dump_links());
    SC_STAGE(kzgn_dump_shots());
    SC_STAGE(kzst_dump_stations());
    LOG_TRACE("End of Move Objects");
    ut_end_profile(UT_PROF_MOVE_OBJECTS);
}

// A whole-frame view flips on its own; a display that keeps refusing gives up after a bound.
static void sc_flip_whole_frame(const char *function)
{
    // Each attempt waits for the flip; the first success returns, and only after SC_FLIP_RETRIES
    // failures is the error logged.
    for (uint32_t attempt = 0; attempt < SC_FLIP_RETRIES; ++attempt)
        if (host_surface_flip(in_dx.primary, HOST_LOCK_WAIT) == HOST_OK)
            return;
    LOG_ERROR_AS(function, "Failed to Flip Primary Surface");
}

/*
==================
sc_draw_title_view

The 3-D title during loading, then its own flip.
==================
*/
void sc_draw_title_view()
{
    // As in the main view, a failed begin is logged and drawing continues.
    in_dx.d3d_result = host_dev_begin_scene(in_dx.device);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Begin Scene : %x", in_dx.d3d_result);
    sc_normal_view_window();
    SC_STAGE(sdal_draw_letter());
    sc_end_scene("sc_draw_title_view");
    sc_flip_whole_frame("sc_draw_title_view");
}

static void sc_gameover_view_window()
{
    rn_view_window.left = 0;
    rn_view_window.right = sc_screen.width - 1;
    rn_view_window.top = 1;
    rn_view_window.bottom = sc_screen.height - 1;
    // On a 640 by 480 screen this gives right 639, half width 319 and half height 478 / 2 + 1 =
    // 240.
    rn_view_window.half_width = (sc_screen.width - 1) / 2;
    rn_view_window.half_height = (sc_screen.height - 2) / 2 + 1;
    rn_view_window.proj_scale = sc_screen.focal_length;
}

static void sc_full_viewport()
{
    // Whole screen, depth range 0 to 1.
    HostViewport vp = {0, 0, sc_screen.width, sc_screen.height, 0.0f, 1.0f};
    host_dev_set_viewport(in_dx.device, &vp);
}

/*
==================
sc_draw_gameover_view

A whole game-over frame: black, the two words at distance 40, its own flip.
==================
*/
void sc_draw_gameover_view()
{
    in_dx.d3d_result = host_dev_begin_scene(in_dx.device);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to Begin Scene : %x", in_dx.d3d_result);
    sc_gameover_view_window();
    sc_full_viewport();
    // Clears the picture to colour 0 and depth to 1 before the words are drawn.
    host_dev_clear(in_dx.device, 0, nullptr, HOST_CLEAR_TARGET | HOST_CLEAR_ZBUFFER, 0, 1.0f, 0);
    sc_draw_gameover_text(40.0f);
    sc_end_scene("sc_draw_gameover_view");
    sc_flip_whole_frame("sc_draw_gameover_view");
}

/*
==================
sc_draw_gameover_text

Lighting for the 3-D words "game" and "over", drawn at the given distance.
==================
*/
void sc_draw_gameover_text(float distance)
{
    // The distance is recorded with the stage so tests can check the words' approach.
    sc_record("sc_draw_gameover_text", distance);
    sc_gameover_view_window();
    sc_full_viewport();
    d3d_set_render_state(41, 0);   // colour keying off
    d3d_set_render_state(22, 2);   // cull clockwise
    d3d_set_render_state(29, 1);   // specular on
    d3d_set_render_state(137, 1);  // lighting on
    d3d_set_render_state(139, 0x808080u);   // grey ambient light
    // White diffuse, ambient and specular, no emission, specular power 50.
    D3DMATERIAL7 white = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, 50.0f};
    d3d_set_material(&white);
    // View at the origin with no turn, so the words' distance is measured straight from the
    // camera.
    d3d_set_view_transform(0, 0, 0, 0, 0, 0);
    d3d_set_proj_transform();
    // Light 0 is enabled before its values are set; failures of either call are logged and drawing
    // goes on.
    in_dx.d3d_result = host_dev_light_enable(in_dx.device, 0, 1);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Light Enable : %x", in_dx.d3d_result);
    HostLight light = {};
    light.type = HOST_LIGHT_POINT;
    light.diffuse = {1, 1, 1, 1};
    light.specular = {1, 1, 1, 1};
    // A point light on the z axis, 30 units toward negative z from the camera.
    light.position[2] = -30.0f;
    // The square root of the largest float, so range never cuts the light off.
    light.range = std::sqrt(3.402823466e38f);
    light.falloff = 1.0f;
    // Constant attenuation 1 with the other terms zero keeps the light at full strength at any
    // distance.
    light.attenuation0 = 1.0f;
    in_dx.d3d_result = host_dev_set_light(in_dx.device, 0, &light);
    if (in_dx.d3d_result != HOST_OK)
        LOG_ERROR("Failed to set Light Source : %x", in_dx.d3d_result);
    SC_STAGE(sdal_draw_game_over(distance));
}
