// Incidents: a pending contract started, station traffic topped up, or a group of armed ships out
// of a wormhole near the player; also the traders' makers, escort formations and the new purpose of
// a salvaged ship.
#include "base/log.h"
#include "base/maths.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"

#include <cmath>
#include <initializer_list>

namespace {

// Skin indices of the uniformed groups. kzshin_reassign_purpose treats a ship wearing any of these
// three as uniformed and repaints it.
constexpr uint32_t KZIN_LIVERY_POLICE = 45, KZIN_LIVERY_ALIEN_FORCES = 47, KZIN_LIVERY_NAVY = 48;
// Sentinel that kzin_make_group compares against, so that the generated design's skin is left
// untouched.
constexpr uint32_t KZIN_DESIGN_LIVERY = 0xFFFFFFFFu;

// Counts in-use ships whose purpose equals any of the listed purposes. With distinct values in the
// list each ship adds at most one. For example, {PIRACY, PRIVATEER} with three pirates and one
// privateer live gives 4.
uint32_t kzin_count(std::initializer_list<uint32_t> purposes)
{
    uint32_t n = 0;
    // A null ship table makes the loop test fail at once, so the count is zero.
    for (int i = 0; kz_ships && i < KZ_MAX_SHIPS; ++i) {
        const KZSHT_ship &s = kz_ships[i];
        if (!s.poly || !s.poly->in_use)
            continue;
        for (uint32_t p : purposes)
            n += s.purpose == p;
    }
    return n;
}

// True only for race 0. Callers test races 1 and -1 separately, so any other race takes the
// non-human branch wherever only this test is made.
bool kzin_human() { return sl_system_state.race == 0; }

// One of two type bits, each as likely: 1 << (rand % 7) is drawn until it is one of them.
uint32_t kzin_draw_type(uint32_t a, uint32_t b)
{
    // With no second type there is nothing to choose between, so the first type is returned
    // without drawing.
    if (b == 0)
        return a;
    for (;;) {
        // Each draw gives one of 1, 2, 4 … 64 with chance 1/7. Two wanted bits are hit together
        // with chance 2/7, so about 3.5 draws are needed on average.
        uint32_t t = 1u << (mt_rand() % 7);
        if (t == a || t == b)
            return t;
    }
}

// Settings for one kzin_make_group call. Each type pair goes through kzin_draw_type, where a zero
// second entry means the first type only.
struct KZINT_group {
    uint32_t types[2];       // the leader's type bits; a warship has one
    uint8_t purpose;
    uint32_t escort_types[2];
    int32_t escort_purpose;  // -1: the escorts copy the leader's purpose words
    uint32_t livery;         // KZIN_DESIGN_LIVERY keeps the design's skin
    // When true, every ship in the group also gets a crime record.
    bool offences;
};

// Shields first, then the optional crime record, then the ship record.
void kzin_init_ship(uint32_t index, bool offences)
{
    kzsh_init_shields(index);
    if (offences)
        kzshcr_init_crime_record(index);
    kzsh_init_ship_record(index);
}

/*
==================
kzin_make_group

A full ship table ends the group early; the ships made so far stay and are counted.
==================
*/
uint32_t kzin_make_group(const float *centre, const KZINT_group &g)
{
    float start[3];
    kzshin_det_spawn_position(centre, start);
    uint32_t type = kzin_draw_type(g.types[0], g.types[1]);
    KZSHT_ship *player = kz_ships ? &kz_ships[0] : nullptr;
    uint32_t li = 0;
    // A nonzero result means no leader was made, so the group is empty and 0 is returned. The
    // player pointer is null when there is no ship table.
    if (kzsh_generate_ship(start, type, -1, 3, player, &li) != 0)
        return 0;
    KZSHT_ship *leader = &kz_ships[li];
    if (g.livery != KZIN_DESIGN_LIVERY)
        leader->design.skin = g.livery;
    // Purpose and base purpose start equal.
    leader->purpose = leader->base_purpose = g.purpose;
    // Target choice 0 selects the first pair below. The second pair is set to -1, -1, the same
    // pattern as the escort branch and kzin_make_pirate.
    leader->target_choice = 0;
    leader->choice[0][0] = 1;
    leader->choice[0][1] = 0;
    leader->choice[1][0] = leader->choice[1][1] = -1;
    kzin_init_ship(li, g.offences);
    // Every ship of a group starts in wormhole-exit mode at counter 0. The leader also starts at
    // full speed with no acceleration.
    leader->mode = KZ_MODE_WORMHOLE_EXIT;
    leader->mode_counter = 0;
    leader->speed = leader->max_speed;
    leader->acceleration = 0.0f;
    leader->attack_manoeuvre = 1;
    leader->target_ship = player;
    // Two to five escorts (rand % 4 is 0..3), so a full group is 3 to 6 ships.
    uint32_t n = 2 + mt_rand() % 4;
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t et = kzin_draw_type(g.escort_types[0], g.escort_types[1]);
        // Each escort is generated at the leader's position and is then moved out to its formation
        // slot.
        const float at[3] = {leader->poly->x, leader->poly->y, leader->poly->z};
        uint32_t ei = 0;
        // The leader and the k escorts already made stay. For example, a failure on the third
        // escort (k = 2) returns 3.
        if (kzsh_generate_ship(at, et, -1, 3, player, &ei) != 0)
            return k + 1;
        KZSHT_ship *e = &kz_ships[ei];
        // Escorts copy the leader's skin, so a group livery reaches them as well.
        e->design.skin = leader->design.skin;
        // Slot k with spacing 10 puts the escort at the leader's radius plus 350 from the leader.
        kzshin_place_in_formation(leader, e, k, 10.0f);
        e->speed = e->max_speed;
        // With escort_purpose negative, the leader's purpose, route choices and salvager word are
        // copied. Otherwise the escort gets the group's own purpose with a fresh choice pattern.
        if (g.escort_purpose < 0) {
            e->purpose = leader->purpose;
            e->base_purpose = leader->base_purpose;
            e->target_choice = leader->target_choice;
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b)
                    e->choice[a][b] = leader->choice[a][b];
            e->salvager = leader->salvager;
        } else {
            e->purpose = e->base_purpose = static_cast<uint8_t>(g.escort_purpose);
            e->target_choice = 0;
            e->choice[0][0] = 1;
            e->choice[0][1] = 0;
            e->choice[1][0] = e->choice[1][1] = -1;
        }
        kzin_init_ship(ei, g.offences);
        e->mode = KZ_MODE_WORMHOLE_EXIT;
        e->mode_counter = 0;
        // Escorts share the leader's manoeuvre and target, which is the player's ship.
        e->attack_manoeuvre = leader->attack_manoeuvre;
        e->target_ship = leader->target_ship;
    }
    // The leader plus all n escorts.
    return n + 1;
}

// A planet record's station, or -1.
int32_t kzin_planet_station(uint32_t planet)
{
    // An index outside the planet table, or no table at all, has no station.
    if (!sl_planets || planet >= static_cast<uint32_t>(PL_MAX_PLANETS))
        return -1;
    const PLT_planet &p = sl_planets[planet];
    int32_t s = p.station_index;
    // A station kind of -1, an index out of range or a record not in use all count as no station.
    if (p.station_kind == -1 || s < 0 || s >= KZST_MAX_STATIONS || !kzst_stations ||
        !kzst_stations[s].in_use)
        return -1;
    return s;
}

/*
==================
kzin_draw_destination

A planet whose station kind is set but whose station record is missing is drawn again, within the
same 100 draws.
==================
*/
int32_t kzin_draw_destination(uint32_t home_planet)
{
    uint32_t count = sl_system_state.planet_count;
    // A zero count is refused here because rand % count needs a nonzero divisor.
    if (count == 0 || count > static_cast<uint32_t>(PL_MAX_PLANETS))
        return -1;
    // Draws of the home planet still use up a try. For example, if only the home planet has a
    // station, all 100 draws fail and -1 is returned.
    for (int tries = 0; tries < 100; ++tries) {
        uint32_t p = mt_rand() % count;
        if (p == home_planet)
            continue;
        int32_t s = kzin_planet_station(p);
        if (s >= 0)
            return s;
    }
    return -1;
}

// The route's ends as the station counts, the ship yard and the saved game read them: the same
// ends as the target-choice pairs the trader flies by.
void kzin_mirror_route(KZSHT_ship *s)
{
    // The home station is set only when the first pair's kind is a station; otherwise it is -1.
    s->home_station = s->choice[0][0] == static_cast<int32_t>(KZNV_KIND_STATION) ? s->choice[0][1] : -1;
    // Copied raw, so a -1, -1 pair becomes 0xFFFFFFFF in both fields.
    s->dest_kind = static_cast<uint32_t>(s->choice[1][0]);
    s->destination = static_cast<uint32_t>(s->choice[1][1]);
}

// Callers init shields and load cargo before this. It adds the crime and ship records and sends
// the trader out of the wormhole at full speed.
void kzin_start_trader(KZSHT_ship *s, uint32_t index)
{
    kzshcr_init_crime_record(index);
    kzsh_init_ship_record(index);
    s->mode = KZ_MODE_WORMHOLE_EXIT;
    s->mode_counter = 0;
    s->speed = s->max_speed;
    s->acceleration = 0.0f;
}

// A pirate is what a salvaged ship becomes when the station wants nothing else.
void kzin_make_pirate(KZSHT_ship *s, uint32_t *purpose, uint32_t *level)
{
    *purpose = kzin_human() ? KZ_PURPOSE_PIRACY : KZ_PURPOSE_PRIVATEER;
    *level = 3;
    // Same route pattern as a group leader. Purpose is piracy for race 0 and privateer otherwise,
    // at level 3.
    s->choice[0][0] = 1;
    s->choice[0][1] = 0;
    s->choice[1][0] = s->choice[1][1] = -1;
}

} // namespace

/*
==================
kzshin_det_spawn_position

Without a centre the point lies between two neighbouring orbits; a system of fewer than three
main planets has no such pair, and the player's position serves as the centre instead.
==================
*/
void kzshin_det_spawn_position(const float *centre, float *position)
{
    uint32_t main = sl_system_state.main_count;
    // Without a centre, a between-orbits point needs the sun model and at least three main planets
    // in range. Failing that, the player's position, or the origin when there is no player model,
    // becomes the centre.
    if (!centre && (main < 3 || !sl_planets || main > static_cast<uint32_t>(PL_MAX_PLANETS) ||
                    !sl_planets[0].poly)) {
        // Static so that the centre pointer stays valid after this block; each call that takes
        // this path overwrites it.
        static float player[3];
        const RNT_poly *p = kz_ships && kz_ships[0].poly ? kz_ships[0].poly : nullptr;
        player[0] = p ? p->x : 0.0f;
        player[1] = p ? p->y : 0.0f;
        player[2] = p ? p->z : 0.0f;
        centre = player;
    }
    if (!centre) {
        // i runs from 0 to main-3, so both planets of the pair are main planets. For example, main
        // = 5 gives the pairs (1,2), (2,3) and (3,4).
        uint32_t i = mt_rand() % (main - 2);
        const RNT_poly *sun = sl_planets[0].poly;
        const RNT_poly *inner = sl_planets[i + 1].poly, *outer = sl_planets[i + 2].poly;
        MTT_vector s = {sun->x, sun->y, sun->z};
        MTT_vector a = {0.0f, 0.0f, 0.0f}, b = {0.0f, 0.0f, 0.0f};
        // A planet without a model leaves a zero vector, so its distance reads as 0.
        if (inner)
            a = {inner->x - s.x, inner->y - s.y, inner->z - s.z};
        if (outer)
            b = {outer->x - s.x, outer->y - s.y, outer->z - s.z};
        float d_in = mt_det_vector_length(&a), d_out = mt_det_vector_length(&b);
        MTT_vector u = a;
        // The point lies along the sun-to-inner-planet line. If that length is zero, u stays zero
        // and the point is the sun's position.
        if (d_in > 0.0f)
            mt_div_vector(&u, d_in);
        // Halfway between the two orbit radii plus 0..64999. For example, 100000 and 160000 with a
        // draw of 500 give 130500.
        float k = d_in + (d_out - d_in) / 2.0f + static_cast<float>(mt_rand() % 65000);
        position[0] = s.x + u.x * k;
        position[1] = s.y + u.y * k;
        position[2] = s.z + u.z * k;
        return;
    }
    // With a centre, the distance is 7000 to 9999, turned about the y axis only, so the point
    // keeps the centre's height.
    float d = static_cast<float>(7000 + mt_rand() % 3000);
    MTT_vector v = {0.0f, 0.0f, d};
    // An angle out of the 3600 steps of a full turn, the same range kzshin_place_in_formation
    // reduces to.
    uint32_t a = mt_rand() % 3600;
    mt_rotate_y_cs(&v, mt_cos(a), mt_sin(a));
    position[0] = centre[0] + v.x;
    position[1] = centre[1] + v.y;
    position[2] = centre[2] + v.z;
    // On a live surface, a point less than 10000 above the planet's radius is pushed straight out
    // to radius + 10000. For example, radius 6000 and length 12000 give 6000 < 10000, so the point
    // moves to 16000.
    if (fr_active && !frrg_active && fr_planet) {
        MTT_vector c = {fr_active->x, fr_active->y, fr_active->z};
        MTT_vector out = {position[0] - c.x, position[1] - c.y, position[2] - c.z};
        float length = mt_det_vector_length(&out);
        // A zero length gives no direction, so a point exactly at the centre stays where it is.
        if (length - fr_planet->radius < 10000.0f && length > 0.0f) {
            mt_div_vector(&out, length);
            float k = fr_planet->radius + 10000.0f;
            position[0] = c.x + out.x * k;
            position[1] = c.y + out.y * k;
            position[2] = c.z + out.z * k;
        }
    }
}

/*
==================
kzshin_place_in_formation

Slots alternate either side of the leader, a storey of 10 lower per pair; the angle is reduced
into a full turn, so slots past 15 stand where the circle brings them.
==================
*/
void kzshin_place_in_formation(KZSHT_ship *leader, KZSHT_ship *escort, uint32_t slot, float spacing)
{
    // Nothing is placed or stored when any ship or model is missing.
    if (!leader || !escort || !leader->poly || !escort->poly)
        return;
    // Starts 10 up and out along z by the leader's radius plus 35 × spacing.
    MTT_vector o = {0.0f, 10.0f, leader->design.radius + 35.0f * spacing};
    int32_t h = static_cast<int32_t>(slot / 2);
    // Slot 0 gets 3150 (-450), slot 1 gets 450, slot 2 gets 2700 (-900), slot 3 gets 900: 450
    // steps per pair on alternate sides.
    int32_t angle = slot % 2 == 0 ? 3150 - 450 * h : 450 + 450 * h;
    // Slots 0 and 1 sit at y 10, slots 2 and 3 at y 0, and so on.
    o.y -= 10.0f * static_cast<float>(h);
    // Brings negative angles into 0..3599. For example, slot 16 has h = 8, and 3150 - 3600 = -450
    // wraps to 3150, slot 0's angle but 80 lower.
    uint32_t a = static_cast<uint32_t>(((angle % 3600) + 3600) % 3600);
    mt_rotate_y_cs(&o, mt_cos(a), mt_sin(a));
    // The offset is stored in the leader's own frame, before it is turned by the leader's
    // orientation.
    escort->formation_offset[0] = o.x;
    escort->formation_offset[1] = o.y;
    escort->formation_offset[2] = o.z;
    const RNT_poly *l = leader->poly;
    mt_rotate_vector(&o, l->ax, l->ay, l->az);
    escort->poly->x = l->x + o.x;
    escort->poly->y = l->y + o.y;
    escort->poly->z = l->z + o.z;
}

uint32_t kzshin_create_pirate_incident(const float *centre)
{
    // A group is made while the live pirates and privateers number no more than the cap, so the
    // total can pass the cap by up to one group. The police check uses >= instead.
    if (kzin_count({KZ_PURPOSE_PIRACY, KZ_PURPOSE_PRIVATEER}) > sl_det_no_pirate_ships())
        return 0;
    uint8_t p = kzin_human() ? KZ_PURPOSE_PIRACY : KZ_PURPOSE_PRIVATEER;
    // Leader and escorts are drawn from type bits 2 and 4. Escorts copy the leader's purpose, the
    // design skin is kept, and crime records are made.
    return kzin_make_group(centre, {{2, 4}, p, {2, 4}, -1, KZIN_DESIGN_LIVERY, true});
}

uint32_t kzshin_create_raider_incident(const float *centre)
{
    // Outside race 0, a raider incident becomes a pirate incident.
    if (!kzin_human())
        return kzshin_create_pirate_incident(centre);
    if (kzin_count({KZ_PURPOSE_A_RAIDER}) > sl_det_no_alien_ships())
        return 0;
    return kzin_make_group(centre, {{16, 32}, KZ_PURPOSE_A_RAIDER, {16, 32}, -1,
                                    KZIN_DESIGN_LIVERY, true});
}

uint32_t kzshin_create_police_incident(const float *centre)
{
    // Race -1 gets no police, and 0 is returned.
    if (sl_system_state.race == -1)
        return 0;
    // Race 1 gets an alien-forces group instead.
    if (sl_system_state.race == 1)
        return kzshin_create_alien_forces_incident(centre);
    if (kzin_count({KZ_PURPOSE_POLICE}) >= sl_det_no_police_ships())
        return 0;
    return kzin_make_group(centre, {{2, 4}, KZ_PURPOSE_POLICE, {2, 4}, -1, KZIN_LIVERY_POLICE,
                                    false});
}

uint32_t kzshin_create_navy_incident(const float *centre)
{
    // Warship purposes count towards the navy cap as well.
    if (kzin_count({KZ_PURPOSE_NAVY, KZ_PURPOSE_N_RAIDER, KZ_PURPOSE_RN_WSHIP,
                    KZ_PURPOSE_RN_WS_RD}) > sl_det_no_navy_ships())
        return 0;
    uint8_t p = kzin_human() ? KZ_PURPOSE_NAVY : KZ_PURPOSE_N_RAIDER;
    return kzin_make_group(centre, {{2, 4}, p, {2, 4}, -1, KZIN_LIVERY_NAVY, false});
}

uint32_t kzshin_create_navy_warship_incident(const float *centre)
{
    if (sl_system_state.race == -1)
        return 0;
    // While any navy warship is live, an ordinary navy group is made instead.
    if (kzin_count({KZ_PURPOSE_RN_WSHIP, KZ_PURPOSE_RN_WS_RD}) > 0)
        return kzshin_create_navy_incident(centre);
    bool human = kzin_human();
    // The leader is always type bit 8. Escorts draw bits 2 or 4 and take their own navy purpose
    // instead of the warship's.
    return kzin_make_group(centre, {{8, 0}, human ? KZ_PURPOSE_RN_WSHIP : KZ_PURPOSE_RN_WS_RD,
                                    {2, 4}, human ? KZ_PURPOSE_NAVY : KZ_PURPOSE_N_RAIDER,
                                    KZIN_LIVERY_NAVY, false});
}

uint32_t kzshin_create_alien_forces_incident(const float *centre)
{
    if (kzin_count({KZ_PURPOSE_A_FORCES, KZ_PURPOSE_AF_RAID, KZ_PURPOSE_AF_WSHIP,
                    KZ_PURPOSE_AF_WS_RD}) > sl_det_no_alien_navy_ships())
        return 0;
    // Any race other than 1, including -1, gets the raid purpose.
    uint8_t p = sl_system_state.race == 1 ? KZ_PURPOSE_A_FORCES : KZ_PURPOSE_AF_RAID;
    return kzin_make_group(centre, {{16, 32}, p, {16, 32}, -1, KZIN_LIVERY_ALIEN_FORCES, false});
}

uint32_t kzshin_create_alien_warship_incident(const float *centre)
{
    if (sl_system_state.race == -1)
        return 0;
    // While an alien warship is live, an ordinary alien-forces group is made instead.
    if (kzin_count({KZ_PURPOSE_AF_WSHIP, KZ_PURPOSE_AF_WS_RD}) > 0)
        return kzshin_create_alien_forces_incident(centre);
    bool human = kzin_human();
    return kzin_make_group(centre, {{64, 0}, human ? KZ_PURPOSE_AF_WS_RD : KZ_PURPOSE_AF_WSHIP,
                                    {16, 32}, human ? KZ_PURPOSE_AF_RAID : KZ_PURPOSE_A_FORCES,
                                    KZIN_LIVERY_ALIEN_FORCES, false});
}

void kzshin_create_local_trader(const float *centre, uint32_t station)
{
    // Needs a known race, a station in use and a planet table. Otherwise nothing is made.
    if (sl_system_state.race == -1 || !kzst_stations || station >= KZST_MAX_STATIONS ||
        !kzst_stations[station].in_use || !sl_planets)
        return;
    KZSTT_station &st = kzst_stations[station];
    if (st.planet >= static_cast<uint32_t>(PL_MAX_PLANETS))
        return;
    PLT_planet &planet = sl_planets[st.planet];
    // The city count is clamped to the table size. A planet with no cities gets no local trader.
    uint32_t cities = planet.city_count < PL_MAX_CITIES ? planet.city_count : PL_MAX_CITIES;
    if (cities == 0)
        return;
    uint32_t city = mt_rand() % cities;
    float start[3];
    kzshin_det_spawn_position(centre, start);
    uint32_t type = sl_system_state.race == 1 ? KZ_TYPE_ALIEN_MEDIUM_FREIGHTER
                                              : KZ_TYPE_MEDIUM_FREIGHTER;
    uint32_t index = 0;
    // Unlike the groups, no player pointer is passed.
    if (kzsh_generate_ship(start, type, -1, 3, nullptr, &index) != 0)
        return;
    KZSHT_ship *s = &kz_ships[index];
    // The same purpose value kzshin_reassign_purpose gives a city run.
    s->purpose = s->base_purpose = 3;
    s->target_choice = 0;
    s->choice[0][0] = KZNV_KIND_STATION;
    s->choice[0][1] = static_cast<int32_t>(station);
    s->choice[1][0] = KZNV_KIND_CITY;
    // Planet in the low 16 bits, city above them. For example, planet 4 and city 2 give 0x20004.
    s->choice[1][1] = static_cast<int32_t>(st.planet | city << 16);
    // Must follow the choice writes so that the mirrored fields match them.
    kzin_mirror_route(s);
    kzsh_init_shields(index);
    // Cargo runs from the station's market to the chosen city's market.
    kzsh_load_ship_cargo(index, &st.market, &planet.cities[city].market, 0);
    kzin_start_trader(s, index);
}

void kzshin_create_system_trader(const float *centre, uint32_t station)
{
    if (!kzst_stations || station >= KZST_MAX_STATIONS || !kzst_stations[station].in_use)
        return;
    KZSTT_station &st = kzst_stations[station];
    // The destination must be a station on another planet. If the draw fails, no trader is made.
    int32_t destination = kzin_draw_destination(st.planet);
    if (destination < 0)
        return;
    float start[3];
    kzshin_det_spawn_position(centre, start);
    uint32_t index = 0;
    if (kzsh_generate_ship(start, KZ_TYPE_LARGE_FREIGHTER, -1, 4, nullptr, &index) != 0)
        return;
    KZSHT_ship *s = &kz_ships[index];
    // The same purpose value kzshin_reassign_purpose gives a station-to-station run.
    s->purpose = s->base_purpose = 1;
    s->target_choice = 0;
    s->choice[0][0] = KZNV_KIND_STATION;
    s->choice[0][1] = static_cast<int32_t>(station);
    s->choice[1][0] = KZNV_KIND_STATION;
    s->choice[1][1] = destination;
    kzin_mirror_route(s);
    kzsh_init_shields(index);
    kzsh_load_ship_cargo(index, &st.market, &kzst_stations[destination].market, 0);
    kzin_start_trader(s, index);
}

/*
==================
kzshin_create_incident

A pending contract for this star takes the incident's place; otherwise station traffic is topped
up and a group comes whether or not traders did.
==================
*/
void kzshin_create_incident()
{
    LOG_TRACE("About to create incident");
    // Bounded both by the mission count and by the table size.
    for (uint32_t i = 0; mi_user_missions && i < mi_user_mission_count &&
                         i < static_cast<uint32_t>(MI_MAX_USER_MISSIONS);
         ++i) {
        MIT_mission *m = &mi_user_missions[i];
        // The first inactive mission at this star is activated and ends the call, with no traders
        // and no group.
        if (m->star == sl_system_state.star && m->active == 0) {
            mi_activate_mission(m);
            return;
        }
    }
    const uint32_t *made = sl_system_state.ships_created;
    // Local plus system traders made minus those live, in 64 bits so that surplus goes negative
    // instead of wrapping. For example, made 6 and 4 against live 5 and 5 gives 0, so there is no
    // top-up.
    int64_t missing = int64_t{made[SL_LOCAL_TRADE_SHIPS]} - kzshmv_live_counts[2] +
                      int64_t{made[SL_SYSTEM_TRADE_SHIPS]} - kzshmv_live_counts[0];
    // The total only opens the top-up; each station's own counts decide which traders it gets.
    if (missing > 0 && kzst_stations) {
        uint32_t created = 0;
        for (uint32_t i = 0; i < static_cast<uint32_t>(KZST_MAX_STATIONS); ++i) {
            const KZSTT_station &st = kzst_stations[i];
            if (!st.in_use)
                continue;
            uint32_t sale = 0, system = 0, local = 0, counted = 0;
            kzst_count_station_traders(i, &sale, &system, &local, &counted);
            // At most one local and one system trader per station per call.
            if (local < st.local_traders) {
                // A null centre spawns the trader between orbits.
                kzshin_create_local_trader(nullptr, i);
                ++created;
            }
            if (system < st.system_traders) {
                kzshin_create_system_trader(nullptr, i);
                ++created;
            }
            // Checked after each station and counting attempts, so 6 or 7 attempts can happen
            // before the loop stops.
            if (created > 5)
                break;
        }
    }
    // Kinds 0 to 4, with 4 taken by the default case.
    uint32_t kind = mt_rand() % 5;
    LOG_TRACE("Creating incident %d", static_cast<int>(kind));
    const float *centre = nullptr;
    float player[3] = {0.0f, 0.0f, 0.0f};
    if (kz_ships && kz_ships[0].poly) {
        player[0] = kz_ships[0].poly->x;
        player[1] = kz_ships[0].poly->y;
        player[2] = kz_ships[0].poly->z;
    }
    // Groups always centre on the player, or on the origin when there is no player model, so they
    // never take the between-orbits point.
    centre = player;
    switch (kind) {
    case 0: kzshin_create_pirate_incident(centre); break;
    case 1: kzshin_create_police_incident(centre); break;
    case 2: kzshin_create_raider_incident(centre); break;
    case 3:
        // One time in ten a warship group is tried instead.
        if (mt_rand() % 10 == 0)
            kzshin_create_navy_warship_incident(centre);
        else
            kzshin_create_navy_incident(centre);
        break;
    default:
        if (mt_rand() % 10 == 0)
            kzshin_create_alien_warship_incident(centre);
        else
            kzshin_create_alien_forces_incident(centre);
        break;
    }
}

/*
==================
kzshin_reassign_purpose

A ship brought in as salvage gets whatever its station lacks most: traders first, then a ship for
sale; a crowded station sends it off as a pirate.
==================
*/
void kzshin_reassign_purpose(KZSHT_ship *s)
{
    if (!s || !s->poly || !kz_ships)
        return;
    // The index comes from the pointer's place in kz_ships, so s must point into that table.
    uint32_t index = static_cast<uint32_t>(s - kz_ships);
    int32_t station = s->station;
    LOG_TRACE("Reassigning Ship %d - %x at Station %x", static_cast<int>(index), s->purpose,
              static_cast<uint32_t>(station));
    bool valid = station >= 0 && station < KZST_MAX_STATIONS && kzst_stations &&
                 kzst_stations[station].in_use;
    uint32_t sale = 0, system = 0, local = 0, counted = 0, total = 0;
    // For an invalid station all counts stay zero, and the planet defaults to 0 below.
    if (valid)
        total = kzst_count_station_traders(static_cast<uint32_t>(station), &sale, &system, &local,
                                           &counted);
    uint32_t format = kzsh_det_design_categories(s);
    // Diagnostics only; nothing here changes the ship.
    ut_diag("\n\nREASSIGN SHIP %d - type %x", static_cast<int>(index), s->design.ship_type);
    ut_diag("\nNo Ships       %d", static_cast<int>(total));
    ut_diag("\nNo Sale Ships  %d", static_cast<int>(sale));
    ut_diag("\nNo Sys Ships   %d", static_cast<int>(system));
    ut_diag("\nNo Loc Ships   %d", static_cast<int>(local));
    ut_diag("\nNo Gal Ships   %d", static_cast<int>(counted));
    ut_diag("\nFORMAT         %x -> %x", s->type, format);
    ut_diag("\nNumber of Poly %x", s->design.comp_count);
    ut_diag("\nDock           %x %d", static_cast<uint32_t>(station), static_cast<int>(s->port));
    for (uint32_t i = 0; kzshsq_squadron_ships && i < kzshsq_squadron_count &&
                         i < static_cast<uint32_t>(KZ_MAX_SHIPS);
         ++i)
        if (kzshsq_squadron_ships[i].ship == index) {
            ut_diag("\nSquadron Ship  %d %x", static_cast<int>(i), kzshsq_squadron_ships[i].state);
            break;
        }
    uint32_t skin = s->design.skin;
    // A uniform livery is replaced by one of the first 14 skin choices, drawn at random.
    if (skin == KZIN_LIVERY_POLICE || skin == KZIN_LIVERY_ALIEN_FORCES || skin == KZIN_LIVERY_NAVY)
        s->design.skin = static_cast<uint32_t>(s->design.skin_choices[mt_rand() % 14]);
    s->contract_links[0] = -1;
    uint32_t planet = valid ? kzst_stations[station].planet : 0;
    uint32_t cities = valid && sl_planets && planet < static_cast<uint32_t>(PL_MAX_PLANETS)
                          ? sl_planets[planet].city_count
                          : 0;
    if (cities > PL_MAX_CITIES)
        cities = PL_MAX_CITIES;
    uint32_t purpose = 0, level = 3, duration = 100;
    // Design category bits: 1 and 4 allow a city run; 0, 2 and 5 allow a station run.
    const uint32_t medium = (1u << 1) | (1u << 4), large = 1u | (1u << 2) | (1u << 5);
    // A station with 26 or more traders sends the ship off as a pirate with a stay of 10.
    if (total >= 26) {
        kzin_make_pirate(s, &purpose, &level);
        duration = 10;
    } else if (local < 8 && (format & medium) && cities > 0) {
        purpose = 3;
        uint32_t city = mt_rand() % cities;
        s->choice[0][0] = KZNV_KIND_STATION;
        s->choice[0][1] = station;
        s->choice[1][0] = KZNV_KIND_CITY;
        s->choice[1][1] = static_cast<int32_t>(planet | city << 16);
        // A stay of 600 to 1790: (0..119 + 60) × 10.
        duration = (mt_rand() % 120 + 60) * 10;
    } else {
        int32_t destination = -1;
        // A station run needs fewer than 8 system traders, a large design and a drawn destination.
        if (system < 8 && (format & large))
            destination = kzin_draw_destination(planet);
        if (destination >= 0) {
            purpose = 1;
            s->choice[0][0] = KZNV_KIND_STATION;
            s->choice[0][1] = station;
            s->choice[1][0] = KZNV_KIND_STATION;
            s->choice[1][1] = destination;
            duration = (mt_rand() % 120 + 60) * 10;
        } else if (sale < 8) {
            purpose = KZ_PURPOSE_FOR_SALE;
            level = 0;
            s->choice[0][0] = s->choice[1][0] = KZNV_KIND_STATION;
            s->choice[0][1] = s->choice[1][1] = station;
        } else {
            // The fallback pirate keeps the default stay of 100.
            kzin_make_pirate(s, &purpose, &level);
        }
    }
    // Mirrors whichever route the branch above wrote.
    kzin_mirror_route(s);
    // Missiles and weapons are fitted at the chosen level: 3 by default and for pirates, 0 for a
    // ship for sale.
    kzsh_init_missile_magazines(index, level);
    sdshwp_fit_ship_weapons(&s->design, level);
    kzshdm_det_ship_status(s);
    s->purpose = s->base_purpose = static_cast<uint8_t>(purpose);
    s->target_choice = 0;
    s->mode = KZ_MODE_STATION_DOCKED;
    s->mode_counter = 0;
    // The stay chosen above becomes the docked mode's duration.
    s->mode_duration = duration;
    kzsh_init_shields(index);
    kzshcr_init_crime_record(index);
}
