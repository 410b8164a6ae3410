// Shared by the sound tests: WAV and MIDI fixtures written into the test's own folder, and a
// fixture with the device started and the sound list loaded.
#pragma once
#include "../core/test_support.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/screen.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "host/host.h"
#include "platform/platform.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace sound_test {

using Bytes = std::vector<uint8_t>;

inline void put32(Bytes &b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline void put16(Bytes &b, uint16_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

inline void chunk(Bytes &b, const char *id, const Bytes &body, uint32_t claimed = 0xFFFFFFFFu)
{
    b.insert(b.end(), id, id + 4);
    put32(b, claimed == 0xFFFFFFFFu ? static_cast<uint32_t>(body.size()) : claimed);
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1)
        b.push_back(0);
}

inline Bytes fmt_body(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, bool with_extra)
{
    Bytes f;
    put16(f, tag);
    put16(f, channels);
    put32(f, rate);
    put32(f, rate * channels * bits / 8);
    put16(f, static_cast<uint16_t>(channels * bits / 8));
    put16(f, bits);
    if (with_extra)
        put16(f, 0);
    return f;
}

// A RIFF WAVE file from its chunks.
inline Bytes riff(const Bytes &chunks)
{
    Bytes b = {'R', 'I', 'F', 'F'};
    put32(b, static_cast<uint32_t>(chunks.size() + 4));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

// An 8-bit mono PCM file of `bytes` samples.
inline Bytes simple_wav(uint32_t rate, uint32_t bytes)
{
    Bytes c;
    chunk(c, "fmt ", fmt_body(1, 1, rate, 8, false));
    chunk(c, "data", Bytes(bytes, 0x90));
    return riff(c);
}

inline void write_bytes(const std::string &path, const Bytes &b)
{
    FILE *fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr) << path;
    ASSERT_EQ(std::fwrite(b.data(), 1, b.size(), fp), b.size());
    std::fclose(fp);
}

inline const char *const SOUND_NAMES[18] = {
    "exp0", "exp1", "exp2", "exp3", "railgun1", "laserfire1", "plasma1", "firemissiles1", "dead",
    "engine1", "jetstart1", "police", "worm_exit", "worm_enter", "worm_twang", "new_msg", "tractor",
    "alarm"};

// The 18 sounds, each 0.7 s long at 1000 Hz.
inline void write_sound_folder()
{
    mkdir("sounds", 0755);
    for (const char *name : SOUND_NAMES)
        write_bytes(std::string("sounds/") + name + ".wav", simple_wav(1000, 700));
}

inline int count_of(const std::string &text, const std::string &what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A Standard MIDI File of one track: `quarters` quarter notes of one note at 96 ticks each.
inline Bytes simple_midi(uint32_t quarters)
{
    Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    Bytes t = {0x00, 0x90, 60, 100};
    uint32_t ticks = quarters * 96;
    uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = ticks & 0x7F;
        ticks >>= 7;
    } while (ticks);
    while (n > 1)
        t.push_back(groups[--n] | 0x80);
    t.push_back(groups[0]);
    t.insert(t.end(), {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
    b.insert(b.end(), {'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(t.size())});
    b.insert(b.end(), t.begin(), t.end());
    return b;
}

} // namespace sound_test

// A test folder with logs, the device started on the null host and the sound list loaded.
class SoundTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        mkdir("user", 0755);
        ut_start_logs();
        ut_open_diag_log("w");
        ut_warnings_on = 0;
        game_seconds = 0;
        game_paused = 0;
        sc_view = SCT_view{};
        in_user_settings.engine_volume = 11;
        hnull_audio_refuse_device(refuse_device_);
        in_sound_init();
        sound_test::write_sound_folder();
        wv_load_wav_files();
    }
    void TearDown() override
    {
        ds_release_sound();
        hnull_audio_refuse_device(0);
        ut_close_diag_log();
        ut_warnings_on = 0;
        TempDirTest::TearDown();
    }
    int refuse_device_ = 0;
};
