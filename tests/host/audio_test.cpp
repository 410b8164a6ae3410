// The host's sound conversions and its reading of MIDI file lengths.
#include "host/host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AudioConversionTest, VolumesInHundredthsOfADecibelBecomeGains)
{
    // Volume is in hundredths of a decibel, so the expected gain is 10^(volume / 2000): -600 gives
    // 0.501187.
    struct Case {
        int32_t volume;
        float gain;
    };
    const Case cases[] = {{0, 1.0f},     {-2000, 0.1f}, {-4000, 0.01f}, {-600, 0.501187f},
                          {-9999, 1.0012e-5f}, {-10000, 0.0f}, {-20000, 0.0f}, {500, 1.0f}};
    for (const Case &c : cases)
        EXPECT_NEAR(hsnd_volume_to_gain(c.volume), c.gain, c.gain * 1e-4f + 1e-9f) << c.volume;
}

TEST(AudioConversionTest, LeftHandedVectorsHaveTheirDepthNegated)
{
    // Only z changes sign; x and y pass through unchanged.
    HostVec3 v = hsnd_to_right_handed(HostVec3{1.5f, -2.0f, 3.0f});
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_FLOAT_EQ(v.y, -2.0f);
    EXPECT_FLOAT_EQ(v.z, -3.0f);
}

using Bytes = std::vector<uint8_t>;

Bytes midi_file(uint16_t division, const std::vector<Bytes> &tracks)
{
    // The header chunk has length 6, format 1 and a track count held only in its low byte,
    // followed by the division high byte first.
    Bytes b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<uint8_t>(tracks.size()),
               static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)};
    for (const Bytes &t : tracks) {
        // Each track chunk stores its size in the two low bytes of the length only, so tracks here
        // must stay under 65536 bytes.
        b.insert(b.end(), {'M', 'T', 'r', 'k', 0, 0, static_cast<uint8_t>(t.size() >> 8),
                           static_cast<uint8_t>(t.size())});
        b.insert(b.end(), t.begin(), t.end());
    }
    return b;
}

// Note on, 2 quarters (192 ticks at 96) with running status, then the end of the track.
const Bytes TWO_QUARTERS = {0x00, 0x90, 60, 100, 0x81, 0x40, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
// Tempo and a program change, then 4 quarters in a 3-byte delta split over two events.
const Bytes FOUR_QUARTERS = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xC0, 5,
                             0x82, 0x00, 0x90, 64, 90, 0x81, 0x00, 0x80, 64, 0, 0x00, 0xFF, 0x2F, 0x00};

TEST(MidiLengthTest, LatestTrackEndScaledToMusicTime)
{
    uint32_t length = 0;
    Bytes one = midi_file(96, {TWO_QUARTERS});
    ASSERT_EQ(hmus_midi_length(one.data(), one.size(), &length), 0);
    // Lengths come in units of 768 per quarter. TWO_QUARTERS ends at 192 ticks at 96 per quarter,
    // which is 2 quarters or 1536; with two tracks, the later-ending four-quarter track sets the
    // length.
    EXPECT_EQ(length, 2u * 768u);
    Bytes two = midi_file(96, {TWO_QUARTERS, FOUR_QUARTERS});
    ASSERT_EQ(hmus_midi_length(two.data(), two.size(), &length), 0);
    EXPECT_EQ(length, 4u * 768u);
    Bytes fine = midi_file(480, {TWO_QUARTERS}); // 192 ticks at 480 per quarter
    ASSERT_EQ(hmus_midi_length(fine.data(), fine.size(), &length), 0);
    // 192 × 768 / 480 is 307.2, and the expected 307 is its truncation.
    EXPECT_EQ(length, 192u * 768u / 480u);
}

TEST(MidiLengthTest, DamagedFilesAreRefusedWithinTheirBytes)
{
    std::vector<std::pair<const char *, Bytes>> cases;
    Bytes over = midi_file(96, {TWO_QUARTERS});
    // Byte 21 is the low byte of the first track's length: 240 is claimed where 12 bytes exist.
    over[21] = 0xF0; // the track claims more than the file holds
    cases.push_back({"track past the end", over});
    cases.push_back({"cut inside the track", Bytes(over.begin(), over.end() - 5)});
    // A division with its top bit set is a SMPTE frame timing, not ticks per quarter.
    cases.push_back({"SMPTE time", midi_file(0xE728, {TWO_QUARTERS})});
    cases.push_back({"no resolution", midi_file(0, {TWO_QUARTERS})});
    cases.push_back({"no track", midi_file(96, {})});
    cases.push_back({"five-byte number", midi_file(96, {{0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 1, 1}})});
    cases.push_back({"number past the track", midi_file(96, {{0x00, 0x90, 60, 100, 0x81}})});
    cases.push_back({"meta past the track", midi_file(96, {{0x00, 0xFF, 0x01, 0x40, 'a'}})});
    cases.push_back({"running status with none", midi_file(96, {{0x00, 60, 100}})});
    Bytes head = midi_file(96, {TWO_QUARTERS});
    // Byte 7 is the low byte of the header chunk's length, which is normally 6.
    head[7] = 200; // a header longer than the file
    cases.push_back({"header past the end", head});
    cases.push_back({"not a MIDI file", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
    for (const auto &[name, bytes] : cases) {
        // The output is preloaded with a marker so the test can see that a refused file leaves it
        // unwritten.
        uint32_t length = 12345;
        EXPECT_EQ(hmus_midi_length(bytes.data(), bytes.size(), &length), HSND_ERR_DAMAGED) << name;
        EXPECT_EQ(length, 12345u) << name;
    }
}

} // namespace
