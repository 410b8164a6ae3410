// Wrecks: their role, their drift and fall, the salvagers they draw, and the squadron's rescue
// ships, which are wrecks brought in.
#include "base/log.h"
#include "base/maths.h"
#include "ships/ships.h"
#include "surface/surface.h"

namespace {

// Modes 96 to 98 spin the wreck about its x, y or z axis; 99 is set once the drift time is over
// and spins nothing.
constexpr uint8_t KZWR_WRECKAGE_X = 96, KZWR_WRECKAGE_Y = 97, KZWR_WRECKAGE_Z = 98,
                  KZWR_WRECKAGE_NONE = 99;

// Null when the ship table is not allocated or the index is past its end.
KZSHT_ship *kzwr_ship(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) ? &kz_ships[index] : nullptr;
}

// Both ships must have a placed model; only the distance between them is returned.
float kzwr_distance(const KZSHT_ship *a, const KZSHT_ship *b)
{
    MTT_vector d = {a->poly->x - b->poly->x, a->poly->y - b->poly->y, a->poly->z - b->poly->z};
    return mt_det_vector_length(&d);
}

// Purposes that may be sent to salvage; the two warship-raider purposes qualify only for a large
// wreck.
bool kzwr_salvager_purpose(uint32_t p, bool large)
{
    return p == KZ_PURPOSE_PIRACY || p == KZ_PURPOSE_PRIVATEER || p == KZ_PURPOSE_A_RAIDER ||
           p == KZ_PURPOSE_AF_RAID || p == KZ_PURPOSE_N_RAIDER ||
           (large && (p == KZ_PURPOSE_RN_WS_RD || p == KZ_PURPOSE_AF_WS_RD));
}

} // namespace

void kzshwr_wreckage(uint32_t index)
{
    KZSHT_ship *s = kzwr_ship(index);
    if (!s || !s->poly)
        return;
    // Taken before the mode step, because that step leaves ENDED in the mode and the earlier mode
    // decides what follows.
    uint8_t remembered = s->mode;
    kzshmv_execute_mode(index);
    if (!s->poly || s->purpose != KZ_PURPOSE_WRECK || s->mode != KZ_MODE_ENDED)
        return;
    // A wreck whose docked mode ended is repaired and given a new purpose; any other ending is
    // logged and the wreck destroyed.
    if (remembered == KZ_MODE_STATION_DOCKED) {
        kzshdm_repair_ship(s);
        kzshin_reassign_purpose(s);
        LOG_TRACE("Reassigned Ship %d - %x", static_cast<int>(index), s->purpose);
        return;
    }
    LOG_ERROR_AS("kzshwr_wreckage", "UNKNOWN MODE %x -> %x ( Ship ID %x)", remembered, s->mode,
                 index);
    kzshdm_destroy_ship(s, nullptr);
}

/*
==================
kzshwr_move_wreck

The wreck slows linearly to rest over its mode duration; the spin and the drift speed are worked
out afresh each update from the remaining time.
==================
*/
void kzshwr_move_wreck(uint32_t index)
{
    KZSHT_ship *s = kzwr_ship(index);
    if (!s || !s->poly)
        return;
    // A wreck past the far range with no contract link is removed outright and reported destroyed
    // with -1.
    if (s->range > KZ_FAR_RANGE && s->contract_links[0] == -1) {
        kz_delete_ship(s);
        mi_ship_destroyed(index, -1);
        return;
    }
    uint32_t spin = 0;
    float drift = 0.0f;
    // Spin and drift shrink linearly with the time left: duration 100, counter now 40, left 60,
    // spin 60*50/100 = 30 tenths of a degree, drift 0.6 of the speed. A duration of 0 goes
    // straight to the else branch, so nothing divides by 0.
    if (s->mode_counter < s->mode_duration) {
        ++s->mode_counter;
        uint32_t d = s->mode_duration, left = d - s->mode_counter;
        spin = left * 50 / d;
        drift = static_cast<float>(left) * s->speed / static_cast<float>(d);
    } else {
        s->mode = KZWR_WRECKAGE_NONE;
        s->speed = s->acceleration = 0.0f;
        s->choice[0][0] = s->choice[0][1] = -1;
    }
    kzshwr_find_salvager(index);
    RNT_poly *p = s->poly;
    if (s->mode == KZWR_WRECKAGE_X)
        p->ax = (p->ax + spin) % 3600;
    else if (s->mode == KZWR_WRECKAGE_Y)
        p->ay = (p->ay + spin) % 3600;
    else if (s->mode == KZWR_WRECKAGE_Z)
        p->az = (p->az + spin) % 3600;
    p->x += drift * p->forward[0];
    p->y += drift * p->forward[1];
    p->z += drift * p->forward[2];
    // Near the ground the wreck falls towards the active point; the fall grows from 0 to 20 units
    // over the first 100 counts (counter 50 gives 10) and stays 20 after.
    if (s->altitude < 10000.0f && fr_active && !frrg_active) {
        MTT_vector d = {fr_active->x - p->x, fr_active->y - p->y, fr_active->z - p->z};
        float length = mt_det_vector_length(&d);
        if (length > 0.0f)
            mt_div_vector(&d, length);
        float fall = s->mode_counter <= 100 ? static_cast<float>(s->mode_counter * 20 / 100) : 20.0f;
        p->x += d.x * fall;
        p->y += d.y * fall;
        p->z += d.z * fall;
        // Below 450 the wreck's forward vector is pointed back along the fall, and then the wreck
        // is destroyed.
        if (s->altitude < 450.0f) {
            p->forward[0] = -d.x, p->forward[1] = -d.y, p->forward[2] = -d.z;
            kzshdm_destroy_ship(s, nullptr);
            return;
        }
    }
    // Within 5000 of a station whose docking request returns 0, the salvage is settled there.
    int32_t n = s->nearest_station;
    if (n >= 0 && n < KZST_MAX_STATIONS && s->nearest_station_distance < 5000.0f &&
        kzdk_request_docking(index) == 0)
        kzshsv_settle_salvage(index);
}

void kzshwr_find_salvager(uint32_t index)
{
    KZSHT_ship *w = kzwr_ship(index);
    if (!w || !w->poly)
        return;
    // The salvager field is read as a signed counter: the search runs once it reaches 20, or at
    // once if it reads -1000 or lower; it then restarts at 0.
    int32_t &word = reinterpret_cast<int32_t &>(w->salvager);
    ++word;
    if (word < 20 && word > -1000)
        return;
    word = 0;
    // A linked salvager still in a salvage mode keeps its claim; otherwise both links are dropped
    // and a new salvager is sought.
    if (w->choice[1][0] == 1 && w->choice[1][1] >= 0 && w->choice[1][1] < KZ_MAX_SHIPS) {
        const KZSHT_ship &c = kz_ships[w->choice[1][1]];
        if (c.poly && c.poly->in_use && c.mode >= KZ_MODE_SALVAGE_MODE1 &&
            c.mode <= KZ_MODE_SALVAGE_MODE9)
            return;
    }
    w->choice[1][0] = w->choice[1][1] = -1;
    bool large = w->design.radius > 100.0f;
    int32_t found = -1;
    float best = 0.0f;
    for (int i = 0; i < KZ_MAX_SHIPS; ++i) {
        KZSHT_ship *c = &kz_ships[i];
        // Candidates must be attacking or in patrol mode 3 and more than 0.7 times the wreck's
        // radius; the nearest wins.
        if (!c->poly || !c->poly->in_use || c == w || !kzwr_salvager_purpose(c->purpose, large) ||
            (c->mode != KZ_MODE_ATTACKING && c->mode != KZ_MODE_PATROL_MODE3) ||
            !(c->radius > 0.7f * w->radius))
            continue;
        float d = kzwr_distance(w, c);
        if (found < 0 || d < best) {
            found = i;
            best = d;
        }
    }
    // No candidate, or the nearest at 30000 or farther, leaves the wreck unclaimed.
    if (found < 0 || best >= 30000.0f)
        return;
    // The pair is linked both ways as (1, index) in choice[1].
    KZSHT_ship *c = &kz_ships[found];
    c->mode = KZ_MODE_SALVAGE_MODE1;
    c->choice[1][0] = 1;
    c->choice[1][1] = static_cast<int32_t>(index);
    w->choice[1][0] = 1;
    w->choice[1][1] = found;
}

void kzshwr_squadron_rescue(uint32_t index)
{
    KZSHT_ship *s = kzwr_ship(index);
    if (!s || !s->poly)
        return;
    uint8_t remembered = s->mode;
    kzshmv_execute_mode(index);
    // Acts only when the mode ended while the ship still holds this purpose.
    if (!s->poly || s->purpose != 9 || s->mode != KZ_MODE_ENDED)
        return;
    KZSHT_squadron_ship *entry = nullptr;
    // Stops at the first entry naming this ship, bounded by both the count and the table size.
    for (uint32_t i = 0; kzshsq_squadron_ships && i < kzshsq_squadron_count &&
                         i < static_cast<uint32_t>(KZ_MAX_SHIPS) && !entry;
         ++i)
        if (kzshsq_squadron_ships[i].ship == index)
            entry = &kzshsq_squadron_ships[i];
    if (!entry) {
        LOG_ERROR("Could not Find Squadron Ship ID %d %x", static_cast<int>(kzshsq_squadron_count),
                  index);
        kzshdm_destroy_ship(s, nullptr);
        return;
    }
    if (remembered != KZ_MODE_STATION_DOCKED) {
        LOG_ERROR_AS("kzshwr_squadron_rescue", "UNKNOWN MODE %x -> %x ( Ship ID %x)", remembered,
                     s->mode, index);
        kzshdm_destroy_ship(s, nullptr);
        return;
    }
    // The rescued ship undocks with the purpose it had when it joined, repaired, its police light
    // off and its magazines reset at grade 3.
    s->mode = KZ_MODE_STATION_UNDOCK_P1;
    s->purpose = static_cast<uint8_t>(entry->purpose);
    kzshdm_repair_ship(s);
    s->police_light_angle = -1;
    kzsh_init_missile_magazines(index, 3);
    LOG_TRACE("Rescued Ship %d - %x", static_cast<int>(index), s->purpose);
}
