// Composes the game's music tracks as Standard MIDI Files with General MIDI programs, then writes
// the default "user/music.sav" through the game's own save code. Every draw comes from the game's
// seeded generator, so each build writes the same bytes.
#include "base/log.h"
#include "base/maths.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Ticks per quarter note, also written into the file header as its time division.
constexpr int PPQ = 480; // ticks per quarter note
// One 4/4 bar: 1920 ticks.
constexpr int BAR = 4 * PPQ;
// Zero-based in the status byte, which is channel 10 when counted from one.
constexpr int DRUMS = 9; // the General MIDI percussion channel

// Drum style of a piece; at intensity 0 every style adds no drum notes.
enum Drums { NO_DRUMS, BATTLE_DRUMS, LIGHT_DRUMS, PULSE_DRUMS };

struct Piece {
    const char *file;
    // Copied onto the matching loaded track before the music settings are saved.
    uint32_t themes;
    // Passed to mt_srand before composing, so a piece's notes depend only on its own seed and not
    // on the pieces written before it.
    uint32_t seed;
    int bpm;
    // Upper bound on length: compose adds only whole 8-bar sections, so a track can end a couple
    // of bars short.
    int bars;
    int root;          // MIDI note of the key's tonic, around the middle of the keyboard
    const int *scale;  // seven steps in semitones from the tonic
    int pad, bass, lead, arp; // General MIDI programs, -1 for no part
    Drums drums;
    int arp_step;      // ticks between arpeggio notes
};

const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};
const int DORIAN[7] = {0, 2, 3, 5, 7, 9, 10};
const int PHRYGIAN[7] = {0, 1, 3, 5, 7, 8, 10};
const int LYDIAN[7] = {0, 2, 4, 6, 7, 9, 11};

// Fields in Piece's order: file, themes, seed, tempo, bars, tonic, scale, pad, bass, lead and
// arpeggio programs, drum style and arpeggio step.
const Piece PIECES[] = {
    {"asteroid_field.mid", MX_THEME_ASTEROID, 7001, 108, 96, 57, PHRYGIAN, 49, 32, 12, 45, PULSE_DRUMS, PPQ / 2},
    {"barren_planet.mid", MX_THEME_BARREN_PLANET, 7002, 62, 40, 50, MINOR, 42, 43, 75, 11, NO_DRUMS, PPQ},
    {"battle_intercept.mid", MX_THEME_BATTLE, 7003, 144, 100, 52, MINOR, 48, 38, 61, 81, BATTLE_DRUMS, PPQ / 4},
    {"dock_station.mid", MX_THEME_DOCK, 7004, 98, 76, 60, DORIAN, 89, 33, 4, 11, LIGHT_DRUMS, PPQ / 2},
    {"intro_arrival.mid", MX_THEME_INTRO, 7005, 76, 52, 55, MAJOR, 48, 42, 60, 46, NO_DRUMS, PPQ / 2},
    {"life_planet.mid", MX_THEME_LIFE_PLANET, 7006, 92, 68, 62, LYDIAN, 49, 32, 73, 24, LIGHT_DRUMS, PPQ / 2},
    {"space_drift.mid", MX_THEME_SPACE, 7007, 70, 48, 53, MAJOR, 89, 39, 11, 88, NO_DRUMS, PPQ},
    {"space_nebula.mid", MX_THEME_SPACE, 7008, 64, 44, 58, DORIAN, 91, 42, 52, 14, NO_DRUMS, PPQ},
};

// Chord progressions as scale degrees (0 = tonic), four bars each.
const int PROGRESSIONS[][4] = {
    {0, 5, 3, 4}, {0, 3, 4, 0}, {0, 4, 5, 3}, {5, 3, 0, 4},
    {0, 6, 5, 4}, {0, 2, 3, 4}, {3, 4, 0, 0}, {0, 5, 1, 4},
};

// A value in 0..n-1 from the game's generator, for positive n. The output depends on the exact
// sequence of calls, so adding or moving a call changes everything composed after it.
int rnd(int n)
{
    return static_cast<int>(mt_rand() % static_cast<uint32_t>(n));
}

struct Event {
    uint32_t tick;
    // Values used: -2 for tempo and time signature, -1 for program and controller changes, 0 for
    // note-offs, 1 for note-ons, so at one tick settings come first and a note ends before the
    // next begins.
    int order; // note-offs sort before note-ons at the same tick
    std::vector<uint8_t> bytes;
};

struct Track {
    std::vector<Event> events;

    void add(uint32_t tick, int order, std::vector<uint8_t> bytes)
    {
        events.push_back(Event{tick, order, std::move(bytes)});
    }
    // Emits a note-on and, length ticks later, its note-off; velocity stays at least 1 because a
    // note-on with velocity 0 counts as a note-off in MIDI.
    void note(int channel, uint32_t tick, uint32_t length, int key, int velocity)
    {
        key = std::clamp(key, 0, 127);
        velocity = std::clamp(velocity, 1, 127);
        add(tick, 1, {uint8_t(0x90 | channel), uint8_t(key), uint8_t(velocity)});
        add(tick + length, 0, {uint8_t(0x80 | channel), uint8_t(key), 0});
    }
    void program(int channel, int program)
    {
        add(0, -1, {uint8_t(0xC0 | channel), uint8_t(program)});
    }
    void control(int channel, uint32_t tick, int number, int value)
    {
        add(tick, -1, {uint8_t(0xB0 | channel), uint8_t(number), uint8_t(value)});
    }
};

// The key of a scale degree (any integer, octaves wrap) above the tonic.
int degree_key(const Piece &p, int degree)
{
    // Floor division, so negative degrees go down an octave: degree -1 gives octave -1 and step 6,
    // key root - 12 + scale[6]; degree 9 gives octave 1, step 2.
    int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    int step = degree - octave * 7;
    return p.root + 12 * octave + p.scale[step];
}

// MIDI variable-length number: seven bits a byte, most significant group first, top bit set on
// every byte but the last. 480 splits into groups 0x60 and 0x03 and is written 0x83 0x60.
void put_number(std::vector<uint8_t> &out, uint32_t value)
{
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (n > 1)
        out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
}

// Big-endian, as the chunk headers need.
void put_be(std::vector<uint8_t> &out, uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Takes the track by value, so sorting leaves the Song as it was; stable_sort keeps insertion
// order among events with the same tick and order.
std::vector<uint8_t> track_chunk(Track track, uint32_t end_tick)
{
    std::stable_sort(track.events.begin(), track.events.end(), [](const Event &a, const Event &b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event &e : track.events) {
        put_number(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    // Pads to end_tick before the end-of-track event so all six tracks last equally long.
    put_number(body, end_tick > now ? end_tick - now : 0);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});
    // Chunk: tag, body length in four bytes, then the body.
    std::vector<uint8_t> chunk = {'M', 'T', 'r', 'k'};
    put_be(chunk, static_cast<uint32_t>(body.size()), 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

struct Song {
    // One Track per part, written in this order, tempo first and drums last.
    Track tempo, pad, bass, lead, arp, drums;
    uint32_t end_tick;
};

// Writes bars bars from tick start; bar counts from 0 inside the section, so the bar % 4 and bar %
// 8 tests are relative to it, and intensity 0 gives only pad and bass.
void compose_section(const Piece &p, Song &song, uint32_t start, int bars, const int *progression,
                     int intensity)
{
    // Degree 7 to 9: the tonic one octave up or the next two steps above it.
    int melody = 7 + rnd(3); // scale degree the tune starts from
    for (int bar = 0; bar < bars; ++bar) {
        uint32_t t0 = start + static_cast<uint32_t>(bar) * BAR;
        int chord = progression[bar % 4];
        int triad[3] = {chord, chord + 2, chord + 4};

        if (p.pad >= 0)
            for (int d : triad)
                song.pad.note(1, t0, BAR - 10, degree_key(p, d), 48 + 8 * intensity);

        if (p.bass >= 0) {
            int key = degree_key(p, chord) - 24;
            // Notes per bar by intensity: 2, 4 or 8, each step = BAR / pattern ticks (960, 480 or
            // 240).
            int pattern = intensity >= 2 ? 8 : (intensity == 1 ? 4 : 2);
            uint32_t step = BAR / pattern;
            for (int i = 0; i < pattern; ++i) {
                // Above intensity 0, steps 2 and 6 play seven semitones over the root; with 4
                // notes that is only the third.
                int k = (i % 4 == 2 && intensity >= 1) ? key + 7 : key;
                // Two octaves under the chord's root; the bar's first note is louder, 90 against
                // 80.
                song.bass.note(2, t0 + i * step, step - 20, k, 80 + 10 * (i == 0));
            }
        }

        if (p.arp >= 0 && intensity >= 1) {
            // Notes per bar: 4 for an arp_step of PPQ, 8 for PPQ / 2, 16 for PPQ / 4.
            int steps = BAR / p.arp_step;
            int shape = rnd(3);
            for (int i = 0; i < steps; ++i) {
                // Triad index by shape: 0 climbs 0,1,2, 1 falls 2,1,0, 2 runs 0,1,2,1 over four
                // notes.
                int idx = shape == 0 ? i % 3 : (shape == 1 ? 2 - i % 3 : (i % 4 == 3 ? 1 : i % 4 % 3));
                // Every three notes the arpeggio jumps an octave and back: notes 0-2 as written,
                // 3-5 seven degrees higher.
                int key = degree_key(p, triad[idx] + 7 * (i / 3 % 2));
                song.arp.note(4, t0 + i * p.arp_step, p.arp_step - 10, key, 56 + 6 * intensity);
            }
        }

        // The lead rests in the last bar of each eight.
        if (p.lead >= 0 && intensity >= 1 && bar % 8 != 7) {
            // Note lengths in ticks; each row sums to one bar and ends at 0.
            static const int rhythms[][8] = {
                {PPQ, PPQ, PPQ, PPQ, 0}, {2 * PPQ, PPQ, PPQ, 0}, {PPQ / 2, PPQ / 2, PPQ, 2 * PPQ, 0},
                {3 * PPQ / 2, PPQ / 2, 2 * PPQ, 0}, {4 * PPQ, 0}, {PPQ, PPQ / 2, PPQ / 2, PPQ, PPQ, 0},
            };
            const int *rhythm = rhythms[rnd(6)];
            uint32_t t = t0;
            for (int i = 0; rhythm[i]; ++i) {
                if (i == 0) {
                    // Strong beats land on a chord tone near where the tune is.
                    int best = triad[0] + 7;
                    for (int d : {triad[0], triad[1], triad[2]})
                        for (int o : {7, 14})
                            if (std::abs(d + o - melody) < std::abs(best - melody))
                                best = d + o;
                    melody = best;
                } else {
                    // Other notes step up to two degrees either way, held between 5 and 16.
                    melody += rnd(5) - 2;
                    melody = std::clamp(melody, 5, 16);
                }
                // One note in eight is left silent, though the tune has still moved; the velocity
                // draw happens only for notes played.
                if (rnd(8) != 0)
                    song.lead.note(3, t, static_cast<uint32_t>(rhythm[i]) - 15, degree_key(p, melody),
                                   70 + 10 * intensity + rnd(10));
                t += static_cast<uint32_t>(rhythm[i]);
            }
        }

        // Each bar: eighth-note hits with louder on-beats, one key on beats 1 and 3 (sometimes
        // again half a beat before the bar's end), another on 2 and 4, a sixteenth-note fill
        // ending every fourth bar and a long hit opening every eighth.
        if (p.drums == BATTLE_DRUMS && intensity >= 1) {
            for (int i = 0; i < 8; ++i)
                song.drums.note(DRUMS, t0 + i * PPQ / 2, 60, 42, 60 + 20 * (i % 2 == 0));
            for (int beat : {0, 2})
                song.drums.note(DRUMS, t0 + beat * PPQ, 100, 36, 110);
            if (rnd(2))
                song.drums.note(DRUMS, t0 + 3 * PPQ + PPQ / 2, 100, 36, 90);
            for (int beat : {1, 3})
                song.drums.note(DRUMS, t0 + beat * PPQ, 100, 38, 105);
            if (bar % 4 == 3)
                for (int i = 0; i < 4; ++i)
                    song.drums.note(DRUMS, t0 + 3 * PPQ + i * PPQ / 4, 50, 45 + i % 2 * 2, 90);
            if (bar % 8 == 0)
                song.drums.note(DRUMS, t0, 400, 49, 100);
        } else if (p.drums == LIGHT_DRUMS && intensity >= 1) {
            // Eighth notes alternating two keys, plus hits on beats 2 and 4 and one on the
            // downbeat.
            for (int i = 0; i < 8; ++i)
                song.drums.note(DRUMS, t0 + i * PPQ / 2, 50, i % 2 ? 42 : 44, 45 + 10 * (i % 4 == 0));
            song.drums.note(DRUMS, t0 + PPQ, 80, 37, 60);
            song.drums.note(DRUMS, t0 + 3 * PPQ, 80, 37, 60);
            song.drums.note(DRUMS, t0, 80, 35, 70);
        } else if (p.drums == PULSE_DRUMS && intensity >= 1) {
            // Four quarter notes alternating two keys, the first louder, plus an off-beat hit in
            // odd bars.
            for (int i = 0; i < 4; ++i)
                song.drums.note(DRUMS, t0 + i * PPQ, 60, i % 2 ? 76 : 77, 55 + 10 * (i == 0));
            if (bar % 2 == 1)
                song.drums.note(DRUMS, t0 + 3 * PPQ + PPQ / 2, 80, 64, 70);
        }
    }
}

// A track: a quiet opening, sections that alternate between progressions and grow, and a long
// closing chord. Returns its playing time in seconds.
int compose(const Piece &p, const std::string &path)
{
    mt_srand(p.seed);
    Song song;
    // Microseconds per quarter note, sent as three big-endian bytes: 108 bpm gives 555555.
    uint32_t micros = 60000000u / static_cast<uint32_t>(p.bpm);
    song.tempo.add(0, -2, {0xFF, 0x51, 0x03, uint8_t(micros >> 16), uint8_t(micros >> 8), uint8_t(micros)});
    // 4/4 time: numerator 4, denominator 2 as a power of two, 24 clocks per click, 8 thirty-second
    // notes per quarter.
    song.tempo.add(0, -2, {0xFF, 0x58, 0x04, 4, 2, 24, 8});
    if (p.pad >= 0)
        song.pad.program(1, p.pad);
    if (p.bass >= 0)
        song.bass.program(2, p.bass);
    if (p.lead >= 0)
        song.lead.program(3, p.lead);
    if (p.arp >= 0)
        song.arp.program(4, p.arp);
    // Controller 91 sets reverb depth and 10 sets pan, where 64 is centre; these go in even for a
    // part whose program is -1.
    song.pad.control(1, 0, 91, 90); // reverb
    song.lead.control(3, 0, 91, 60);
    song.arp.control(4, 0, 10, 40); // pan a little left
    song.lead.control(3, 0, 10, 84);

    // Two progressions, possibly the same; sections alternate a, b, a, b.
    const int *a = PROGRESSIONS[rnd(8)];
    const int *b = PROGRESSIONS[rnd(8)];
    uint32_t tick = 0;
    int bar = 0;
    compose_section(p, song, tick, 4, a, 0);
    tick += 4 * BAR;
    bar += 4;
    int section = 0;
    // Adds 8-bar sections while one still fits with two bars left for the ending: with 96 bars
    // they start at bars 4, 12, ..., 84, the last ends at 92, and the track runs 94 bars.
    while (bar + 8 <= p.bars - 2) {
        // Sections 0 and 1 play at intensity 1 and later ones at 2, except that every fourth
        // section (3, 7, ...) drops back to 1.
        int intensity = section % 4 == 3 ? 1 : std::min(2, 1 + section / 2);
        compose_section(p, song, tick, 8, section % 2 ? b : a, intensity);
        tick += 8 * BAR;
        bar += 8;
        ++section;
    }
    // The closing tonic chord.
    for (int d : {0, 2, 4})
        if (p.pad >= 0)
            song.pad.note(1, tick, 2 * BAR - 20, degree_key(p, d), 60);
    // Like the pad's chord, starts where the last section ends and holds two bars less 20 ticks.
    if (p.bass >= 0)
        song.bass.note(2, tick, 2 * BAR - 20, degree_key(p, 0) - 24, 80);
    tick += 2 * BAR;
    // Every track chunk is padded to this tick.
    song.end_tick = tick;

    // Header: format 1, six tracks, PPQ ticks per quarter.
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd'};
    put_be(file, 6, 4);
    put_be(file, 1, 2); // several tracks played together
    put_be(file, 6, 2);
    put_be(file, PPQ, 2);
    for (Track *t : {&song.tempo, &song.pad, &song.bass, &song.lead, &song.arp, &song.drums}) {
        std::vector<uint8_t> chunk = track_chunk(*t, song.end_tick);
        file.insert(file.end(), chunk.begin(), chunk.end());
    }
    FILE *fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        return -1;
    bool ok = std::fwrite(file.data(), 1, file.size(), fp) == file.size();
    if (std::fclose(fp) != 0 || !ok)
        return -1;
    // Seconds = quarters × 60 / bpm, rounded down: 94 bars at 108 bpm are 180480 ticks, 376
    // quarters, 208 seconds.
    return static_cast<int>(static_cast<double>(tick) / PPQ * 60.0 / p.bpm);
}

// Copies in 8 KB blocks; fails if either file cannot be opened or if any write or the final close
// fails.
bool copy_file(const std::string &from, const std::string &to)
{
    FILE *in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    FILE *out = std::fopen(to.c_str(), "wb");
    if (!out) {
        std::fclose(in);
        return false;
    }
    char block[8192];
    size_t got;
    bool ok = true;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0)
        ok = ok && std::fwrite(block, 1, got, out) == got;
    std::fclose(in);
    return std::fclose(out) == 0 && ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_music STAGE_FOLDER GAME_MIDI_FOLDER\n");
        return 1;
    }
    std::string stage = argv[1];
    std::string game_midi = argv[2];
    // Results not checked: folders that already exist are fine, and one that cannot be made shows
    // up as a failed write.
    mkdir(stage.c_str(), 0755);
    mkdir((stage + "/midi").c_str(), 0755);
    mkdir((stage + "/user").c_str(), 0755);
    mkdir(game_midi.c_str(), 0755);

    int seconds[sizeof PIECES / sizeof PIECES[0]];
    for (size_t i = 0; i < sizeof PIECES / sizeof PIECES[0]; ++i) {
        std::string path = stage + "/midi/" + PIECES[i].file;
        seconds[i] = compose(PIECES[i], path);
        // Each piece is written to the stage folder and then copied into the game's folder; the
        // first failure ends the run.
        if (seconds[i] < 0 || !copy_file(path, game_midi + "/" + PIECES[i].file)) {
            std::fprintf(stderr, "make_music: cannot write %s\n", PIECES[i].file);
            return 1;
        }
    }

    // The tracks as the game reads them, then each given its theme and a duration that lets
    // the director fade it just before its end.
    if (chdir(stage.c_str()) != 0)
        return 1;
    // Relative paths from here on, midi/ and user/music.sav, resolve inside the stage folder.
    ut_start_logs();
    // Removed first, so a file found at the end was written by this run.
    std::remove("user/music.sav");
    mx_init();
    if (dm_music_init() != 0)
        return 1;
    md_load_midi_files();
    for (size_t i = 0; i < sizeof PIECES / sizeof PIECES[0]; ++i) {
        // Loaded tracks are matched by their midi/ path; a piece with no match changes nothing.
        std::string name = std::string("midi/") + PIECES[i].file;
        for (uint32_t t = 0; t < mx_track_count; ++t)
            if (name == mx_tracks[t].name) {
                mx_tracks[t].themes = PIECES[i].themes;
                mx_tracks[t].volume = 0;
                // At least 10 seconds, otherwise four short of the track's length: 208 becomes
                // 204.
                mx_tracks[t].duration = static_cast<uint32_t>(std::max(10, seconds[i] - 4));
            }
    }
    mx_save_music_fx();
    dm_music_release();
    // Only checks that the file exists; its contents are not read.
    FILE *fp = std::fopen("user/music.sav", "rb");
    if (!fp) {
        std::fprintf(stderr, "make_music: no user/music.sav written\n");
        return 1;
    }
    std::fclose(fp);
    return 0;
}
