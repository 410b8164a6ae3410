// Entering a star system: building it with its stations, buildings, traffic and armed groups,
// the hyperspace jump that makes it current, the player's placing at a planet, and the
// diagnostics text of the arrival.
#include "world/world.h"

#include "base/log.h"
#include "base/maths.h"
#include "base/profile.h"
#include "base/models.h"
#include "base/clock.h"
#include "base/screen.h"
#include "buildings/buildings.h"
#include "galaxy/galaxy.h"
#include "platform/platform_input.h"
#include "platform/platform_sound.h"
#include "scene/scene.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "weapons/weapons.h"

#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>

namespace {

constexpr const char *SL_DIAG_SEPARATOR =
    "----------------------------------------------------------";
static_assert(std::char_traits<char>::length(SL_DIAG_SEPARATOR) == 58);

bool sl_has_station(const PLT_planet *p)
{
    return p->station_kind != -1;
}

KZSTT_station *sl_det_station(int32_t index)
{
    if (!kzst_stations || index < 0 || index >= KZST_MAX_STATIONS)
        return nullptr;
    return &kzst_stations[index];
}

/* ---- the trader groups ---- */
enum class SlTrade { System, Local, ForSale };

struct SlTraderGroup {
    SlTrade kind;
    const char *progress;
    int counter; // of sl_system_state.ships_created
    uint32_t mask_human, mask_other;
    uint32_t generator;
    uint8_t purpose;
    uint8_t leg;
};

constexpr SlTraderGroup sl_trader_groups[] = {
    {SlTrade::System, "CREATING : System Trade Spacecraft", SL_SYSTEM_TRADE_SHIPS, 1, 1, 4, 1, 0},
    {SlTrade::Local, "CREATING : Local Trade Spacecraft", SL_LOCAL_TRADE_SHIPS, 2, 16, 3, 3, 1},
    {SlTrade::ForSale, "CREATING : For Sale Spacecraft", SL_FOR_SALE_SHIPS, 7, 49, 0, 4, 0},
};

uint32_t sl_det_trader_count(const SlTraderGroup &g, const PLT_planet *p)
{
    switch (g.kind) {
    case SlTrade::System:
        return sl_rnd(6) + 1 + p->city_count;
    case SlTrade::Local: {
        uint32_t n = 0;
        for (uint32_t c = 0; c < p->city_count; ++c)
            n += sl_rnd(6) + 1;
        if (p->city_count > 0 && p->city_count < 3)
            n += sl_rnd(4) + 3;
        return n;
    }
    case SlTrade::ForSale:
        return sl_rnd(8) + 1;
    }
    return 0;
}

// Another planet with a station, or -1 once 100 tested draws found none (the 101st draw gives up).
int32_t sl_det_trade_destination(const PLT_planet *planets, uint32_t count, uint32_t home)
{
    for (uint32_t tries = 1;; ++tries) {
        uint32_t d = sl_rnd(count);
        if (tries > 100)
            return -1;
        if (d != home && sl_has_station(&planets[d]))
            return static_cast<int32_t>(d);
    }
}

// One ship of a group at a planet's station; false when no ship could be made, which ends the group.
bool sl_create_trader(const SlTraderGroup &g, PLT_planet *planets, uint32_t count, uint32_t home,
                      uint32_t *budget)
{
    PLT_planet *p = &planets[home];
    int32_t destination_planet = -1;
    uint32_t city = 0;
    if (g.kind == SlTrade::System) {
        destination_planet = sl_det_trade_destination(planets, count, home);
        if (destination_planet < 0)
            return false;
    } else if (g.kind == SlTrade::Local) {
        city = sl_rnd(p->city_count);
    }
    uint32_t index = 0;
    uint32_t mask = sl_system_state.race == 0 ? g.mask_human : g.mask_other;
    if (kzsh_generate_ship(nullptr, mask, -1, g.generator, 0, &index) == 1)
        return false;
    if (!kz_ships || index >= static_cast<uint32_t>(KZ_MAX_SHIPS))
        return false;
    KZSHT_ship *ship = &kz_ships[index];
    ship->purpose = ship->base_purpose = g.purpose;
    ship->leg = g.leg;
    ship->stage = 2;
    ship->home_station = p->station_index;
    ECT_market *destination_market = nullptr;
    if (g.kind == SlTrade::System) {
        ship->dest_kind = 2;
        ship->destination = static_cast<uint32_t>(planets[destination_planet].station_index);
        destination_market = kzst_det_station_market(planets[destination_planet].station_index);
    } else if (g.kind == SlTrade::Local) {
        ship->dest_kind = 8192;
        ship->destination = home | city << 16;
        destination_market = &p->cities[city].market;
    } else {
        ship->dest_kind = 2;
        ship->destination = static_cast<uint32_t>(p->station_index);
    }
    // The route's ends, as the traders' roles and the station counts read them.
    ship->target_choice = 0;
    ship->choice[0][0] = 2;
    ship->choice[0][1] = p->station_index;
    ship->choice[1][0] = static_cast<int32_t>(ship->dest_kind);
    ship->choice[1][1] = static_cast<int32_t>(ship->destination);
    kzsh_init_shields(index);
    bool trader = g.kind != SlTrade::ForSale;
    if (trader) {
        kzsh_load_ship_cargo(index, kzst_det_station_market(p->station_index), destination_market, 0);
        kzshcr_init_crime_record(index);
        kzsh_init_ship_record(index);
        ship->purpose_timer = (sl_rnd(120) + 60) * 10;
    } else {
        ship->purpose_timer = 100;
    }
    if (kzdk_dock_at_station(index, static_cast<uint32_t>(p->station_index)) != 0) {
        kz_delete_ship(ship);
        return true;
    }
    if (trader && sl_rnd(2) == 0) {
        float position[3];
        kzshin_det_spawn_position(nullptr, position);
        if (ship->poly) {
            ship->poly->x = position[0];
            ship->poly->y = position[1];
            ship->poly->z = position[2];
        }
        ship->mode = KZ_MODE_WORMHOLE_EXIT;
        ship->mode_counter = 0;
        ship->speed = ship->max_speed;
    }
    ++sl_system_state.ships_created[g.counter];
    if (KZSTT_station *station = sl_det_station(p->station_index)) {
        // The station record keeps counts of its system and local traders only; ships for sale are
        // counted from the ship table when asked.
        if (g.kind == SlTrade::System)
            ++station->system_traders;
        else if (g.kind == SlTrade::Local)
            ++station->local_traders;
    }
    --*budget;
    return true;
}

// With no station in use the walk ends before the budget is shared out among stations.
void sl_create_trader_group(const SlTraderGroup &g)
{
    PLT_planet *planets = sl_planets;
    uint32_t count = sl_system_state.planet_count;
    uint32_t budget = 100;
    uint32_t stations = kzst_count_stations();
    for (uint32_t i = 0; i < count && stations > 0; ++i) {
        sl_progress(g.progress, i * 100 / count);
        PLT_planet *p = &planets[i];
        if (!sl_has_station(p))
            continue;
        uint32_t n = 0;
        if (g.kind != SlTrade::Local || p->city_count > 0)
            n = sl_det_trader_count(g, p);
        uint32_t cap = budget / stations;
        if (n > cap)
            n = cap;
        if (n > 8)
            n = 8;
        for (uint32_t s = 0; s < n; ++s)
            if (!sl_create_trader(g, planets, count, i, &budget))
                return;
        --stations;
    }
}

/* ---- the armed groups ---- */
struct SlArmedGroup {
    const char *progress;
    int counter;
    uint32_t (*target)();
    uint32_t (*incident)(const float *centre);
    uint32_t (*warship)(const float *centre); // may come first at alien-raider levels 4 and 5
};

void sl_create_armed_group(const SlArmedGroup &g)
{
    uint32_t &created = sl_system_state.ships_created[g.counter];
    if (g.warship) {
        uint32_t level = sl_system_state.alien_raider_level;
        bool warship = (level == 4 && sl_rnd(5) == 0) || (level == 5 && sl_rnd(2) == 0);
        if (warship)
            created += g.warship(nullptr);
    }
    uint32_t target = g.target();
    uint32_t count = sl_system_state.planet_count;
    uint32_t i = 0;
    do {
        sl_progress(g.progress, count ? i * 100 / count : 0);
        const PLT_planet *p = &sl_planets[i];
        if (sl_has_station(p))
            if (const KZSTT_station *station = sl_det_station(p->station_index)) {
                float centre[3] = {station->position[0], station->position[1], station->position[2]};
                created += g.incident(centre);
            }
        ++i;
    } while (i < count && created < target);
}

void sl_det_levels()
{
    int star = sl_system_state.star;
    sl_system_state.alien_raider_level = static_cast<uint32_t>(gldb_det_alien_raider_level(star));
    sl_system_state.navy_level = static_cast<uint32_t>(gldb_det_navy_level(star));
    sl_system_state.crime_level = static_cast<uint32_t>(gldb_det_crime_level(star));
    sl_system_state.policing_level = static_cast<uint32_t>(gldb_det_policing_level(star));
}

void sl_activate_system_missions()
{
    for (uint32_t i = 0; mi_user_missions && i < mi_user_mission_count &&
                         i < static_cast<uint32_t>(MI_MAX_USER_MISSIONS);
         ++i) {
        MIT_mission *mission = &mi_user_missions[i];
        mission->active = 0;
        if (mission->star == sl_system_state.star)
            mi_activate_mission(mission);
    }
}

/* ---- the jump's own steps ---- */
void sl_write_diag_separator()
{
    ut_diag("\n\n\n%s", SL_DIAG_SEPARATOR);
}

void sl_write_diag_text()
{
    op_create_diag_text(0);
    ut_diag("\n\n%s", op_diag_text);
    // Closed and reopened so that a crash later in the system still leaves the report on disk.
    if (ut_diag_file()) {
        ut_close_diag_log();
        ut_open_diag_log("a");
    }
}

void sl_clear_object_tables()
{
    for (int i = 0; rn_polys && i <= RN_MAX_POLYS; ++i)
        rn_polys[i].in_use = 0;
    for (int i = 0; rn_lines && i < RN_MAX_LINES; ++i)
        rn_lines[i].in_use = 0;
    for (int i = 0; rn_points && i < RN_MAX_POINTS; ++i)
        rn_points[i].in_use = 0;
    for (int i = 0; sp_stars && i < SP_MAX_STARS; ++i)
        sp_stars[i].in_use = 0;
    for (int i = 0; rn_sprites && i < RN_MAX_SPRITES; ++i)
        rn_sprites[i].in_use = 0;
    for (int i = 0; kzgn_gun_fire && i < KZGN_MAX_GUN_FIRE; ++i)
        kzgn_gun_fire[i].line = nullptr;
    for (int i = 0; kz_ships && i < KZ_MAX_SHIPS; ++i)
        kz_ships[i].poly = nullptr;
    for (int i = 0; kzst_stations && i < KZST_MAX_STATIONS; ++i) {
        kzst_stations[i].in_use = 0;
        kzst_clear_station(&kzst_stations[i]);
    }
    for (int i = 0; kzms_missiles && i < KZMS_MAX_MISSILES; ++i)
        kzms_missiles[i].poly.in_use = 0;
}

// Rail-gun, plasma-cannon and laser shots are free while their first vertex and index are 65535.
template <typename Shot> void sl_clear_shots(Shot *shots, int count)
{
    for (int i = 0; shots && i < count; ++i) {
        shots[i].age = 0;
        shots[i].first_vertex = shots[i].first_index = 65535;
        shots[i].weapon_row = nullptr;
    }
}

} // namespace

/*
==================
sl_create_solar_system

The order and number of the draws decide the system: a star and a time always give the same one,
in a preview and in a full build alike.
==================
*/
void sl_create_solar_system(int32_t star, PLT_planet *planets, PLT_sun *sun, uint32_t *main_count,
                            uint32_t *planet_count, uint32_t time_value, uint32_t preview)
{
    uint32_t hip = sl_det_hip(star);
    sl_clear_planets(star, planets, preview);
    time_value += sl_rnd32();
    // A preview of a system file keeps the file's race and sky to its own records.
    int32_t race = sl_system_state.race;
    int32_t sky = sl_system_state.sky_template;
    if (gledld_load_system(star, planets, main_count, planet_count, &sky, &race, time_value) != 0) {
        sl_clear_planets(star, planets, preview);
        mt_rand();
        mt_rand();
        if (!preview)
            sl_system_state.race = race = sl_det_star_race(star, nullptr, nullptr);
        uint32_t count = sl_rnd(7) + 4;
        if (count == 4)
            count = sl_rnd(7) + 4;
        *main_count = *planet_count = count;
        sl_create_main_planets(star, planets, sun, main_count, planet_count, time_value, preview);
        sl_create_moons(star, planets, sun, main_count, planet_count, time_value, preview);
        if (sl_app.name_planets)
            sl_app.name_planets(planets, *planet_count);
    }
    sl_clamp_counts(main_count, planet_count);
    if (!preview) {
        sl_system_state.race = race;
        sl_system_state.sky_template = sky;
    }
    sl_set_planet_rotation(planets, *planet_count, time_value);
    if (sl_app.name_cities)
        sl_app.name_cities(planets, *planet_count);
    for (uint32_t n = 1; n < *main_count; ++n)
        sl_generate_system_planet(star, planets, n, *main_count, preview);
    for (uint32_t n = *main_count; n < *planet_count; ++n)
        sl_generate_system_planet(star, planets, n, *planet_count, preview);

    const float origin[3] = {0.0f, 0.0f, 0.0f};
    if (sl_valid_star(star))
        sl_create_sun(sun, &gl_galaxy_db[star], origin);
    PLT_planet *system = &planets[0];
    system->star = static_cast<uint32_t>(star);
    system->hip_id = hip;
    system->number = 0;
    system->type = static_cast<uint8_t>(sun->type);
    system->moon_index = 0;
    system->parent = 0;
    pl_generate_planet(system, origin, preview);
    if (!preview) {
        nb_generate_nebulae();
        sl_system_state.ambient[0] = sl_system_state.ambient[1] = sl_system_state.ambient[2] = 64;
    }
    ec_create_system_economy(planets, sun, *planet_count);
    system->city_count = 0;
    system->population = 0;
    uint32_t cities = 0, population = 0;
    for (uint32_t i = 0; i < *planet_count; ++i) {
        cities += planets[i].city_count;
        population += planets[i].population;
    }
    system->city_count = cities;
    system->population = population;
    if (!preview) {
        plrg_copy_ring_text();
        plat_create_atmos_texts(star);
        sdbd_create_sys_build(hip, sdbd_build_db);
        kzst_generate_sys_station(planets, *planet_count);
    }
}

/*
==================
sl_clear_local_objects

Shots, missiles, particles, ring fragments and beams: none of them outlives a jump or a placing.
==================
*/
void sl_clear_local_objects()
{
    for (int i = 0; kzgn_gun_fire && i < KZGN_MAX_GUN_FIRE; ++i) {
        if (kzgn_gun_fire[i].line)
            kzgn_gun_fire[i].line->in_use = 0;
        kzgn_gun_fire[i].line = nullptr;
    }
    sl_clear_shots(kzgn_rail_fire, KZGN_MAX_RAIL_FIRE);
    sl_clear_shots(kzgn_beam_fire, KZGN_MAX_BEAM_FIRE);
    kzgnrg_init_rail_gun_fire();
    kzgnbm_init_beam_gun_fire();
    sl_clear_shots(kzgn_laser_fire, KZGN_MAX_LASER_FIRE);
    kzgnls_init_laser_gun_fire();
    kzvp_init_vapour_trails();
    for (int i = 0; kzms_missiles && i < KZMS_MAX_MISSILES; ++i)
        kzms_missiles[i].poly.in_use = 0;
    for (int i = 0; pt_particles && i < PT_MAX_PARTICLES; ++i)
        pt_particles[i].in_use = 0;
    for (int i = 0; frrg_asteroids && i < FRRG_MAX_ASTEROIDS; ++i)
        frrg_delete_asteroid(&frrg_asteroids[i]);
    for (int i = 0; kzbm_beams && i < KZBM_MAX_BEAMS; ++i)
        kzbm_delete_beam(&kzbm_beams[i]);
}

/*
==================
sl_restore_ship_record

A ship's model and design put back after the ship table was emptied: the design copy keeps its
damage and weapons but takes the new system's shared models. Weapon component indices come from a
saved copy, so one past the components is skipped.
==================
*/
void sl_restore_ship_record(KZSHT_ship *ship, RNT_poly *model, SDSHT_ship_design *saved,
                            SDSHT_ship_design *db_design)
{
    if (model)
        model->in_use = 1;
    ship->poly = model;
    ship->target[0] = ship->target[1] = 0;
    for (int f = 0; f < 3; ++f)
        saved->thrust_ids[f] = db_design->thrust_ids[f];
    saved->skin = ship->design.skin;
    for (int w = 0; w < SDSH_WEAPON_SLOTS; ++w) {
        uint32_t c = saved->weapons[w].weapon;
        if (c == SDSH_NONE16)
            continue;
        if (c < static_cast<uint32_t>(SDSH_MAX_COMPS) && c < saved->comp_count)
            db_design->comps[c].model = saved->comps[c].model;
    }
    for (int c = 0; c < SDSH_MAX_COMPS; ++c)
        saved->comps[c].model = db_design->comps[c].model;
    ship->design = *saved;
}

/*
==================
sl_create_system_ships

Traders first, then the contracts of this system, then the armed groups; police and alien raiders
only in human systems.
==================
*/
void sl_create_system_ships()
{
    for (uint32_t &n : sl_system_state.ships_created)
        n = 0;
    sl_det_levels();
    for (const SlTraderGroup &g : sl_trader_groups)
        sl_create_trader_group(g);
    sl_activate_system_missions();
    bool human = sl_system_state.race == 0;
    sl_create_armed_group({"CREATING : Pirate Spacecraft", SL_PIRATE_SHIPS, sl_det_no_pirate_ships,
                           kzshin_create_pirate_incident, nullptr});
    if (human) {
        sl_create_armed_group({"CREATING : Police Spacecraft", SL_POLICE_SHIPS,
                               sl_det_no_police_ships, kzshin_create_police_incident, nullptr});
        sl_create_armed_group({"CREATING : Alien Spacecraft", SL_ALIEN_RAIDER_SHIPS,
                               sl_det_no_alien_ships, kzshin_create_raider_incident, nullptr});
    }
    sl_create_armed_group({"CREATING : Navy Spacecraft", SL_NAVY_SHIPS, sl_det_no_navy_ships,
                           kzshin_create_navy_incident, kzshin_create_navy_warship_incident});
    sl_create_armed_group({"CREATING : Navy Spacecraft", SL_ALIEN_NAVY_SHIPS,
                           sl_det_no_alien_navy_ships, kzshin_create_alien_forces_incident,
                           kzshin_create_alien_warship_incident});
    sl_det_levels();
}

/*
==================
sl_jump_to_solar_system

Empties the old system, builds the new one into "Planet", restores the player's ship (and a wreck
in tow) and, unless a saved game is being restored, places the player at planet 1 and populates
the system.
==================
*/
void sl_jump_to_solar_system(int32_t star, uint32_t restoring, uint32_t time_value)
{
    LOG_TRACE("Entered Function");
    if (!sl_valid_star(star))
        star = sl_system_state.star;
    if (!sl_valid_star(star) || !sl_planets || !sl_suns || !kz_ships || !kzsh_ship_db) {
        LOG_ERROR("No star system to jump to %d", static_cast<int>(star));
        return;
    }
    ut_start_profile(UT_PROF_JUMP);
    sl_system_state.destination = star;
    uint32_t hip = sl_det_hip(star);
    if (hip != PL_NONE && gl_explore_db && hip < static_cast<uint32_t>(GL_MAX_HIP_ID))
        gl_explore_db[hip] |= 1u;
    sl_progress("LOADING : Solar System", 1);

    KZSHT_ship *user = &kz_ships[0];
    RNT_poly *user_poly = user->poly;
    static SDSHT_ship_design user_design, wreck_design;
    user_design = user->design;
    int32_t wreck = -1;
    RNT_poly *wreck_poly = nullptr;
    if ((user->tractor_state == KZ_TRACTOR_REACHING || user->tractor_state == KZ_TRACTOR_TOWING) &&
        user->towed_ship < static_cast<uint32_t>(KZ_MAX_SHIPS) &&
        kz_ships[user->towed_ship].poly && kz_ships[user->towed_ship].purpose == KZ_PURPOSE_WRECK) {
        wreck = static_cast<int32_t>(user->towed_ship);
        wreck_poly = kz_ships[wreck].poly;
        wreck_design = kz_ships[wreck].design;
        user->tractor_state = KZ_TRACTOR_TOWING;
    }
    const SDSHT_ship_design &spare = wreck >= 0 ? wreck_design : user_design;
    std::snprintf(kzsh_ship_db->spare_design.name, sizeof kzsh_ship_db->spare_design.name, "%s",
                  spare.name);

    char star_name[128];
    gldb_det_star_name(&gl_galaxy_db[star], star_name, sizeof star_name);
    sl_write_diag_separator();
    ut_diag("\nEntering %s", star_name);
    sl_write_diag_text();

    sx_stop_all_sound_fx();
    ix_stop_all_input_fx();
    // The music's elapsed time stays right while the seconds counter restarts for the new system.
    mx_track_start -= game_seconds;
    game_seconds = 0;
    sl_clear_local_objects();
    nb_delete_nebulae();
    for (int i = 0; i < PL_MAX_PLANETS; ++i)
        pl_delete_planet(&sl_planets[i]);
    sl_clear_object_tables();
    LOG_TRACE("Cleared objects");
    for (uint32_t &slot : nptx_near_planet_slot)
        slot = PL_NONE;
    fr_text_planet = -1;
    if (user_poly)
        user_poly->in_use = 1;
    user->poly = user_poly;
    if (wreck >= 0) {
        wreck_poly->in_use = 1;
        kz_ships[wreck].poly = wreck_poly;
    }

    sl_system_state.star = star;
    sl_system_state.hip_id = static_cast<int32_t>(hip);
    sl_create_solar_system(star, sl_planets, sl_suns, &sl_system_state.main_count,
                           &sl_system_state.planet_count, time_value, 0);

    kz_ships_generated = 0;
    kzshsq_squadron_count = 0;
    sl_progress("CREATING : System Ships", 10);
    if (!restoring)
        kzsh_create_sys_ships(star);

    LOG_TRACE("Creating User Ship");
    sl_progress("CREATING : User Ship", 40);
    std::snprintf(kzsh_ship_db->user_design.name, sizeof kzsh_ship_db->user_design.name, "%s",
                  user_design.name);
    sl_restore_ship_record(user, user_poly, &user_design, &kzsh_ship_db->user_design);
    user->mode = KZ_MODE_USER;
    ++kz_ships_generated;
    if (wreck >= 0) {
        KZSHT_ship *w = &kz_ships[wreck];
        sl_restore_ship_record(w, wreck_poly, &wreck_design, &kzsh_ship_db->spare_design);
        w->purpose = KZ_PURPOSE_WRECK;
        w->mode = KZ_MODE_WRECKAGE_SALVAGE;
        w->choice[0][0] = 1;
        w->choice[0][1] = 0;
        user->tractor_state = KZ_TRACTOR_TOWING;
        user->beam_on = 1;
        user->towed_ship = static_cast<uint32_t>(wreck);
        user->beam_scale[0] = user->beam_scale[1] = 1.0f;
        user->tractor_counter = 0;
        ++kz_ships_generated;
    }

    if (sl_app.reset_targets)
        sl_app.reset_targets();
    sc_screen_mode = SC_FLIGHT;
    LOG_TRACE("Jumping to Planet");
    if (!restoring) {
        sl_progress("JUMPING : To Planet", 90);
        sl_jump_to_planet(1);
    }
    if (const RNT_poly *m = user->poly) {
        sc_view.x = m->x;
        sc_view.y = m->y;
        sc_view.z = m->z;
        sc_view.ax = m->ax;
        sc_view.ay = m->ay;
        sc_view.az = m->az;
        for (int i = 0; i < 3; ++i)
            sc_view.forward[i] = m->forward[i];
    }
    sl_progress("GENERATING : Star Field", 1);
    if (sl_app.create_dust)
        sl_app.create_dust();
    if (!restoring) {
        sl_create_system_ships();
        gl_sort_near_stars(star);
        mi_create_system_missions();
    }
    // The ship remembered across the jump is the advert's copy: the target display keeps none of
    // its own, since it reads the target every frame and drops one whose record has gone.
    ad_forget_ship_advert();
    ad_init_ship_advert();

    // The textures built beside the jump are in their slots before the system is dumped or drawn.
    txut_finish_text_maps();
    LOG_TRACE("End of Jump to Solar System");
    sl_write_diag_separator();
    sl_write_diag_text();
    sldp_dump_system(sl_planets, sl_system_state.main_count, sl_system_state.planet_count, star,
                     time_value, sl_system_state.race, sl_system_state.sky_template);
    ut_end_profile(UT_PROF_JUMP);
}

/*
==================
sl_jump_to_planet

Rebuilds the planet's model in place, moves every body's models and stations to their positions,
and puts the player 4 model radii along +x from the planet.
==================
*/
void sl_jump_to_planet(uint32_t planet)
{
    sx_stop_all_sound_fx();
    if (!sl_planets || planet >= static_cast<uint32_t>(PL_MAX_PLANETS))
        return;
    PLT_planet *p = &sl_planets[planet];
    sl_system_state.current_planet = p->number;
    sl_progress("GENERATING : Planet Structure", 95);
    SPT_d3d_poly_def *model = pl_det_poly_def(p->poly);
    if (model) {
        const float position[3] = {p->x, p->y, p->z};
        pl_generate_planet_structure(p, position, sp_poly_table[p->poly->poly_def_id].size_class,
                                     model);
    }
    if (sl_app.special_camera_off)
        sl_app.special_camera_off();
    sl_progress("UPDATING : Reference Positions", 98);
    for (int i = 0; i < PL_MAX_PLANETS; ++i) {
        PLT_planet *q = &sl_planets[i];
        for (RNT_poly *poly : {q->poly, q->atmos_poly})
            if (poly) {
                poly->x = q->x;
                poly->y = q->y;
                poly->z = q->z;
            }
        if (!q->poly || q->station_kind == -1)
            continue;
        if (KZSTT_station *station = sl_det_station(q->station_index)) {
            station->position[0] = q->station_position[0];
            station->position[1] = q->station_position[1];
            station->position[2] = q->station_position[2];
            // The orbit point is only where a human station sits; an alien one goes back above
            // its city, and the ports follow either way.
            kzst_reposition_station(static_cast<uint32_t>(q->station_index));
        }
    }
    RNT_poly *user = kz_ships ? kz_ships[0].poly : nullptr;
    model = pl_det_poly_def(p->poly);
    if (user && model) {
        user->x = p->poly->x + 4.0f * model->radius;
        user->y = p->poly->y;
        user->z = p->poly->z;
    }
    if (sl_app.check_origin)
        sl_app.check_origin();
    sl_clear_local_objects();
    fr_active = nullptr;
    frrg_active = nullptr;
    fr_first_cycle = 0;
    if (sl_app.create_sky)
        sl_app.create_sky();
}

