// The contract offers of a human system: the planets' and the navy's border-star offers, and what
// every kind's creator shares (destination, id, registration, header, destination planets).
#include "trade/trade.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/profile.h"
#include "galaxy/galaxy.h"
#include "host/host_system.h"
#include "systems/systems.h"

#include <cstdio>
#include <cstring>

uint32_t mi_near_counts[3] = {}; // within 15, 10, 5 parsecs

constexpr int MI_PROF_CREATE_SYSTEM_MISSIONS = 145;

void mi_clear_mission(MIT_mission *mission)
{
    std::memset(mission, 0, sizeof *mission);
}

/*
==================
mi_create_system_missions

A human system's offers, seeded by its catalogue number and the wall clock so that every visit
brings others. Other systems leave the last human system's offers on the boards. The generator's
state is given back afterwards: the rest of the arrival (the advert ship, the traffic) must come
out the same whatever the clock read.
==================
*/
void mi_create_system_missions()
{
    ut_start_profile(MI_PROF_CREATE_SYSTEM_MISSIONS);
    if (sl_system_state.race == 0 && mi_system_missions) {
        const uint32_t arrival_state = mt_rand_state;
        int64_t now = host_wall_time(nullptr);
        mt_srand(static_cast<uint32_t>(static_cast<uint64_t>(sl_system_state.hip_id) + static_cast<uint64_t>(now)));
        mi_system_mission_count = 0;
        mi_near_counts[0] = mi_near_counts[1] = mi_near_counts[2] = 0;
        for (uint32_t i = 0; gl_near_indexes && gl_galaxy_db && i < gl_star_count; ++i) {
            int32_t star = gl_near_indexes[i];
            if (star < 0 || static_cast<uint32_t>(star) >= gl_star_count)
                break;
            float d = gl_galaxy_db[star].distance;
            if (!(d <= 15.0f))
                break;
            ++mi_near_counts[0];
            if (d <= 10.0f)
                ++mi_near_counts[1];
            if (d <= 5.0f)
                ++mi_near_counts[2];
        }
        uint32_t records = sl_system_state.planet_count;
        if (records > static_cast<uint32_t>(PL_MAX_PLANETS))
            records = PL_MAX_PLANETS;
        for (uint32_t p = 0; sl_planets && p < records; ++p)
            mi_create_planet_missions(p);
        mi_create_star_missions();
        mt_rand_state = arrival_state;
    }
    ut_end_profile(MI_PROF_CREATE_SYSTEM_MISSIONS);
    mi_dump_offers();
}

/*
==================
mi_create_planet_missions

Only a planet with a space station and cities makes offers: (1-4) x cities + 0-5 of them.
==================
*/
void mi_create_planet_missions(uint32_t planet)
{
    if (!sl_planets || planet >= static_cast<uint32_t>(PL_MAX_PLANETS))
        return;
    const PLT_planet &p = sl_planets[planet];
    if (p.station_kind == -1 || p.city_count == 0)
        return;
    uint32_t per_city = (mt_rand() & 3) + 1;
    uint32_t extra = mt_rand() % 6;
    uint64_t count = uint64_t{per_city} * p.city_count + extra;
    for (uint64_t i = 0; i < count && mi_system_mission_count < MI_MAX_SYSTEM_MISSIONS; ++i)
        mi_create_planet_mission(planet);
}

static MIT_mission *mi_new_offer(int32_t origin_planet, int32_t star)
{
    if (!mi_system_missions || mi_system_mission_count >= MI_MAX_SYSTEM_MISSIONS)
        return nullptr;
    MIT_mission *m = &mi_system_missions[mi_system_mission_count];
    mi_clear_mission(m);
    m->origin_star = static_cast<uint32_t>(sl_system_state.star);
    m->origin_planet = origin_planet;
    m->id = mi_det_mission_id();
    m->active = 0;
    m->star = star;
    m->planet = UINT32_MAX;
    return m;
}

void mi_create_planet_mission(uint32_t planet)
{
    MIT_mission *m = mi_new_offer(static_cast<int32_t>(planet), -1);
    if (!m)
        return;
    m->kind = mt_rand() % 7;
    uint32_t employer = mt_rand() & 1;
    if (m->kind == 5 || m->kind == 6)
        employer = 1;
    if (mi_create_kind(m, employer) == 0)
        ++mi_system_mission_count;
}

/*
==================
mi_create_star_missions

20-69 tries at navy offers for border stars; with no border star there are none.
==================
*/
void mi_create_star_missions()
{
    uint32_t tries = mt_rand() % 50 + 20;
    if (!gl_border_indexes || gl_border_star_count == 0)
        return;
    for (uint32_t i = 0; i < tries; ++i)
        mi_create_star_mission(gl_border_indexes[mt_rand() % gl_border_star_count]);
}

void mi_create_star_mission(int32_t star)
{
    if (star < 0 || static_cast<uint32_t>(star) >= gl_star_count)
        return;
    MIT_mission *m = mi_new_offer(-1, star);
    if (!m)
        return;
    m->kind = mt_rand() % 7;
    if (mi_create_kind(m, 1) == 0)
        ++mi_system_mission_count;
}

/*
==================
mi_det_destination_star

A near star: among those within 5 parsecs when there are at least 5, else among those within 10;
the current star may be drawn.
==================
*/
int mi_det_destination_star(MIT_mission *mission)
{
    uint32_t within = mi_near_counts[2] >= 5 ? mi_near_counts[2] : mi_near_counts[1];
    if (within == 0 || !gl_near_indexes || within > gl_star_count)
        return 1;
    mission->star = gl_near_indexes[mt_rand() % within];
    return 0;
}

/*
==================
mi_det_mission_id

The smallest id held by no offer in use and no accepted contract.
==================
*/
uint32_t mi_det_mission_id()
{
    for (uint32_t id = 0;; ++id) {
        bool used = false;
        for (uint32_t i = 0; !used && mi_system_missions && i < mi_system_mission_count; ++i)
            used = mi_system_missions[i].id == id;
        for (uint32_t i = 0; !used && mi_user_missions && i < mi_user_mission_count && i < MI_MAX_USER_MISSIONS; ++i)
            used = mi_user_missions[i].id == id;
        if (!used)
            return id;
    }
}

/*
==================
mi_create_registration

Seven characters without a terminator: a letter, the id in two letters, '-', a digit, the ship's
index in its contract, a digit. The id's second letter stays a letter only below 676 ids.
==================
*/
void mi_create_registration(uint32_t id, uint32_t n, char *out)
{
    out[0] = static_cast<char>('B' + 2 * (mt_rand() % 12));
    out[1] = static_cast<char>('A' + id % 26);
    out[2] = static_cast<char>('A' + (id / 26) % 256);
    out[3] = '-';
    out[4] = static_cast<char>('0' + mt_rand() % 10);
    out[5] = static_cast<char>('0' + n % 10);
    out[6] = static_cast<char>('0' + mt_rand() % 10);
}

/*
==================
mi_create_mission_header

The contract text's head: destination, distance, planet, duration, reward and the rank wanted;
the creator appends its description.
==================
*/
void mi_create_mission_header(MIT_mission *mission)
{
    char *text = mission->text;
    size_t size = sizeof mission->text;
    std::snprintf(text, size, "\n");
    auto append = [&](const char *format, auto... values) {
        size_t used = std::strlen(text);
        if (used + 1 < size)
            std::snprintf(text + used, size - used, format, values...);
    };
    if (mission->star >= 0 && static_cast<uint32_t>(mission->star) < gl_star_count && gl_galaxy_db) {
        const GLT_galaxy_db &star = gl_galaxy_db[mission->star];
        char name[64];
        gldb_det_star_name(&star, name, sizeof name);
        append("\nDestination System : %s", name);
        if (std::strncmp(name, "Hi", 2) != 0)
            append("  - ( Hi%d)", static_cast<int>(star.hip_id));
        append("\nDistance           : %f Parsecs", static_cast<double>(star.distance));
    }
    if (mission->planet != UINT32_MAX && mission->planet != 0 && mission->planet < MI_MISSION_PLANETS &&
        mi_mission_planets) {
        char name[128] = "";
        gldb_det_planet_name(mission->star, &mi_mission_planets[mission->planet], name, sizeof name);
        append("\nDestination Planet : %s", name);
    }
    append("\nDuration           : %d Hours", static_cast<int>(mission->duration / 3600));
    append("\nReward             : \xA3%d ", static_cast<int>(mission->reward));
    const char(*ranks)[MI_NAME_SIZE] = mission->employer == 1 ? mi_navy_rank_names : mi_police_rank_names;
    append("\nRequired Rank      : %s ", ranks[mission->rank < MI_RANK_NAMES ? mission->rank : 0]);
    append("%s", "\n\n");
    append("%s", "\nDESCRIPTION");
    append("%s", "\n-----------");
}

/*
==================
mi_build_mission_planets

The destination system's planet records, built as a preview: the current system stays as it is.
The builder reseeds from the star, and the offers' draws go on from there.
==================
*/
int mi_build_mission_planets(int32_t star)
{
    mi_mission_planet_count = 0;
    if (!tr_app.preview_system || !mi_mission_planets || star < 0)
        return 1;
    uint32_t count = 0;
    tr_app.preview_system(star, mi_mission_planets, &count, tr_app.jump_time ? *tr_app.jump_time : 0);
    mi_mission_planet_count = count > static_cast<uint32_t>(MI_MISSION_PLANETS) ? MI_MISSION_PLANETS : count;
    return 0;
}

/*
==================
mi_det_destination_planet

A planet of "Mission Planets" other than record 0 that passes the kind's test; 99 refused draws
refuse the offer, and so does a system of record 0 alone.
==================
*/
int mi_det_destination_planet(MIT_mission *mission, bool (*test)(const PLT_planet *planet))
{
    if (!mi_mission_planets || mi_mission_planet_count <= 1)
        return 1;
    for (int tries = 0; tries < 99; ++tries) {
        uint32_t planet = mt_rand() % (mi_mission_planet_count - 1) + 1;
        if (!test || test(&mi_mission_planets[planet])) {
            mission->planet = planet;
            return 0;
        }
    }
    return 1;
}

/*
==================
mi_create_offer_at

An offer made on demand at the current planet, as the planet offers start one.
==================
*/
int64_t mi_create_offer_at(uint32_t kind, uint32_t employer, int32_t star)
{
    MIT_mission *m = mi_new_offer(static_cast<int32_t>(sl_system_state.current_planet), star);
    if (!m || kind >= static_cast<uint32_t>(MI_KINDS))
        return -1;
    m->kind = kind;
    if (kind == 5 || kind == 6)
        employer = 1;
    // The destination planets' preview reseeds the generator: the game's draws go on as before.
    const uint32_t state = mt_rand_state;
    const int refused = mi_create_kind(m, employer);
    mt_rand_state = state;
    if (refused != 0)
        return -1;
    ++mi_system_mission_count;
    return m->id;
}
