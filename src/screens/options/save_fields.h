// The saved ship record's field table: one line per field gives its file offset, its width in the
// file, the live field and the check the validation makes. The writer, the reader and the check
// all expand this one table, so they cannot drift apart. Private to the saved-game files.
#pragma once
#include <cstdint>

// File widths.
enum SVW_width : uint8_t { SVW_U8, SVW_U16, SVW_U32, SVW_F32 };
// Field checks of the validation.
enum SVC_check : uint8_t {
    // Each table line's live value is tested against its check. SVC_ANY accepts every bit pattern,
    // and is what the counters, cash, holds, crime counts, types and index words without a set
    // range use. Fields that may hold -1 are four-byte words, so -1 sits in the file with all bits
    // set; the "-1 or" checks below admit that one word besides their range.
    SVC_ANY,
    // Rejects NaN and infinities but sets no size. It is used for speeds, accelerations, heights,
    // ranges, beam scales and the placed model's right, up and forward rows, and for the missile's
    // age, which the table reads as a float.
    SVC_FINITE,  // a float, finite
    // The size bound keeps world positions in reach. It guards the landing spot, both navigation
    // points, the formation offset and the x, y and z of every placed model. The bound is on size,
    // so 2e12 fails while -5e11 passes.
    SVC_POS,     // a finite float below 1e12 in size
    // Only the two model scales, p.scale and m.poly.scale, use this. Zero and negatives fail, so
    // 0.0 is refused though SVC_FINITE would take it.
    SVC_SCALE,   // a finite float above 0
    // The three angles ax, ay and az of the ship's placed model and of the missile's are four-byte
    // words checked here: 3599 passes and 3600 fails.
    SVC_ANGLE,   // below 3600
    // Only s.player, the word at 2356, uses this. It must be exactly 0 or 1, so any other nonzero
    // word is refused rather than read as true.
    SVC_FLAG,    // 0 or 1
    // s.weapon_grade, the one-byte field at 140, is checked here; a byte of 6 or more is a fault.
    SVC_GRADE,   // 0-5
    // Shared by s.purpose and s.base_purpose, so both words, at 2428 and 2432, must lie in 0-20.
    SVC_PURPOSE, // 0-20
    // Only s.crime.status uses this. The six crime counts before it take SVC_ANY, so any tally
    // passes while the status word must be 0-6.
    SVC_CRIME,   // 0-6
    // Used by s.station. The range 0-29 matches the station numbers the target display keeps, and
    // -1 is the one value past it that passes.
    SVC_STATION, // -1 or below 30
    // Used by s.port at 2564: 36 and above fail, as does any negative but -1.
    SVC_PORT,    // -1 or 0-35
    // Used by s.police_light_angle. Like SVC_ANGLE it stops at 3599, but it also lets -1 through.
    SVC_LIGHT,   // -1 or 0-3599
    // Used by s.squadron_leader. Below 500 matches the ship numbers the target display treats as
    // real ships, and -1 is allowed besides.
    SVC_ESCORT,  // -1 or below 500
    // Used by s.own_index, the record's first word. Unlike SVC_ESCORT it does not admit -1, so
    // every record must carry a ship number 0-499.
    SVC_SHIP,    // below 500
    // Used by s.magazine_count at 872, the word just before the magazine data that begins at
    // SVR_MAG0 (876).
    SVC_MAGS,    // 0-5
    // Used by s.design.skin at 52: 249 passes and 250 fails.
    SVC_SKIN,    // below 250
    // Below 31 admits 0 as well as the planet numbers 1-30 that tg_target_planet holds.
    SVC_PLANET,  // below 31
};

// X(offset, width, live field, check) over KZSHT_ship `s`. Arrays: A(offset, width, live array,
// count, check), element i at offset + i * width.
#define SV_SHIP_FIELDS(X, A)                                                                         \
    X(0, SVW_U32, s.own_index, SVC_SHIP)                                                             \
    X(4, SVW_U32, s.type, SVC_ANY)                                                                   \
    X(8, SVW_U32, s.design_number, SVC_ANY)                                                          \
    X(52, SVW_U32, s.design.skin, SVC_SKIN)                                                          \
    X(56, SVW_U32, s.last_update, SVC_ANY)                                                           \
    X(60, SVW_U32, s.step, SVC_ANY)                                                                  \
    X(64, SVW_F32, s.old_speed, SVC_FINITE)                                                          \
    X(68, SVW_F32, s.speed, SVC_FINITE)                                                              \
    X(72, SVW_F32, s.acceleration, SVC_FINITE)                                                       \
    X(76, SVW_F32, s.altitude, SVC_FINITE)                                                           \
    X(80, SVW_U32, s.steer_off, SVC_ANY)                                                             \
    X(84, SVW_F32, s.ground_height, SVC_FINITE)                                                      \
    A(88, SVW_F32, s.landing_down, 3, SVC_FINITE)                                                    \
    X(100, SVW_F32, s.undercarriage_height, SVC_FINITE)                                              \
    X(104, SVW_U32, s.landing_city, SVC_ANY)                                                         \
    X(108, SVW_U32, s.landing_planet, SVC_ANY)                                                       \
    X(112, SVW_U32, s.landing_pad, SVC_ANY)                                                          \
    A(116, SVW_F32, s.landing_spot, 3, SVC_POS)                                                      \
    /* Offset 128, the landing approach flag, is written 0 and not read: the live ship keeps no */ \
    /* such flag (its landing runs from its mode and altitude), so nothing is lost by it.       */ \
    X(132, SVW_F32, s.max_speed, SVC_FINITE)                                                         \
    X(136, SVW_F32, s.max_acceleration, SVC_FINITE)                                                  \
    X(140, SVW_U8, s.weapon_grade, SVC_GRADE)                                                        \
    X(144, SVW_U32, s.shields, SVC_ANY)                                                              \
    X(148, SVW_U32, s.hull, SVC_ANY)                                                                 \
    X(152, SVW_U32, s.cash, SVC_ANY)                                                                 \
    X(156, SVW_U32, s.cargo_load, SVC_ANY)                                                           \
    A(160, SVW_U32, s.holds[0], 18, SVC_ANY)                                                         \
    A(232, SVW_U32, s.holds[1], 20, SVC_ANY)                                                         \
    A(472, SVW_U32, s.holds[2], 6, SVC_ANY)                                                          \
    A(552, SVW_U32, s.holds[3], 20, SVC_ANY)                                                         \
    A(752, SVW_U32, s.holds[4], 7, SVC_ANY)                                                          \
    X(872, SVW_U32, s.magazine_count, SVC_MAGS)                                                      \
    X(2356, SVW_U32, s.player, SVC_FLAG)                                                             \
    X(2360, SVW_U32, s.mode_counter, SVC_ANY)                                                        \
    X(2364, SVW_U32, s.mode_duration, SVC_ANY)                                                       \
    X(2368, SVW_U8, s.mode, SVC_ANY)                                                                 \
    X(2369, SVW_U8, s.autopilot_step, SVC_ANY)                                                       \
    X(2370, SVW_U8, s.halt, SVC_ANY)                                                                 \
    X(2372, SVW_U32, s.nav_kind, SVC_ANY)                                                            \
    X(2376, SVW_U32, s.nav_index, SVC_ANY)                                                           \
    A(2380, SVW_F32, s.nav_point, 3, SVC_POS)                                                        \
    /* The three navigation words at 2392 hold the second point's floats bit for bit.         */ \
    A(2392, SVW_F32, s.nav_point2, 3, SVC_POS)                                                       \
    X(2404, SVW_F32, s.nav_distance, SVC_FINITE)                                                     \
    X(2420, SVW_F32, s.gun_aim, SVC_FINITE)                                                          \
    X(2428, SVW_U32, s.purpose, SVC_PURPOSE)                                                         \
    X(2432, SVW_U32, s.base_purpose, SVC_PURPOSE)                                                    \
    X(2436, SVW_U32, s.stage, SVC_ANY)                                                               \
    X(2448, SVW_U32, s.dest_kind, SVC_ANY)                                                           \
    X(2452, SVW_U32, s.destination, SVC_ANY)                                                         \
    X(2456, SVW_U32, s.target_choice, SVC_ANY)                                                       \
    X(2460, SVW_F32, s.range, SVC_FINITE)                                                            \
    X(2464, SVW_U32, s.far, SVC_ANY)                                                                 \
    X(2468, SVW_U32, s.trade_word, SVC_ANY)                                                          \
    X(2472, SVW_U32, s.purpose_timer, SVC_ANY)                                                       \
    A(2476, SVW_U32, s.contract_links, 2, SVC_ANY)                                                   \
    X(2484, SVW_U32, s.crime.criminal_damage, SVC_ANY)                                               \
    X(2488, SVW_U32, s.crime.common_assault, SVC_ANY)                                                \
    X(2492, SVW_U32, s.crime.police_assault, SVC_ANY)                                                \
    X(2496, SVW_U32, s.crime.piracy, SVC_ANY)                                                        \
    X(2500, SVW_U32, s.crime.murder, SVC_ANY)                                                        \
    X(2504, SVW_U32, s.crime.police_murder, SVC_ANY)                                                 \
    X(2508, SVW_U32, s.crime.status, SVC_CRIME)                                                      \
    X(2512, SVW_U32, s.tractor_state, SVC_ANY)                                                       \
    X(2516, SVW_U32, s.tractor_words[0], SVC_ANY)                                                    \
    X(2520, SVW_U32, s.towed_ship, SVC_ANY)                                                          \
    A(2524, SVW_F32, s.beam_scale, 2, SVC_FINITE)                                                    \
    X(2532, SVW_U32, s.beam_counter, SVC_ANY)                                                        \
    X(2536, SVW_U32, s.police_light_angle, SVC_LIGHT)                                                \
    X(2540, SVW_U32, s.squadron_leader, SVC_ESCORT)                                                  \
    A(2544, SVW_F32, s.formation_offset, 3, SVC_POS)                                                 \
    X(2556, SVW_F32, s.radius, SVC_FINITE)                                                           \
    X(2560, SVW_U32, s.station, SVC_STATION)                                                         \
    X(2564, SVW_U32, s.port, SVC_PORT)                                                               \
    X(2568, SVW_U32, s.design.gear[0].extension, SVC_ANY)                                            \
    X(2572, SVW_U32, s.design.gear[1].extension, SVC_ANY)                                            \
    X(4240, SVW_U32, s.employment[0].destroyed, SVC_ANY)                                             \
    X(4244, SVW_U32, s.employment[0].salvaged, SVC_ANY)                                              \
    X(4248, SVW_U32, s.employment[0].score, SVC_ANY)                                                 \
    X(4252, SVW_U32, s.employment[0].failures, SVC_ANY)                                              \
    X(4256, SVW_U32, s.employment[0].failure_points, SVC_ANY)                                        \
    X(4260, SVW_U32, s.employment[1].destroyed, SVC_ANY)                                             \
    X(4264, SVW_U32, s.employment[1].salvaged, SVC_ANY)                                              \
    X(4268, SVW_U32, s.employment[1].score, SVC_ANY)                                                 \
    X(4272, SVW_U32, s.employment[1].failures, SVC_ANY)                                              \
    X(4276, SVW_U32, s.employment[1].failure_points, SVC_ANY)                                        \
    A(4280, SVW_U32, s.tally.values, 12, SVC_ANY)                                                    \
    X(4328, SVW_U32, s.planets_explored, SVC_ANY)                                                    \
    X(4332, SVW_U32, s.systems_explored, SVC_ANY)

// The placed model's saved fields, over RNT_poly `p`.
#define SV_POLY_FIELDS(X, A)                                                                         \
    X(2576, SVW_F32, p.x, SVC_POS)                                                                   \
    X(2580, SVW_F32, p.y, SVC_POS)                                                                   \
    X(2584, SVW_F32, p.z, SVC_POS)                                                                   \
    X(2588, SVW_F32, p.scale, SVC_SCALE)                                                             \
    X(2592, SVW_U32, p.ax, SVC_ANGLE)                                                                \
    X(2596, SVW_U32, p.ay, SVC_ANGLE)                                                                \
    X(2600, SVW_U32, p.az, SVC_ANGLE)                                                                \
    A(2604, SVW_F32, p.right, 3, SVC_FINITE)                                                         \
    A(2616, SVW_F32, p.up, 3, SVC_FINITE)                                                            \
    A(2628, SVW_F32, p.forward, 3, SVC_FINITE)

// A missile record over KZMST_missile `m` (its placed model inside it).
#define SV_MISSILE_FIELDS(X, A)                                                                      \
    X(4, SVW_F32, m.poly.x, SVC_POS)                                                                 \
    X(8, SVW_F32, m.poly.y, SVC_POS)                                                                 \
    X(12, SVW_F32, m.poly.z, SVC_POS)                                                                \
    X(16, SVW_F32, m.poly.scale, SVC_SCALE)                                                          \
    X(20, SVW_U32, m.poly.ax, SVC_ANGLE)                                                             \
    X(24, SVW_U32, m.poly.ay, SVC_ANGLE)                                                             \
    X(28, SVW_U32, m.poly.az, SVC_ANGLE)                                                             \
    A(32, SVW_F32, m.poly.right, 3, SVC_FINITE)                                                      \
    A(44, SVW_F32, m.poly.up, 3, SVC_FINITE)                                                         \
    A(56, SVW_F32, m.poly.forward, 3, SVC_FINITE)                                                    \
    X(68, SVW_F32, m.speed, SVC_FINITE)                                                              \
    X(72, SVW_F32, m.steer[0], SVC_FINITE)                                                           \
    X(76, SVW_U32, m.steer_words[0], SVC_ANY)                                                        \
    X(80, SVW_U32, m.steer_words[1], SVC_ANY)                                                        \
    X(84, SVW_F32, m.steer[2], SVC_FINITE)                                                           \
    X(88, SVW_U32, m.steer_words[2], SVC_ANY)                                                        \
    X(92, SVW_U32, m.steer_words[3], SVC_ANY)                                                        \
    X(96, SVW_U8, m.state, SVC_ANY)                                                                  \
    /* The guidance counter as the float the missile counts its frames in (whole numbers), as the */ \
    /* files already written hold it; read as a plain word they would give every missile in      */ \
    /* flight an age far past its life.                                                           */ \
    X(104, SVW_F32, m.age, SVC_FINITE)

// Gives the bytes one element takes in the file: 1 for SVW_U8, 2 for SVW_U16 and 4 for the rest,
// so SVW_U32 and SVW_F32 both take a word. An A line's element i lies at offset + i *
// sv_width_bytes(width). For example, landing_down at 88 with three floats covers bytes 88-99, and
// the next field starts at 100. Likewise nav_point at 2380 ends at 2391, just before nav_point2 at
// 2392. Being constexpr, it can size table entries at compile time.
constexpr uint32_t sv_width_bytes(SVW_width w) { return w == SVW_U8 ? 1 : w == SVW_U16 ? 2 : 4; }
