// The seven contract kinds: their offers, the ships they bring into the destination system, and
// how ship fates, dockings and visits settle them. Every creator's draws continue the offer
// sequence in a fixed order, so an extra or missing draw would change every later offer.
#include "trade/trade.h"
#include "base/log.h"
#include "base/maths.h"
#include "galaxy/galaxy.h"
#include "ships/ships.h"
#include "systems/systems.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// A rescue ship is put in this mode with zero speed and zero acceleration, so it stays where it
// spawned until towed or lost.
constexpr uint8_t MI_MODE_WRECKAGE = 96; // the first wreckage mode: the wreck drifts
// Index 0 is used for police squadrons and index 1 for navy ones; a rescue picks its index with
// mi_employer_index, so employer 1 gets the second skin and every other employer gets the first.
constexpr uint8_t MI_SQUADRON_SKINS[2] = {45, 48};
// Ships destroyed plus ships captured must reach this total to complete a purge; the offer text
// quotes the same 25.
constexpr int MI_PURGE_TARGET = 25;
// The test is a strict less-than against the live enemy count, so a count of 5 still completes the
// contract.
constexpr uint32_t MI_PURGE_FEWEST = 6; // the system is purged below this many enemies
// This also caps the city count used for the completion test, and a reported city index must be
// below it.
constexpr int MI_RECON_CITIES = 20;     // city bits 8-27 of a planet reconnaissance
// The system's planet record count is capped to this before visits are tallied, so no shift ever
// exceeds bit 30.
constexpr int MI_RECON_PLANETS = 31;    // planet bits 0-30 of a system reconnaissance

// Type draws by index: 0 medium freighter, 1 fighter, 2 alien medium freighter, 3 alien fighter.
constexpr uint32_t mi_draw_types[4] = {KZ_TYPE_MEDIUM_FREIGHTER, KZ_TYPE_FIGHTER, KZ_TYPE_ALIEN_MEDIUM_FREIGHTER,
                                       KZ_TYPE_ALIEN_FIGHTER};

// The row comes from a two-bit draw and the column from mi_employer_index, so employers 0 and 1
// each have four possible documents.
const char *const mi_documents[4][2] = {{"Legal Documents", "Dispatches"},
                                        {"Arrest Warrants", "Intelligence"},
                                        {"Search Warrants", "Logistic Reports"},
                                        {"Court Minutes", "Weapon Schematics"}};

bool mi_is_freighter(uint32_t type)
{
    // Human and alien medium freighters both take the higher freighter bounty band.
    return type == KZ_TYPE_MEDIUM_FREIGHTER || type == KZ_TYPE_ALIEN_MEDIUM_FREIGHTER;
}

int32_t mi_draw_bounty(uint32_t type)
{
    // Uses exactly one draw. A freighter gets 3000, 4000 or 5000, and any other type gets 2000 to
    // 3900 in steps of 100; for example, a draw of 17 gives a fighter 2000 + 1700 = 3700.
    return mi_is_freighter(type) ? static_cast<int32_t>(3000 + 1000 * (mt_rand() % 3))
                                 : static_cast<int32_t>(2000 + 100 * (mt_rand() % 20));
}

// Kind 1's clan draws: 0-2 a fighter, 3 a medium freighter; the navy's aliens four further on.
uint32_t mi_clan_type(uint32_t draw)
{
    // Draws 4-7 are the navy's alien variants and draws 0-3 are the human ones; the low two bits
    // alone decide freighter or fighter. For example, draw 7 has low bits 3 and is alien, so it
    // gives an alien medium freighter, while draw 5 gives an alien fighter.
    const bool alien = draw >= 4;
    const bool freighter = (draw & 3) == 3;
    return alien ? (freighter ? KZ_TYPE_ALIEN_MEDIUM_FREIGHTER : KZ_TYPE_ALIEN_FIGHTER)
                 : (freighter ? KZ_TYPE_MEDIUM_FREIGHTER : KZ_TYPE_FIGHTER);
}

uint32_t mi_employer_index(uint32_t employer)
{
    // Any employer above 1 falls back to column 0, so the two-entry tables (names, documents,
    // skins) are never indexed past 1.
    return employer > 1 ? 0 : employer;
}

void mi_star_name(int32_t star, char *name, size_t size)
{
    // The name is cleared first, so a missing galaxy database or an out-of-range star leaves an
    // empty name instead of stale text.
    name[0] = '\0';
    if (gl_galaxy_db && star >= 0 && static_cast<uint32_t>(star) < gl_star_count)
        gldb_det_star_name(&gl_galaxy_db[star], name, size);
}

void mi_type_name(uint32_t type, char *name, size_t size)
{
    kzsh_get_ship_type_name(type, name, size);
}

int mi_race(int32_t star)
{
    // The creators test this value directly: kinds 0, 1, 2 and 4 need 0, a system reconnaissance
    // needs any non-zero value, a planet reconnaissance needs exactly 1, and a rescue accepts any
    // value but pays more when it is non-zero.
    return sl_det_star_race(star, nullptr, nullptr);
}

// Bounded appends to the contract's own text.
void mi_describe(MIT_mission *m, const char *format, ...) __attribute__((format(printf, 2, 3)));
void mi_describe(MIT_mission *m, const char *format, ...)
{
    // strnlen is bounded by the buffer, so an unterminated text cannot be read past its end. The
    // early return covers a buffer with no room for one more character plus its terminator.
    size_t used = strnlen(m->text, sizeof m->text);
    if (used + 1 >= sizeof m->text)
        return;
    va_list args;
    va_start(args, format);
    // vsnprintf truncates at the remaining space, so a long append is cut short rather than
    // overflowing the text.
    std::vsnprintf(m->text + used, sizeof m->text - used, format, args);
    va_end(args);
}

void mi_set_sender(MIT_mission *m, uint32_t employer)
{
    // The %.30s precision caps the sender at 30 characters whatever the field size.
    std::snprintf(m->sender, sizeof m->sender, "%.30s", mi_employer_names[mi_employer_index(employer)]);
}

void mi_set_title(MIT_mission *m, const char *title)
{
    std::snprintf(m->title, sizeof m->title, "%.30s", title);
}

// A new entry: registration first (its draws), then type, no design or hull texture yet.
void mi_new_entry(MIT_mission *m, uint32_t n, uint32_t type, int32_t skin)
{
    // Clearing the whole entry first drops any fields left from an earlier use of this slot.
    MIT_mission_ship &e = m->ships[n];
    e = {};
    mi_create_registration(m->id, n, e.registration);
    e.type = type;
    e.design = -1;
    e.skin = skin;
    e.fate = MI_FATE_AT_LARGE;
}

uint32_t mi_duration_hours(uint32_t hours)
{
    // Converts hours to seconds; for example, 2 hours becomes 7200. The offer texts divide by 3600
    // to show hours again.
    return hours * 3600;
}

uint32_t mi_entry_count(const MIT_mission *m)
{
    // Clamps the stored count to the array capacity, so every loop bounded by this never indexes
    // past the ships array.
    return m->ship_count < static_cast<uint32_t>(MI_MAX_MISSION_SHIPS) ? m->ship_count : MI_MAX_MISSION_SHIPS;
}

bool mi_station_or_city(const PLT_planet *p)
{
    // The preview gives every record the station kind the full build would, but places no station:
    // a planet that will have a station or a city can take a delivery.
    return p->station_kind != -1 || p->city_count != 0;
}

bool mi_two_cities(const PLT_planet *p)
{
    // Used as the destination filter for planet reconnaissance, which needs at least two cities to
    // visit.
    return p->city_count >= 2;
}

bool mi_explored(int32_t star)
{
    // Only the low 31 bits of the explore word are tested, so the top bit alone does not count as
    // explored; a null word counts as unexplored.
    const uint32_t *word = gldb_explore_word(star);
    return word && (*word & 0x7FFFFFFFu) != 0;
}

void mi_planet_designation(int32_t star, const PLT_planet *planets, uint32_t planet, char *name, size_t size)
{
    // An index at or above PL_MAX_PLANETS, or a null planet array, leaves the name empty.
    name[0] = '\0';
    if (planets && planet < static_cast<uint32_t>(PL_MAX_PLANETS))
        gldb_det_planet_name(star, &planets[planet], name, size);
}

/* ---- settling ---- */

// The text goes out as a statement, the record is booked and the contract removed; the record
// pointer is stale afterwards. The ships keep the contract's id: only a forfeit frees them to be
// ordinary ships, so a later event of a settled contract's ship is dropped rather than counted
// again by a purge of the same system.
void mi_settle(MIT_mission *m, int32_t outcome)
{
    // The statement and the employment update both read the record, so the deletion has to come
    // last.
    mi_send_message("Contract Statement", m);
    mi_update_employment(m, outcome);
    miwn_delete_mission(m->id);
}

// One member's line by its fate; fates outside `lowest`-`highest` write nothing.
void mi_append_member_line(const MIT_mission_ship &e, uint32_t highest)
{
    // Fates 5 and 6 print the same text; slot 0 is never printed.
    static const char *const suffix[7] = {
        nullptr, "Destroyed", "Captured", "Destroyed by 3rd Party", "Captured by 3rd Party", "Captured by Aliens",
        "Captured by Aliens"};
    // Callers pass 6 to list every settled member, and the expiries pass 4 so that alien captures
    // are left out.
    if (e.fate == MI_FATE_AT_LARGE || e.fate > highest || e.fate > 6)
        return;
    char type[32];
    mi_type_name(e.type, type, sizeof type);
    // The %7.7s precision prints at most seven registration characters, so the registration does
    // not need a terminator.
    mi_append_message("\n%-16s - Registration %7.7s  : %s", type, e.registration, suffix[e.fate]);
}

void mi_append_member_lines(const MIT_mission *m, uint32_t highest)
{
    for (uint32_t n = 0; n < mi_entry_count(m); ++n)
        mi_append_member_line(m->ships[n], highest);
}

void mi_append_purge_totals(const MIT_mission *m)
{
    mi_append_message("\n");
    // These counters are raised only by misp_update_system_purge and are zeroed at each purge
    // activation.
    mi_append_message("\nTotal Ships Destroyed : %d", static_cast<int>(m->destroyed));
    mi_append_message("\nTotal Ships Captured  : %d", static_cast<int>(m->captured));
    mi_append_message("\n");
}

// Every squadron ship still in service leaves by wormhole.
void mi_dismiss_squadron()
{
    // Without either array there is no squadron to dismiss.
    if (!kzshsq_squadron_ships || !kz_ships)
        return;
    // The loop is bounded by both the squadron count and KZ_MAX_SHIPS, so a corrupt count cannot
    // run past the ship table.
    for (uint32_t q = 0; q < kzshsq_squadron_count && q < static_cast<uint32_t>(KZ_MAX_SHIPS); ++q) {
        const KZSHT_squadron_ship &e = kzshsq_squadron_ships[q];
        // Only entries in state 0 that have an in-range ship with a live poly are sent away.
        if (e.state != 0 || e.ship >= static_cast<uint32_t>(KZ_MAX_SHIPS) || !kz_ships[e.ship].poly)
            continue;
        KZSHT_ship &s = kz_ships[e.ship];
        s.mode = KZ_MODE_WORMHOLE_ENTER;
        s.mode_counter = 0;
        // The ship is sent into a wormhole and also taken off the squadron list.
        kzshsql_remove_squadron_ship(e.ship);
    }
}

// A single-ship contract settled by its entry's fate: line, payment and outcome by the table.
struct MIT_fate_row {
    // Appended as given, so each line carries its own leading newlines.
    const char *line;
    // When true, the contract's whole reward is paid with the flag set.
    bool paid;
    int32_t outcome; // 0 success, 1 failure, 2 cancelled
};

void mi_settle_by_fate(MIT_mission *m, const MIT_fate_row (&table)[7])
{
    // Only entry 0 is consulted, so this suits contracts with a single ship.
    const uint32_t fate = m->ships[0].fate;
    // While the ship is still at large nothing is written and the contract stays open; fates above
    // 6 have no row.
    if (fate == MI_FATE_AT_LARGE || fate > 6)
        return;
    const MIT_fate_row &row = table[fate];
    mi_begin_message(m);
    mi_append_message("%s", row.line);
    if (row.paid)
        mi_pay_reward(m, m->reward, true);
    // The outcome comes from the row, so a table can pair a "Cancelled" line with any outcome
    // code.
    mi_settle(m, row.outcome);
}

// The arrival of a wanted ship: out of a wormhole at full speed, after the player.
void mi_arrive_wanted(KZSHT_ship &s)
{
    s.mode = KZ_MODE_WORMHOLE_EXIT;
    s.mode_counter = 0;
    // The ship starts at its top speed with no acceleration.
    s.speed = s.max_speed;
    s.acceleration = 0.0f;
    s.attack_manoeuvre = 1;
    // Index 0 of the ship table is the player ship; the target stays null only when there is no
    // ship table.
    s.target_ship = kz_ships ? &kz_ships[0] : nullptr;
}

// The purpose record as the incident creators set it for a new ship.
void mi_set_purpose(KZSHT_ship &s, uint8_t purpose, uint8_t base)
{
    // The kinds that set purposes this way pass either the same value for both fields or, for a
    // rescue, a different base purpose.
    s.purpose = purpose;
    s.base_purpose = base;
    s.target_choice = 0;
    s.choice[0][0] = 1;
    s.choice[0][1] = 0;
    // The first choice row is set to 1, 0 and the second row is marked unused with -1.
    s.choice[1][0] = s.choice[1][1] = -1;
}

// A wanted ship's records once made.
void mi_set_wanted(const MIT_mission *m, uint32_t entry)
{
    // This must be called after mi_create_mission_ship has stored the ship index in the entry.
    const uint32_t index = m->ships[entry].ship;
    KZSHT_ship &s = kz_ships[index];
    // The navy (employer 1) hunts alien raiders and every other employer hunts pirates.
    const uint8_t purpose = m->employer == 1 ? KZ_PURPOSE_A_RAIDER : KZ_PURPOSE_PIRACY;
    mi_set_purpose(s, purpose, purpose);
    kzsh_init_shields(index);
    kzshcr_init_crime_record(index);
    kzsh_init_ship_record(index);
    mi_arrive_wanted(s);
}

void mi_spawn_near(const float *centre, float *start)
{
    // A rescue passes a null centre; every other caller passes a point.
    kzshin_det_spawn_position(centre, start);
}

// Declared early because the two reconnaissance offers fall back on each other.
int mi_recon_system_offer(MIT_mission *m, uint32_t employer, int depth);
int mi_recon_planet_offer(MIT_mission *m, uint32_t employer, int depth);

} // namespace

/*
==================
mi_det_purge_free

1 when no offer and no held contract purges the star already.
==================
*/
int mi_det_purge_free(int32_t star)
{
    // Each table is scanned only when it exists, and only up to both its count and its capacity;
    // kind 2 is the purge.
    for (uint32_t i = 0; mi_system_missions && i < mi_system_mission_count && i < MI_MAX_SYSTEM_MISSIONS; ++i)
        if (mi_system_missions[i].kind == 2 && mi_system_missions[i].star == star)
            return 0;
    for (uint32_t i = 0; mi_user_missions && i < mi_user_mission_count && i < MI_MAX_USER_MISSIONS; ++i)
        if (mi_user_missions[i].kind == 2 && mi_user_missions[i].star == star)
            return 0;
    // Returns 1 when no purge is found, including when neither table exists.
    return 1;
}

/* ---- kind 0: one wanted ship ---- */

int misd_create_seek_destroy(MIT_mission *m, uint32_t employer)
{
    // A destination is drawn only when the offer has none yet; a non-zero result means no star was
    // found and the offer is declined.
    if (m->star == -1 && mi_det_destination_star(m) != 0)
        return 1;
    if (mi_race(m->star) != 0)
        return 1;
    m->employer = employer;
    m->ship_count = 1;
    m->reward = 0;
    m->rank = 1;
    m->points = 2;
    // One draw: employer 1 gets index 2 or 3 (the alien types) and every other employer gets 0 or
    // 1. For example, a navy draw with low bit 1 gives index 3, an alien fighter.
    const uint32_t draw = employer == 1 ? (mt_rand() & 1) + 2 : mt_rand() & 1;
    const uint32_t type = mi_draw_types[draw];
    mi_new_entry(m, 0, type, -1);
    // The bounty draw follows the registration draws made inside mi_new_entry and the type draw
    // above.
    m->ships[0].bounty = mi_draw_bounty(type);
    m->reward = m->ships[0].bounty;
    // A draw with low bit 0 gives 1 hour, and low bit 1 gives 2 hours.
    m->duration = mi_duration_hours((mt_rand() & 1) + 1);
    m->elapsed = 0;
    mi_set_title(m, "Seek & Destroy");
    mi_set_sender(m, employer);
    mi_create_mission_header(m);
    char type_name[32], star[64];
    mi_type_name(type, type_name, sizeof type_name);
    mi_star_name(m->star, star, sizeof star);
    mi_describe(m, "\nWANTED DEAD OR ALIVE");
    mi_describe(m, "\n%s - Registration %7.7s", type_name, m->ships[0].registration);
    mi_describe(m, "\nlast seen in the %s Star System", star);
    mi_describe(m, "\n\nREWARD : \xA3%d", static_cast<int>(m->reward));
    mi_describe(m, "\n\nContract must be completed within %d hours", static_cast<int>(m->duration / 3600));
    return 0;
}

void misd_activate_seek_destroy(MIT_mission *m)
{
    // A contract with no entry has nothing to spawn.
    if (!kz_ships || m->ship_count == 0)
        return;
    float station[3], start[3];
    mi_det_station_position(station);
    mi_spawn_near(station, start);
    // If the ship cannot be made, the contract stays inactive and keeps its at-large fate.
    if (mi_create_mission_ship(m, 0, start) != 0)
        return;
    m->active = 1;
    // Comes after the creation because it reads the ship index that mi_create_mission_ship stored.
    mi_set_wanted(m, 0);
}

void misd_update_seek_destroy(MIT_mission *m, uint32_t)
{
    // Rows are indexed by fate. Only a kill or capture by the player pays. Third-party fates
    // cancel, the alien capture in row 5 fails, and row 6 cancels.
    static const MIT_fate_row table[7] = {
        {"", false, 2},
        {"\n\nTarget Destroyed - Contract Complete", true, 0},
        {"\n\nTarget Captured - Contract Complete", true, 0},
        {"\n\nTarget Destroyed by 3rd Part - Contract Cancelled", false, 2},
        {"\n\nTarget Captured by 3rd Part - Contract Cancelled", false, 2},
        {"\n\nTarget Captured by Aliens-Contract Failed", false, 1},
        {"\n\nTarget Captured by Aliens - Contract Cancelled", false, 2},
    };
    mi_settle_by_fate(m, table);
}

/* ---- kind 1: a clan of wanted ships ---- */

int mimd_create_destroy_mship(MIT_mission *m, uint32_t employer)
{
    if (m->star == -1 && mi_det_destination_star(m) != 0)
        return 1;
    if (mi_race(m->star) != 0)
        return 1;
    m->employer = employer;
    // The clan has 3 to 7 members.
    m->ship_count = mt_rand() % 5 + 3;
    m->reward = 0;
    m->rank = 2;
    m->points = 3;
    // One draw sets a single type for the whole clan; for example, the navy drawing 3 gets draw 7,
    // which gives alien medium freighters.
    const uint32_t draw = employer == 1 ? (mt_rand() & 3) + 4 : mt_rand() & 3;
    const uint32_t type = mi_clan_type(draw);
    int64_t sum = 0;
    // Each member's registration draws are followed by its bounty draw before the next member
    // starts, so the order of the draws stays interleaved.
    for (uint32_t n = 0; n < m->ship_count; ++n) {
        mi_new_entry(m, n, type, -1);
        m->ships[n].bounty = mi_draw_bounty(type);
        sum += m->ships[n].bounty;
    }
    // The bonus is half of the summed bounties; for example, bounties of 2000, 2500 and 3100 sum
    // to 7600 and give a bonus of 3800. The sum is 64-bit so that adding bounties cannot overflow.
    m->reward = static_cast<int32_t>(sum / 2);
    // The duration is 1 to 3 hours.
    m->duration = mi_duration_hours(mt_rand() % 3 + 1);
    m->elapsed = 0;
    mi_set_title(m, employer == 1 ? "Seek & Destroy Alien Tribe" : "Seek & Destroy Pirate Clan");
    mi_set_sender(m, employer);
    mi_create_mission_header(m);
    char type_name[32], star[64];
    mi_type_name(type, type_name, sizeof type_name);
    mi_star_name(m->star, star, sizeof star);
    mi_describe(m, "\nWANTED DEAD OR ALIVE");
    mi_describe(m, "\nPirate Clan consisting of the following members : ");
    mi_describe(m, "\n");
    for (uint32_t n = 0; n < m->ship_count; ++n)
        mi_describe(m, "\n%-16s - Registration %7.7s  : Reward \xA3%d", type_name, m->ships[n].registration,
                    static_cast<int>(m->ships[n].bounty));
    mi_describe(m, "\n\nBonus for kill or capture of ALL members : \xA3%d", static_cast<int>(m->reward));
    mi_describe(m, "\n\nLast seen in the %s Star System", star);
    mi_describe(m, "\n\nContract must be completed within %d hours", static_cast<int>(m->duration / 3600));
    return 0;
}

void mimd_activate_destroy_mship(MIT_mission *m)
{
    if (!kz_ships)
        return;
    float station[3];
    mi_det_station_position(station);
    for (uint32_t n = 0; n < mi_entry_count(m); ++n) {
        // Only members still at large are spawned, so a member that already has a fate is not
        // brought back.
        if (m->ships[n].fate != MI_FATE_AT_LARGE)
            continue;
        float start[3];
        mi_spawn_near(station, start);
        // On a failure the members already made stay in space, but the contract is not marked
        // active.
        if (mi_create_mission_ship(m, n, start) != 0) {
            LOG_ERROR("Failed to activate mission ( no ships %d)", static_cast<int>(n));
            return;
        }
        mi_set_wanted(m, n);
    }
    m->active = 1;
}

void mimd_update_destroy_mship(MIT_mission *m, uint32_t)
{
    mi_begin_message(m);
    mi_append_message("\n\nContract Update : \n");
    // all_players stays true only if every settled member fell to the player's own kill or
    // capture.
    bool at_large = false, all_players = true;
    int64_t total = 0;
    for (uint32_t n = 0; n < mi_entry_count(m); ++n) {
        const MIT_mission_ship &e = m->ships[n];
        mi_append_member_line(e, 6);
        // A member counts toward the total only if it was destroyed or captured by the player;
        // third-party and alien fates clear the bonus instead.
        if (e.fate == MI_FATE_AT_LARGE)
            at_large = true;
        else if (e.fate == MI_FATE_DESTROYED || e.fate == MI_FATE_CAPTURED)
            total += e.bounty;
        else
            all_players = false;
    }
    // While any member is at large, only a progress update is sent and the contract stays open.
    if (at_large) {
        mi_send_message("Contract Update", m);
        return;
    }
    // The bonus is added only when the player took every member; for example, bounties of 3000 and
    // 4000 with a bonus of 3500 credit 10500.
    if (all_players)
        total += m->reward;
    // The 64-bit total is clamped to the int range and to zero or more before it is shown and
    // paid.
    const int shown = static_cast<int>(total > INT32_MAX ? INT32_MAX : total < 0 ? 0 : total);
    mi_append_message("\n\nContract Complete your account has been credited by \xA3%d", shown);
    if (!all_players)
        mi_append_message("\nBonus is forfeit");
    mi_pay_reward(m, shown, false);
    mi_settle(m, 0);
}

void mimd_expire_destroy_mship(MIT_mission *m)
{
    mi_begin_message(m);
    mi_append_message("\n\nContract Update : \n");
    // Passing 4 lists only kills and captures by the player or a third party, not captures by
    // aliens.
    mi_append_member_lines(m, 4);
    mi_forfeit_mission(m, true);
}

/* ---- kind 2: a system purge with a squadron ---- */

int misp_create_system_purge(MIT_mission *m, uint32_t employer)
{
    // The player's current system can never be chosen as a purge target.
    const int32_t current = sl_system_state.star;
    if (m->star == -1) {
        // Its own rule: a purge wants a crowded neighbourhood before it keeps to 5 parsecs.
        const uint32_t within = mi_near_counts[2] >= 15 ? mi_near_counts[2] : mi_near_counts[1];
        // A zero count or a count above the star total would make the index draw below
        // meaningless, so the offer is declined.
        if (within == 0 || !gl_near_indexes || within > gl_star_count)
            return 1;
        // Up to 20 draws, stopping at the first free star that is not the current one; the number
        // of draws used varies, which shifts every later offer.
        for (int tries = 0; tries < 20 && m->star == -1; ++tries) {
            const int32_t star = gl_near_indexes[mt_rand() % within];
            if (star != current && mi_det_purge_free(star))
                m->star = star;
        }
        if (m->star == -1)
            return 1;
    } else if (m->star == current || !mi_det_purge_free(m->star)) {
        return 1;
    }
    if (mi_race(m->star) != 0)
        return 1;
    m->employer = employer;
    // The squadron has 3 to 7 ships.
    m->ship_count = mt_rand() % 5 + 3;
    m->reward = 0;
    m->rank = 3;
    m->points = 4;
    for (uint32_t n = 0; n < m->ship_count; ++n) {
        // The registration's draws come before the type's.
        mi_new_entry(m, n, 0, -1);
        // One draw in four gives a medium freighter and the rest give fighters.
        m->ships[n].type = (mt_rand() & 3) == 3 ? KZ_TYPE_MEDIUM_FREIGHTER : KZ_TYPE_FIGHTER;
    }
    // The reward is 60000 to 89000 in steps of 1000.
    m->reward = static_cast<int32_t>((mt_rand() % 30) * 1000 + 60000);
    // The duration is 2 to 4 hours.
    m->duration = mi_duration_hours(mt_rand() % 3 + 2);
    m->elapsed = 0;
    mi_set_sender(m, employer);
    mi_create_mission_header(m);
    char star[64];
    mi_star_name(m->star, star, sizeof star);
    const bool navy = employer == 1;
    mi_set_title(m, navy ? "Purge System of Aliens" : "Purge System of Pirates");
    mi_describe(m, navy ? "\nPURGE SYSTEM OF ALIENS" : "\nPURGE SYSTEM OF PIRATES");
    mi_describe(m, navy ? "\nCease Alien activity in the %s Star System." : "\nCease Pirate activity in the %s Star System.",
                star);
    mi_describe(m, "\nContract completed by either capturing/ destroying");
    // The 25 here is the same figure as MI_PURGE_TARGET.
    mi_describe(m, navy ? "\n25 alien vessels or reducing the number of such" : "\n25 pirate vessels or reducing the number of such");
    mi_describe(m, "\nvessels within the system to less than five.");
    mi_describe(m, "\n");
    mi_describe(m, "\nTo assist in this contract you will be allocated a ");
    mi_describe(m, navy ? "\nsquadron of Navy Ships consisting of the following :"
                        : "\nsquadron of Police Ships consisting of the following :");
    mi_describe(m, "\n");
    for (uint32_t n = 0; n < m->ship_count; ++n) {
        char type_name[32];
        mi_type_name(m->ships[n].type, type_name, sizeof type_name);
        mi_describe(m, "\n%-16s - Registration %7.7s", type_name, m->ships[n].registration);
    }
    mi_describe(m, "\n\nReward for completing contract : \xA3%d", static_cast<int>(m->reward));
    mi_describe(m, "\n\nContract must be completed within %d hours", static_cast<int>(m->duration / 3600));
    return 0;
}

void misp_activate_system_purge(MIT_mission *m)
{
    // The player's poly is required because it gives the formation centre and orientation.
    if (!kz_ships || !kz_ships[0].poly)
        return;
    KZSHT_ship &player = kz_ships[0];
    const RNT_poly *pp = player.poly;
    const float centre[3] = {pp->x, pp->y, pp->z};
    const bool navy = m->employer == 1;
    // Only entries still at large are spawned.
    for (uint32_t n = 0; n < mi_entry_count(m); ++n) {
        if (m->ships[n].fate != MI_FATE_AT_LARGE)
            continue;
        float start[3];
        mi_spawn_near(centre, start);
        if (mi_create_mission_ship(m, n, start) != 0) {
            LOG_ERROR("Failed to activate mission ( no ships %d)", static_cast<int>(n));
            return;
        }
        const uint32_t index = m->ships[n].ship;
        KZSHT_ship &s = kz_ships[index];
        const uint8_t purpose = navy ? KZ_PURPOSE_U_NAVY : KZ_PURPOSE_U_POLICE;
        mi_set_purpose(s, purpose, purpose);
        // The skin is stored on both the ship and the entry, so the entry keeps the skin the ship
        // was given.
        s.design.skin = MI_SQUADRON_SKINS[navy ? 1 : 0];
        m->ships[n].skin = MI_SQUADRON_SKINS[navy ? 1 : 0];
        kzsh_init_shields(index);
        kzsh_init_ship_record(index);
        s.mode = KZ_MODE_WORMHOLE_EXIT;
        s.mode_counter = 0;
        s.speed = s.max_speed;
        s.acceleration = 0.0f;
        s.squadron_leader = 0;
        // Each ship takes formation slot n around the player, with 15.0f passed as the spacing
        // argument.
        kzshin_place_in_formation(&player, &s, n, 15.0f);
        if (s.poly) {
            // The player's angles and axes are copied so that each squadron ship faces the way the
            // player does.
            s.poly->ax = pp->ax, s.poly->ay = pp->ay, s.poly->az = pp->az;
            for (int a = 0; a < 3; ++a) {
                s.poly->right[a] = pp->right[a];
                s.poly->up[a] = pp->up[a];
                s.poly->forward[a] = pp->forward[a];
            }
        }
        s.attack_manoeuvre = 0;
        // Each squadron ship's target is the player ship.
        s.target_ship = &player;
    }
    m->active = 1;
    // Each activation zeroes the tallies, so the counts start over with every activation.
    m->destroyed = m->captured = 0;
    // The squadron list is built only after every entry's ship exists.
    mi_create_squadron_ships(m);
    // A navy purge raises the alien raider level and a police purge raises the crime level, each
    // to 5.
    if (navy)
        sl_system_state.alien_raider_level = 5;
    else
        sl_system_state.crime_level = 5;
}

void misp_update_purge_squadron(MIT_mission *m, uint32_t)
{
    mi_begin_message(m);
    mi_append_message("\n\nContract Update : \n");
    mi_append_member_lines(m, 6);
    mi_send_message("Contract Statement", m);
    // Only reports and refreshes the squadron; this never settles the contract.
    mi_update_squadron_ships(m);
}

void misp_update_system_purge(MIT_mission *m, uint32_t ship, int32_t who, uint32_t fate)
{
    // Both ship indexes are range-checked before the ship table is read.
    if (!kz_ships || ship >= static_cast<uint32_t>(KZ_MAX_SHIPS) || who < 0 || who >= KZ_MAX_SHIPS)
        return;
    // A loss caused by the player (who is 0) always counts; any other ship counts only if its
    // first contract link is this contract.
    if (who != 0 && kz_ships[who].contract_links[0] != static_cast<int32_t>(m->id))
        return;
    const bool navy = m->employer == 1;
    const KZSHT_ship &lost = kz_ships[ship];
    // Only losses of the hunted kind count: alien raiders for the navy and pirates otherwise.
    if (lost.base_purpose != (navy ? KZ_PURPOSE_A_RAIDER : KZ_PURPOSE_PIRACY))
        return;
    mi_begin_message(m);
    mi_append_message("\n\nContract Update : \n");
    char type_name[32];
    mi_type_name(lost.type, type_name, sizeof type_name);
    const char *what = nullptr;
    // Kills and captures count whether the player or a third party made them; alien captures are
    // listed but not counted.
    if (fate == MI_FATE_DESTROYED || fate == MI_FATE_DESTROYED_3RD) {
        ++m->destroyed;
        what = "Destroyed";
    } else if (fate == MI_FATE_CAPTURED || fate == MI_FATE_CAPTURED_3RD) {
        ++m->captured;
        what = "Captured";
    } else if (fate == MI_FATE_CAPTURED_ALIENS || fate == MI_FATE_CAPTURED_ALIENS_3RD) {
        what = "Captured by Aliens";
    }
    if (what)
        mi_append_message("\n%-16s - Registration %7.7s  : %s", type_name, lost.registration, what);
    mi_append_purge_totals(m);
    mi_append_member_lines(m, 6);
    // The live count is the last full pass's, so it still holds the ship just lost.
    const uint32_t enemies = kzshmv_live_counts[navy ? 6 : 4];
    // The sum is taken in 64 bits so the counters cannot overflow. For example, 20 destroyed plus
    // 5 captured reaches 25; a live count of 5 also completes the contract.
    if (uint64_t{m->destroyed} + m->captured >= static_cast<uint64_t>(MI_PURGE_TARGET) || enemies < MI_PURGE_FEWEST) {
        mi_pay_reward(m, m->reward, false);
        mi_append_message("\n\nContract Complete your account has been credited by \xA3%d", static_cast<int>(m->reward));
        mi_settle(m, 0);
        // Runs after the record is deleted, which is possible because it reads only the squadron
        // tables and not the contract.
        mi_dismiss_squadron();
        return;
    }
    // Below the target, the contract stays open with a statement and a squadron refresh.
    mi_send_message("Contract Statement", m);
    mi_update_squadron_ships(m);
}

void misp_expire_system_purge(MIT_mission *m)
{
    mi_begin_message(m);
    mi_append_message("\n\nContract Update : \n");
    mi_append_purge_totals(m);
    mi_append_member_lines(m, 4);
    mi_forfeit_mission(m, false);
    mi_dismiss_squadron();
    // The count is zeroed after the dismissal pass, so the squadron list is empty from then on.
    kzshsq_squadron_count = 0;
}

/* ---- kind 3: a stranded ship to tow in ---- */

int mirs_create_rescue(MIT_mission *m, uint32_t employer)
{
    if (m->star == -1 && mi_det_destination_star(m) != 0)
        return 1;
    // A rescue accepts any race and scales its reward by the race afterwards.
    const int race = mi_race(m->star);
    m->employer = employer;
    m->ship_count = 1;
    m->reward = 0;
    m->rank = 1;
    m->points = 2;
    // The type is left at 0 here because the registration draws must come before the type draw.
    mi_new_entry(m, 0, 0, MI_SQUADRON_SKINS[mi_employer_index(employer)]);
    // Only index 0 or 1 is drawn, so a stranded ship is never an alien type.
    const uint32_t type = mi_draw_types[mt_rand() & 1];
    m->ships[0].type = type;
    m->ships[0].bounty = mi_draw_bounty(type);
    m->reward = m->ships[0].bounty;
    // Any non-zero race triples the reward and adds a point; for example, a 4000 freighter becomes
    // 12000 with 3 points.
    if (race != 0) {
        m->reward *= 3;
        m->points += 1;
    }
    m->duration = mi_duration_hours((mt_rand() & 1) + 1);
    m->elapsed = 0;
    mi_set_sender(m, employer);
    mi_create_mission_header(m);
    char type_name[32], star[64];
    mi_type_name(type, type_name, sizeof type_name);
    mi_star_name(m->star, star, sizeof star);
    // Only race 1 gets the alien title and text, while other non-zero races still keep the tripled
    // reward.
    const bool alien = race == 1;
    mi_set_title(m, alien ? "Rescue Ship from Alien Space" : "Rescue Spacecraft");
    mi_describe(m, "\nRescue stranded %s - Registration %7.7s", type_name, m->ships[0].registration);
    mi_describe(m, alien ? "\nlast seen in the %s ALIEN Star System" : "\nlast seen in the %s Star System", star);
    mi_describe(m, "\n\nREWARD : \xA3%d", static_cast<int>(m->reward));
    mi_describe(m, "\n\nContract must be completed within %d hours", static_cast<int>(m->duration / 3600));
    return 0;
}

void mirs_activate_rescue(MIT_mission *m)
{
    if (!kz_ships || m->ship_count == 0)
        return;
    float start[3];
    mi_spawn_near(nullptr, start);
    if (mi_create_mission_ship(m, 0, start) != 0)
        return;
    m->active = 1;
    const uint32_t index = m->ships[0].ship;
    KZSHT_ship &s = kz_ships[index];
    // The ship's purpose is wreck, and its base purpose is navy or police according to the
    // employer.
    mi_set_purpose(s, KZ_PURPOSE_WRECK, m->employer == 1 ? KZ_PURPOSE_NAVY : KZ_PURPOSE_POLICE);
    kzsh_init_shields(index);
    kzshcr_init_crime_record(index);
    kzsh_init_ship_record(index);
    // The damage is applied after the shield and ship records are set, so it acts on freshly
    // initialised records.
    kzshdm_damage_ship_randomly(&s, nullptr);
    s.mode = MI_MODE_WRECKAGE;
    s.mode_counter = 0;
    s.speed = 0.0f;
    s.acceleration = 0.0f;
    s.attack_manoeuvre = 1;
    s.target_ship = &kz_ships[0];
}

void mirs_update_rescue(MIT_mission *m, uint32_t)
{
    // Only row 2, a rescue by the player, pays. Destruction by anyone and capture by aliens in row
    // 5 give outcome 1, while a third-party rescue and row 6 give outcome 2.
    static const MIT_fate_row table[7] = {
        {"", false, 2},
        {"\n\nSpacecraft Destroyed - Contract Cancelled", false, 1},
        {"\n\nSpacecraft Rescued - Contract Complete", true, 0},
        {"\n\nSpacecraft Destroyed by 3rd Part - Contract Cancelled", false, 1},
        {"\n\nSpacecraft Rescued by 3rd Part - Contract Cancelled", false, 2},
        {"\n\nSpacecraft Captured by Aliens-Contract Failed", false, 1},
        {"\n\nSpacecraft Captured by Aliens - Contract Cancelled", false, 2},
    };
    mi_settle_by_fate(m, table);
}

/* ---- kind 4: documents to a planet ---- */

int midv_create_deliver(MIT_mission *m, uint32_t employer)
{
    if (m->star == -1 && mi_det_destination_star(m) != 0)
        return 1;
    if (mi_race(m->star) != 0)
        return 1;
    // The preview planets for the star are built first; the destination must be a planet that will
    // have a station or a city.
    if (mi_build_mission_planets(m->star) != 0 || mi_det_destination_planet(m, mi_station_or_city) != 0)
        return 1;
    m->employer = employer;
    m->ship_count = 0;
    // The reward is 1000 to 1900 in steps of 100.
    m->reward = static_cast<int32_t>((mt_rand() % 10) * 100 + 1000);
    m->rank = 0;
    m->points = 1;
    m->duration = mi_duration_hours((mt_rand() & 1) + 1);
    m->elapsed = 0;
    mi_set_sender(m, employer);
    mi_create_mission_header(m);
    const uint32_t e = mi_employer_index(employer);
    // This draw comes after the duration draw, which keeps the fixed order of the offer draws.
    const char *document = mi_documents[mt_rand() & 3][e];
    char planet[128], star[64];
    // The name is taken from the preview planet list that was built for this offer.
    mi_planet_designation(m->star, mi_mission_planets, m->planet, planet, sizeof planet);
    mi_star_name(m->star, star, sizeof star);
    mi_set_title(m, "Deliver Documents");
    mi_describe(m, e == 1 ? "\nDeliver %s to the Planet %s " : "\nDeliver %s to the Planet %s", document, planet);
    mi_describe(m, "\nin the %s Star System", star);
    mi_describe(m, "\n\nREWARD : \xA3%d", static_cast<int>(m->reward));
    mi_describe(m, "\n\nContract must be completed within %d hours", static_cast<int>(m->duration / 3600));
    return 0;
}

int midv_det_delivery(MIT_mission *m, int32_t planet, int32_t)
{
    // Returns 1 unless the player is in the destination system at the contract's planet; a
    // negative planet is rejected before the unsigned comparison.
    if (m->star != sl_system_state.star || planet < 0 || m->planet != static_cast<uint32_t>(planet))
        return 1;
    mi_begin_message(m);
    mi_append_message("\n\nDocument delivered - Contract Complete");
    mi_pay_reward(m, m->reward, true);
    mi_settle(m, 0);
    return 0;
}

/* ---- kinds 5 and 6: reconnaissance ---- */

namespace {

// depth allows a single fall-back: an explored star switches to a planet offer at depth 1, and
// that offer cannot switch back.
int mi_recon_system_offer(MIT_mission *m, uint32_t employer, int depth)
{
    if (m->star == -1 && mi_det_destination_star(m) != 0)
        return 1;
    if (mi_race(m->star) == 0)
        return 1;
    // An explored star gives a planet reconnaissance instead, which needs race 1 and a planet with
    // two cities or it declines.
    if (mi_explored(m->star))
        return depth > 0 ? 1 : mi_recon_planet_offer(m, employer, depth + 1);
    if (mi_build_mission_planets(m->star) != 0)
        return 1;
    // The kind is written here, so a fall-back from the planet creator turns its offer into kind
    // 5.
    m->kind = 5;
    m->employer = employer;
    m->ship_count = 0;
    m->planet = 0; // the visited planets' mask
    // No draw is used; the reward is 3000 plus 100 per preview planet, so 8 planets give 3800.
    m->reward = static_cast<int32_t>(3000 + 100 * mi_mission_planet_count);
    m->rank = 1;
    m->points = 2;
    m->duration = mi_duration_hours((mt_rand() & 1) + 1);
    m->elapsed = 0;
    mi_set_sender(m, employer);
    mi_create_mission_header(m);
    char star[64];
    mi_star_name(m->star, star, sizeof star);
    mi_set_title(m, "Reconnoitre System");
    mi_describe(m, "\nReconnoitre each of the planets in the %s", star);
    mi_describe(m, "\nStar System");
    mi_describe(m, "\n\nREWARD : \xA3%d", static_cast<int>(m->reward));
    mi_describe(m, "\n\nContract must be completed within %d hours", static_cast<int>(m->duration / 3600));
    return 0;
}

int mi_recon_planet_offer(MIT_mission *m, uint32_t employer, int depth)
{
    if (m->star == -1 && mi_det_destination_star(m) != 0)
        return 1;
    if (mi_race(m->star) != 1)
        return 1;
    if (!mi_explored(m->star))
        return depth > 0 ? 1 : mi_recon_system_offer(m, employer, depth + 1);
    // The chosen planet's index goes into m->planet, and the city bits later share that field from
    // bit 8 upward.
    if (mi_build_mission_planets(m->star) != 0 || mi_det_destination_planet(m, mi_two_cities) != 0)
        return 1;
    m->kind = 6;
    m->employer = employer;
    m->ship_count = 0;
    // The reward is 2000 to 5800 in steps of 200.
    m->reward = static_cast<int32_t>((mt_rand() % 20) * 200 + 2000);
    m->rank = 1;
    m->points = 2;
    m->duration = mi_duration_hours((mt_rand() & 1) + 1);
    m->elapsed = 0;
    mi_set_sender(m, employer);
    mi_create_mission_header(m);
    char planet[128], star[64];
    mi_planet_designation(m->star, mi_mission_planets, m->planet, planet, sizeof planet);
    mi_star_name(m->star, star, sizeof star);
    mi_set_title(m, "Reconnoitre Planet");
    mi_describe(m, "\nReconnoitre each of the cities on the Planet");
    mi_describe(m, "\n%s in the %s Star System", planet, star);
    mi_describe(m, "\n\nREWARD : \xA3%d", static_cast<int>(m->reward));
    mi_describe(m, "\n\nContract must be completed within %d hours", static_cast<int>(m->duration / 3600));
    return 0;
}

} // namespace

int mirc_create_recon_system(MIT_mission *m, uint32_t employer)
{
    // Entry points start at depth 0, so one switch to the other kind is allowed.
    return mi_recon_system_offer(m, employer, 0);
}

int mirc_create_recon_planet(MIT_mission *m, uint32_t employer)
{
    return mi_recon_planet_offer(m, employer, 0);
}

int mirc_update_recon_system(MIT_mission *m, int star, int planet)
{
    // The caller passes the planet before its own range check: only bits 0-30 are ever shifted.
    if (m->star != star || planet < 0 || planet >= MI_RECON_PLANETS || (m->planet >> planet & 1u) != 0)
        return 1;
    // A repeated visit returned 1 above without a message.
    m->planet |= 1u << planet;
    uint32_t records = sl_system_state.planet_count;
    if (records > static_cast<uint32_t>(MI_RECON_PLANETS))
        records = MI_RECON_PLANETS;
    uint32_t visited = 0;
    // Counting starts at planet 1, so bit 0 never counts toward completion.
    for (uint32_t p = 1; p < records; ++p)
        visited += m->planet >> p & 1u;
    // For example, 6 planet records need planets 1 to 5 visited, giving a wanted count of 5.
    const uint32_t wanted = records > 0 ? records - 1 : 0;
    char name[128];
    // The name is read from the live system's planet table, not the preview list.
    mi_planet_designation(star, sl_planets, static_cast<uint32_t>(planet), name, sizeof name);
    mi_begin_message(m);
    mi_append_message("\n\nPlanet %s reconnoitred", name);
    if (visited < wanted) {
        mi_append_message("\n\n%d Planets out of %d reconnoitred", static_cast<int>(visited), static_cast<int>(wanted));
        mi_send_message("Contract Statement", m);
        // Returns 1 when the contract is still open after a partial visit, and 0 only when it
        // settles.
        return 1;
    }
    mi_pay_reward(m, m->reward, true);
    mi_settle(m, 0);
    return 0;
}

int mirc_update_recon_planet(MIT_mission *m, int star, int planet, int city)
{
    // The planet must equal the index kept in the low 8 bits, and the city must lie below
    // MI_RECON_CITIES.
    if (m->star != star || planet < 0 || planet >= PL_MAX_PLANETS ||
        static_cast<uint32_t>(planet) >= sl_system_state.planet_count || static_cast<int>(m->planet & 0xFF) != planet ||
        !sl_planets || city < 0 || city >= MI_RECON_CITIES)
        return 1;
    uint32_t cities = sl_planets[planet].city_count;
    // A city the planet does not have is rejected before the cap is applied.
    if (static_cast<uint32_t>(city) >= cities)
        return 1;
    if (cities > static_cast<uint32_t>(MI_RECON_CITIES))
        cities = MI_RECON_CITIES;
    // For example, city 3 sets bit 11.
    const uint32_t bit = 1u << (8 + city);
    // A city already visited returns 1 without sending a statement.
    if (m->planet & bit)
        return 1;
    m->planet |= bit;
    uint32_t visited = 0;
    // Only the planet's existing cities, up to the cap, are counted toward completion.
    for (uint32_t c = 0; c < cities; ++c)
        visited += m->planet >> (8 + c) & 1u;
    mi_begin_message(m);
    mi_append_message("\n\nCity reconnoitred");
    if (visited < cities) {
        mi_append_message("\n\n%d cities out of %d reconnoitred", static_cast<int>(visited), static_cast<int>(cities));
        mi_send_message("Contract Statement", m);
        return 1;
    }
    mi_pay_reward(m, m->reward, true);
    mi_settle(m, 0);
    return 0;
}

/* ---- expiries ---- */

static void mi_standard_expiry(MIT_mission *m)
{
    // Unlike the clan and purge expiries, this writes no member lines before the forfeit, and it
    // always passes true.
    mi_begin_message(m);
    mi_forfeit_mission(m, true);
}

void misd_expire_seek_destroy(MIT_mission *m) { mi_standard_expiry(m); }
void mirs_expire_rescue(MIT_mission *m) { mi_standard_expiry(m); }
void midv_expire_deliver(MIT_mission *m) { mi_standard_expiry(m); }
void mirc_expire_reconnoitre(MIT_mission *m) { mi_standard_expiry(m); }
