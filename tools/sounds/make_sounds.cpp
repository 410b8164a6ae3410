// Synthesises the game's sound effects as 8-bit unsigned mono WAV files at 22050 Hz.
// Every draw comes from the game's seeded generator, so each build writes the same bytes.
#include "base/maths.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Each frame becomes one byte when written, so a frame count is also the data size in bytes.
constexpr int RATE = 22050;
constexpr double TWO_PI = 6.283185307179586;

using Samples = std::vector<double>;

double noise()
{
    // A draw of 0 gives -1.0 and 32767 gives 1.0; repeatable output depends on each sound seeding
    // with mt_srand first.
    return mt_rand() / 16383.5 - 1.0;
}

int frames(double seconds)
{
    int n = static_cast<int>(seconds * RATE);
    // Example: 0.3 s is 6615 frames, rounded up to 6616.
    return n + (n & 1); // an even byte count needs no pad byte
}

// A one-pole low-pass whose cutoff may change sample by sample.
struct LowPass {
    // The previous output; a new filter starts at 0, so its first samples rise from silence.
    double state = 0;
    double step(double x, double cutoff_hz)
    {
        // a is the share of the gap closed each sample: at 180 Hz, 2π·180/22050 ≈ 0.0513, so a ≈ 1
        // − e^−0.0513 ≈ 0.050.
        double a = 1.0 - std::exp(-TWO_PI * cutoff_hz / RATE);
        state += a * (x - state);
        return state;
    }
};

// Filtered noise that joins its own start without a step: the filter runs twice round the
// buffer and the second lap is kept.
Samples looped_noise(int n, double cutoff_hz)
{
    Samples raw(n), out(n);
    for (double &v : raw)
        v = noise();
    LowPass lp;
    // The second lap starts from the state the first lap ended in, so the step from the last
    // sample back to the first is like any other step.
    for (int lap = 0; lap < 2; ++lap)
        for (int i = 0; i < n; ++i)
            out[i] = lp.step(raw[i], cutoff_hz);
    // The 1e-9 floor keeps an all-zero buffer from dividing by zero.
    double peak = 1e-9;
    for (double v : out)
        peak = std::max(peak, std::fabs(v));
    for (double &v : out)
        v /= peak;
    return out;
}

// Scales so the largest magnitude equals peak; the 1e-9 floor leaves a silent buffer silent.
void normalise(Samples &s, double peak)
{
    double m = 1e-9;
    for (double v : s)
        m = std::max(m, std::fabs(v));
    for (double &v : s)
        v *= peak / m;
}

// Short ramps at both ends so a one-shot starts and ends on silence.
void fade_edges(Samples &s, double seconds)
{
    // The ramp is capped at half the length so the two ramps never overlap; 0.01 s is 220 frames.
    int ramp = std::min<int>(static_cast<int>(seconds * RATE), static_cast<int>(s.size()) / 2);
    for (int i = 0; i < ramp; ++i) {
        // g runs from 0 to (ramp - 1)/ramp, so the first and last samples become exactly 0.
        double g = static_cast<double>(i) / ramp;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

Samples explosion(uint32_t seed, double seconds, double start_cutoff, double thump_hz)
{
    // Each explosion reseeds, so its noise does not depend on the sounds made before it.
    mt_srand(seed);
    int n = frames(seconds);
    Samples s(n);
    LowPass lp, lp2;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / RATE;
        // The decay is e^(−6.4·t/seconds), so it scales with length; the min term is a 5 ms attack
        // reaching 1 at t = 0.005.
        double env = std::exp(-t * 3.2 / seconds * 2.0) * std::min(1.0, t * 200.0);
        // The cutoff falls from start_cutoff + 120 Hz toward 120 Hz.
        double cutoff = start_cutoff * std::exp(-t * 2.5) + 120.0;
        double rumble = lp.step(noise(), cutoff);
        // About one sample in 400 gets a noise spike; mt_rand is called on every sample either
        // way, so the draw order is fixed for a given seed.
        double crackle = (mt_rand() % 400 == 0) ? noise() * 0.8 : 0.0;
        // The thump's pitch falls linearly to half thump_hz at the end, and its decay e^(−6t) does
        // not depend on length.
        phase += TWO_PI * thump_hz * (1.0 - 0.5 * t / seconds) / RATE;
        double thump = std::sin(phase) * std::exp(-t * 6.0);
        s[i] = env * (rumble * 3.0 + lp2.step(crackle, 3000) * 2.0) + thump * 0.6;
    }
    normalise(s, 0.95);
    fade_edges(s, 0.01);
    return s;
}

// Uses the generator state the caller left, so callers seed before calling it.
Samples sweep(double seconds, double f0, double f1, double square, double noise_mix, double decay)
{
    int n = frames(seconds);
    Samples s(n);
    double phase = 0;
    LowPass lp;
    for (int i = 0; i < n; ++i) {
        // t is the fraction of the sound, 0 to 1, not seconds, so glide and decay span the whole
        // length.
        double t = static_cast<double>(i) / n;
        // Exponential glide: for the railgun, 2400 to 180 Hz, the halfway point is √(2400·180) ≈
        // 657 Hz.
        double f = f0 * std::pow(f1 / f0, t);
        phase += TWO_PI * f / RATE;
        double tone = std::sin(phase);
        // square blends toward a square wave of the same phase: 0.7 leaves 30% sine.
        if (square > 0)
            tone = (1.0 - square) * tone + square * (tone >= 0 ? 1.0 : -1.0);
        // The attack ramp lasts 0.004·22050 ≈ 88 frames.
        double env = std::exp(-t * decay) * std::min(1.0, i / (0.004 * RATE));
        // Noise is drawn even when noise_mix is 0, so the generator advances by one draw a frame
        // in every call.
        double hiss = lp.step(noise(), 4000) * std::exp(-t * 12.0);
        s[i] = env * (tone + noise_mix * hiss * 3.0);
    }
    normalise(s, 0.9);
    fade_edges(s, 0.005);
    return s;
}

Samples railgun()
{
    mt_srand(2001);
    return sweep(0.45, 2400.0, 180.0, 0.2, 0.6, 4.0);
}

Samples laser()
{
    mt_srand(2002);
    return sweep(0.3, 1600.0, 320.0, 0.7, 0.0, 3.0);
}

Samples plasma()
{
    mt_srand(2003);
    int n = frames(0.6);
    Samples s(n);
    double phase = 0;
    LowPass lp;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        // The pitch falls from 320 to 120 Hz under a ±15% vibrato at 30 Hz.
        double f = (320.0 - 200.0 * t) * (1.0 + 0.15 * std::sin(TWO_PI * 30.0 * i / RATE));
        phase += TWO_PI * f / RATE;
        double env = std::exp(-t * 3.0) * std::min(1.0, i / (0.01 * RATE));
        s[i] = env * (std::sin(phase) + 0.4 * std::sin(2 * phase) + lp.step(noise(), 1500) * 1.5);
    }
    normalise(s, 0.9);
    fade_edges(s, 0.005);
    return s;
}

Samples whoosh(uint32_t seed, double seconds, double f0, double f1, double tone_mix)
{
    mt_srand(seed);
    int n = frames(seconds);
    Samples s(n);
    LowPass lp, hp;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        double cutoff = f0 * std::pow(f1 / f0, t);
        double band = lp.step(noise(), cutoff);
        // Subtracting a lower low-pass of band leaves mostly the content between cutoff/4 and
        // cutoff.
        band -= hp.step(band, cutoff * 0.25); // a crude band-pass around the moving cutoff
        phase += TWO_PI * (cutoff * 0.2) / RATE;
        // The envelope peaks near t = 0.38 and reaches 0 at t = 1/1.3 ≈ 0.77; the min then holds
        // it there, so the end is near silent.
        double env = std::sin(3.14159265 * std::min(1.0, t * 1.3)) * std::exp(-t * 1.5);
        s[i] = env * (band * 4.0 + tone_mix * std::sin(phase));
    }
    normalise(s, 0.9);
    fade_edges(s, 0.01);
    return s;
}

Samples dead()
{
    // explosion reseeds with 3001, so the base is the same on every run.
    Samples s = explosion(3001, 1.8, 1200.0, 45.0);
    int n = static_cast<int>(s.size());
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        // A tone gliding from 220 to 40 Hz, fading linearly to nothing.
        phase += TWO_PI * (220.0 * std::pow(40.0 / 220.0, t)) / RATE;
        s[i] += 0.35 * std::sin(phase) * (1.0 - t);
    }
    normalise(s, 0.95);
    fade_edges(s, 0.01);
    return s;
}

// Loops last exactly one second and use whole-hertz frequencies, so they join without a click.
Samples engine()
{
    mt_srand(4001);
    // Exactly one second of frames; no fade_edges, because a faded loop would dip at its seam.
    int n = RATE;
    Samples rumble = looped_noise(n, 180.0);
    Samples s(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / RATE;
        double hum = std::sin(TWO_PI * 50 * t) + 0.6 * std::sin(TWO_PI * 100 * t) +
                     0.35 * std::sin(TWO_PI * 150 * t) + 0.2 * std::sin(TWO_PI * 200 * t);
        // The 5 Hz throb also completes whole cycles in the second.
        double throb = 0.8 + 0.2 * std::sin(TWO_PI * 5 * t);
        s[i] = throb * hum + 0.7 * rumble[i];
    }
    normalise(s, 0.9);
    return s;
}

Samples police()
{
    int n = RATE;
    Samples s(n);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        // 700 Hz wailing 200 Hz either way once a second: 700 whole cycles a loop.
        double f = 700.0 + 200.0 * std::sin(TWO_PI * i / n);
        phase += TWO_PI * f / RATE;
        s[i] = std::sin(phase) + 0.3 * std::sin(3 * phase);
    }
    normalise(s, 0.8);
    return s;
}

Samples tractor()
{
    mt_srand(4003);
    int n = RATE;
    Samples shimmer = looped_noise(n, 2500.0);
    Samples s(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / RATE;
        double pulse = 0.6 + 0.4 * std::sin(TWO_PI * 4 * t);
        // The 880 Hz partial is phase-modulated at 8 Hz; both are whole hertz, so the modulation
        // also closes at the loop point.
        s[i] = pulse * (std::sin(TWO_PI * 110 * t) + 0.7 * std::sin(TWO_PI * 165 * t) +
                        0.25 * std::sin(TWO_PI * 880 * t + 2.0 * std::sin(TWO_PI * 8 * t))) +
               0.15 * shimmer[i];
    }
    normalise(s, 0.85);
    return s;
}

Samples alarm()
{
    int n = RATE;
    Samples s(n);
    // 22050/4 truncates to 5512 frames; the on-off period of 11024 fits twice, and the final two
    // frames start a third beep at near-zero gain.
    int beep = n / 4; // a quarter second on, a quarter off, twice
    // 110 frames, 5 ms, of ramp at each end of each beep.
    int ramp = RATE / 200;
    for (int i = 0; i < n; ++i) {
        int in_beep = i % (2 * beep);
        // Off frames keep the zero they were initialised with.
        if (in_beep >= beep)
            continue;
        double g = std::min({1.0, static_cast<double>(in_beep) / ramp,
                             static_cast<double>(beep - 1 - in_beep) / ramp});
        double t = static_cast<double>(i) / RATE;
        s[i] = g * (std::sin(TWO_PI * 1000 * t) + 0.3 * std::sin(TWO_PI * 2000 * t));
    }
    normalise(s, 0.8);
    return s;
}

Samples twang()
{
    mt_srand(5001);
    int n = frames(1.0);
    // 22050/110 truncates to 200 frames, so the pitch comes out at 110.25 Hz.
    int period = RATE / 110;
    std::vector<double> line(period);
    for (double &v : line)
        v = noise();
    Samples s(n);
    for (int i = 0; i < n; ++i) {
        int k = i % period;
        double next = line[(k + 1) % period];
        s[i] = line[k];
        // Karplus–Strong string: each pass averages neighbours, which dulls the tone, and 0.996
        // takes off a little more, so the note dies away.
        line[k] = 0.996 * 0.5 * (line[k] + next);
    }
    normalise(s, 0.9);
    fade_edges(s, 0.005);
    return s;
}

Samples chime()
{
    int n = frames(0.5);
    Samples s(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / RATE;
        double a = std::sin(TWO_PI * 880 * t) * std::exp(-t * 8.0);
        // A second note at 1320 Hz starts at 0.15 s with its own decay.
        double b = t >= 0.15 ? std::sin(TWO_PI * 1320 * (t - 0.15)) * std::exp(-(t - 0.15) * 7.0) : 0;
        s[i] = a + b;
    }
    normalise(s, 0.8);
    fade_edges(s, 0.003);
    return s;
}

// Little-endian, as RIFF requires.
void put32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void put16(std::vector<uint8_t> &out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

bool write_wav(const std::string &path, const Samples &s)
{
    std::vector<uint8_t> out;
    uint32_t bytes = static_cast<uint32_t>(s.size());
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts everything after its own 8 bytes: 36 more header bytes plus the data.
    put32(out, 36 + bytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);    // PCM
    put16(out, 1);    // mono
    put32(out, RATE);
    put32(out, RATE); // bytes a second
    put16(out, 1);    // block alignment
    put16(out, 8);    // bits
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, bytes);
    for (double v : s) {
        // -1 maps to 1, 0 to 128 and 1 to 255; clamping the sample and the rounded value keeps
        // every byte in 0..255.
        long q = std::lround(128.0 + 127.0 * std::clamp(v, -1.0, 1.0));
        out.push_back(static_cast<uint8_t>(std::clamp(q, 0L, 255L)));
    }
    FILE *fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        return false;
    bool ok = std::fwrite(out.data(), 1, out.size(), fp) == out.size();
    // fclose can report a failed flush, so its result counts too.
    return std::fclose(fp) == 0 && ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds OUTPUT_FOLDER\n");
        return 1;
    }
    std::string folder = argv[1];
    // The result is ignored; a folder that could not be made shows up as a failed write below.
    mkdir(folder.c_str(), 0755);
    // The sounds are built in the listed order; worm_exit and worm_enter call sweep without
    // reseeding, so their hiss continues from the state the sounds before them left and depends on
    // this order.
    const struct {
        const char *name;
        Samples samples;
    } sounds[] = {
        {"exp0", explosion(1001, 1.6, 2500.0, 55.0)},
        {"exp1", explosion(1002, 1.4, 3500.0, 70.0)},
        {"exp2", explosion(1003, 1.8, 1800.0, 45.0)},
        {"exp3", explosion(1004, 1.2, 4500.0, 80.0)},
        {"railgun1", railgun()},
        {"laserfire1", laser()},
        {"plasma1", plasma()},
        {"firemissiles1", whoosh(2004, 0.9, 300.0, 3000.0, 0.2)},
        {"dead", dead()},
        {"engine1", engine()},
        {"jetstart1", whoosh(3002, 1.0, 150.0, 2500.0, 0.6)},
        {"police", police()},
        {"worm_exit", sweep(1.5, 1400.0, 90.0, 0.1, 0.3, 1.5)},
        {"worm_enter", sweep(1.5, 90.0, 1400.0, 0.1, 0.3, 1.0)},
        {"worm_twang", twang()},
        {"new_msg", chime()},
        {"tractor", tractor()},
        {"alarm", alarm()},
    };
    // The first file that cannot be written ends the run with status 1; files already written
    // remain.
    for (const auto &sound : sounds) {
        std::string path = folder + "/" + sound.name + ".wav";
        if (!write_wav(path, sound.samples)) {
            std::fprintf(stderr, "make_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
