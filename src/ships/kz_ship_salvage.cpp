// Salvage with the tractor beam: the beam's requests and its frame, the AI salvagers' modes, the
// settlement at a station with its statements, and the beam's model.
#include "base/log.h"
#include "base/maths.h"
#include "base/models.h"
#include "platform/platform_bitmap.h"
#include "platform/platform_display.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "systems/systems.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

// Stays 65535 until kzshsv_create_tractor_beam succeeds and stores its table id.
uint32_t kzshsv_tractor_beam_id = 65535;
// One buffer is shared by the rescue and salvage statements; each statement overwrites what the
// last one left.
char kzshsv_statement_text[KZSHSV_STATEMENT_SIZE];
// Both hooks are null until they are set; while null, the statements are built but go nowhere.
void (*kz_error_statement)(const char *text) = nullptr;
void (*kz_salvage_statement)(uint32_t ship, const char *text) = nullptr;

namespace {

// The tractor state of a beam that is letting go. Requests and releases treat it like an idle
// beam, and kzshsv_move_tractor_beams counts it down to 0.
constexpr uint32_t KZSV_RELEASING = 15;
// The AI salvager's modes, stepped by kzsv_step: 1 chooses, 2 makes room from the wreck, 3 and 4
// approach it, 5 tows towards the nearest station, 6 flies the autopilot to a far station, and 7
// makes room from the station.
constexpr uint8_t KZSV_MODE1 = 112, KZSV_MODE2 = 113, KZSV_MODE3 = 114, KZSV_MODE4 = 115,
                  KZSV_MODE5 = 116, KZSV_MODE6 = 117, KZSV_MODE7 = 118;
// A drifting wreck has a mode from 96 to 99; kzsv_salvage_wreck accepts the wider range up to 104.
constexpr uint8_t KZSV_WRECKAGE_X = 96, KZSV_WRECKAGE_NONE = 99, KZSV_WRECKAGE_MODE9 = 104;
// The statements' underline row: an empty label, then eight bell characters.
constexpr const char *KZSV_UNDERLINE = "\n%-28s   \a\a\a\a\a\a\a\a";

// Checks only the index; unlike kzsv_live, it returns ships that have no poly.
KZSHT_ship *kzsv_ship(uint32_t index)
{
    return kz_ships && index < static_cast<uint32_t>(KZ_MAX_SHIPS) ? &kz_ships[index] : nullptr;
}

// The signed 64-bit argument holds both -1 markers and unsigned towed indices without wrapping. A
// ship counts as live only while its poly is present and in use.
KZSHT_ship *kzsv_live(int64_t index)
{
    if (index < 0 || index >= KZ_MAX_SHIPS || !kz_ships)
        return nullptr;
    KZSHT_ship *s = &kz_ships[index];
    return s->poly && s->poly->in_use ? s : nullptr;
}

// Valid only for pointers into kz_ships.
uint32_t kzsv_index(const KZSHT_ship *s)
{
    return static_cast<uint32_t>(s - kz_ships);
}

MTT_vector kzsv_pos(const KZSHT_ship *s)
{
    return {s->poly->x, s->poly->y, s->poly->z};
}

void kzsv_put(KZSHT_ship *s, const MTT_vector &v)
{
    s->poly->x = v.x;
    s->poly->y = v.y;
    s->poly->z = v.z;
}

void kzsv_move(KZSHT_ship *s)
{
    s->poly->x += s->speed * s->poly->forward[0];
    s->poly->y += s->speed * s->poly->forward[1];
    s->poly->z += s->speed * s->poly->forward[2];
}

// The rate is a divisor in kzsv_turn_takes_longer and kzsv_make_room, so a 0 would divide by zero.
int32_t kzsv_turn_rate(const KZSHT_ship *s)
{
    // A design that cannot turn still gets a finite turn time.
    return s->design.max_rotation > 0 ? static_cast<int32_t>(s->design.max_rotation) : 1;
}

// Only these wrecks can be caught by a new request; a wreck already held is in
// KZ_MODE_WRECKAGE_SALVAGE and is excluded.
bool kzsv_is_drifting_wreck(const KZSHT_ship *w)
{
    return w->purpose == KZ_PURPOSE_WRECK && w->mode >= KZSV_WRECKAGE_X &&
           w->mode <= KZSV_WRECKAGE_NONE;
}

// The wreck drifts on as a release leaves it.
void kzsv_drift(KZSHT_ship *w, float speed)
{
    // The wreck keeps the beam's speed and drifts for 500 to 1499 counter steps.
    w->mode = KZSV_WRECKAGE_NONE;
    w->mode_counter = 0;
    w->mode_duration = 500 + mt_rand() % 1000;
    w->speed = speed;
}

void kzsv_statement(const char *text)
{
    if (kz_error_statement)
        kz_error_statement(text);
}

// Bounded appends to a text of a fixed size.
struct KZSVT_text {
    char *text;
    size_t size;
    size_t length() const { return std::strlen(text); }
    // Appends at the current end of the text, which must already be nul-terminated. When only the
    // terminator's byte is left, nothing is written; otherwise vsnprintf cuts the output to fit.
    // For example, with size 10 and 9 characters used, the append is skipped.
    void add(const char *format, ...) __attribute__((format(printf, 2, 3)))
    {
        size_t used = length();
        if (used + 1 >= size)
            return;
        va_list args;
        va_start(args, format);
        std::vsnprintf(text + used, size - used, format, args);
        va_end(args);
    }
};

// Returns null for an index outside the table or a station not in use.
ECT_market *kzsv_station_market(int32_t station)
{
    if (station >= 0 && station < KZST_MAX_STATIONS && kzst_stations && kzst_stations[station].in_use)
        return &kzst_stations[station].market;
    return nullptr;
}

// A station without a market prices everything at nothing.
const ECT_market *kzsv_priced(const ECT_market *market)
{
    // One zeroed market is shared by all callers; it is cleared again each time it is returned.
    static ECT_market empty;
    if (market)
        return market;
    std::memset(&empty, 0, sizeof empty);
    return &empty;
}

bool kzsv_in_squadron(uint32_t ship)
{
    // Scans at most kzshsq_squadron_count entries, capped at KZ_MAX_SHIPS; an entry in state 3
    // does not count as membership.
    for (uint32_t i = 0; kzshsq_squadron_ships && i < kzshsq_squadron_count &&
                         i < static_cast<uint32_t>(KZ_MAX_SHIPS);
         ++i)
        if (kzshsq_squadron_ships[i].ship == ship && kzshsq_squadron_ships[i].state != 3)
            return true;
    return false;
}

// The hold point: 1.5 radii above the salvager.
MTT_vector kzsv_hold_point(const KZSHT_ship *s)
{
    // The offset lies along the salvager's own up axis, so it turns with the ship: a radius of 100
    // puts the hold point 150 above it in its own frame.
    MTT_vector h = {0.0f, 1.5f * s->radius, 0.0f};
    mt_rotate_vector(&h, s->poly->ax, s->poly->ay, s->poly->az);
    MTT_vector p = kzsv_pos(s);
    return {p.x + h.x, p.y + h.y, p.z + h.z};
}

/*
==================
kzsv_beam_frame

Reaching draws the wreck in and turns it to the salvager's attitude; towing keeps it on the hold
point.
==================
*/
void kzsv_beam_frame(uint32_t index)
{
    // No bounds check here; kzshsv_move_tractor_beams passes only indices inside the table.
    KZSHT_ship *s = &kz_ships[index];
    KZSHT_ship *w = kzsv_live(s->towed_ship);
    if (s->towed_ship >= static_cast<uint32_t>(KZ_MAX_SHIPS))
        LOG_WARNING("Ship %d holds ship %u, which is no ship; the beam lets go",
                    static_cast<int>(index), s->towed_ship);
    if (!w || w->purpose != KZ_PURPOSE_WRECK) {
        kzshsv_release_salvage(index);
        return;
    }
    // While the beam holds, the counter climbs to 201 and drops back to 100, so it stays between
    // 100 and 200.
    if (++s->tractor_counter > 200)
        s->tractor_counter = 100;
    // The sink can release the beam or destroy either ship, so the state and both polys are
    // checked only after it has run.
    kzshsv_sink_tow(index);
    if (!s->poly || !w->poly || s->tractor_state == KZSV_RELEASING || s->tractor_state == 0)
        return;
    MTT_vector h = kzsv_hold_point(s);
    // While towing, the wreck is pinned exactly to the hold point and copies the salvager's
    // attitude.
    if (s->tractor_state == KZ_TRACTOR_TOWING) {
        kzsv_put(w, h);
        w->poly->ax = s->poly->ax;
        w->poly->ay = s->poly->ay;
        w->poly->az = s->poly->az;
        kz_reset_orientation(w->poly);
        return;
    }
    // While reaching, the wreck is first carried along by this frame's motion of the salvager,
    // then drawn at most 4 units towards the hold point: a gap of 10 becomes 6, and any gap under
    // 5 snaps shut.
    for (int k = 0; k < 3; ++k)
        (&w->poly->x)[k] += s->speed * s->poly->forward[k];
    MTT_vector p = kzsv_pos(w);
    MTT_vector d = {h.x - p.x, h.y - p.y, h.z - p.z};
    float distance = mt_det_vector_length(&d);
    if (distance < 5.0f) {
        kzsv_put(w, h);
    } else {
        mt_div_vector(&d, distance);
        kzsv_put(w, {p.x + d.x * 4.0f, p.y + d.y * 4.0f, p.z + d.z * 4.0f});
    }
    // Each of the wreck's angles turns towards the salvager's at the rate of the wreck's own
    // design.
    int32_t rate = static_cast<int32_t>(w->design.max_rotation);
    uint32_t *angles[3] = {&w->poly->ax, &w->poly->ay, &w->poly->az};
    const uint32_t targets[3] = {s->poly->ax, s->poly->ay, s->poly->az};
    bool equal = true;
    for (int k = 0; k < 3; ++k) {
        *angles[k] = static_cast<uint32_t>(mt_turn_angle(static_cast<int32_t>(*angles[k]),
                                                         static_cast<int32_t>(targets[k]), rate, rate));
        equal = equal && *angles[k] == targets[k];
    }
    kz_reset_orientation(w->poly);
    // Towing begins only in a frame that both closed the gap and matched all three angles.
    if (distance < 5.0f && equal)
        s->tractor_state = KZ_TRACTOR_TOWING;
}

/* ---- the AI salvager's modes ---- */

// Steers at a point and flies on: the turn, the level with a planet, the atmosphere rule and the
// acceleration every approach step shares.
void kzsv_fly_at(KZSHT_ship *s, const MTT_vector &point, bool level)
{
    // Shared by the steps that move freely; the ship levels with the planet only when asked to and
    // when both remaining turn angles are within 30.
    MTT_vector from = kzsv_pos(s);
    float distance;
    uint32_t ax, ay, az;
    kz_det_direction_to_point(&from, &point, &distance, &ax, &ay, &az);
    int32_t tx = static_cast<int32_t>(ax), ty = static_cast<int32_t>(ay);
    kz_turn_towards(kzsv_turn_rate(s), &s->poly->ax, &s->poly->ay, &tx, &ty);
    kz_reset_orientation(s->poly);
    if (level && kz_angle_within(tx, 30) && kz_angle_within(ty, 30))
        kz_level_with_planet(s);
    kzshmv_check_atmosphere(s);
    s->acceleration = 0.1f;
    s->speed += 0.1f;
    if (s->speed > s->max_speed)
        s->speed = s->max_speed;
    kzsv_move(s);
}

bool kzsv_turn_takes_longer(const KZSHT_ship *s, float distance, uint32_t a, uint32_t b)
{
    // Half the flight time at top speed is compared with each angle divided by the turn rate,
    // using integer division. For example, distance 10000 at max speed 50 gives 100, and an angle
    // of 1800 at rate 10 gives 180, so the turn takes longer.
    float t = (distance / s->max_speed) * 0.5f;
    int32_t rate = kzsv_turn_rate(s);
    return t < static_cast<float>(static_cast<int32_t>(a) / rate) ||
           t < static_cast<float>(static_cast<int32_t>(b) / rate);
}

// The wreck named by the salvager's second pair, while the salvage can go on.
KZSHT_ship *kzsv_salvage_wreck(KZSHT_ship *s)
{
    // A wreck already held must be held by this salvager: its own first pair must be flagged and
    // name the salvager's index.
    if (s->choice[1][0] != 1)
        return nullptr;
    KZSHT_ship *w = kzsv_live(s->choice[1][1]);
    if (!w || w->purpose != KZ_PURPOSE_WRECK || w->mode < KZSV_WRECKAGE_X ||
        w->mode > KZSV_WRECKAGE_MODE9)
        return nullptr;
    if (w->mode == KZ_MODE_WRECKAGE_SALVAGE && !(w->choice[0][0] == 1 && w->choice[0][1] ==
                                                 static_cast<int32_t>(kzsv_index(s))))
        return nullptr;
    return w;
}

const KZSTT_station *kzsv_nearest_station(const KZSHT_ship *s)
{
    int32_t n = s->nearest_station;
    if (n < 0 || n >= KZST_MAX_STATIONS || !kzst_stations || !kzst_stations[n].in_use)
        return nullptr;
    return &kzst_stations[n];
}

// Declared ahead because the make-room, approach and tow steps hand control back to it.
void kzsv_step(KZSHT_ship *s, KZSHT_ship *w);

// Makes room from a point: flies away from it while the turn would take too long.
void kzsv_make_room(KZSHT_ship *s, KZSHT_ship *w, const MTT_vector &from, float near)
{
    MTT_vector p = kzsv_pos(s);
    // At zero distance, away stays the zero vector and the target collapses onto the point itself.
    MTT_vector away = {p.x - from.x, p.y - from.y, p.z - from.z};
    float d = mt_det_vector_length(&away);
    if (d > 0.0f)
        mt_div_vector(&away, d);
    float t = (d / s->max_speed) * 0.5f;
    // The ship keeps flying towards a spot 100000 beyond the point while the half travel time is
    // no more than 1800 over the turn rate, or while it is within near.
    if (t <= static_cast<float>(1800 / kzsv_turn_rate(s)) || d <= near) {
        kzsv_fly_at(s, {from.x + away.x * 100000.0f, from.y + away.y * 100000.0f,
                        from.z + away.z * 100000.0f},
                    true);
        // Making room from the station with no beam left ends the salvage.
        if (s->mode == KZSV_MODE7 && (s->tractor_state == 0 || s->tractor_state == KZSV_RELEASING))
            s->mode = KZ_MODE_ENDED;
        return;
    }
    // Once there is room, control passes at once to the next step: back to towing from mode 7, and
    // to the approach from mode 2.
    s->mode = s->mode == KZSV_MODE7 ? KZSV_MODE5 : KZSV_MODE3;
    kzsv_step(s, w);
}

void kzsv_approach(KZSHT_ship *s, KZSHT_ship *w, bool last)
{
    MTT_vector wp = kzsv_pos(w);
    // The aim point lies below the wreck by both radii, because a request succeeds only when the
    // wreck is above the salvager.
    MTT_vector point = {wp.x, wp.y - (w->radius + s->radius), wp.z};
    MTT_vector from = kzsv_pos(s);
    float distance;
    uint32_t ax, ay, az;
    kz_det_direction_to_point(&from, &point, &distance, &ax, &ay, &az);
    // The reach is the larger of 1.1 times both radii and 1.8 times the wreck's radius: with radii
    // 100 and 50, 165 against 180 gives 180.
    float reach = 1.1f * (w->radius + s->radius);
    if (reach < 1.8f * w->radius)
        reach = 1.8f * w->radius;
    uint32_t index = kzsv_index(s);
    if (!last) {
        int32_t tx = static_cast<int32_t>(ax), ty = static_cast<int32_t>(ay);
        kz_turn_towards(kzsv_turn_rate(s), &s->poly->ax, &s->poly->ay, &tx, &ty);
        kz_reset_orientation(s->poly);
        if (kz_angle_within(tx, 30) && kz_angle_within(ty, 30)) {
            MTT_vector down = {0.0f, -1.0f, 0.0f};
            // When the ship is nearly aligned and kz_align_up_vector returns 1 for (0, -1, 0), the
            // final approach in mode 4 takes over in the same update.
            if (kz_align_up_vector(s, &down) == 1) {
                s->mode = KZSV_MODE4;
                kzsv_step(s, w);
                return;
            }
        }
        if (distance < reach && kzshsv_request_salvage(index) == 0) {
            s->mode = KZSV_MODE5;
            return;
        }
        // This approach moves without the leveling that kzsv_fly_at would apply.
        kzshmv_check_atmosphere(s);
        s->acceleration = 0.1f;
        s->speed += 0.1f;
        if (s->speed > s->max_speed)
            s->speed = s->max_speed;
        kzsv_move(s);
        return;
    }
    kzsv_fly_at(s, point, false);
    if (distance >= reach || kzshsv_request_salvage(index) != 0)
        return;
    s->mode = KZSV_MODE5;
    uint32_t p = s->purpose;
    bool raider = p == KZ_PURPOSE_A_RAIDER || p == KZ_PURPOSE_AF_RAID || p == KZ_PURPOSE_AF_WS_RD ||
                  p == KZ_PURPOSE_N_RAIDER || p == KZ_PURPOSE_RN_WS_RD || p == KZ_PURPOSE_PRIVATEER;
    // A raider that catches a wreck other than ship 0, with both purposes nonzero, leaves through
    // a wormhole together with the wreck.
    if (raider && w != &kz_ships[0] && w->purpose != 0 && w->base_purpose != 0) {
        s->mode = w->mode = KZ_MODE_WORMHOLE_ENTER;
        s->mode_counter = w->mode_counter = 0;
    }
}

void kzsv_tow(KZSHT_ship *s, KZSHT_ship *w)
{
    const KZSTT_station *st = kzsv_nearest_station(s);
    if (!st) {
        // Nowhere to tow to: the wreck is let go and the salvage ends.
        kzshsv_release_salvage(kzsv_index(s));
        s->mode = KZ_MODE_ENDED;
        return;
    }
    // Beyond 30000 the autopilot takes over; autopilot_step 0 makes mode 6 set its nav target on
    // the first step.
    if (s->nearest_station_distance > 30000.0f) {
        s->mode = KZSV_MODE6;
        s->autopilot_step = 0;
        kzsv_step(s, w);
        return;
    }
    MTT_vector from = kzsv_pos(s), to = {st->position[0], st->position[1], st->position[2]};
    float d;
    uint32_t a, b, c;
    kz_det_direction_to_point(&from, &to, &d, &a, &b, &c);
    // A turn that takes too long, or a station under 2000 away, sends the ship to make room from
    // the station first.
    if (kzsv_turn_takes_longer(s, d, a, b) || d < 2000.0f) {
        s->mode = KZSV_MODE7;
        kzsv_step(s, w);
        return;
    }
    kzsv_fly_at(s, to, true);
    if (s->tractor_state == 0 || s->tractor_state == KZSV_RELEASING) {
        s->mode = KZ_MODE_ENDED;
    } else if (d < 4000.0f) {
        // Within 4000 the wreck is let go to drift, and the beam's work ends.
        kzshsv_release_salvage(kzsv_index(s));
        w->salvager = static_cast<uint32_t>(-500);
        s->mode = KZ_MODE_ENDED;
    }
}

// Steps that hand over "at once" could hand back and forth between towing and making room; a
// few hand-overs an update are enough.
int kzsv_depth = 0;

void kzsv_step(KZSHT_ship *s, KZSHT_ship *w)
{
    // Past four nested hand-overs the step does nothing this update; the Depth guard lowers the
    // count again on every return.
    if (kzsv_depth > 4)
        return;
    struct Depth {
        Depth() { ++kzsv_depth; }
        ~Depth() { --kzsv_depth; }
    } depth;
    switch (s->mode) {
    case KZSV_MODE1: {
        MTT_vector from = kzsv_pos(s), to = kzsv_pos(w);
        float d;
        uint32_t a, b, c;
        kz_det_direction_to_point(&from, &to, &d, &a, &b, &c);
        // A turn that would outlast the flight makes room first; otherwise the approach starts in
        // the same update.
        s->mode = kzsv_turn_takes_longer(s, d, a, b) ? KZSV_MODE2 : KZSV_MODE3;
        kzsv_step(s, w);
        break;
    }
    case KZSV_MODE2: kzsv_make_room(s, w, kzsv_pos(w), 5000.0f); break;
    case KZSV_MODE3: kzsv_approach(s, w, false); break;
    case KZSV_MODE4: kzsv_approach(s, w, true); break;
    case KZSV_MODE5: kzsv_tow(s, w); break;
    case KZSV_MODE6: {
        const KZSTT_station *st = kzsv_nearest_station(s);
        if (!st) {
            kzshsv_release_salvage(kzsv_index(s));
            s->mode = KZ_MODE_ENDED;
            break;
        }
        // Sets the target only on entry; later steps leave the autopilot's state as it is.
        if (s->autopilot_step == 0)
            kzshnv_set_nav_target(s, KZNV_KIND_STATION, static_cast<uint32_t>(s->nearest_station),
                                  st->position, st->radius);
        kzshnv_move_auto_pilot(s);
        // The same arrival test the patrol uses: autopilot step 3 with speed under max plus 2
        // hands over to towing.
        if (s->autopilot_step == 3 && s->speed < s->max_speed + 2.0f)
            s->mode = KZSV_MODE5;
        break;
    }
    case KZSV_MODE7: {
        const KZSTT_station *st = kzsv_nearest_station(s);
        if (!st) {
            kzshsv_release_salvage(kzsv_index(s));
            s->mode = KZ_MODE_ENDED;
            break;
        }
        kzsv_make_room(s, w, {st->position[0], st->position[1], st->position[2]}, 5000.0f);
        break;
    }
    default: break;
    }
}

// The wreck is caught without flying the approach.
void kzsv_latch(KZSHT_ship *s, KZSHT_ship *w)
{
    // Sets the same fields as a granted request but skips its checks, beam_on and beam_scale.
    s->tractor_state = KZ_TRACTOR_REACHING;
    s->towed_ship = static_cast<uint32_t>(w - kz_ships);
    s->tractor_counter = 0;
    w->mode = KZ_MODE_WRECKAGE_SALVAGE;
    w->choice[0][0] = 1;
    w->choice[0][1] = static_cast<int32_t>(kzsv_index(s));
}

} // namespace

/*
==================
kzshsv_request_salvage

The tests run in a fixed order, so the size refusal comes before the not-a-wreck one.
==================
*/
uint32_t kzshsv_request_salvage(uint32_t index)
{
    // Return codes: 0 granted; 15 beam busy; 16 no salvager, no other ship within 3 radii, or not
    // a drifting wreck; 17 wreck too large; 18 wreck not above.
    KZSHT_ship *s = kzsv_ship(index);
    if (!s || !s->poly)
        return 16;
    if (s->tractor_state != 0 && s->tractor_state != KZSV_RELEASING)
        return 15;
    KZSHT_ship *w = kzsv_live(s->nearest_ship);
    if (!w || w == s || s->nearest_ship_radii > 3.0f)
        return 16;
    // For example, a salvager of radius 100 cannot take a wreck of radius 150, since 105 is more
    // than 100.
    if (0.7f * w->radius > s->radius)
        return 17;
    if (!kzsv_is_drifting_wreck(w))
        return 16;
    MTT_vector up = {0.0f, 1.0f, 0.0f};
    mt_rotate_vector(&up, s->poly->ax, s->poly->ay, s->poly->az);
    MTT_vector sp = kzsv_pos(s), wp = kzsv_pos(w);
    MTT_vector u = {wp.x - sp.x, wp.y - sp.y, wp.z - sp.z};
    float length = mt_det_vector_length(&u);
    if (length > 0.0f)
        mt_div_vector(&u, length);
    // A dot product under 0.5 puts the wreck more than 60 degrees away from the salvager's up
    // axis.
    if (up.x * u.x + up.y * u.y + up.z * u.z < 0.5f)
        return 18;
    s->tractor_state = KZ_TRACTOR_REACHING;
    s->beam_on = 1;
    s->towed_ship = static_cast<uint32_t>(s->nearest_ship);
    // Keeps the distance and radii seen at the moment of the catch.
    s->beam_scale[0] = s->nearest_ship_distance;
    s->beam_scale[1] = s->nearest_ship_radii;
    s->tractor_counter = 0;
    w->mode = KZ_MODE_WRECKAGE_SALVAGE;
    w->choice[0][0] = 1;
    w->choice[0][1] = static_cast<int32_t>(index);
    return 0;
}

uint32_t kzshsv_release_salvage(uint32_t index)
{
    KZSHT_ship *s = kzsv_ship(index);
    // Releasing an idle or already releasing beam changes nothing; every path returns 0.
    if (!s || s->tractor_state == 0 || s->tractor_state == KZSV_RELEASING)
        return 0;
    s->tractor_state = KZSV_RELEASING;
    KZSHT_ship *w = kzsv_live(s->towed_ship);
    // Only a wreck that is still a wreck is set drifting; the statement goes out only for a player
    // ship.
    if (w && w->purpose == KZ_PURPOSE_WRECK) {
        kzsv_drift(w, s->speed);
        if (s->player)
            kzsv_statement("Salvage Release");
    }
    return 0;
}

void kzshsv_dislodge_salvage(uint32_t wreck)
{
    KZSHT_ship *w = kzsv_ship(wreck);
    if (!w || !w->poly || w->mode != KZ_MODE_WRECKAGE_SALVAGE || w->choice[0][0] != 1)
        return;
    // The holder is read from the wreck's own pair; the holder's towed_ship is not compared.
    KZSHT_ship *s = kzsv_live(w->choice[0][1]);
    if (!s)
        return;
    if (s == &kz_ships[0])
        kzsv_statement("SALVAGE DISLODGED");
    kzsv_drift(w, s->speed);
    s->tractor_state = KZSV_RELEASING;
}

/*
==================
kzshsv_move_tractor_beams

A release before the beam's first frame leaves its counter at 0, so the unsigned count wraps on
the next step and the beam stays releasing for 99 frames.
==================
*/
void kzshsv_move_tractor_beams()
{
    // From a clamped 100, a releasing beam takes 98 updates to fall below 3 and go idle.
    for (uint32_t i = 0; kz_ships && i < static_cast<uint32_t>(KZ_MAX_SHIPS); ++i) {
        KZSHT_ship *s = &kz_ships[i];
        if (!s->poly)
            continue;
        switch (s->tractor_state) {
        case KZ_TRACTOR_REACHING:
        case KZ_TRACTOR_TOWING: kzsv_beam_frame(i); break;
        case KZSV_RELEASING:
            if (s->tractor_counter > 100)
                s->tractor_counter = 100;
            --s->tractor_counter;
            if (s->tractor_counter < 3)
                s->tractor_state = 0;
            break;
        default: break;
        }
    }
}

/*
==================
kzshsv_sink_tow

Low over a live surface the salvager and its wreck are pulled down together; either is lost near
the ground, the wreck after the beam has let it go.
==================
*/
void kzshsv_sink_tow(uint32_t index)
{
    KZSHT_ship *s = kzsv_ship(index);
    // Acts only below 10000, while fr_active is set and frrg_active is not.
    if (!s || !s->poly || s->altitude >= 10000.0f || !fr_active || frrg_active)
        return;
    KZSHT_ship *w = kzsv_live(s->towed_ship);
    MTT_vector p = kzsv_pos(s);
    MTT_vector d = {fr_active->x - p.x, fr_active->y - p.y, fr_active->z - p.z};
    float length = mt_det_vector_length(&d);
    if (length > 0.0f)
        mt_div_vector(&d, length);
    // Both ships move 20 units towards the surface's centre; w may be null when nothing is towed.
    for (KZSHT_ship *t : {s, w})
        if (t)
            kzsv_put(t, {t->poly->x + d.x * 20.0f, t->poly->y + d.y * 20.0f, t->poly->z + d.z * 20.0f});
    if (s->altitude < 250.0f) {
        // The destroyed ship's forward vector is pointed away from the centre before
        // kzshdm_destroy_ship runs.
        s->poly->forward[0] = -d.x, s->poly->forward[1] = -d.y, s->poly->forward[2] = -d.z;
        kzshdm_destroy_ship(s, nullptr);
    }
    if (w && w->poly && w->altitude < 250.0f) {
        // The beam is released before the wreck is destroyed, so the wreck is let go first.
        kzshsv_release_salvage(index);
        w->poly->forward[0] = -d.x, w->poly->forward[1] = -d.y, w->poly->forward[2] = -d.z;
        kzshdm_destroy_ship(w, nullptr);
    }
}

void kzshsv_move_salvage(uint32_t index)
{
    KZSHT_ship *s = kzsv_ship(index);
    if (!s || !s->poly)
        return;
    KZSHT_ship *w = kzsv_salvage_wreck(s);
    if (!w) {
        s->mode = KZ_MODE_ENDED;
        return;
    }
    const KZSTT_station *st = kzsv_nearest_station(s);
    // A salvager still approaching within 1.3 station radii turns away and lets go; once towing,
    // it is not diverted.
    if (s->mode >= KZSV_MODE1 && s->mode <= KZSV_MODE4 && st && s->nearest_station_radii < 1.3f) {
        s->mode = KZ_MODE_AVOID_STATION;
        kzshsv_release_salvage(index);
        return;
    }
    kzsv_step(s, w);
}

void kzshsv_move_salvage_far(uint32_t index)
{
    KZSHT_ship *s = kzsv_ship(index);
    if (!s || !s->poly)
        return;
    KZSHT_ship *w = kzsv_salvage_wreck(s);
    if (!w) {
        s->mode = KZ_MODE_ENDED;
        return;
    }
    // Far away, the approach is skipped: the wreck is caught at once and towing begins.
    if (s->mode >= KZSV_MODE1 && s->mode <= KZSV_MODE4) {
        kzsv_latch(s, w);
        s->mode = KZSV_MODE5;
    }
    switch (s->mode) {
    case KZSV_MODE5:
        kzsv_step(s, w);
        // Delivery follows only if the tow step left the mode at 5; a ship that has moved on to
        // mode 6 or 7 flies on.
        if (s->mode == KZSV_MODE5)
            kzshsv_deliver_salvage(index);
        break;
    case KZSV_MODE6: kzsv_step(s, w); break;
    case KZSV_MODE7: kzshsv_deliver_salvage(index); break;
    default: break;
    }
}

/*
==================
kzshsv_deliver_salvage

Without a station near the salvager there is nowhere to deliver: nothing is settled and the mode
ends.
==================
*/
void kzshsv_deliver_salvage(uint32_t index)
{
    KZSHT_ship *s = kzsv_ship(index);
    if (!s || !s->poly)
        return;
    KZSHT_ship *w = kzsv_salvage_wreck(s);
    const KZSTT_station *st = kzsv_nearest_station(s);
    if (!w || !st) {
        if (w)
            kzshsv_release_salvage(index);
        s->mode = KZ_MODE_ENDED;
        return;
    }
    uint32_t wi = kzsv_index(w);
    // The wreck is sold at the station nearest the salvager.
    w->station = s->nearest_station;
    kzshsv_settle_salvage(wi);
    // The beam lets go of what it delivered, or its frames would drag the docked ship out of
    // its port towards the salvager.
    s->tractor_state = 0;
    // A wreck that cannot dock is deleted.
    if (w->poly && kzdk_dock_at_station(wi, static_cast<uint32_t>(s->nearest_station)) != 0)
        kz_delete_ship(w);
    s->mode = KZ_MODE_ENDED;
}

void kzshsv_add_salvage(KZSHT_ship *salvager, const KZSHT_ship *wreck)
{
    if (!salvager || !wreck)
        return;
    // Entry 1 counts wrecks and entry 3 adds up their cargo capacity; entries 5, 7, 9 and 11 count
    // wrecks by their base purpose.
    uint32_t *t = salvager->tally.values;
    t[1] += 1;
    t[3] += wreck->design.cargo_capacity;
    switch (wreck->base_purpose) {
    case KZ_PURPOSE_PIRACY: case KZ_PURPOSE_PRIVATEER: t[5] += 1; break;
    case KZ_PURPOSE_POLICE: t[9] += 1; break;
    case KZ_PURPOSE_A_RAIDER: case KZ_PURPOSE_A_FORCES: case KZ_PURPOSE_AF_RAID:
    case KZ_PURPOSE_AF_WSHIP: case KZ_PURPOSE_AF_WS_RD: t[7] += 1; break;
    case KZ_PURPOSE_NAVY: case KZ_PURPOSE_N_RAIDER: case KZ_PURPOSE_RN_WSHIP:
    case KZ_PURPOSE_RN_WS_RD: t[11] += 1; break;
    default: break;
    }
}

void kzshsv_create_rescue_statement(uint32_t index)
{
    KZSHT_ship *w = kzsv_ship(index);
    if (!w)
        return;
    // The registration is printed as at most 7 characters.
    std::snprintf(kzshsv_statement_text, sizeof kzshsv_statement_text, "\nShip %7.7s rescued",
                  w->registration);
    if (kz_post_message)
        kz_post_message("Rescue Statement", "Space Station", kzshsv_statement_text);
}

/*
==================
kzshsv_create_cargo_manifest

The manifest stops once the text passes 4600 characters; every append is bounded by the text's
size as well.
==================
*/
void kzshsv_create_cargo_manifest(uint32_t index, char *text, size_t size)
{
    KZSHT_ship *s = kzsv_ship(index);
    // Appends to the text already in place and does nothing once it holds 4601 or more characters.
    if (!s || !s->poly || !text || size == 0 || std::strlen(text) >= 4601)
        return;
    KZSVT_text t = {text, size};
    t.add("\n\n\nCARGO MANIFEST");
    t.add("\n---------------------------------------");
    uint32_t loaded[20];
    kzsh_count_loaded_missiles(index, loaded);
    auto entry = [&](const char *name, uint32_t count) {
        if (count == 0)
            return true;
        t.add("\n%-20.20s         : %-6d", name, static_cast<int>(count));
        // Empty entries are skipped, and the first entry that takes the text past 4600 ends the
        // manifest.
        return t.length() <= 4600;
    };
    for (int r = 0; r < EC_GOODS; ++r)
        if (!entry(ec_goods[r].name, s->holds[0][r]))
            return;
    for (int r = 0; r < SDWD_GUNS; ++r)
        if (!entry(sdwd_guns[r].name, s->holds[1][r]))
            return;
    for (int r = 0; r < SDWD_BEAM_WEAPONS; ++r)
        if (!entry(sdwd_beam_weapons[r].name, s->holds[2][r]))
            return;
    // Missiles count those loaded as well as those in the hold.
    for (int r = 0; r < SDWD_MISSILES; ++r)
        if (!entry(sdwd_missiles[r].name, loaded[r] + s->holds[3][r]))
            return;
    for (int r = 0; r < EC_EQUIPMENT; ++r)
        if (!entry(ec_equipment[r].name, s->holds[4][r]))
            return;
}

void kzshsv_create_salvage_statement(uint32_t wreck, uint32_t salvager)
{
    KZSHT_ship *w = kzsv_ship(wreck), *s = kzsv_ship(salvager);
    kzshsv_statement_text[0] = '\0';
    if (!w || !s)
        return;
    KZSVT_text t = {kzshsv_statement_text, sizeof kzshsv_statement_text};
    // Ship 0 gets no salvaged-by line.
    if (salvager != 0)
        t.add("\nShip Salvaged by        : %7.7s\n", s->registration);
    // Below 0 is as illegal as above 29: either would index outside the station table.
    if (w->station < 0 || w->station > 29) {
        LOG_ERROR_AS("kz_ship_salvage", "Illegal Station ID %d", static_cast<int>(w->station));
        w->station = 1;
    }
    const ECT_market *market = kzsv_priced(kzsv_station_market(w->station));
    kzsh_det_ship_cost(w, market);
    int32_t value = static_cast<int32_t>(w->cost_totals[2]);
    int32_t repair = static_cast<int32_t>(w->cost_totals[3]);
    int32_t cargo = kzsh_det_cargo_value(wreck, market);
    t.add("\nSalvaged Ship           : %s", w->design.name);
    t.add("\nRegistration            : %7.7s", w->registration);
    t.add("\nMarket Value of Ship    : \xA3%d", value);
    t.add("\n\nCost to repair following components :");
    // A component count at or above KZSH_MAX_COMPONENTS lists no components at all.
    uint32_t count = w->design.comp_count < KZSH_MAX_COMPONENTS ? w->design.comp_count : 0;
    for (uint32_t i = 0; i < count; ++i)
        if (w->costs[i][3] > 0) {
            uint32_t type = w->design.comps[i].type;
            // Type numbers 150 and above print as UNKNOWN.
            t.add("\n%-28s : \xA3%7d", type < 150 ? sdsh_comp_type_names[type] : "UNKNOWN",
                  static_cast<int>(w->costs[i][3]));
        }
    t.add(KZSV_UNDERLINE, "");
    t.add("\n%-28s : \xA3%7d", "Total Cost", repair);
    t.add("\n\nValue of Ship = Market Value-Repair Cost");
    t.add("\nValue of Ship = \xA3%d - \xA3%d", value, repair);
    // For example, a value of 50000 with repairs of 8000 shows 42000; adding cargo worth 2000
    // credits 44000.
    t.add("\nValue of Ship = \xA3%d", value - repair);
    // The manifest is given the whole buffer, so it appends after the lines already written.
    kzshsv_create_cargo_manifest(wreck, kzshsv_statement_text, sizeof kzshsv_statement_text);
    t.add(KZSV_UNDERLINE, "");
    t.add("\n%-28.28s : \xA3%d", "Total Value of Cargo", cargo);
    t.add("\n\nYour account has been credited : \xA3%d", value - repair + cargo);
    if (kz_post_message)
        kz_post_message("Salvage Statement", "Space Station", kzshsv_statement_text);
}

/*
==================
kzshsv_settle_salvage

A payment below nothing takes nothing from the player's cash.
==================
*/
void kzshsv_settle_salvage(uint32_t wreck)
{
    KZSHT_ship *w = kzsv_ship(wreck);
    if (!w)
        return;
    // Without a flagged pair, -1 makes kzsv_live return null, and the wreck is reported as
    // salvaged by -1.
    int32_t salvager = w->choice[0][0] == 1 ? w->choice[0][1] : -1;
    KZSHT_ship *s = kzsv_live(salvager);
    if (!s) {
        mi_ship_salvaged(wreck, -1);
        return;
    }
    kzshsv_add_salvage(s, w);
    uint32_t si = static_cast<uint32_t>(salvager);
    // A computer salvager outside the squadron is only reported; its tally was added above.
    if (si != 0 && !kzsv_in_squadron(si)) {
        mi_ship_salvaged(wreck, salvager);
        return;
    }
    if (kzsv_in_squadron(wreck)) {
        kzshsv_create_rescue_statement(wreck);
        // A squadron wreck is rescued instead of sold: no statement, no payment, no unloading.
        w->purpose = 9; // U-RESCUE
        return;
    }
    kzshsv_create_salvage_statement(wreck, si);
    ECT_market *market = kzsv_station_market(w->station);
    // Computed in 64 bits so that three 32-bit terms cannot overflow. For example, 3000 minus 5000
    // plus 1000 gives -1000, which pays 0.
    int64_t pay = int64_t{static_cast<int32_t>(w->cost_totals[2])} -
                  static_cast<int32_t>(w->cost_totals[3]) +
                  kzsh_det_cargo_value(wreck, kzsv_priced(market));
    // The pay goes to ship 0 even when a squadron ship did the salvage.
    kzsh_add_cash(&kz_ships[0], pay > 0 ? pay : 0);
    kzsh_unload_ship_cargo(wreck, market, 1);
    if (si == 0 && kz_salvage_statement)
        kz_salvage_statement(wreck, kzshsv_statement_text);
    mi_ship_salvaged(wreck, 0);
    // Criminal bounties and alien captures are paid only in a system whose race is 0.
    bool human = sl_system_state.race == 0;
    if (human && kzshcr_det_bounty(wreck) > 0)
        kzshcr_capture_criminal(wreck, si);
    uint32_t b = w->base_purpose;
    if (human && (b == KZ_PURPOSE_A_RAIDER || b == KZ_PURPOSE_A_FORCES || b == KZ_PURPOSE_AF_RAID ||
                  b == KZ_PURPOSE_AF_WSHIP || b == KZ_PURPOSE_AF_WS_RD))
        kzshal_reward_capture(wreck, si);
}

/*
==================
kzshsv_create_tractor_beam

Nineteen rings of four vertices about the y axis, joined by eight triangles a span.
==================
*/
void kzshsv_create_tractor_beam()
{
    uint32_t id = sp_find_free_poly_def_table();
    SPT_d3d_poly_def *model = nullptr;
    uint32_t size_class = 0;
    if (id == SP_NO_POLY_DEF || sp_find_free_poly_def(432, &model, &size_class) != 0 || !model) {
        LOG_ERROR("Unable to find Free Poly Def");
        return;
    }
    sp_poly_table[id].size_class = size_class;
    sp_poly_table[id].model = model;
    D3DVERTEX *v = sp_poly_def_vertices(model);
    uint16_t *idx = sp_poly_def_indexes(model, size_class);
    const float corners[4][4] = {{0.0f, 0.0f, 1.0f, 0.0f},
                                 {0.0f, 0.0f, 0.75f, 0.0f},
                                 {0.0f, -0.05f, 0.85f, 0.15625f},
                                 {0.0f, 0.05f, 0.85f, 0.15625f}};
    uint32_t n = 0;
    // Angles 0 to 3600 in steps of 200 give 19 rings of 4, 76 vertices in all; the last ring, at
    // 3600 % 3600 = 0, lies on the first.
    for (uint32_t a = 0; a <= 3600; a += 200)
        for (const auto &c : corners) {
            MTT_vector p = {c[0], c[1], c[2]};
            mt_rotate_vector(&p, 0, a % 3600, 0);
            v[n++] = {p.x, p.y, p.z, 1.0f, 0.0f, 0.0f, 0.46875f, c[3]};
        }
    uint32_t faces = 0;
    // Eighteen spans of 8 triangles give 144; the highest index used, i + 7 = 75, is the last
    // vertex.
    for (uint32_t i = 0; i < 72; i += 4) {
        const uint32_t tri[8][3] = {{i, i + 4, i + 2},     {i + 2, i + 4, i + 6},
                                    {i + 2, i + 6, i + 1}, {i + 1, i + 6, i + 5},
                                    {i, i + 3, i + 4},     {i + 3, i + 7, i + 4},
                                    {i + 3, i + 1, i + 7}, {i + 1, i + 5, i + 7}};
        for (const auto &f : tri) {
            for (int k = 0; k < 3; ++k)
                idx[faces * 3 + k] = static_cast<uint16_t>(f[k]);
            ++faces;
        }
    }
    // The record counts the 144 triangles it holds: the renderer draws as many faces and indexes as
    // the record gives, so counts left at 0 would draw no beam.
    kzsh_finish_weapon_model(model, size_class, "TRACTOR BEAM", n, idx, faces);
    // Stored only after the model is complete; if creation fails, the id stays 65535.
    kzshsv_tractor_beam_id = id;
}
