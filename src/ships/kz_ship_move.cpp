// The ships' movement each frame: the player's flight, the frame update of the other ships, the
// mode executor, the light-speed jump and wormholes, and the steering every handler uses.
#include "base/log.h"
#include "base/maths.h"
#include "base/profile.h"
#include "base/screen.h"
#include "base/settings.h"
#include "host/host_system.h"
#include "platform/platform_sound.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "weapons/weapons.h"

#include <cmath>
#include <cstring>

uint32_t op_diag_ship_counts[OP_DIAG_SHIP_GROUPS];

uint32_t kz_throttle_hold = 0;
void (*kz_set_camera_kind)(uint32_t kind) = nullptr;
void (*kz_player_wormhole_jump)() = nullptr;
void (*kz_player_jump_to_planet)(uint32_t planet) = nullptr;
uint32_t kzshmv_live_counts[9];
uint32_t kzshmv_update_counts[9];

// The profiler's slots of the ship mover and of the altitude pass.
constexpr int KZMV_PROF_MOVE_SHIPS = 90;
constexpr int KZMV_PROF_ALTITUDE = 91;

// The diagnostics report's line of each update group (groups as kzmv_update_group numbers them).
constexpr int kzmv_diag_line[9] = {OP_DIAG_SYSTEM_TRADE, OP_DIAG_GALACTIC_TRADE, OP_DIAG_LOCAL_TRADE,
                                   OP_DIAG_FOR_SALE,     OP_DIAG_PIRATE,          OP_DIAG_POLICE,
                                   OP_DIAG_ALIEN_RAIDER, OP_DIAG_NAVY,            OP_DIAG_ALIEN_FORCES};

namespace {

constexpr uint32_t KZ_SOUND_ENGINE = 2, KZ_SOUND_JET_START = 3, KZ_SOUND_SIREN = 50;
constexpr uint32_t KZ_SOUND_WORMHOLE_EXIT = 60, KZ_SOUND_WORMHOLE_ENTER = 61;

KZSHT_ship *kzmv_ship(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) ? &kz_ships[index] : nullptr;
}

uint32_t kzmv_index(const KZSHT_ship *s)
{
    return static_cast<uint32_t>(s - kz_ships);
}

void kzmv_camera(const KZSHT_ship *s, uint32_t kind)
{
    if (s->player && kz_set_camera_kind)
        kz_set_camera_kind(kind);
}

void kzmv_move(KZSHT_ship *s)
{
    RNT_poly *p = s->poly;
    p->x += s->speed * p->forward[0];
    p->y += s->speed * p->forward[1];
    p->z += s->speed * p->forward[2];
}

float kzmv_range_to_player(const KZSHT_ship *s)
{
    const RNT_poly *a = s->poly, *b = kz_ships[0].poly;
    if (!b)
        return 0.0f;
    MTT_vector d = {a->x - b->x, a->y - b->y, a->z - b->z};
    return mt_det_vector_length(&d);
}

void kzmv_start_ship_sound(KZSHT_ship *s, uint32_t type, bool attached, int32_t *slot)
{
    float position[3] = {s->poly->x, s->poly->y, s->poly->z};
    float velocity[3] = {s->poly->forward[0] * s->speed, s->poly->forward[1] * s->speed,
                         s->poly->forward[2] * s->speed};
    // An attached sound keeps the pointers it is given and follows them every frame: it gets the
    // ship's model record (x, y, z in a row, and its heading, as the player's own sounds do),
    // which outlives the sound, never this function's locals.
    const float *from = attached ? &s->poly->x : position;
    const float *moving = attached ? s->poly->forward : velocity;
    int r = sx_create_sfx(static_cast<int32_t>(type), attached ? SX_OWNER_SHIP : SX_OWNER_NONE,
                          attached ? static_cast<int32_t>(kzmv_index(s)) : -1, from, moving);
    if (slot)
        *slot = r >= 0 ? r : -1;
}

// Purpose groups: 0 system traders, 1 counted-only traders, 2 local traders, 3 for sale, 4 pirates,
// 5 police, 6 alien raiders, 7 navy, 8 alien forces; -1 none.
int32_t kzmv_update_group(uint32_t p)
{
    switch (p) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: case 16: return 4;
    case 7: case 8: case 9: return 5;
    case 10: return 6;
    case 11: case 13: case 14: case 17: case 18: return 7;
    case 12: case 15: case 19: case 20: return 8;
    default: return -1;
    }
}

// Live counts: the squadron's police and navy ships are not counted.
int32_t kzmv_live_group(uint32_t p)
{
    switch (p) {
    case 8: case 9: case 13: return -1;
    default: return kzmv_update_group(p);
    }
}

/*
==================
kzmv_role

A ship's role by its purpose: the combat, trade, wreck or squadron role where the purpose has
one; any other purpose only runs the executor, so an ended mode stays ended.
==================
*/
void kzmv_role(uint32_t index)
{
    uint8_t purpose = kz_ships[index].purpose;
    KZSHT_role role = kzsh_combat_role(purpose);
    switch (purpose) {
    case 1: role = kzshtr_system_trade; break;
    case 3: role = kzshtr_local_trade; break;
    case KZ_PURPOSE_FOR_SALE: role = kzshtr_for_sale; break;
    case KZ_PURPOSE_WRECK: role = kzshwr_wreckage; break;
    case KZ_PURPOSE_U_POLICE: case KZ_PURPOSE_U_NAVY: role = kzshsql_squadron; break;
    case 9: role = kzshwr_squadron_rescue; break;
    default: break;
    }
    if (role)
        role(index);
    else
        kzshmv_execute_mode(index);
}

/* ---- the light-speed jump ---- */

// A spark leaves a random point of the hull: a random vertex of a random part's model.
void kz_create_jump_sparks(KZSHT_ship *s)
{
    if (!rn_lines || !kzgn_gun_fire)
        return;
    int line = -1, flash = -1;
    for (int i = 0; i < RN_MAX_LINES && line < 0; ++i)
        if (!rn_lines[i].in_use)
            line = i;
    for (int i = 0; i < KZGN_MAX_GUN_FIRE && flash < 0; ++i)
        if (!kzgn_gun_fire[i].line)
            flash = i;
    if (line < 0 || flash < 0)
        return;
    const SDWDT_gun &row = sdwd_guns[mt_rand() & 1];
    RNT_line &l = rn_lines[line];
    l = {};
    MTT_vector start = {s->poly->x, s->poly->y, s->poly->z};
    uint32_t count = s->design.comp_count < SDSH_MAX_COMPS ? s->design.comp_count : 0;
    if (count > 0) {
        const SDSHT_ship_comp &c = s->design.comps[mt_rand() % count];
        MTT_vector p = {c.pos[0], c.pos[1], c.pos[2]};
        // Model ids come from a design anyone may have filled: one that names no model gives
        // the part's centre.
        SPT_d3d_poly_def *m =
            sp_poly_table && c.model < static_cast<uint32_t>(SP_POLY_TABLE_SIZE)
                ? sp_poly_table[c.model].model
                : nullptr;
        if (m && m->vertex_count > 0) {
            const D3DVERTEX &v = sp_poly_def_vertices(m)[mt_rand() % m->vertex_count];
            p.x += v.x;
            p.y += v.y;
            p.z += v.z;
        }
        mt_rotate_vector(&p, s->poly->ax, s->poly->ay, s->poly->az);
        start.x += p.x;
        start.y += p.y;
        start.z += p.z;
    }
    float length = static_cast<float>(row.shot_size);
    l.start[0] = start.x;
    l.start[1] = start.y;
    l.start[2] = start.z;
    for (int k = 0; k < 3; ++k)
        l.end[k] = l.start[k] + s->poly->forward[k] * length;
    l.u = row.shot_offset[0]; // the row's strip of the lines texture
    l.v = row.shot_offset[1];
    l.in_use = 1;
    KZGNT_gun_fire &f = kzgn_gun_fire[flash];
    f.line = &l;
    f.age = 0.0f;
    for (int k = 0; k < 3; ++k)
        f.velocity[k] = s->poly->forward[k] * row.shot_speed;
    f.row = &row;
    f.source = s;
}

void kz_init_light_jump(KZSHT_ship *s)
{
    s->acceleration = -0.1f;
    s->speed += s->acceleration;
    kzmv_move(s);
    if (s->speed < 0.0f) {
        s->speed = 0.0f;
        s->mode = KZ_MODE_ENGAGE_LIGHT_DRV;
        s->mode_counter = s->mode_duration = 0;
    }
}

void kz_engage_light_drive(KZSHT_ship *s)
{
    if (++s->mode_counter > 50) {
        s->mode = KZ_MODE_LIGHT_JUMP;
        s->mode_counter = s->mode_duration = 0;
    }
}

void kz_light_jump(KZSHT_ship *s)
{
    kzmv_camera(s, 1);
    s->acceleration = 0.1f;
    s->speed += 0.1f;
    ++s->mode_counter;
    if (s->speed > s->max_speed) {
        s->speed = s->max_speed;
        if (s->poly->effect == 0)
            s->poly->effect = 150;
        if (--s->poly->effect == 0) {
            if (!s->player) {
                kz_delete_ship(s);
                return;
            }
            s->mode = KZ_MODE_MATERIALISING;
            s->attack_manoeuvre = 0;
            s->poly->effect = 1;
            s->mode_counter = s->mode_duration = 0;
            kzmv_camera(s, 2);
            if (kz_player_jump_to_planet)
                kz_player_jump_to_planet(s->jump_planet);
        }
        kz_create_jump_sparks(s);
    }
    kzmv_move(s);
}

// The player's counter runs on into the recovering view, which ends at 201.
void kz_materialise(KZSHT_ship *s)
{
    MTT_vector f = {0.0f, 0.0f, 1.0f};
    mt_rotate_vector(&f, s->poly->ax, s->poly->ay, s->poly->az);
    s->poly->forward[0] = f.x;
    s->poly->forward[1] = f.y;
    s->poly->forward[2] = f.z;
    s->acceleration = 0.1f;
    s->speed += 0.1f;
    if (s->speed > s->max_speed)
        s->speed = s->max_speed;
    kzmv_move(s);
    ++s->poly->effect;
    ++s->mode_counter;
    kzmv_camera(s, 2);
    if (s->poly->effect > 150) {
        if (s->player) {
            s->mode = KZ_MODE_RECOVERING_VIEW;
            s->attack_manoeuvre = 0;
            s->poly->effect = 0;
        } else {
            s->mode = KZ_MODE_ATTACKING;
            s->attack_manoeuvre = 1;
            s->poly->effect = 0;
            s->mode_counter = s->mode_duration = 0;
            if (kz_ship_lock_release_hook)
                kz_ship_lock_release_hook(kzmv_index(s));
        }
    }
    kz_create_jump_sparks(s);
}

void kz_recover_view(KZSHT_ship *s)
{
    kzmv_move(s);
    if (++s->mode_counter >= 201) {
        s->mode = KZ_MODE_USER;
        s->attack_manoeuvre = 0;
        s->poly->effect = 0;
        s->mode_counter = s->mode_duration = 0;
        kzmv_camera(s, 0);
    }
}

// The player's ship stays exploding while the frame counts it out.
void kz_explode_ship(KZSHT_ship *s)
{
    ++s->mode_counter;
    if (s->mode_counter == 1) {
        kzshdm_explode_destroyed_comps(s);
        s->poly->effect = 0;
    }
    if (!s->player)
        kz_delete_ship(s);
}

void kzshmv_wormhole_enter(uint32_t index)
{
    KZSHT_ship *s = kzmv_ship(index);
    kzmv_camera(s, 10);
    if (!s->player && s->mode_counter == 0 && s->range < 7000.0f)
        kzmv_start_ship_sound(s, KZ_SOUND_WORMHOLE_ENTER, true, nullptr);
    kzmv_move(s);
    s->mode_counter += s->step;
    if (s->mode_counter < 100)
        return;
    if (!s->player) {
        kz_delete_ship(s);
        return;
    }
    if (kz_player_wormhole_jump)
        kz_player_wormhole_jump();
    s->mode = KZ_MODE_WORMHOLE_EXIT;
    s->mode_counter = 0;
    s->speed = s->max_speed;
    s->acceleration = 0.0f;
}

void kzshmv_wormhole_exit(uint32_t index)
{
    KZSHT_ship *s = kzmv_ship(index);
    kzmv_camera(s, 10);
    if (!s->player && s->mode_counter == 0 && s->range < 7000.0f)
        kzmv_start_ship_sound(s, KZ_SOUND_WORMHOLE_EXIT, true, nullptr);
    kzmv_move(s);
    s->mode_counter += s->step;
    if (s->mode_counter < 100)
        return;
    if (s->player) {
        kzmv_camera(s, 0);
        s->mode = KZ_MODE_USER;
    } else {
        s->mode = KZ_MODE_ENDED;
    }
}

/* ---- the mode executor's own handlers ---- */

// The clock for a trace line, read only while the trace file is written (the trace ring gets
// 0): the frame loop paces itself by its own reads of the clock, and a test clock that moves
// with every read must see the same reads with tracing off.
int kzmv_trace_ticks()
{
    return ut_trace_file_on ? static_cast<int>(host_tick_count()) : 0;
}

// A ship too low, or without usable wings, is lost as a wreck tumbling about one of three axes.
void kzmv_make_wreck(KZSHT_ship *s)
{
    s->purpose = KZ_PURPOSE_WRECK;
    s->choice[0][0] = s->choice[0][1] = s->choice[1][0] = s->choice[1][1] = -1;
    s->mode = static_cast<uint8_t>(96 + mt_rand() % 3);
    s->mode_counter = 0;
    s->mode_duration = mt_rand() % 1000 + 1000;
}

// Turns towards the point at the design's rate; within 3 degrees on both axes the ship also levels
// with the planet. Then it speeds up by 0.1 and moves.
void kzmv_steer_and_climb(KZSHT_ship *s, const MTT_vector &aim, bool atmosphere)
{
    const MTT_vector from = {s->poly->x, s->poly->y, s->poly->z};
    float distance = 0.0f;
    uint32_t ax = 0, ay = 0, az = 0;
    kz_det_direction_to_point(&from, &aim, &distance, &ax, &ay, &az);
    int32_t dx = static_cast<int32_t>(ax), dy = static_cast<int32_t>(ay);
    int32_t rate = s->design.max_rotation > 0 ? static_cast<int32_t>(s->design.max_rotation) : 1;
    kz_turn_towards(rate, &s->poly->ax, &s->poly->ay, &dx, &dy);
    MTT_vector f = {0.0f, 0.0f, 1.0f};
    mt_rotate_vector(&f, s->poly->ax, s->poly->ay, s->poly->az);
    s->poly->forward[0] = f.x, s->poly->forward[1] = f.y, s->poly->forward[2] = f.z;
    if (kz_angle_within(dx, 30) && kz_angle_within(dy, 30))
        kz_level_with_planet(s);
    if (atmosphere)
        kzshmv_check_atmosphere(s);
    s->acceleration = 0.1f;
    s->speed += 0.1f;
    if (s->speed > s->max_speed)
        s->speed = s->max_speed;
    kzmv_move(s);
}

void kzshmv_gain_altitude(uint32_t index)
{
    KZSHT_ship *s = kzmv_ship(index);
    // Without a live planet surface there is no ground to climb from.
    if (s->altitude >= 4000.0f || !fr_active || frrg_active) {
        s->mode = KZ_MODE_ENDED;
        return;
    }
    if (s->altitude < 200.0f) {
        kzmv_make_wreck(s);
        return;
    }
    // Straight away from the planet's centre.
    MTT_vector u = {fr_active->x - s->poly->x, fr_active->y - s->poly->y,
                    fr_active->z - s->poly->z};
    float l = mt_det_vector_length(&u);
    if (l > 0.0f)
        mt_div_vector(&u, l);
    const MTT_vector aim = {s->poly->x - u.x * 4000.0f, s->poly->y - u.y * 4000.0f,
                            s->poly->z - u.z * 4000.0f};
    kzmv_steer_and_climb(s, aim, false);
}

void kzshmv_avoid_ship(uint32_t index)
{
    KZSHT_ship *s = kzmv_ship(index);
    int32_t n = s->nearest_ship;
    KZSHT_ship *other = n >= 0 ? kzmv_ship(static_cast<uint32_t>(n)) : nullptr;
    if (!other || other == s->target_ship || n == 0 || !other->poly) {
        s->mode = KZ_MODE_ENDED;
        kzmv_move(s);
        return;
    }
    // Away from the other ship, towards a point far beyond it on the far side.
    MTT_vector d = {s->poly->x - other->poly->x, s->poly->y - other->poly->y,
                    s->poly->z - other->poly->z};
    float l = mt_det_vector_length(&d);
    if (l > 0.0f)
        mt_div_vector(&d, l);
    const MTT_vector aim = {other->poly->x + d.x * 100000.0f, other->poly->y + d.y * 100000.0f,
                            other->poly->z + d.z * 100000.0f};
    kzmv_steer_and_climb(s, aim, true);
    if (s->nearest_ship_radii > 10.0f || s->nearest_ship_distance > 1500.0f)
        s->mode = KZ_MODE_ENDED;
}

void kzmv_fire_counter(KZSHT_ship *s)
{
    if (--s->fire_counter < 0) {
        s->fire_counter = 0;
        if (s->fire_side < 0)
            s->fire_side = -s->fire_side;
    }
}

// Stage 1: what a far ship's mode comes to without flying it.
void kzmv_far_outcome(KZSHT_ship *s)
{
    uint8_t m = s->mode;
    if (m == KZ_MODE_ATTACKING || m == KZ_MODE_DEFENDING) {
        kzshcb_attack_far(s);
    } else if (m == KZ_MODE_GAINING_ALTITUDE || m == KZ_MODE_AVOID_STATION || m == KZ_MODE_AVOID_SHIP) {
        s->mode = KZ_MODE_ENDED;
    } else if (m == KZ_MODE_STATION_DOCK_INIT) {
        s->mode = 40;
    } else if (m >= 33 && m <= 35) {
        s->mode = KZ_MODE_STATION_DOCKED;
    } else if (m == 37 || m == 38 || m == 39) {
        s->mode = KZ_MODE_ENDED;
        kzdk_release_port(kzmv_index(s));
    } else if (m == 40) {
        s->mode_counter += s->step;
        s->speed = s->acceleration = 0.0f;
        if (s->mode_counter > 1800 && s->nav_kind == 2)
            kzdk_dock_at_station(kzmv_index(s), s->nav_index);
    } else if (m >= KZ_MODE_LANDING_P1 && m <= 53) {
        s->speed = s->acceleration = 0.0f;
        s->mode = KZ_MODE_LANDED;
    } else if (m == 56) {
        s->mode_counter += s->step;
        if (s->mode_counter > 1800) {
            s->speed = s->acceleration = 0.0f;
            s->mode = KZ_MODE_CITY_LANDED;
        }
    } else if (m == 58) {
        s->speed = s->acceleration = 0.0f;
        s->mode = 56;
    } else if (m >= KZ_MODE_CITY_LANDING_P1 && m <= KZ_MODE_CITY_LANDING_P4) {
        s->speed = s->acceleration = 0.0f;
        s->mode = KZ_MODE_CITY_LANDED;
    } else if (m >= KZ_MODE_TAKEOFF_P1 && m <= KZ_MODE_TAKEOFF_P4) {
        s->mode = KZ_MODE_ENDED;
    } else if (m >= KZ_MODE_SALVAGE_MODE1 && m <= KZ_MODE_SALVAGE_MODE9) {
        kzshsv_move_salvage_far(kzmv_index(s));
    } else if (m == KZ_MODE_PATROL_MODE3) {
        s->mode = KZ_MODE_PATROL_MODE_OOR;
    } else if (m == KZ_MODE_PATROL_MODE_OOR) {
        kzshnv_patrol(kzmv_index(s));
    } else if ((m >= 144 && m <= 147) || m == KZ_MODE_SQUADRON_LANDING) {
        // The four squadron modes (144-147) and the landing hover: a far squadron ship keeps up
        // with its leader. This step comes on top of its handler's, and it is the only one a
        // ship in the far-only mode 147 gets.
        kzshsql_move_squadron_ship(kzmv_index(s));
    }
    if (s->poly)
        kzshcb_fire_far_turrets(s);
}

// Stage 2: a far ship that has just come into range.
void kzmv_into_range(KZSHT_ship *s)
{
    uint8_t m = s->mode;
    if (m == KZ_MODE_ATTACKING || m == KZ_MODE_DEFENDING) {
        kzshmv_replace_in_range(s);
    } else if (m >= KZ_MODE_STATION_DOCK_INIT && m <= KZ_MODE_STATION_DOCKED) {
        if (kzdk_place_at_port(kzmv_index(s)) == 0)
            s->mode = KZ_MODE_ENDED;
    } else if (m == 40) {
        kzshmv_replace_in_range(s);
        s->mode = KZ_MODE_STATION_DOCK_INIT;
    } else if (m == KZ_MODE_PATROL_MODE_OOR) {
        s->mode = 129; // PATROL_MODE2
        s->mode_counter = 0;
    } else if (m == KZ_MODE_CITY_LANDED || m == KZ_MODE_CITY_LANDING_OOR ||
               (m >= KZ_MODE_CITY_LANDING_INIT && m <= KZ_MODE_CITY_LANDING_P4)) {
        kzld_place_at_landing_spot(kzmv_index(s));
        s->mode = KZ_MODE_TAKEOFF_P1;
    }
}

// Stage 3, and the player's dispatcher: false when the mode has no handler.
void kzmv_run_handler(KZSHT_ship *s, bool player)
{
    uint32_t index = kzmv_index(s);
    switch (s->mode) {
    case KZ_MODE_INIT_LIGHT_JUMP: kz_init_light_jump(s); break;
    case KZ_MODE_MATERIALISING: kz_materialise(s); break;
    case KZ_MODE_ENGAGE_LIGHT_DRV: kz_engage_light_drive(s); break;
    case KZ_MODE_LIGHT_JUMP: kz_light_jump(s); break;
    case KZ_MODE_RECOVERING_VIEW: kz_recover_view(s); break;
    case KZ_MODE_EXPLODING: kz_explode_ship(s); break;
    case KZ_MODE_WORMHOLE_ENTER: kzshmv_wormhole_enter(index); break;
    case KZ_MODE_WORMHOLE_EXIT: kzshmv_wormhole_exit(index); break;
    case KZ_MODE_GAINING_ALTITUDE:
        if (!player)
            kzshmv_gain_altitude(index);
        break;
    case KZ_MODE_AVOID_SHIP:
        if (!player)
            kzshmv_avoid_ship(index);
        break;
    case KZ_MODE_AVOID_STATION:
        if (!player)
            kzst_avoid_station(index);
        break;
    case KZ_MODE_STATION_DOCK_INIT: kzdk_dock_init(index); break;
    case 33: kzdk_dock_p1(index); break;
    case 34: kzdk_dock_p2(index); break;
    case 35: kzdk_dock_p3(index); break;
    case KZ_MODE_STATION_DOCKED: kzdk_docked(index); break;
    case KZ_MODE_STATION_UNDOCK_P1: kzdk_start_undocking(index); break;
    case KZ_MODE_STATION_UNDOCK_P2: kzdk_undock_p2(index); break;
    case KZ_MODE_STATION_DOCK_OOR: kzdk_dock_oor(index); break;
    case KZ_MODE_AUTO_PILOT: kzshnv_move_auto_pilot(s); break;
    case KZ_MODE_ATTACKING:
    case KZ_MODE_DEFENDING: kzshcb_attack(s); break;
    case KZ_MODE_PATROL_MODE1:
    case KZ_MODE_PATROL_MODE2:
    case KZ_MODE_PATROL_MODE3:
        if (!player)
            kzshnv_patrol(index);
        break;
    case 96: case 97: case 98: case 99: kzshwr_move_wreck(index); break;
    case 144: case 145: case 146: kzshsql_move_squadron_ship(index); break;
    case KZ_MODE_SQUADRON_LANDING:
        if (!player)
            kzshsql_move_squadron_ship(index);
        break;
    case 48: case 49: case 50: case 51: case 52: case 53: case 54: case 55:
    case 58: case 59: case 60: case 61: case 62: case 64: case 65: case 66: case 67:
        kzld_execute_mode(index, player);
        break;
    default:
        if (!player && s->mode >= KZ_MODE_SALVAGE_MODE1 && s->mode <= KZ_MODE_SALVAGE_MODE9)
            kzshsv_move_salvage(index);
        break; // the handlers of docking, landing and the rest come with their work
    }
}

} // namespace

/*
==================
kzshmv_check_atmosphere

Low over a live planet surface a ship with usable wings climbs; one without them, or one about to
touch the ground, is lost as a wreck.
==================
*/
void kzshmv_check_atmosphere(KZSHT_ship *s)
{
    if (!s || s->altitude >= 10000.0f || frrg_active || !fr_active)
        return;
    if (s->speed < 4.0f)
        s->speed = 4.0f;
    bool wings = (s->status & KZSH_STATUS_LIFT) && (s->status & KZSH_STATUS_LIFT_INTACT);
    if (s->altitude >= 200.0f && wings) {
        if (s->altitude < 2000.0f)
            s->mode = KZ_MODE_GAINING_ALTITUDE;
        return;
    }
    kzmv_make_wreck(s);
}

/* ---- steering ---- */

void kz_reset_orientation(RNT_poly *p)
{
    MTT_vector a = {0.0f, 0.0f, 1.0f}, b = {0.0f, 1.0f, 1.0f}, f = {0.0f, 0.0f, 1.0f};
    mt_inv_rotate_vector(&a, p->ax, p->ay, p->az);
    mt_inv_rotate_vector(&b, p->ax, p->ay, p->az);
    mt_rotate_vector(&f, p->ax, p->ay, p->az);
    p->right[0] = a.x, p->right[1] = a.y, p->right[2] = a.z;
    p->up[0] = b.x, p->up[1] = b.y, p->up[2] = b.z;
    p->forward[0] = f.x, p->forward[1] = f.y, p->forward[2] = f.z;
}

/* ---- turning the ship's up reference ---- */

namespace {

// Each angle one step of at most the design's turn rate towards its target; true when all three
// have reached their targets.
bool kzmv_turn_to_angles(KZSHT_ship *s, const uint32_t *target)
{
    int32_t rate = static_cast<int32_t>(s->design.max_rotation);
    uint32_t *angles[3] = {&s->poly->ax, &s->poly->ay, &s->poly->az};
    bool reached = true;
    for (int k = 0; k < 3; ++k) {
        *angles[k] = static_cast<uint32_t>(mt_turn_angle(static_cast<int32_t>(*angles[k]),
                                                         static_cast<int32_t>(target[k]),
                                                         rate / 4, rate));
        reached = reached && *angles[k] == target[k];
    }
    kz_reset_orientation(s->poly);
    return reached;
}

bool kzmv_angles_within(const RNT_poly *p, const uint32_t *target)
{
    const uint32_t angles[3] = {p->ax, p->ay, p->az};
    for (int k = 0; k < 3; ++k) {
        int32_t d = static_cast<int32_t>(angles[k]) - static_cast<int32_t>(target[k]);
        if (d <= -21 || d >= 21)
            return false;
    }
    return true;
}

bool kzmv_normalise(MTT_vector *v)
{
    float l = mt_det_vector_length(v);
    if (!(l > 0.0f))
        return false;
    mt_div_vector(v, l);
    return true;
}

MTT_vector kzmv_forward(const RNT_poly *p)
{
    return {p->forward[0], p->forward[1], p->forward[2]};
}

} // namespace

uint32_t kz_align_up_vector(KZSHT_ship *s, MTT_vector *v)
{
    if (!s || !s->poly)
        return 1;
    kzmv_normalise(v);
    MTT_vector forward = kzmv_forward(s->poly), side, u;
    mt_cross_product(v, &forward, &side);
    if (!kzmv_normalise(&side))
        return 1;
    mt_cross_product(&forward, &side, &u);
    u = {-u.x, -u.y, -u.z};
    kzmv_normalise(&u);
    uint32_t target[3];
    mt_det_vector_angles(&forward, &u, &target[0], &target[1], &target[2]);
    if (kzmv_angles_within(s->poly, target))
        return 1;
    return kzmv_turn_to_angles(s, target) ? 1 : 0;
}

uint32_t kz_align_ship_up(uint32_t index, const MTT_vector *v, bool force)
{
    if (!kz_ships || index >= static_cast<uint32_t>(KZ_MAX_SHIPS) || !kz_ships[index].poly)
        return 1;
    KZSHT_ship *s = &kz_ships[index];
    MTT_vector b = kzmv_forward(s->poly), side;
    b = {-b.x, -b.y, -b.z};
    mt_cross_product(&b, v, &side);
    float l = mt_det_vector_length(&side);
    if (!(l > 0.0f)) {
        mt_rotate_vector(&b, 100, 100, 0);
        mt_cross_product(&b, v, &side);
    }
    MTT_vector sn = {-side.x, -side.y, -side.z}, f;
    kzmv_normalise(&sn);
    mt_cross_product(&sn, v, &f);
    f = {-f.x, -f.y, -f.z};
    kzmv_normalise(&f);
    uint32_t target[3];
    mt_det_vector_angles(&f, v, &target[0], &target[1], &target[2]);
    if (!force && kzmv_angles_within(s->poly, target))
        return 1;
    return kzmv_turn_to_angles(s, target) ? 1 : 0;
}

uint32_t kz_set_ship_axes(uint32_t index, const MTT_vector *a, const MTT_vector *b, bool order,
                          bool force, bool gradual)
{
    if (!kz_ships || index >= static_cast<uint32_t>(KZ_MAX_SHIPS) || !kz_ships[index].poly)
        return 1;
    KZSHT_ship *s = &kz_ships[index];
    MTT_vector forward, up, c;
    if (order) {
        mt_cross_product(b, a, &c);
        c = {-c.x, -c.y, -c.z};
        mt_cross_product(&c, a, &forward);
        up = *a;
    } else {
        mt_cross_product(a, b, &c);
        c = {-c.x, -c.y, -c.z};
        mt_cross_product(&c, b, &up);
        forward = *b;
    }
    uint32_t target[3];
    mt_det_vector_angles(&forward, &up, &target[0], &target[1], &target[2]);
    if (!gradual) {
        s->poly->ax = target[0];
        s->poly->ay = target[1];
        s->poly->az = target[2];
        kz_reset_orientation(s->poly);
        return 1;
    }
    if (!force && kzmv_angles_within(s->poly, target))
        return 1;
    return kzmv_turn_to_angles(s, target) ? 1 : 0;
}

// The differences are left unwrapped, as the autopilot's turn times read them.
void kz_turn_towards(int32_t rate, uint32_t *ax, uint32_t *ay, int32_t *target_x, int32_t *target_y)
{
    *ax = static_cast<uint32_t>(mt_turn_angle(static_cast<int32_t>(*ax), *target_x, 1, rate));
    *ay = static_cast<uint32_t>(mt_turn_angle(static_cast<int32_t>(*ay), *target_y, 1, rate));
    *target_x = static_cast<int32_t>(*ax) - *target_x;
    *target_y = static_cast<int32_t>(*ay) - *target_y;
}

// A literal signed test would also pass targets behind the ship; both ends of the circle count.
bool kz_angle_within(int32_t difference, int32_t n)
{
    int32_t d = difference % 3600;
    if (d < 0)
        d += 3600;
    return d < n || d > 3600 - n;
}

uint32_t kz_det_spheres_overlap(const float *a, float ra, const float *b, float rb)
{
    MTT_vector d = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return ra + rb > mt_det_vector_length(&d) ? 1 : 0;
}

/*
==================
kz_move_user_ship

The stored reference pair carries the ship's turns; the pair rebuilt from the angles is only a
working copy, since storing it back would flip the angles between the attitude and its inverse.
==================
*/
void kz_move_user_ship(KZSHT_ship *s, int32_t roll, int32_t pitch)
{
    if (!s || !s->poly)
        return;
    RNT_poly *p = s->poly;
    int32_t r = roll % 3600, q = pitch % 3600;
    if (r < 0)
        r += 3600;
    if (q < 0)
        q += 3600;
    MTT_vector a = {p->right[0], p->right[1], p->right[2]};
    MTT_vector b = {p->up[0], p->up[1], p->up[2]};
    float cr = mt_cos(static_cast<uint32_t>(r)), sr = mt_sin(static_cast<uint32_t>(r));
    float cq = mt_cos(static_cast<uint32_t>(q)), sq = mt_sin(static_cast<uint32_t>(q));
    mt_rotate_z_cs(&a, cr, sr);
    mt_rotate_z_cs(&b, cr, sr);
    mt_rotate_x_cs(&a, cq, sq);
    mt_rotate_x_cs(&b, cq, sq);
    if (in_input_settings.control_method == 1 || in_input_settings.control_method == 3) {
        uint32_t y = static_cast<uint32_t>(3600 - r);
        mt_rotate_y_cs(&a, mt_cos(y), mt_sin(y));
        mt_rotate_y_cs(&b, mt_cos(y), mt_sin(y));
    }
    p->right[0] = a.x, p->right[1] = a.y, p->right[2] = a.z;
    p->up[0] = b.x, p->up[1] = b.y, p->up[2] = b.z;
    uint32_t ix, iy, iz;
    mt_det_vector_angles(&a, &b, &ix, &iy, &iz);
    MTT_vector f = {0.0f, 0.0f, 1.0f}, u = {0.0f, 1.0f, 0.0f};
    mt_inv_rotate_vector(&f, ix, iy, iz);
    mt_inv_rotate_vector(&u, ix, iy, iz);
    mt_det_vector_angles(&f, &u, &p->ax, &p->ay, &p->az);
    MTT_vector fw = {0.0f, 0.0f, 1.0f};
    mt_rotate_vector(&fw, p->ax, p->ay, p->az);
    p->forward[0] = fw.x, p->forward[1] = fw.y, p->forward[2] = fw.z;
    if (roll == 0 && pitch == 0 && in_input_settings.control_method != 0)
        kz_level_with_planet(s);
    if (s->player) {
        float next = s->speed + s->acceleration;
        if ((s->speed > 0.0f && next <= 0.0f) || (s->speed < 0.0f && next >= 0.0f)) {
            s->speed = s->acceleration = 0.0f;
            kz_throttle_hold = 1;
            return;
        }
    }
    s->speed += s->acceleration;
    if (std::fabs(s->acceleration) < 2.0f && std::fabs(s->speed) < 20.0f) {
        if (s->speed > s->max_speed)
            s->speed = s->max_speed;
        if (s->speed < -s->max_speed)
            s->speed = -s->max_speed;
    }
    kzmv_move(s);
}

/*
==================
kz_determine_move_ship

One frame of the player's ship in any mode but manual flight.
==================
*/
void kz_determine_move_ship(KZSHT_ship *s)
{
    if (!s || !s->poly)
        return;
    ut_start_profile(KZMV_PROF_MOVE_SHIPS);
    LOG_TRACE("1 %d - %d - %d - %d -----------------", s->mode, s->attack_manoeuvre, s->type, 0);
    kzmv_run_handler(s, true);
    if (s->poly) {
        kzgn_move_ship_turrets(s);
        kzshdm_expire_hits(kzmv_index(s));
        kzmv_fire_counter(s);
    }
    ut_end_profile(KZMV_PROF_MOVE_SHIPS);
    LOG_TRACE("END");
}

/*
==================
kzshmv_execute_mode

Four stages in order; a far ship that comes into range runs both of the first two in one update.
==================
*/
void kzshmv_execute_mode(uint32_t index)
{
    KZSHT_ship *s = kzmv_ship(index);
    if (!s || !s->poly)
        return;
    if (s->far == 1 || s->range >= KZ_FAR_RANGE)
        kzmv_far_outcome(s);
    if (s->far == 1 && s->range < KZ_FAR_RANGE)
        kzmv_into_range(s);
    kzmv_run_handler(s, false);
    if (s->poly && s->purpose != KZ_PURPOSE_WRECK) {
        kzgn_move_ship_turrets(s);
        kzmv_fire_counter(s);
    }
}

/*
==================
kzshmv_replace_in_range

A fighting ship that was far away is put somewhere plausible as it comes into view: off its
station, or a random step away and clear of the nearest planet.
==================
*/
void kzshmv_replace_in_range(KZSHT_ship *s)
{
    RNT_poly *p = s->poly;
    if (s->nearest_station >= 0 && s->nearest_station < KZST_MAX_STATIONS && kzst_stations &&
        s->nearest_station_distance < 40000.0f) {
        const KZSTT_station &st = kzst_stations[s->nearest_station];
        MTT_vector d = {p->x - st.position[0], p->y - st.position[1], p->z - st.position[2]};
        float len = mt_det_vector_length(&d);
        if (len > 0.0f)
            mt_div_vector(&d, len);
        float k = static_cast<float>(mt_rand() % 2000 + 8000);
        p->x = st.position[0] + d.x * k;
        p->y = st.position[1] + d.y * k;
        p->z = st.position[2] + d.z * k;
        return;
    }
    MTT_vector v = {1.0f, 0.0f, 0.0f};
    uint32_t a1 = mt_rand() % 3600, a2 = mt_rand() % 3600;
    mt_rotate_vector(&v, a1, a2, 0);
    float k = static_cast<float>(mt_rand() % 2000 + 1000);
    p->x += v.x * k;
    p->y += v.y * k;
    p->z += v.z * k;
    const PLT_planet *nearest = nullptr;
    float best = 1e11f;
    for (uint32_t i = 0; sl_planets && i < static_cast<uint32_t>(PL_MAX_PLANETS); ++i) {
        const PLT_planet &pl = sl_planets[i];
        if (!pl.poly || !pl.poly->in_use)
            continue;
        MTT_vector d = {p->x - pl.poly->x, p->y - pl.poly->y, p->z - pl.poly->z};
        float len = mt_det_vector_length(&d);
        if (len < best) {
            best = len;
            nearest = &pl;
        }
    }
    if (nearest && best < 1.2f * nearest->radius) {
        MTT_vector d = {p->x - nearest->poly->x, p->y - nearest->poly->y, p->z - nearest->poly->z};
        if (best > 0.0f)
            mt_div_vector(&d, best);
        float out = 1.2f * nearest->radius;
        p->x += d.x * out;
        p->y += d.y * out;
        p->z += d.z * out;
    }
}

/*
==================
kzshmv_move_ship_purpose

One AI update of one ship: range, hull, shields and crime status, then the role of its purpose.
==================
*/
void kzshmv_move_ship_purpose(uint32_t index)
{
    KZSHT_ship *s = kzmv_ship(index);
    if (!s || !s->poly)
        return;
    LOG_TRACE("Ship %d - %x  %x Range %f ----------------------------------------",
              static_cast<int>(index), s->purpose, s->mode, static_cast<double>(s->range));
    s->far = s->range >= KZ_FAR_RANGE ? 1 : 0;
    s->range = kzmv_range_to_player(s);
    s->old_speed = s->speed;
    uint8_t m = s->mode;
    if (s->range < 4000.0f &&
        (m == KZ_MODE_ATTACKING || m == KZ_MODE_DEFENDING || m == KZ_MODE_GAINING_ALTITUDE ||
         m == KZ_MODE_AVOID_STATION || m == KZ_MODE_AVOID_SHIP) &&
        s->target_ship == &kz_ships[0])
        ++kzshmv_player_attackers;
    s->hull = kzsh_det_hull(s);
    kzsh_recharge_shields(s);
    kzshcr_det_crime_status_index(index);
    ++s->update_count;
    int32_t group = kzmv_update_group(s->purpose);
    if (group >= 0)
        ++kzshmv_update_counts[group];
    if (s->purpose != 0 && s->purpose != 2 && s->purpose <= 20)
        kzmv_role(index);
    LOG_TRACE("END %d %x %x", static_cast<int>(index), s->purpose, s->mode);
}

/*
==================
kzshmv_move_system_ships

Near ships every frame; far ones fifty records a frame. Every record is stamped with the frame in
the near pass, so a far ship always advances by the 20-frame cap.
==================
*/
void kzshmv_move_system_ships()
{
    LOG_TRACE("Start");
    if (!kz_ships)
        return;
    ut_start_profile(KZMV_PROF_MOVE_SHIPS);
    ++kzsh_frame_counter;
    for (uint32_t &n : kzshmv_update_counts)
        n = 0;
    for (uint32_t &n : kzshmv_live_counts)
        n = 0;
    kzshmv_player_attackers = 0;
    kz_ships[0].range = 0.0f;
    for (uint32_t i = 0; i < static_cast<uint32_t>(KZ_MAX_SHIPS); ++i) {
        KZSHT_ship *s = &kz_ships[i];
        s->step = 1;
        s->last_update = kzsh_frame_counter;
        if (s->poly && !s->player && s->range < KZ_FAR_RANGE) {
            kzshmv_move_ship_purpose(i);
            if (s->poly)
                kzsh_update_ship_sounds(i);
        }
        if (s->poly) {
            kzsh_animate_ship_parts(i);
            int32_t group = kzmv_live_group(s->purpose);
            if (group >= 0 && !s->player)
                ++kzshmv_live_counts[group];
        }
    }
    for (int group = 0; group < 9; ++group)
        op_diag_ship_counts[kzmv_diag_line[group]] = kzshmv_update_counts[group];
    LOG_TRACE("Start Out of Range Ships");
    for (int n = 0; n < 50; ++n) {
        if (kzsh_far_cursor > 499)
            kzsh_far_cursor = 0;
        KZSHT_ship *s = &kz_ships[kzsh_far_cursor];
        uint32_t step = kzsh_frame_counter - s->last_update;
        s->step = step == 0 || step > 20 ? 20 : step;
        s->last_update = kzsh_frame_counter;
        if (s->poly && !s->player && s->range >= KZ_FAR_RANGE)
            kzshmv_move_ship_purpose(kzsh_far_cursor);
        ++kzsh_far_cursor;
    }
    kz_ships[0].step = 1;
    ut_end_profile(KZMV_PROF_MOVE_SHIPS);
    LOG_TRACE("End");
}

void kzsh_update_ship_sounds(uint32_t index)
{
    KZSHT_ship *s = kzmv_ship(index);
    if (!s || !s->poly)
        return;
    for (int32_t *slot : {&s->engine_sound, &s->siren_sound}) {
        if (*slot < 0 || *slot >= SX_MAX_SOUND_FX)
            continue;
        const SXT_sound_fx &fx = sx_sound_fx[*slot];
        if (fx.owner_kind != SX_OWNER_SHIP || fx.owner_index != static_cast<int32_t>(index))
            *slot = -1;
    }
    bool police = s->purpose == KZ_PURPOSE_POLICE || s->purpose == KZ_PURPOSE_U_POLICE;
    if (s->siren_sound >= 0 && !police) {
        sx_stop_sound_fx(s->siren_sound);
        s->siren_sound = -1;
    }
    if (police && s->siren_sound < 0 && s->range < 2000.0f && s->police_light_angle != -1)
        kzmv_start_ship_sound(s, KZ_SOUND_SIREN, true, &s->siren_sound);
    if (s->engine_sound < 0 && s->range < 7000.0f)
        kzmv_start_ship_sound(s, KZ_SOUND_ENGINE, true, &s->engine_sound);
    if ((s->old_speed <= 0.0f && s->speed > 0.0f) || (s->old_speed >= 0.0f && s->speed < 0.0f))
        kzmv_start_ship_sound(s, KZ_SOUND_JET_START, false, nullptr);
}

void kzsh_animate_ship_parts(uint32_t index)
{
    KZSHT_ship *s = kzmv_ship(index);
    if (!s)
        return;
    uint32_t &a = s->design.anim_angle;
    auto limit = [](int32_t v) { return v < 10 ? 10 : v > 100 ? 100 : v; };
    if (s->speed == 0.0f) {
        if (a >= 40 && a < 3570)
            a = (a + static_cast<uint32_t>(limit(static_cast<int32_t>(3600 - a) / 30))) % 3600;
        else
            a = 0;
    } else {
        int32_t v = static_cast<int32_t>(s->speed) * 10;
        a = (a + static_cast<uint32_t>(limit(v < 0 ? -v : v))) % 3600;
    }
}

void kzsh_ctrl_ship_sfx()
{
    LOG_TRACE("Start");
    for (int i = 0; kz_ships && i < KZ_MAX_SHIPS; ++i) {
        if (!kz_ships[i].poly)
            continue;
        for (auto &gate : kz_ships[i].sound_gates)
            if (gate[0] != 0 && ++gate[0] > gate[1])
                gate[0] = 0;
    }
}

/*
==================
kzshmv_det_ship_altitude

At most four terrain altitudes a frame, for the low-flying kinds of ship; any other reads 100000.
==================
*/
void kzshmv_det_ship_altitude()
{
    LOG_TRACE("Start %d", kzmv_trace_ticks());
    if (!kz_ships)
        return;
    ut_start_profile(KZMV_PROF_ALTITUDE);
    uint32_t measured = 0;
    for (int visits = 0; visits < KZ_MAX_SHIPS && measured < 4; ++visits) {
        kzsh_altitude_cursor %= 500;
        KZSHT_ship *s = &kz_ships[kzsh_altitude_cursor++];
        if (!s->poly || s->player)
            continue;
        uint32_t p = s->purpose;
        bool low = p == 5 || p == 6 || p == 7 || p == 8 || p == 10 || p == 11 || p == 12 ||
                   p == 13 || p == 14 || p == 15 || p == 16 ||
                   (p == 3 && (s->mode == KZ_MODE_DEFENDING || s->mode == KZ_MODE_AVOID_SHIP));
        if (!low || s->range >= KZ_FAR_RANGE) {
            s->altitude = 100000.0f;
            continue;
        }
        float altitude = 1000000.0f;
        uint32_t face = 1;
        const float position[3] = {s->poly->x, s->poly->y, s->poly->z};
        fr_det_altitude(position, &altitude, &face);
        if (altitude < 200.0f &&
            (s->altitude > 2000.0f || (s->altitude < 0.0f && s->speed > 10.0f))) {
            LOG_WARNING("Ship ID %x Ship Mode %x Velocity %f", kzmv_index(s), s->mode,
                        static_cast<double>(s->speed));
            LOG_WARNING("Change in altitude from %f to %f ( Range %f : %d)",
                        static_cast<double>(s->altitude), static_cast<double>(altitude),
                        static_cast<double>(s->range), 0);
        }
        s->altitude = altitude;
        s->ground_face = face;
        bool wings = (s->status & KZSH_STATUS_LIFT) && (s->status & KZSH_STATUS_LIFT_INTACT);
        if (altitude < 10000.0f && p != KZ_PURPOSE_WRECK && !wings)
            kzshdm_det_ship_damage(s, nullptr);
        ++measured;
    }
    ut_end_profile(KZMV_PROF_ALTITUDE);
    LOG_TRACE("End %d", kzmv_trace_ticks());
}

/*
==================
kzsh_keep_above_ground

Only over a live planet surface is there ground to keep above; landing, landed and take-off
modes touch the ground on purpose. The push is at most 40 a frame.
==================
*/
void kzsh_keep_above_ground(KZSHT_ship *s)
{
    if (!s || !s->poly || !fr_active)
        return;
    uint8_t m = s->mode;
    if ((m >= KZ_MODE_LANDING_P1 && m <= KZ_MODE_CITY_LANDED) || (m >= 59 && m <= 62) ||
        (m >= 64 && m <= 67))
        return;
    if (s->altitude == 0.0f || s->altitude - s->radius > 0.0f)
        return;
    MTT_vector d = {s->poly->x - fr_active->x, s->poly->y - fr_active->y,
                    s->poly->z - fr_active->z};
    if (!kzmv_normalise(&d))
        return;
    float push = s->radius - s->altitude;
    if (push > 40.0f)
        push = 40.0f;
    s->poly->x += d.x * push;
    s->poly->y += d.y * push;
    s->poly->z += d.z * push;
}

void kzshmv_set_orbit_camera()
{
    if (!kz_ships || !kz_ships[0].poly)
        return;
    const KZSHT_ship &s = kz_ships[0];
    const RNT_poly *p = s.poly;
    sc_view.speed = 0.0f;
    MTT_vector offset = {0.0f, 0.0f, s.design.radius * 15.0f};
    mt_rotate_vector(&offset, 3150, (s.mode_counter * 3 + 450) % 3600, 0);
    mt_rotate_vector(&offset, p->ax, p->ay, p->az);
    sc_view.x = p->x + offset.x;
    sc_view.y = p->y + offset.y;
    sc_view.z = p->z + offset.z;
    MTT_vector dir = {-offset.x, -offset.y, -offset.z};
    float len = mt_det_vector_length(&dir);
    if (len > 0.0f)
        mt_div_vector(&dir, len);
    MTT_vector up = {0.0f, 1.0f, 0.0f};
    mt_rotate_vector(&up, p->ax, p->ay, p->az);
    mt_det_vector_angles(&dir, &up, &sc_view.ax, &sc_view.ay, &sc_view.az);
    MTT_vector f = {0.0f, 0.0f, 1.0f};
    mt_rotate_vector(&f, sc_view.ax, sc_view.ay, sc_view.az);
    sc_view.forward[0] = f.x, sc_view.forward[1] = f.y, sc_view.forward[2] = f.z;
}

/*
==================
kzsh_move_anim_comp_point

Rotors turn with the animation angle; flapping wings swing within 45 degrees either side, the
outer ones further and hung on the inner.
==================
*/
void kzsh_move_anim_comp_point(float *point, const SDSHT_ship_comp *comp, uint32_t angle)
{
    auto turn = [](float *v, uint32_t b) {
        float c = mt_cos(b), s = mt_sin(b);
        float x = v[0] * c + v[1] * s, y = -v[0] * s + v[1] * c;
        v[0] = x;
        v[1] = y;
    };
    uint32_t kind = comp->type;
    int32_t a = static_cast<int32_t>(angle % 3600);
    if (kind == 20) {
        turn(point, static_cast<uint32_t>(a));
    } else if (kind == 21) {
        turn(point, static_cast<uint32_t>((3600 - a) % 3600));
    } else if (kind == 22) {
        turn(point, static_cast<uint32_t>((a + 900) % 3600));
    } else if (kind >= 23 && kind <= 26) {
        int32_t f = a % 1800;
        if (f > 449)
            f = 900 - f;
        if (f < 0)
            f += 3600;
        if (f >= 2700 && f <= 3149)
            f = 2700 - f;
        if (f < 0)
            f += 3600;
        int32_t plain = f, amplified = f;
        if (kind == 25 || kind == 26)
            amplified = (f < 0 || f > 900) ? 3600 - (3600 - f) * 5 / 2 : f * 5 / 2;
        if (kind == 24 || kind == 26) {
            amplified = 3600 - amplified;
            plain = 3600 - plain;
        }
        auto wrap = [](int32_t v) { return static_cast<uint32_t>(((v % 3600) + 3600) % 3600); };
        if (kind == 23 || kind == 24) {
            turn(point, wrap(amplified));
        } else {
            for (int k = 0; k < 3; ++k)
                point[k] -= comp->pos[k];
            turn(point, wrap(amplified));
            float hinge[3] = {comp->pos[0], comp->pos[1], comp->pos[2]};
            turn(hinge, wrap(plain));
            for (int k = 0; k < 3; ++k)
                point[k] += hinge[k];
        }
    }
}

// The underside's height above the feet, from the front upper leg and the front gear's lengths.
void kzsh_det_undercarriage_height(KZSHT_ship *s)
{
    if (!s)
        return;
    float leg_y = 0.0f;
    uint32_t count = s->design.comp_count < SDSH_MAX_COMPS ? s->design.comp_count : 0;
    for (uint32_t i = 0; i < count; ++i)
        if (s->design.comps[i].type == 12) {
            leg_y = s->design.comps[i].pos[1];
            break;
        }
    const SDSHT_gear_state &g = s->design.gear[0];
    uint32_t angle = (3600 - g.full_extension % 3600 + 3600) % 3600;
    float c = mt_cos(angle), sn = mt_sin(angle);
    // (0, 0, -length) turned about x: y = -(-length) * sin = length * sin.
    auto turned_y = [&](float length) {
        MTT_vector v = {0.0f, 0.0f, -length};
        mt_rotate_x_cs(&v, c, sn);
        return v.y;
    };
    s->undercarriage_height = leg_y + turned_y(g.upper_length) + 1.1f * turned_y(g.lower_length);
}

/*
==================
kzsh_dump_ships

One "ships" line per record in use, in index order, the player's too; floats as "%.9g" so they read
back exactly. The target is the index of the target record, -1 for none; an empty registration
prints as "-".
==================
*/
void kzsh_dump_ships()
{
    if (!host_dump_active() || !kz_ships)
        return;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
        const KZSHT_ship &s = kz_ships[i];
        if (!s.poly)
            continue;
        const RNT_poly *p = s.poly;
        int target = s.target_ship ? static_cast<int>(s.target_ship - kz_ships) : -1;
        // Seven blanks would shift every later column of the line read by white space.
        const char *registration = s.registration[0] ? s.registration : "-";
        host_dump_line("ships",
                       "%d %7.7s %u %u %u %u %u %u %u %d %.9g %.9g %.9g %u %u %u %.9g %.9g %d %d "
                       "%u %.9g %u %u %u %.9g %.9g %.9g %.9g %d %d %.9g %d %.9g %d %d "
                       "%d %u %u %d %u",
                       i, registration, s.type, s.design_number, s.purpose, s.mode,
                       s.mode_counter, s.mode_duration, s.attack_manoeuvre, target, p->x, p->y,
                       p->z, p->ax, p->ay, p->az, s.speed, s.acceleration, s.shields, s.hull,
                       s.tractor_state, s.range, s.autopilot_step, s.nav_kind, s.nav_index,
                       s.nav_point[0], s.nav_point[1], s.nav_point[2], s.nav_distance,
                       s.police_light_angle, s.nearest_ship, s.nearest_ship_distance,
                       s.nearest_station, s.nearest_station_distance, s.station, s.port,
                       s.squadron_leader, s.target_choice, s.cargo_load,
                       s.tractor_state != 0 ? static_cast<int>(s.towed_ship) : -1,
                       s.tractor_counter);
    }
}
