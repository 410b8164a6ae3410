// Ship damage: lost parts and what hangs on them, the damage status, wrecks, explosions,
// destruction reports and bounties, and the attacker lists offences are recorded through.
#include "ships/ships.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "base/pool.h"
#include "platform/platform.h"
#include "surface/surface.h"
#include "systems/systems.h"
#include "trade/trade.h"
#include "weapons/weapons.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Sentinel damage for a part destroyed but not yet exploded; kzshdm_explode_destroyed_comps
// replaces it with the part's maximum.
constexpr uint32_t KZDM_JUST_DESTROYED = 65534;
// Marks an empty weapon slot row and a cleared turret target.
constexpr uint32_t KZDM_NONE = 65535;
constexpr uint32_t KZDM_DEAD_SOUND = 40;
// Below this altitude a destroyed ship is reported as lost in the atmosphere, and a wreck is
// reported to mi_ship_destroyed at once.
constexpr float KZDM_LOW_ALTITUDE = 10000.0f;

// Component type numbers. Types 20 to 26 are further wing kinds and 140 to 142 are flames, which
// damage and repair skip.
enum : uint32_t {
    COWLING = 2, MOUNTING = 3, FUSELAGE = 4, NECK = 5, COCKPIT = 6, UPPER_TAIL = 7,
    LOWER_TAIL = 8, BRIDGE = 9, TOP_WING = 10, BOTTOM_WING = 11, FRONT_UPPER_LEG = 12,
    FRONT_LOWER_LEG = 13, FRONT_FOOT = 14, REAR_UPPER_LEG = 15, REAR_LOWER_LEG = 16,
    BACK_FOOT = 17, FIN = 18, FIN_WING = 19, ENGINE = 100, BOOSTER = 101, RETRO = 102,
    FIRST_FLAME = 140,
};

// Clamps comp_count to the array size so every loop stays inside comps.
uint32_t kzdm_count(const KZSHT_ship *s)
{
    return s->design.comp_count < static_cast<uint32_t>(SDSH_MAX_COMPS)
               ? s->design.comp_count
               : static_cast<uint32_t>(SDSH_MAX_COMPS);
}

} // namespace

// Every part marked just destroyed gets its explosion where it stands on the ship, and its damage
// back to the part's maximum so it explodes once.
void kzshdm_explode_destroyed_comps(KZSHT_ship *s)
{
    uint32_t count = kzdm_count(s);
    for (uint32_t i = 0; i < count; ++i) {
        SDSHT_ship_comp &c = s->design.comps[i];
        if (c.damage != KZDM_JUST_DESTROYED)
            continue;
        c.damage = c.max_damage;
        MTT_vector p = {c.pos[0], c.pos[1], c.pos[2]};
        // The part offset is rotated by the ship's angles before the ship position is added, which
        // gives the part's place in the world.
        mt_rotate_vector(&p, s->poly->ax, s->poly->ay, s->poly->az);
        const float world[3] = {p.x + s->poly->x, p.y + s->poly->y, p.z + s->poly->z};
        kzex_create_comp_explosion(s, world, &c);
    }
}

namespace {

bool kzdm_destroyed(const SDSHT_ship_comp &c)
{
    return c.damage >= c.max_damage;
}

bool kzdm_flame(uint32_t type)
{
    return type >= 140 && type <= 142;
}

// Marks an intact component just destroyed.
void kzdm_mark(SDSHT_ship_comp &c)
{
    // A part already at or past its maximum keeps its damage, so it is not exploded a second time.
    if (!kzdm_destroyed(c))
        c.damage = KZDM_JUST_DESTROYED;
}

void kzdm_mark_type(KZSHT_ship *s, uint32_t type)
{
    for (uint32_t i = 0; i < kzdm_count(s); ++i)
        if (s->design.comps[i].type == type)
            kzdm_mark(s->design.comps[i]);
}

bool kzdm_is_wing(uint32_t type)
{
    return type == TOP_WING || type == BOTTOM_WING || (type >= 20 && type <= 26);
}

bool kzdm_ship_index_valid(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS);
}

// Index in kz_ships by pointer difference, or -1 for null.
int32_t kzdm_index(const KZSHT_ship *s)
{
    return s ? static_cast<int32_t>(s - kz_ships) : -1;
}

void kzdm_velocity(const KZSHT_ship *s, float *v)
{
    for (int k = 0; k < 3; ++k)
        v[k] = s->poly->forward[k] * s->speed;
}

void kzdm_dead_sound(const KZSHT_ship *victim)
{
    const float position[3] = {victim->poly->x, victim->poly->y, victim->poly->z};
    float velocity[3];
    kzdm_velocity(victim, velocity);
    sx_create_sfx(KZDM_DEAD_SOUND, SX_OWNER_NONE, -1, position, velocity);
}

void kzdm_post(const char *subject, const char *sender, const char *text)
{
    if (kz_post_message)
        kz_post_message(subject, sender, text);
}

// Appends to the shared text, never past its end.
void kzdm_append(char *text, size_t size, const char *format, ...) UT_PRINTF(3);
// Returns when only the terminator would fit. vsnprintf truncates anything longer and keeps the
// text terminated.
void kzdm_append(char *text, size_t size, const char *format, ...)
{
    size_t used = std::strlen(text);
    if (used + 1 >= size)
        return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + used, size - used, format, args);
    va_end(args);
}

// Cash stops at the largest signed 32-bit amount, as every other reward does.
void kzdm_credit(KZSHT_ship *ship, uint64_t amount)
{
    // Example: an amount of 3,000,000,000 is credited as 2,147,483,647.
    kzsh_add_cash(ship, amount > 0x7FFFFFFFu ? int64_t{0x7FFFFFFF} : static_cast<int64_t>(amount));
}

bool kzdm_alien_purpose(uint32_t p)
{
    return p == KZ_PURPOSE_A_RAIDER || p == KZ_PURPOSE_A_FORCES || p == KZ_PURPOSE_AF_RAID ||
           p == KZ_PURPOSE_AF_WSHIP || p == KZ_PURPOSE_AF_WS_RD;
}

} // namespace

// Hook for messages to the player. While it is null, every report in this file is dropped.
void (*kz_post_message)(const char *subject, const char *sender, const char *text) = nullptr;

// Walks backwards from the cowling, marking engines and boosters until the previous cowling,
// because the parts a cowling holds come before it in the list.
void kzshdm_destroy_cowling_engines(KZSHT_ship *s, uint32_t index)
{
    for (uint32_t i = index; i-- > 0;) {
        SDSHT_ship_comp &c = s->design.comps[i];
        if (c.type == COWLING)
            break;
        if (c.type == ENGINE || c.type == BOOSTER)
            kzdm_mark(c);
    }
}

// The same backward walk for a mounting, which also takes the cowlings between it and the previous
// mounting.
void kzshdm_destroy_mounting_engines(KZSHT_ship *s, uint32_t index)
{
    for (uint32_t i = index; i-- > 0;) {
        SDSHT_ship_comp &c = s->design.comps[i];
        if (c.type == MOUNTING)
            break;
        if (c.type == ENGINE || c.type == BOOSTER || c.type == COWLING)
            kzdm_mark(c);
    }
}

// The pod a wing carries: back from the wing, the first cowling and the engines met, stopping at
// the second cowling.
void kzshdm_destroy_pod_engines(KZSHT_ship *s, uint32_t index)
{
    // Example, walking back from a wing over [cowling A, engine, cowling B, booster]: the booster,
    // cowling B and the engine are marked, and cowling A, the second cowling met, stops the walk.
    uint32_t cowlings = 0;
    for (uint32_t i = index; i-- > 0;) {
        SDSHT_ship_comp &c = s->design.comps[i];
        if (c.type == COWLING) {
            if (++cowlings == 2)
                break;
            kzdm_mark(c);
        } else if (c.type == ENGINE || c.type == BOOSTER) {
            kzdm_mark(c);
        }
    }
}

// A negative type marks every part, flames included.
void kzshdm_destroy_comp_type(KZSHT_ship *s, int32_t type)
{
    for (uint32_t i = 0; i < kzdm_count(s); ++i)
        if (type < 0 || s->design.comps[i].type == static_cast<uint32_t>(type))
            kzdm_mark(s->design.comps[i]);
}

/*
==================
kzshdm_det_lost_parts

One pass: a part marked during it applies its own rule here only when it lies later in the list;
the next application of damage runs the cascade again.
==================
*/
void kzshdm_det_lost_parts(KZSHT_ship *s)
{
    uint32_t count = kzdm_count(s);
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = s->design.comps[i];
        if (!kzdm_destroyed(c))
            continue;
        switch (c.type) {
        // These rules run for every destroyed part, including parts lost in earlier passes.
        // Marking skips parts already destroyed, so repeating a rule changes nothing.
        case COWLING: kzshdm_destroy_cowling_engines(s, i); break;
        case MOUNTING: kzshdm_destroy_mounting_engines(s, i); break;
        // A lost fuselage takes the whole ship.
        case FUSELAGE: kzshdm_destroy_comp_type(s, -1); break;
        case NECK: kzdm_mark_type(s, COCKPIT); kzdm_mark_type(s, BRIDGE); break;
        case COCKPIT: kzdm_mark_type(s, BRIDGE); break;
        case UPPER_TAIL: kzdm_mark_type(s, LOWER_TAIL); break;
        case FRONT_UPPER_LEG: kzdm_mark_type(s, FRONT_LOWER_LEG); kzdm_mark_type(s, FRONT_FOOT); break;
        case FRONT_LOWER_LEG: kzdm_mark_type(s, FRONT_FOOT); break;
        case REAR_UPPER_LEG: kzdm_mark_type(s, REAR_LOWER_LEG); kzdm_mark_type(s, BACK_FOOT); break;
        case REAR_LOWER_LEG: kzdm_mark_type(s, BACK_FOOT); break;
        case FIN: kzdm_mark_type(s, FIN_WING); break;
        // Wing kinds that carry a pod. Types 23 and 24 also take the wing kind 25 or 26 that hangs
        // from them.
        case 10: case 11: case 19: case 20: case 21: case 22: case 25: case 26:
            kzshdm_destroy_pod_engines(s, i);
            break;
        case 23: kzdm_mark_type(s, 25); kzshdm_destroy_pod_engines(s, i); break;
        case 24: kzdm_mark_type(s, 26); kzshdm_destroy_pod_engines(s, i); break;
        default: break;
        }
    }
    // Weapons on lost parts go with them; a weapon whose own part is lost is removed too.
    for (uint32_t w = 0; w < static_cast<uint32_t>(SDSH_WEAPON_SLOTS); ++w) {
        SDSHT_weapon_pos &slot = s->design.weapons[w];
        if (slot.row == KZDM_NONE)
            continue;
        // A slot whose mount index is past the part count is never removed, whatever its weapon's
        // state.
        bool mount_valid = slot.mount < count;
        bool weapon_valid = slot.weapon < count;
        bool remove = false;
        if (mount_valid && kzdm_destroyed(s->design.comps[slot.mount]))
            remove = true;
        else if (mount_valid && weapon_valid && kzdm_destroyed(s->design.comps[slot.weapon]))
            remove = true;
        if (!remove)
            continue;
        slot.row = KZDM_NONE;
        s->turret_targets[w][0] = s->turret_targets[w][1] = 65535;
        if (weapon_valid)
            s->design.comps[slot.weapon].damage = KZDM_JUST_DESTROYED;
    }
}

/*
==================
kzshdm_det_ship_status

A kind of engine the ship does not have counts as intact, so losing the engines of a ship without
boosters does not disable it through a division by nothing.
==================
*/
void kzshdm_det_ship_status(KZSHT_ship *s)
{
    uint32_t count = kzdm_count(s);
    // engines and lost_engines are indexed by type minus ENGINE: main, booster, retro.
    uint32_t wings = 0, legs = 0, engines[3] = {}, lost_engines[3] = {};
    bool marked = false, lost_wing = false, lost_lower_leg = false, fuselage = false,
         command = false;
    uint32_t sum = 0, max_sum = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = s->design.comps[i];
        bool lost = kzdm_destroyed(c);
        // A freshly marked part means the shape changed, so the radius is rebuilt below.
        if (c.damage == KZDM_JUST_DESTROYED)
            marked = true;
        // Damage is capped at each part's maximum so the sentinel values do not inflate the sum.
        sum += c.damage < c.max_damage ? c.damage : c.max_damage;
        max_sum += c.max_damage;
        if (kzdm_is_wing(c.type)) {
            ++wings;
            lost_wing |= lost;
        }
        if (c.type == FRONT_UPPER_LEG || c.type == REAR_UPPER_LEG)
            ++legs;
        if ((c.type == FRONT_LOWER_LEG || c.type == REAR_LOWER_LEG) && lost)
            lost_lower_leg = true;
        if (c.type >= ENGINE && c.type <= RETRO) {
            ++engines[c.type - ENGINE];
            lost_engines[c.type - ENGINE] += lost ? 1 : 0;
        }
        if (c.type == FUSELAGE && lost)
            fuselage = true;
        if ((c.type == COCKPIT || c.type == BRIDGE) && lost)
            command = true;
    }
    // engine_percent: retro, main, booster.
    static constexpr int order[3] = {2, 0, 1};
    for (int k = 0; k < 3; ++k) {
        uint32_t n = engines[order[k]];
        s->engine_percent[k] = n ? (n - lost_engines[order[k]]) * 100u / n : 100u;
    }
    s->damage_sums[0] = sum;
    s->damage_sums[1] = max_sum;
    // Example: losing 3 of 3 main engines and 2 of 2 boosters gives 0 and 0, so the ship is
    // disabled.
    bool disabled = command || (s->engine_percent[1] < 30 && s->engine_percent[2] < 30);
    bool has_gear = legs > 0;
    bool gear_usable = has_gear && !lost_lower_leg;
    bool has_wings = wings > 0;
    bool wings_usable = has_wings && !lost_wing;
    // Large ships, and every ship without landing gear, fly on neither gear nor wings.
    if (s->type == 1 || s->type == 8 || s->type == 64 || !has_gear)
        has_gear = gear_usable = has_wings = wings_usable = false;
    s->status = (fuselage ? KZSH_STATUS_DESTROYED : 0) | (disabled ? KZSH_STATUS_DISABLED : 0) |
                (gear_usable ? KZSH_STATUS_GEAR_USABLE : 0) | (has_gear ? KZSH_STATUS_GEAR : 0) |
                (has_wings ? KZSH_STATUS_LIFT : 0) | (wings_usable ? KZSH_STATUS_LIFT_INTACT : 0);
    if (!marked)
        return;
    // The radius is the distance of the farthest vertex of any intact, non-flame part from the
    // ship origin, in the ship's own axes. It is 0 if no part qualifies.
    float radius = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
        const SDSHT_ship_comp &c = s->design.comps[i];
        // Parts with no model, or a model outside the table, add nothing.
        if (kzdm_destroyed(c) || c.type >= FIRST_FLAME || c.model == SP_NO_POLY_DEF ||
            !sp_poly_table || c.model >= static_cast<uint32_t>(SP_POLY_TABLE_SIZE))
            continue;
        SPT_d3d_poly_def *m = sp_poly_table[c.model].model;
        if (!m)
            continue;
        const D3DVERTEX *v = sp_poly_def_vertices(m);
        for (uint32_t k = 0; k < m->vertex_count; ++k) {
            MTT_vector p = {c.pos[0] + v[k].x, c.pos[1] + v[k].y, c.pos[2] + v[k].z};
            float l = mt_det_vector_length(&p);
            if (l > radius)
                radius = l;
        }
    }
    s->radius = radius;
}

/*
==================
kzshdm_det_ship_damage

Applies whatever component damage the caller added. A ship destroyed outright is also disabled,
so both the wreck step and the destruction step report.
==================
*/
void kzshdm_det_ship_damage(KZSHT_ship *s, KZSHT_ship *attacker)
{
    if (!s || !s->poly)
        return;
    // Lost parts must be marked before the status is set, because the status reads those marks.
    kzshdm_det_lost_parts(s);
    kzshdm_det_ship_status(s);
    KZSHT_ship *player = kz_ships ? &kz_ships[0] : nullptr;
    bool by_player = attacker && attacker == player;
    int32_t index = kzdm_index(s);
    bool low = s->altitude < KZDM_LOW_ALTITUDE;
    // A ship low down without intact lift also becomes a wreck, while fr_active is set and
    // frrg_active is not.
    bool flightless = !(s->status & KZSH_STATUS_LIFT_INTACT) && low && fr_active && !frrg_active;
    // Setting the purpose to KZ_PURPOSE_WRECK below makes this step run only once per ship.
    if (s->purpose != KZ_PURPOSE_WRECK && ((s->status & KZSH_STATUS_DISABLED) || flightless)) {
        // This offence carries no damage, so it counts only if the attacker has already done at
        // least 2000 to this victim.
        if (attacker)
            kzshcr_record_offence(static_cast<uint32_t>(kzdm_index(attacker)),
                                  static_cast<uint32_t>(index), 0, 1,
                                  (s->status & KZSH_STATUS_DESTROYED) ? 1 : 0);
        if (s->tractor_state != 0)
            kzshsv_release_salvage(static_cast<uint32_t>(index));
        s->purpose = KZ_PURPOSE_WRECK;
        s->choice[0][0] = s->choice[0][1] = s->choice[1][0] = s->choice[1][1] = -1;
        // Wrecks take a random mode from 96 to 98 with a duration of 1000 to 1999.
        s->mode = static_cast<uint8_t>(96 + mt_rand() % 3);
        s->mode_counter = 0;
        s->mode_duration = 1000 + mt_rand() % 1000;
        // When the attacker is not the player, the wreck is reported only at low altitude; higher
        // up it stays a silent wreck.
        if (!by_player) {
            if (low)
                mi_ship_destroyed(static_cast<uint32_t>(index), attacker ? kzdm_index(attacker) : -1);
        } else {
            kzdm_dead_sound(s);
            if (low) {
                // At low altitude the player's wreck is treated as a kill: the bounty message is
                // sent and mi_ship_destroyed gets attacker 0.
                kzshdm_det_bounty_message(s, player);
                mi_ship_destroyed(static_cast<uint32_t>(index), 0);
            } else if (ut_text_buffer) {
                std::snprintf(ut_text_buffer, IN_TEXT_BUFFER_SIZE, "Ship ( Reg %7.7s) Disabled.",
                              s->registration);
                kzdm_post("Ship Disabled", "Police", ut_text_buffer);
            }
        }
    }
    // Explosions come after the wreck step and before the destruction step. They clear the
    // sentinel, so each part explodes once.
    kzshdm_explode_destroyed_comps(s);
    if (!(s->status & KZSH_STATUS_DESTROYED))
        return;
    if (attacker) {
        kzshdm_add_kill(attacker, s);
        kzshcr_record_offence(static_cast<uint32_t>(kzdm_index(attacker)),
                              static_cast<uint32_t>(index), 0, 0, 1);
    }
    // The mode check keeps a ship that is already exploding from restarting its explosion on a
    // later call.
    if (s->mode != KZ_MODE_EXPLODING) {
        s->mode = KZ_MODE_EXPLODING;
        s->mode_counter = s->mode_duration = 0;
        s->poly->effect = 150;
    }
    // Ships led by the destroyed one lose their leader.
    for (int i = 0; kz_ships && i < KZ_MAX_SHIPS; ++i)
        if (kz_ships[i].squadron_leader == index)
            kz_ships[i].squadron_leader = -1;
    // Unattributed destructions report attacker -1. The player's kills report 0, the player's
    // index in kz_ships.
    if (!attacker) {
        mi_ship_destroyed(static_cast<uint32_t>(index), -1);
    } else if (!by_player) {
        mi_ship_destroyed(static_cast<uint32_t>(index), kzdm_index(attacker));
    } else {
        kzdm_dead_sound(s);
        kzshdm_det_bounty_message(s, player);
        mi_ship_destroyed(static_cast<uint32_t>(index), 0);
    }
    // Only when the destroyed ship is the player's does the camera kind change.
    if (s->player && kz_set_camera_kind)
        kz_set_camera_kind(10);
}

/*
==================
kzshdm_det_bounty_message

An alien raider's bounty needs the market of its station; without a station in use no bounty is
paid.
==================
*/
void kzshdm_det_bounty_message(KZSHT_ship *victim, KZSHT_ship *player)
{
    char *text = ut_text_buffer;
    if (!text || !victim || !player)
        return;
    constexpr size_t size = IN_TEXT_BUFFER_SIZE;
    // Bounties are paid only in race 0 systems. Elsewhere the onboard computer reports the loss
    // and no reward is paid.
    bool human = sl_system_state.race == 0;
    if (kzdm_alien_purpose(victim->base_purpose) && human) {
        ECT_market *market = nullptr;
        if (kzst_stations && victim->station >= 0 && victim->station < KZST_MAX_STATIONS &&
            kzst_stations[victim->station].in_use)
            market = &kzst_stations[victim->station].market;
        if (!market) {
            LOG_WARNING("No station market for the bounty of ship %d", kzdm_index(victim));
        } else {
            kzsh_det_ship_cost(victim, market);
            // The bounty is a tenth of cost_totals[2], as set by kzsh_det_ship_cost for this
            // market.
            int32_t bounty = static_cast<int32_t>(victim->cost_totals[2]) / 10;
            std::snprintf(text, size, "ALIEN RAIDER destroyed.");
            kzdm_append(text, size, "\n\nBOUNTY \xA3%d", bounty);
            kzdm_append(text, size, "\n\nYour account has been credited.");
            // A negative cost (a damaged market's prices) must not turn a bounty into a charge.
            kzdm_credit(player, bounty > 0 ? static_cast<uint64_t>(bounty) : 0);
            kzdm_post("Alien Raider Bounty", "Royal Navy", text);
        }
    }
    // The alien bounty text has already been posted, so the buffer is reused for the destruction
    // report.
    if (victim->altitude < KZDM_LOW_ALTITUDE)
        std::snprintf(text, size, "Ship ( Reg %7.7s) destroyed in Planets atmosphere.",
                      victim->registration);
    else
        std::snprintf(text, size, "Ship ( Reg %7.7s) destroyed.", victim->registration);
    // kzshcr_det_bounty reads the stored crime status, so only a ship wanted at status 3 or above
    // pays a reward.
    uint32_t reward = kzshcr_det_bounty(static_cast<uint32_t>(kzdm_index(victim)));
    if (reward > 0 && human) {
        const KZSHT_crime_record &c = victim->crime;
        kzdm_append(text, size, "\n\nWANTED for the following Crimes:\n");
        // Same order as the capture report. Criminal damage adds to the reward but is not listed.
        const struct {
            uint32_t count;
            const char *line;
        } lines[5] = {{c.common_assault, "\nCommon Assault              x %d"},
                      {c.police_assault, "\nAssaulting a Police Officer x %d"},
                      {c.piracy, "\nPiracy                      x %d"},
                      {c.murder, "\nMurder                      x %d"},
                      {c.police_murder, "\nPolice Murder               x %d"}};
        for (const auto &l : lines)
            if (l.count)
                kzdm_append(text, size, l.line, static_cast<int>(l.count));
        kzdm_append(text, size, "\n\nREWARD \xA3%d", static_cast<int>(reward));
        kzdm_append(text, size, "\n\nYour account has been credited.");
        kzdm_credit(player, reward);
        kzdm_post("WANTED CRIMINAL DESTROYED", "Police", text);
    } else if (!human) {
        kzdm_post("Ship Destroyed", "Onboard Computer", text);
    } else if (victim->base_purpose != KZ_PURPOSE_A_RAIDER) {
        kzdm_post("Ship Destroyed", "Police", text);
    }
}

void kzshdm_add_kill(KZSHT_ship *killer, const KZSHT_ship *victim)
{
    if (!killer || !victim)
        return;
    // Slot 0 counts kills and slot 2 adds up the victims' cargo capacity. Slots 4 to 10 count
    // kills by the victim's base purpose; other purposes add to none of them.
    uint32_t *t = killer->tally.values;
    t[0] += 1;
    t[2] += victim->design.cargo_capacity;
    switch (victim->base_purpose) {
    case KZ_PURPOSE_PIRACY: case KZ_PURPOSE_PRIVATEER: t[4] += 1; break;
    case KZ_PURPOSE_A_RAIDER: case KZ_PURPOSE_A_FORCES: case KZ_PURPOSE_AF_RAID:
    case KZ_PURPOSE_AF_WSHIP: case KZ_PURPOSE_AF_WS_RD: t[6] += 1; break;
    case KZ_PURPOSE_POLICE: t[8] += 1; break;
    case KZ_PURPOSE_NAVY: case KZ_PURPOSE_N_RAIDER: case KZ_PURPOSE_RN_WSHIP:
    case KZ_PURPOSE_RN_WS_RD: t[10] += 1; break;
    default: break;
    }
}

/*
==================
kzshdm_register_hit

The offence is recorded before the entry takes this hit, so the crime rules see the damage
accumulated before it. The player's own ship keeps no list.
==================
*/
void kzshdm_register_hit(uint32_t victim, uint32_t attacker, uint32_t damage)
{
    // Index 0, the player's ship, is rejected.
    if (victim == 0 || !kzdm_ship_index_valid(victim))
        return;
    KZSHT_attacker *entries = kz_ships[victim].attackers;
    KZSHT_attacker *candidate = nullptr;
    uint32_t oldest = 0xFFFFFFFFu;
    // A known attacker updates its own entry. Otherwise the first empty slot is replaced, or
    // failing that the entry with the oldest time.
    for (int i = 0; i < KZSH_ATTACKERS; ++i) {
        KZSHT_attacker &e = entries[i];
        if (e.ship == static_cast<int32_t>(attacker)) {
            kzshcr_record_offence(attacker, victim, damage, 0, 0);
            e.time = game_seconds;
            e.count += damage;
            return;
        }
        // Empty slots count as time 0, so they win over any used slot.
        uint32_t second = e.ship == -1 ? 0 : e.time;
        if (e.ship == -1 || second < oldest) {
            candidate = &e;
            oldest = second;
        }
    }
    // This can happen only when every slot is used and every time is 0xFFFFFFFF.
    if (!candidate) {
        LOG_ERROR_AS("kz_ship_damage", "Unable to find oldest hit.");
        return;
    }
    // The attacker is not yet in the list, so the offence is judged on this hit alone.
    kzshcr_record_offence(attacker, victim, damage, 0, 0);
    *candidate = {static_cast<int32_t>(attacker), damage, game_seconds};
}

void kzshdm_expire_hits(uint32_t index)
{
    if (!kzdm_ship_index_valid(index) || !kz_ships[index].poly)
        return;
    KZSHT_ship &s = kz_ships[index];
    for (KZSHT_attacker &e : s.attackers) {
        if (e.ship == -1)
            continue;
        // An entry is kept while it is at most 180 game seconds old and its attacker is a live,
        // non-wreck ship within 20000. Otherwise the slot is emptied.
        bool keep = game_seconds - e.time <= 180 &&
                    kzdm_ship_index_valid(static_cast<uint32_t>(e.ship));
        if (keep) {
            const KZSHT_ship &a = kz_ships[e.ship];
            keep = a.poly && a.poly->in_use && a.purpose != KZ_PURPOSE_WRECK;
            if (keep) {
                MTT_vector d = {a.poly->x - s.poly->x, a.poly->y - s.poly->y,
                                a.poly->z - s.poly->z};
                keep = mt_det_vector_length(&d) <= 20000.0f;
            }
        }
        if (!keep)
            e = {-1, 0, 0};
    }
}

// Every intact non-flame part whose box contains the point takes the damage, so a hit where parts
// overlap damages them all. Returns 1 if any part was hit.
int kzshdm_damage_comp_at_point(KZSHT_ship *s, uint16_t damage, const float *point)
{
    int hit = 0;
    for (uint32_t i = 0; i < kzdm_count(s); ++i) {
        SDSHT_ship_comp &c = s->design.comps[i];
        if (kzdm_destroyed(c) || kzdm_flame(c.type))
            continue;
        MTT_vector p = {c.pos[0], c.pos[1], c.pos[2]};
        mt_rotate_vector(&p, s->poly->ax, s->poly->ay, s->poly->az);
        float d[3] = {point[0] - (p.x + s->poly->x), point[1] - (p.y + s->poly->y),
                      point[2] - (p.z + s->poly->z)};
        // The box reaches size either side of the part centre on each world axis. With size 50, an
        // offset of (30, 10, -49) is inside and one of -50 is not.
        bool inside = true;
        for (float k : d)
            inside = inside && k < c.size && k > -c.size;
        if (!inside)
            continue;
        uint32_t total = c.damage + damage;
        // Reaching the maximum marks the part just destroyed instead of storing the total;
        // kzshdm_det_ship_damage then applies the consequences.
        c.damage = total >= c.max_damage ? KZDM_JUST_DESTROYED : total;
        hit = 1;
    }
    return hit;
}

void kzshdm_destroy_ship(KZSHT_ship *s, KZSHT_ship *attacker)
{
    if (!s || !s->poly)
        return;
    // Flames are spared, and every other intact part is marked, the fuselage among them, so the
    // ship is destroyed.
    for (uint32_t i = 0; i < kzdm_count(s); ++i) {
        SDSHT_ship_comp &c = s->design.comps[i];
        if (!kzdm_flame(c.type))
            kzdm_mark(c);
    }
    kzshdm_det_ship_damage(s, attacker);
}

/*
==================
kzshdm_damage_ship_randomly

A part whose maximum is below 2 still takes its draw, so the random sequence is the same, but no
damage.
==================
*/
void kzshdm_damage_ship_randomly(KZSHT_ship *s, KZSHT_ship *attacker)
{
    if (!s || !s->poly)
        return;
    for (uint32_t i = 0; i < kzdm_count(s); ++i) {
        SDSHT_ship_comp &c = s->design.comps[i];
        if (kzdm_destroyed(c) || kzdm_flame(c.type))
            continue;
        // Damage is set, not added. For example, a part with maximum 100 gets 0 to 49.
        uint32_t half = c.max_damage / 2;
        uint32_t draw = mt_rand();
        c.damage = half ? draw % half : 0;
        // Only parts of type 7 and above take this second draw, a 1 in 8 chance of being destroyed
        // outright.
        if (c.type >= 7 && mt_rand() % 8 == 0)
            c.damage = KZDM_JUST_DESTROYED;
    }
    kzshdm_det_ship_damage(s, attacker);
}

void kzshdm_repair_ship(KZSHT_ship *s)
{
    LOG_TRACE("Repairing Ship %d", kzdm_index(s));
    // Ships for sale keep their damage.
    if (s->purpose == KZ_PURPOSE_FOR_SALE)
        return;
    for (uint32_t i = 0; i < kzdm_count(s); ++i)
        if (!kzdm_flame(s->design.comps[i].type))
            s->design.comps[i].damage = 0;
    // The status is recomputed so the engine percentages and flags match the repair.
    kzshdm_det_ship_status(s);
    LOG_TRACE("Repaired Ship %d", kzdm_index(s));
}

int32_t kzshdm_find_destroyed_comp(const KZSHT_ship *s, uint32_t type)
{
    for (uint32_t i = 0; i < kzdm_count(s); ++i)
        if (s->design.comps[i].type == type && kzdm_destroyed(s->design.comps[i]))
            return static_cast<int32_t>(i);
    return -1;
}

// Only the first part of the type at or after start is checked. If it is intact, the result is -1
// even when a later one is destroyed.
int32_t kzshdm_find_next_destroyed_comp(const KZSHT_ship *s, uint32_t type, uint32_t start)
{
    for (uint32_t i = start; i < kzdm_count(s); ++i)
        if (s->design.comps[i].type == type)
            return kzdm_destroyed(s->design.comps[i]) ? static_cast<int32_t>(i) : -1;
    return -1;
}

// Only the part right after index is checked. FIN_WING counts as a wing here, unlike in
// kzdm_is_wing.
int32_t kzshdm_find_destroyed_wing_after(const KZSHT_ship *s, uint32_t index)
{
    uint32_t next = index + 1;
    if (next >= kzdm_count(s))
        return -1;
    const SDSHT_ship_comp &c = s->design.comps[next];
    bool wing = c.type == TOP_WING || c.type == BOTTOM_WING || c.type == FIN_WING ||
                (c.type >= 20 && c.type <= 26);
    return wing && kzdm_destroyed(c) ? static_cast<int32_t>(next) : -1;
}

// Looks forward for the parent, the reverse of the backward walks in kzshdm_det_lost_parts. An
// engine's parent is the next cowling; a cowling's is the next mounting or a wing right after it.
// An index past the part count, or a type with no parent, gives 0.
int kzshdm_det_parent_comp_destroyed(const KZSHT_ship *s, uint32_t index)
{
    if (index >= kzdm_count(s))
        return 0;
    // For the remaining types, a destroyed part of the parent type anywhere on the ship counts.
    auto any = [&](uint32_t type) { return kzshdm_find_destroyed_comp(s, type) >= 0 ? 1 : 0; };
    switch (s->design.comps[index].type) {
    case COWLING:
        if (kzshdm_find_next_destroyed_comp(s, MOUNTING, index) >= 0)
            return 1;
        return kzshdm_find_destroyed_wing_after(s, index) >= 0 ? 1 : 0;
    case COCKPIT: return any(NECK);
    case LOWER_TAIL: return any(UPPER_TAIL);
    case FRONT_LOWER_LEG: return any(FRONT_UPPER_LEG);
    case FRONT_FOOT: return any(FRONT_LOWER_LEG);
    case REAR_LOWER_LEG: return any(REAR_UPPER_LEG);
    case BACK_FOOT: return any(REAR_LOWER_LEG);
    case FIN_WING: return any(FIN);
    case 25: return any(23);
    case 26: return any(24);
    case ENGINE: case BOOSTER:
        return kzshdm_find_next_destroyed_comp(s, COWLING, index) >= 0 ? 1 : 0;
    default: return 0;
    }
}
