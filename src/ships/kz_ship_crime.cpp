// Crime records: offences, the status derived from them and the bounty on a wanted ship.
#include "base/log.h"
#include "base/maths.h"
#include "ships/ships.h"
#include "systems/systems.h"

#include <cstdio>
#include <cstring>

namespace {

// Returns null when the ship array is absent or the index is past KZ_MAX_SHIPS, so every public
// function below can take any index.
KZSHT_ship *kzshcr_ship(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) ? &kz_ships[index] : nullptr;
}

// Ships of these purposes never gain offences as attackers and start with a clean record.
bool kzshcr_is_lawful(uint32_t p)
{
    return p == KZ_PURPOSE_POLICE || p == KZ_PURPOSE_U_POLICE || p == KZ_PURPOSE_NAVY ||
           p == KZ_PURPOSE_N_RAIDER || p == KZ_PURPOSE_RN_WSHIP || p == KZ_PURPOSE_RN_WS_RD ||
           p == KZ_PURPOSE_U_NAVY;
}

// Used only in systems whose race is not 0. There a victim counts only when both its purpose and
// its base purpose are navy ones.
bool kzshcr_is_navy(uint32_t p)
{
    return p == KZ_PURPOSE_NAVY || p == KZ_PURPOSE_U_NAVY || p == KZ_PURPOSE_N_RAIDER ||
           p == KZ_PURPOSE_RN_WSHIP || p == KZ_PURPOSE_RN_WS_RD;
}

// Victims of these purposes, current or base, can be attacked without an offence.
bool kzshcr_is_outlaw_purpose(uint32_t p)
{
    return p == KZ_PURPOSE_PIRACY || p == KZ_PURPOSE_PRIVATEER || p == KZ_PURPOSE_A_RAIDER ||
           p == KZ_PURPOSE_A_FORCES || p == KZ_PURPOSE_AF_RAID || p == KZ_PURPOSE_AF_WSHIP ||
           p == KZ_PURPOSE_AF_WS_RD;
}

// The base purpose is checked for police only. A police ship given another current purpose still
// turns assaults and murders against it into the police kinds.
bool kzshcr_is_police(const KZSHT_ship *s)
{
    return s->purpose == KZ_PURPOSE_POLICE || s->purpose == KZ_PURPOSE_U_POLICE ||
           s->base_purpose == KZ_PURPOSE_POLICE;
}

} // namespace

/*
==================
kzshcr_init_crime_record

A new ship's past by purpose and type; the player's record is its own.
==================
*/
void kzshcr_init_crime_record(uint32_t index)
{
    KZSHT_ship *s = kzshcr_ship(index);
    if (!s)
        return;
    KZSHT_crime_record &c = s->crime;
    // Lawful ships lose any earlier record, whatever their type.
    if (kzshcr_is_lawful(s->purpose)) {
        c = {};
        return;
    }
    // The player's ship keeps whatever record it already has.
    if (s->purpose == KZ_PURPOSE_USER)
        return;
    // m scales the random ranges by ship type, and unlisted types keep 1. For type 1 (m = 5) a
    // pirate gets criminal damage 10 to 59, each assault kind 5 to 29, piracy 3 to 12 and murders
    // 0 to 4.
    uint32_t m = 1;
    switch (s->type) {
    case 1: m = 5; break;
    case 2: case 8: case 16: case 64: m = 10; break;
    case 4: case 32: m = 2; break;
    default: break;
    }
    if (s->purpose == KZ_PURPOSE_PIRACY || s->purpose == KZ_PURPOSE_PRIVATEER) {
        c.criminal_damage = mt_rand() % (10 * m) + 10;
        c.common_assault = mt_rand() % (5 * m) + 5;
        c.police_assault = mt_rand() % (5 * m) + 5;
        c.piracy = mt_rand() % (2 * m) + 3;
        // With m = 1 the modulo always gives 0, so only types with m above 1 can start with
        // murders.
        c.murder = mt_rand() % m;
        c.police_murder = mt_rand() % m;
        // The status stays 0 until kzshcr_det_crime_status recomputes it from these counts.
        c.status = 0;
    } else if (mt_rand() % 100 < 11) {
        c.criminal_damage = mt_rand() % 10;
        c.common_assault = mt_rand() % 5;
    }
}

/*
==================
kzshcr_record_offence

An offence counts when the attacker's damage total on the victim crosses 200; the heavier ones
when it also reaches 2000. Runs before the damage joins the attacker entry.
==================
*/
void kzshcr_record_offence(uint32_t a, uint32_t v, uint32_t damage, uint32_t disabling,
                           uint32_t killing)
{
    KZSHT_ship *attacker = kzshcr_ship(a), *victim = kzshcr_ship(v);
    if (!attacker || !victim)
        return;
    // Outlaw victims, and victims already wanted at status 3 or above, may be attacked freely.
    if (kzshcr_is_outlaw_purpose(victim->purpose) || kzshcr_is_outlaw_purpose(victim->base_purpose) ||
        victim->crime.status >= 3)
        return;
    if (kzshcr_is_lawful(attacker->purpose))
        return;
    if (sl_system_state.race != 0 &&
        !(kzshcr_is_navy(victim->purpose) && kzshcr_is_navy(victim->base_purpose)))
        return;
    // previous is the damage this attacker had already done, read from the victim's list before
    // this hit is added.
    uint64_t previous = 0;
    for (const KZSHT_attacker &e : victim->attackers)
        if (e.ship == static_cast<int32_t>(a)) {
            previous = e.count;
            break;
        }
    // Widened to 64 bits so previous plus damage cannot wrap.
    uint64_t total = previous + damage;
    if (total < 200)
        return;
    KZSHT_crime_record &c = attacker->crime;
    bool police = kzshcr_is_police(victim);
    // Criminal damage counts once, when the total first passes 200. For example, previous 150 plus
    // damage 100 gives 250 and one count.
    if (previous < 200)
        ++c.criminal_damage;
    // Assault also counts once, at the crossing of 2000. Previous 1900 plus 200 adds one assault,
    // and a later hit starting from 2100 adds none.
    if (previous < 2000 && total >= 2000)
        ++(police ? c.police_assault : c.common_assault);
    // Piracy and murder count on every call with the flag set while the total is at least 2000. A
    // call with damage 0 judges the stored total alone.
    if (disabling && total >= 2000)
        ++c.piracy;
    if (killing && total >= 2000)
        ++(police ? c.police_murder : c.murder);
}

void kzshcr_det_crime_status_index(uint32_t index)
{
    LOG_TRACE("Det Crime Status %d", static_cast<int>(index));
    KZSHT_ship *s = kzshcr_ship(index);
    if (!s)
        return;
    const KZSHT_crime_record &c = s->crime;
    // The heaviest offence present sets the status, from 6 for a police murder down to 1 for any
    // minor count. For example, 7 common assaults and nothing heavier give 2.
    uint32_t status = 0;
    if (c.police_murder > 0)
        status = 6;
    else if (c.murder > 0)
        status = 5;
    else if (c.piracy > 0)
        status = 4;
    else if (c.common_assault >= 11 || c.police_assault >= 6)
        status = 3;
    else if (c.criminal_damage >= 21 || c.common_assault >= 6 || c.police_assault >= 3)
        status = 2;
    else if (c.criminal_damage > 0 || c.common_assault > 0 || c.police_assault > 0)
        status = 1;
    s->crime.status = status;
}

// ship must point into kz_ships, because its index is found by pointer difference.
void kzshcr_det_crime_status(KZSHT_ship *ship)
{
    if (ship && kz_ships)
        kzshcr_det_crime_status_index(static_cast<uint32_t>(ship - kz_ships));
}

// Summed in 64 bits so large counts cannot wrap into a small reward; the result saturates.
uint32_t kzshcr_det_bounty(uint32_t index)
{
    KZSHT_ship *s = kzshcr_ship(index);
    // Ships below status 3 carry no bounty. The stored status is used, so it must be recomputed
    // after the latest offences.
    if (!s || s->crime.status < 3)
        return 0;
    const KZSHT_crime_record &c = s->crime;
    uint64_t sum = uint64_t{c.criminal_damage} * 200 + uint64_t{c.common_assault} * 500 +
                   uint64_t{c.police_assault} * 1000 + uint64_t{c.piracy} * 1000000 +
                   uint64_t{c.murder} * 2000000 + uint64_t{c.police_murder} * 5000000;
    // Example: one piracy and 10 criminal damage give 1,002,000, which divides to 1670.
    sum /= 600;
    return sum > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(sum);
}

/*
==================
kzshcr_capture_criminal

The reward goes to the captor (its cash stops at the largest signed 32-bit amount) and the police
tell the player of the capture through the inbox.
==================
*/
void kzshcr_capture_criminal(uint32_t criminal, uint32_t captor)
{
    KZSHT_ship *c = kzshcr_ship(criminal), *k = kzshcr_ship(captor);
    if (!c || !k)
        return;
    uint32_t reward = kzshcr_det_bounty(criminal);
    char text[1000];
    size_t used = 0;
    // snprintf returns the length it wanted, so after truncation used reaches the buffer size and
    // later appends are skipped instead of writing past the end.
    auto add = [&](const char *format, auto... values) {
        if (used < sizeof text) {
            int n = std::snprintf(text + used, sizeof text - used, format, values...);
            if (n > 0)
                used += static_cast<size_t>(n);
        }
    };
    text[0] = '\0';
    add("Ship ( Reg %7.7s) captured & felon taken into custody", c->registration);
    // Criminal damage is not listed, though it adds to the reward.
    add("%s", "\n\nWANTED for the following Crimes:\n");
    const KZSHT_crime_record &r = c->crime;
    if (r.common_assault)
        add("\nCommon Assault              x %d", static_cast<int>(r.common_assault));
    if (r.police_assault)
        add("\nAssaulting a Police Officer x %d", static_cast<int>(r.police_assault));
    if (r.piracy)
        add("\nPiracy                      x %d", static_cast<int>(r.piracy));
    if (r.murder)
        add("\nMurder                      x %d", static_cast<int>(r.murder));
    if (r.police_murder)
        add("\nPolice Murder               x %d", static_cast<int>(r.police_murder));
    add("\n\nREWARD \xA3%u", reward);
    add("%s", "\n\nYour account has been credited.");
    // The captured ship's crime record is left unchanged.
    kzsh_add_cash(k, reward);
    if (kz_post_message)
        kz_post_message("WANTED CRIMINAL APPREHENDED", "Police", text);
}
