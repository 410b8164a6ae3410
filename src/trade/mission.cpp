// Police and navy contracts: the tables, the clock, employment and ranks, activation, the routing of
// ship and visit events to the kinds, and the messages every kind sends.
#include "trade/trade.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/pool.h"
#include "host/host_system.h"
#include "ships/ships.h"
#include "systems/systems.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

MIT_mission *mi_system_missions = nullptr;
uint32_t mi_system_mission_count = 0;
MIT_mission *mi_user_missions = nullptr;
uint32_t mi_user_mission_count = 0;
uint32_t mi_user_mission_next = 0;
PLT_planet *mi_mission_planets = nullptr;
uint32_t mi_mission_planet_count = 0;
uint32_t mi_last_second = 0;

const char mi_employer_names[2][MI_NAME_SIZE] = {"Police", "Royal Navy"};
const char mi_police_rank_names[MI_RANK_NAMES][MI_NAME_SIZE] = {
    "None",           "Constable",           "Sergeant",  "Inspector",    "Chief Inspector",
    "Superintendent", "Chief Superintendent", "Commander", "Commissioner", "Chief Commissioner"};
const char mi_navy_rank_names[MI_RANK_NAMES][MI_NAME_SIZE] = {
    "None",         "Able-Spaceman", "Midshipman", "Sub-Lieutenant", "Lieutenant",
    "Sub-Commander", "Commander",    "Captain",    "Commodore",      "Admiral"};
const char *const mi_kind_titles[MI_KINDS][2] = {
    {"Seek & Destroy", "Seek & Destroy"},
    {"Seek & Destroy Pirate Clan", "Seek & Destroy Alien Tribe"},
    {"Purge System of Pirates", "Purge System of Aliens"},
    {"Rescue Spacecraft", "Rescue Ship from Alien Space"},
    {"Deliver Documents", "Deliver Documents"},
    {"Reconnoitre System", "Reconnoitre System"},
    {"Reconnoitre Planet", "Reconnoitre Planet"},
};

/*
==================
mi_init

The offers' table and the destination planets; the accepted contracts are the list windows' own.
==================
*/
void mi_init()
{
    mi_system_missions = static_cast<MIT_mission *>(
        in_malloc(static_cast<uint32_t>(MI_MAX_SYSTEM_MISSIONS * sizeof(MIT_mission)), "System Missions"));
    mi_mission_planets = static_cast<PLT_planet *>(
        in_malloc(static_cast<uint32_t>(MI_MISSION_PLANETS * sizeof(PLT_planet)), "Mission Planets"));
    mi_system_mission_count = 0;
    mi_mission_planet_count = 0;
    mi_last_second = 0;
}

static bool mi_flag(const uint8_t *flag)
{
    return flag && *flag;
}

/*
==================
mi_update_user_mission_elapsed_time

One second on every held contract per second of play. An expiry takes its contract out and the
next one moves into its slot, so the walk stays on the slot and that contract still gets its second.
==================
*/
void mi_update_user_mission_elapsed_time()
{
    if (game_seconds != mi_last_second && !mi_flag(tr_app.options_active) && !mi_flag(tr_app.paused) &&
        mi_user_missions) {
        mi_last_second = game_seconds;
        for (uint32_t i = 0; i < mi_user_mission_count && i < MI_MAX_USER_MISSIONS;) {
            MIT_mission *m = &mi_user_missions[i];
            ++m->elapsed;
            if (m->elapsed > m->duration) {
                uint32_t before = mi_user_mission_count;
                mi_expire_kind(m);
                if (mi_user_mission_count < before)
                    continue;
            }
            ++i;
        }
    }
    mi_dump_held();
}

/* ---- employment ---- */

static int32_t mi_clamp_i32(int64_t v)
{
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

static const char *mi_rank_name(uint32_t employer, uint32_t rank)
{
    if (rank >= MI_RANK_NAMES)
        rank = 0;
    return employer == 1 ? mi_navy_rank_names[rank] : mi_police_rank_names[rank];
}

/*
==================
mi_det_rank

The number of thresholds the score reaches; an unknown employer or ship is rank 0, "None".
==================
*/
uint32_t mi_det_rank(uint32_t ship, uint32_t employer, char *name)
{
    static const int32_t thresholds[5] = {5, 15, 30, 60, 100};
    uint32_t rank = 0;
    if (employer > 1) {
        LOG_ERROR("Unrecognised Employer %x", employer);
    } else if (kz_ships && ship < static_cast<uint32_t>(KZ_MAX_SHIPS)) {
        int32_t score = kz_ships[ship].employment[employer].score;
        for (int32_t t : thresholds)
            if (score >= t)
                ++rank;
    }
    if (name)
        std::snprintf(name, MI_NAME_SIZE, "%.30s", mi_rank_name(employer, rank));
    return rank;
}

/*
==================
mi_det_new_rank

A promotion or demotion message when the player's rank has moved since old_rank.
==================
*/
void mi_det_new_rank(uint32_t ship, uint32_t employer, uint32_t old_rank)
{
    if (employer > 1) {
        LOG_ERROR("Unrecognised Employer %x", employer);
        return;
    }
    char name[MI_NAME_SIZE];
    uint32_t rank = mi_det_rank(ship, employer, name);
    char text[256];
    if (rank > old_rank) {
        std::snprintf(text, sizeof text,
                      "Congratulations ! Your recent outstanding record has\nearned your promotion.\n\nNew Rank : %s",
                      name);
        if (kz_post_message)
            kz_post_message("Promotion", mi_employer_names[employer], text);
    } else if (rank < old_rank) {
        std::snprintf(text, sizeof text,
                      "\nYour recent disgraceful record has earned your\ndemotion.\n\nNew Rank : %s", name);
        if (kz_post_message)
            kz_post_message("Demotion", mi_employer_names[employer], text);
    }
}

/*
==================
mi_update_employment

Books a contract's end on the player's record with its employer. Sums are taken in 64 bits, since
the record may come from a saved game, and the score never falls below 0.
==================
*/
void mi_update_employment(const MIT_mission *mission, int32_t outcome)
{
    if (!mission || !kz_ships || (outcome != 0 && outcome != 1))
        return;
    if (mission->employer > 1) {
        LOG_ERROR("Unrecognised Employer %x", mission->employer);
        return;
    }
    MIT_employment &e = kz_ships[0].employment[mission->employer];
    uint32_t old_rank = mi_det_rank(0, mission->employer, nullptr);
    char sender[MI_NAME_SIZE];
    std::snprintf(sender, sizeof sender, "%.30s", mission->sender);
    if (outcome == 0) {
        e.score = mi_clamp_i32(int64_t{e.score} + mission->points);
        e.failures = 0;
        e.failure_points = 0;
        mi_det_new_rank(0, mission->employer, old_rank);
        return;
    }
    if (e.failures < UINT32_MAX)
        ++e.failures;
    e.failure_points = mi_clamp_i32(int64_t{e.failure_points} + mission->points);
    char text[256];
    if (e.failures == 2) {
        std::snprintf(text, sizeof text, "You have failed your last two contracts.\nDo not fail us again.");
        if (kz_post_message)
            kz_post_message("Employment Record", sender, text);
    } else if (e.failures >= 3) {
        int64_t score = int64_t{e.score} - e.failure_points;
        e.score = score < 0 ? 0 : mi_clamp_i32(score);
        e.failure_points = 0;
        std::snprintf(text, sizeof text, "You have failed your last %d contracts.\nYour unreliability has been noted.",
                      static_cast<int>(e.failures > INT32_MAX ? INT32_MAX : e.failures));
        if (kz_post_message)
            kz_post_message("Employment Record", sender, text);
        mi_det_new_rank(0, mission->employer, old_rank);
    }
}

/* ---- activation and events ---- */

/*
==================
mi_activate_mission

Kinds 0-3 make their ships; kinds 4-6 have none and leave the flag as it is.
==================
*/
void mi_activate_mission(MIT_mission *mission)
{
    if (!mission)
        return;
    if (mission->kind >= MI_KINDS) {
        LOG_ERROR("Unrecognised Mission Type %x", mission->kind);
        return;
    }
    if (mission->kind <= 3)
        mi_activate_kind(mission);
}

MIT_mission *mi_find_user_mission(uint32_t id)
{
    for (uint32_t i = 0; mi_user_missions && i < mi_user_mission_count && i < MI_MAX_USER_MISSIONS; ++i)
        if (mi_user_missions[i].id == id)
            return &mi_user_missions[i];
    return nullptr;
}

void mi_release_mission_ships(uint32_t id)
{
    for (int i = 0; kz_ships && i < KZ_MAX_SHIPS; ++i)
        if (kz_ships[i].contract_links[0] == static_cast<int32_t>(id)) {
            kz_ships[i].contract_links[0] = -1;
            kz_ships[i].contract_links[1] = -1;
        }
}

static bool mi_system_is_human()
{
    return sl_system_state.race == 0;
}

/*
==================
mi_ship_fate

A destroyed or salvaged ship: its contract's entry takes the fate once, then the kind hears of it.
Ships of no contract go to the purge contracts' count.
==================
*/
static void mi_ship_fate(uint32_t ship, int32_t who, bool destroyed)
{
    if (!kz_ships || ship >= static_cast<uint32_t>(KZ_MAX_SHIPS))
        return;
    const KZSHT_ship &s = kz_ships[ship];
    LOG_TRACE_AS(destroyed ? "mi_ship_destroyed" : "mi_ship_salvaged", "Mission ID %x %x",
                 static_cast<uint32_t>(s.contract_links[0]), static_cast<uint32_t>(s.contract_links[1]));
    bool human = mi_system_is_human();
    if (s.contract_links[0] == -1) {
        uint32_t fate = destroyed ? MI_FATE_DESTROYED_3RD : human ? MI_FATE_CAPTURED_3RD : MI_FATE_CAPTURED_ALIENS_3RD;
        mi_update_non_mission_ship(ship, who, fate);
        return;
    }
    uint32_t id = static_cast<uint32_t>(s.contract_links[0]);
    MIT_mission *m = mi_find_user_mission(id);
    if (!m) {
        LOG_ERROR("Unable to find Mission %x", id);
        return;
    }
    // The entry index comes with the ship record, which a saved game restores: one that names no
    // ship of the contract is dropped rather than read past the ships in use.
    int32_t entry = s.contract_links[1];
    if (entry < 0 || entry >= MI_MAX_MISSION_SHIPS || static_cast<uint32_t>(entry) >= m->ship_count)
        return;
    MIT_mission_ship &e = m->ships[entry];
    if (e.fate != MI_FATE_AT_LARGE)
        return;
    if (destroyed)
        e.fate = who == 0 ? MI_FATE_DESTROYED : MI_FATE_DESTROYED_3RD;
    else if (who == 0)
        e.fate = human ? MI_FATE_CAPTURED : MI_FATE_CAPTURED_ALIENS;
    else
        e.fate = human ? MI_FATE_CAPTURED_3RD : MI_FATE_CAPTURED_ALIENS_3RD;
    if (m->kind >= MI_KINDS)
        LOG_ERROR("Unrecognised Mission Type %x", m->kind);
    else if (m->kind <= 3)
        mi_update_kind_ship(m, static_cast<uint32_t>(entry));
}

void mi_ship_destroyed(uint32_t ship, int32_t attacker)
{
    mi_ship_fate(ship, attacker, true);
}

void mi_ship_salvaged(uint32_t ship, int32_t salvager)
{
    mi_ship_fate(ship, salvager, false);
}

/*
==================
mi_update_non_mission_ship

A ship of no contract was destroyed or captured: the purge contracts of this system count it.
A handler that settles its contract takes it out, and the next one moves into the slot.
==================
*/
void mi_update_non_mission_ship(uint32_t ship, int32_t who, uint32_t fate)
{
    for (uint32_t i = 0; mi_user_missions && i < mi_user_mission_count && i < MI_MAX_USER_MISSIONS;) {
        MIT_mission *m = &mi_user_missions[i];
        uint32_t before = mi_user_mission_count;
        if (m->star == sl_system_state.star) {
            if (m->kind >= MI_KINDS)
                LOG_ERROR("Unrecognised Mission Type %x", m->kind);
            else if (m->kind == 2)
                misp_update_system_purge(m, ship, who, fate);
        }
        if (mi_user_mission_count >= before)
            ++i;
    }
}

/*
==================
mi_ship_docked

The player docked at a station or landed at a city: the delivery contracts compare it with their
destination; one that settles leaves its slot to the next.
==================
*/
void mi_ship_docked(int32_t planet, int32_t station)
{
    LOG_TRACE("Ship Docked");
    for (uint32_t i = 0; mi_user_missions && i < mi_user_mission_count && i < MI_MAX_USER_MISSIONS;) {
        MIT_mission *m = &mi_user_missions[i];
        if (m->kind == 4 && midv_det_delivery(m, planet, station) == 0)
            continue;
        ++i;
    }
}

/*
==================
mi_planet_visited

Told of every visit to a planet of a catalogued star, explored before or not.
==================
*/
void mi_planet_visited(int star, int planet)
{
    LOG_TRACE("Planet Visited %d %d", star, planet);
    for (uint32_t i = 0; mi_user_missions && i < mi_user_mission_count && i < MI_MAX_USER_MISSIONS;) {
        MIT_mission *m = &mi_user_missions[i];
        if (m->kind == 5 && mirc_update_recon_system(m, star, planet) == 0)
            continue;
        ++i;
    }
}

void mi_city_visited(int star, int planet, int city)
{
    LOG_TRACE("City Visited %d %d %d", star, planet, city);
    for (uint32_t i = 0; mi_user_missions && i < mi_user_mission_count && i < MI_MAX_USER_MISSIONS;) {
        MIT_mission *m = &mi_user_missions[i];
        if (m->kind == 6 && mirc_update_recon_planet(m, star, planet, city) == 0)
            continue;
        ++i;
    }
}

/*
==================
mi_det_station_position

A random planet's space station, up to 20 draws; else a spawn point between two orbits.
==================
*/
void mi_det_station_position(float *position)
{
    uint32_t count = sl_system_state.planet_count;
    if (count > static_cast<uint32_t>(PL_MAX_PLANETS))
        count = PL_MAX_PLANETS;
    for (int tries = 0; sl_planets && count > 0 && tries < 20; ++tries) {
        const PLT_planet &p = sl_planets[mt_rand() % count];
        if (p.station_kind == -1)
            continue;
        const float *at = p.station_position;
        if (kzst_stations && p.station_index >= 0 && p.station_index < KZST_MAX_STATIONS &&
            kzst_stations[p.station_index].in_use)
            at = kzst_stations[p.station_index].position;
        position[0] = at[0], position[1] = at[1], position[2] = at[2];
        return;
    }
    kzshin_det_spawn_position(nullptr, position);
}

/*
==================
mi_create_mission_ship

Makes entry's ship and notes its design, hull texture and index in the entry, so that the next
activation makes the same ship; the ship carries the contract id and the entry.
==================
*/
int mi_create_mission_ship(MIT_mission *mission, uint32_t entry, const float *start)
{
    if (!mission || !kz_ships || entry >= MI_MAX_MISSION_SHIPS)
        return 1;
    MIT_mission_ship &e = mission->ships[entry];
    uint32_t index = 0;
    if (kzsh_generate_ship(start, e.type, e.design, 3, &kz_ships[0], &index) != 0)
        return 1;
    KZSHT_ship &s = kz_ships[index];
    if (e.skin != -1)
        s.design.skin = static_cast<decltype(s.design.skin)>(e.skin);
    e.ship = index;
    e.fate = MI_FATE_AT_LARGE;
    e.design = static_cast<int32_t>(s.design_number);
    e.skin = static_cast<int32_t>(s.design.skin);
    std::memcpy(s.registration, e.registration, sizeof e.registration);
    s.contract_links[0] = static_cast<int32_t>(mission->id);
    s.contract_links[1] = static_cast<int32_t>(entry);
    return 0;
}

/* ---- messages ---- */

static size_t mi_message_used = 0;

/*
==================
mi_begin_message

The "Text Buffer" begins every contract message with the whole contract text; every append is
bounded by the buffer.
==================
*/
char *mi_begin_message(const MIT_mission *mission)
{
    if (!ut_text_buffer)
        return nullptr;
    int n = std::snprintf(ut_text_buffer, IN_TEXT_BUFFER_SIZE, "Re : %.*s", MI_TEXT_SIZE - 1,
                          mission ? mission->text : "");
    mi_message_used = n < 0 ? 0 : static_cast<size_t>(n) < IN_TEXT_BUFFER_SIZE ? static_cast<size_t>(n)
                                                                                : IN_TEXT_BUFFER_SIZE - 1;
    return ut_text_buffer;
}

void mi_append_message(const char *format, ...)
{
    if (!ut_text_buffer || mi_message_used + 1 >= IN_TEXT_BUFFER_SIZE)
        return;
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(ut_text_buffer + mi_message_used, IN_TEXT_BUFFER_SIZE - mi_message_used, format, args);
    va_end(args);
    if (n > 0)
        mi_message_used += static_cast<size_t>(n);
    if (mi_message_used >= IN_TEXT_BUFFER_SIZE)
        mi_message_used = IN_TEXT_BUFFER_SIZE - 1;
}

void mi_send_message(const char *subject, const MIT_mission *mission)
{
    if (!ut_text_buffer || !kz_post_message)
        return;
    char sender[MI_NAME_SIZE];
    std::snprintf(sender, sizeof sender, "%.30s", mission ? mission->sender : "");
    kz_post_message(subject, sender, ut_text_buffer);
}

/*
==================
mi_pay_reward

The player's cash grows by the amount, stopping at the largest signed 32-bit sum; the statement's
line is appended unless the kind words its own.
==================
*/
void mi_pay_reward(const MIT_mission *, int32_t amount, bool statement)
{
    if (kz_ships && amount > 0)
        kzsh_add_cash(&kz_ships[0], amount);
    if (statement)
        mi_append_message("\n\nYour account has been credited by \xA3%d.", static_cast<int>(amount));
}

/*
==================
mi_forfeit_mission

The standard forfeit: the statement, a failure on the record, the ships released (unless the
kind sends them away itself), the contract removed.
==================
*/
void mi_forfeit_mission(MIT_mission *mission, bool release_ships)
{
    if (!mission)
        return;
    mi_append_message("\n\n\nTIME ELAPSED - CONTRACT FORFEIT");
    mi_append_message("\n---- -------   -------- -------");
    mi_send_message("Contract Statement", mission);
    mi_update_employment(mission, 1);
    uint32_t id = mission->id;
    if (release_ships)
        mi_release_mission_ships(id);
    miwn_delete_mission(id);
}

/*
==================
mi_check_restored

The guard a saved-game loader runs after restoring the tables: counts and indices within their
tables and every text terminated. 1 when sound; else the tables are emptied and 0 returned. The
selected row is not saved: one past the held contracts moves to the newest, and they stay.
==================
*/
int mi_check_restored()
{
    if (miwn_selected_row >= (mi_user_mission_count > 0 ? mi_user_mission_count : 1))
        miwn_selected_row = 0;
    bool ok = mi_user_missions && mi_system_missions && mi_user_mission_count <= MI_MAX_USER_MISSIONS &&
              mi_user_mission_next == mi_user_mission_count % MI_MAX_USER_MISSIONS &&
              mi_system_mission_count <= MI_MAX_SYSTEM_MISSIONS;
    auto terminated = [](const MIT_mission &m) {
        return std::memchr(m.title, 0, sizeof m.title) && std::memchr(m.sender, 0, sizeof m.sender) &&
               std::memchr(m.text, 0, sizeof m.text);
    };
    for (uint32_t i = 0; ok && i < mi_user_mission_count; ++i)
        ok = terminated(mi_user_missions[i]);
    for (uint32_t i = 0; ok && i < mi_system_mission_count; ++i)
        ok = terminated(mi_system_missions[i]);
    if (ok)
        return 1;
    LOG_ERROR_AS("mi_check_restored", "Damaged contracts : held %u next %u selected %u offers %u",
                 mi_user_mission_count, mi_user_mission_next, miwn_selected_row, mi_system_mission_count);
    mi_user_mission_count = mi_user_mission_next = miwn_selected_row = 0;
    mi_system_mission_count = 0;
    miwn_create_mission_list();
    miwn_create_mission_text();
    miwn_update_mission_wins();
    return 0;
}

/* ---- the test harness's view ---- */

static void mi_dump_title(char *out, size_t size, const char *title)
{
    std::snprintf(out, size, "%.30s", title);
}

void mi_dump_offers()
{
    if (!host_dump_active() || !mi_system_missions)
        return;
    host_dump_line("contracts", "offers %d %u %u %u %u", sl_system_state.hip_id, mi_system_mission_count,
                   mi_near_counts[2], mi_near_counts[1], mi_near_counts[0]);
    for (uint32_t i = 0; i < mi_system_mission_count && i < MI_MAX_SYSTEM_MISSIONS; ++i) {
        const MIT_mission &m = mi_system_missions[i];
        char title[MI_NAME_SIZE];
        mi_dump_title(title, sizeof title, m.title);
        host_dump_line("contracts", "offer %u %u %u %u %u %u %d %d %d %u %d %d %u \"%s\"", i, m.id, m.kind,
                       m.employer, m.rank, m.origin_star, m.origin_planet, m.star,
                       static_cast<int32_t>(m.planet), m.ship_count, m.reward, m.points, m.duration, title);
    }
}

void mi_dump_links()
{
    if (!host_dump_active() || !kz_ships)
        return;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i)
        if (kz_ships[i].poly && kz_ships[i].contract_links[0] != -1)
            host_dump_line("contracts", "link %d %d %d", i, kz_ships[i].contract_links[0],
                           kz_ships[i].contract_links[1]);
}

void mi_dump_held()
{
    if (!host_dump_active() || !mi_user_missions)
        return;
    host_dump_line("contracts", "held %u %u %u", mi_user_mission_count, mi_user_mission_next, miwn_selected_row);
    for (uint32_t i = 0; i < mi_user_mission_count && i < MI_MAX_USER_MISSIONS; ++i) {
        const MIT_mission &m = mi_user_missions[i];
        char title[MI_NAME_SIZE];
        mi_dump_title(title, sizeof title, m.title);
        host_dump_line("contracts", "contract %u %u %u %u %u %u %u %u %u %u %u %u \"%s\"", i, m.id, m.kind, m.active,
                       m.elapsed, m.duration, m.date[5], m.date[4], m.date[3], m.date[2], m.date[1], m.date[0],
                       title);
    }
    if (!kz_ships)
        return;
    for (uint32_t e = 0; e < 2; ++e) {
        const MIT_employment &r = kz_ships[0].employment[e];
        host_dump_line("contracts", "employ %u %d %u %d %u", e, r.score, r.failures, r.failure_points,
                       mi_det_rank(0, e, nullptr));
    }
    const KZSHT_crime_record &c = kz_ships[0].crime;
    host_dump_line("contracts", "crime %u %u %u %u %u %u %u %u", c.criminal_damage, c.common_assault,
                   c.police_assault, c.piracy, c.murder, c.police_murder, c.status, kz_ships[0].cash);
}

/* ---- dispatch by kind ---- */

int mi_create_kind(MIT_mission *mission, uint32_t employer)
{
    static int (*const creators[MI_KINDS])(MIT_mission *, uint32_t) = {
        misd_create_seek_destroy, mimd_create_destroy_mship, misp_create_system_purge, mirs_create_rescue,
        midv_create_deliver,      mirc_create_recon_system,  mirc_create_recon_planet};
    if (!mission || mission->kind >= MI_KINDS)
        return 1;
    return creators[mission->kind](mission, employer);
}

void mi_activate_kind(MIT_mission *mission)
{
    static void (*const activations[4])(MIT_mission *) = {misd_activate_seek_destroy, mimd_activate_destroy_mship,
                                                          misp_activate_system_purge, mirs_activate_rescue};
    if (mission && mission->kind < 4)
        activations[mission->kind](mission);
}

void mi_update_kind_ship(MIT_mission *mission, uint32_t entry)
{
    static void (*const handlers[4])(MIT_mission *, uint32_t) = {misd_update_seek_destroy, mimd_update_destroy_mship,
                                                                 misp_update_purge_squadron, mirs_update_rescue};
    if (mission && mission->kind < 4)
        handlers[mission->kind](mission, entry);
}

void mi_expire_kind(MIT_mission *mission)
{
    static void (*const expiries[MI_KINDS])(MIT_mission *) = {
        misd_expire_seek_destroy, mimd_expire_destroy_mship, misp_expire_system_purge, mirs_expire_rescue,
        midv_expire_deliver,      mirc_expire_reconnoitre,   mirc_expire_reconnoitre};
    if (!mission)
        return;
    if (mission->kind >= MI_KINDS) {
        LOG_ERROR("Unrecognised Mission Type %x", mission->kind);
        return;
    }
    expiries[mission->kind](mission);
}
