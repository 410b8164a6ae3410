// Writes the 64 animal animations: each family's joints swing about its rest pose in a loop whose
// length and reach follow the mode (standing, walking, running, flying). Usage: df_animations DIR
#include "life/life.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

bool has(const char *name, const char *part) { return std::strstr(name, part) != nullptr; }

// Folds any signed offset into 0 to 3599. C++ % keeps the sign of the dividend, so a negative
// remainder gets 3600 added: -250 % 3600 is -250, which becomes 3350.
uint32_t wrap(long a)
{
    a %= 3600;
    return static_cast<uint32_t>(a < 0 ? a + 3600 : a);
}

// One joint's swing: around base by amp, at a phase in the loop (in loop fractions).
uint32_t swing(uint32_t base, double amp, uint32_t f, uint32_t n, double phase)
{
    // t is the loop position in radians, so at f = n the sine is back at its f = 0 value and the
    // loop closes. For example, f 5 of n 20 with phase 0.15 is 0.4 of a turn.
    const double t = 6.283185307179586 * (static_cast<double>(f) / n + phase);
    // lround rounds the offset to the nearest whole unit before it is added to base: amp 250 at a
    // sine of -1 gives base - 250, and wrap keeps the result in range.
    return wrap(static_cast<long>(base) + std::lround(amp * std::sin(t)));
}

// Builds one animation from its name alone: substrings choose the loop length and size, which
// joint rows move and on which of the three axes.
void make(const char *name, SDANT_animation *a)
{
    // Clearing first leaves every joint and axis not set below at 0, and pairing_offset at 0 for
    // the families that never set it.
    std::memset(static_cast<void *>(a), 0, sizeof *a);
    a->frame_count = 1;
    if (std::strcmp(name, "none") == 0)
        return;
    // These defaults (32 frames, reach 150) hold when no mode substring matches. The checks run in
    // order, so "stand" wins over "run", and "run" over "fly".
    uint32_t n = 32;
    double amp = 150.0;
    if (has(name, "stand"))
        n = 40, amp = 40.0;
    else if (has(name, "run"))
        n = 20, amp = 250.0;
    else if (has(name, "fly"))
        n = 24, amp = 300.0;
    a->frame_count = n;
    for (uint32_t f = 0; f < n; ++f) {
        uint32_t (*j)[3] = a->frames[f];
        if (has(name, "leg") || has(name, "arm")) {
            static constexpr uint32_t leg[4] = {2500, 2900, 2500, 0};
            static constexpr uint32_t insect[4] = {300, 2900, 2700, 0};
            static constexpr uint32_t arm[4] = {2800, 2700, 2500, 2700};
            // A name holding "arm" takes the arm rest angles even if it also holds "insect".
            const uint32_t *rest = has(name, "arm") ? arm : has(name, "insect") ? insect : leg;
            // Flying limbs keep close to rest: a reach of 0.2 of 300 is 60.
            const double reach = has(name, "fly") ? amp * 0.2 : amp;
            // Joint 0 swings the full reach, joints 1 and 2 swing 0.6 of it and joint 3 swings
            // 0.3. Each joint lags the one before by 0.15 of a loop. For a running leg, joint 1
            // swings 150 about 2900.
            for (uint32_t k = 0; k < 4; ++k)
                j[k][0] = swing(rest[k], k == 3 ? reach * 0.3 : reach * (k == 0 ? 1.0 : 0.6), f, n,
                                0.15 * k);
            // Half the loop length: 10 for a 20-frame run, 12 for a 24-frame flight.
            a->pairing_offset = n / 2;
        } else if (has(name, "wing")) {
            for (uint32_t k = 0; k < 3; ++k)
                j[k][2] = swing(0, amp * (1.0 - 0.25 * k), f, n, 0.1 * k);
            a->pairing_offset = n / 2;
        } else if (has(name, "tail")) {
            for (uint32_t k = 0; k < 11; ++k) {
                j[k][0] = swing(0, amp * 0.15, f, n, 0.05 * k);
                // Axis 1 runs a quarter loop after axis 0, and each joint lags the one before by
                // 0.05, so a wave passes down the 11 joints.
                j[k][1] = swing(0, amp * 0.25, f, n, 0.25 + 0.05 * k);
            }
        } else if (has(name, "ant_")) {
            for (uint32_t k = 0; k < 9; ++k) {
                j[k][0] = swing(0, amp * 0.2, f, n, 0.08 * k);
                j[k][1] = swing(0, amp * 0.1, f, n, 0.3 + 0.08 * k);
            }
        } else if (has(name, "head_neck")) {
            for (uint32_t k = 0; k < 6; ++k)
                j[k][0] = swing(0, amp * 0.1, f, n, 0.1 * k);
            j[10][1] = swing(0, amp * 0.2, f, n, 0.0);
            // Row 11's swing does not follow the mode: 60 for "mand" names, 30 otherwise, half a
            // loop after row 10.
            j[11][0] = swing(0, has(name, "mand") ? 60.0 : 30.0, f, n, 0.5);
        } else if (has(name, "body")) {
            j[0][0] = swing(0, amp * 0.05, f, n, 0.0);
            j[0][2] = swing(0, amp * 0.05, f, n, 0.25);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: df_animations DIR\n");
        return 1;
    }
    // Both buffers are reused for every name; make clears the struct each time.
    auto anim = std::make_unique<SDANT_animation>();
    auto bytes = std::make_unique<uint8_t[]>(sizeof(SDANT_animation));
    for (const char *name : sdan_anim_names) {
        make(name, anim.get());
        sdan_write_animation(anim.get(), bytes.get());
        const std::string path = std::string(argv[1]) + "/sdan_" + name + ".anim";
        FILE *fp = std::fopen(path.c_str(), "wb");
        if (!fp || std::fwrite(bytes.get(), sizeof(SDANT_animation), 1, fp) != 1) {
            std::fprintf(stderr, "df_animations: cannot write %s\n", path.c_str());
            return 1;
        }
        // A failed close also ends the run with status 1, but prints no message.
        if (std::fclose(fp) != 0)
            return 1;
    }
    return 0;
}
