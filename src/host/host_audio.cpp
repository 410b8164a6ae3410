// Sound conversions both back-ends share: volumes to gains, handedness, and the length of a MIDI file.
#include "host/host.h"

#include <cmath>
#include <cstdio>
#include <cstring>

/*
==================
hsnd_volume_to_gain

DirectSound's scale is hundredths of a decibel of attenuation; -10000 is the silent floor.
==================
*/
float hsnd_volume_to_gain(int32_t volume)
{
    if (volume <= HSND_VOLUME_MIN)
        return 0.0f;
    if (volume >= 0)
        return 1.0f;
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

HostVec3 hsnd_to_right_handed(HostVec3 v)
{
    return HostVec3{v.x, v.y, -v.z};
}

namespace {

struct MidiReader {
    const uint8_t *data;
    size_t pos;
    size_t end;

    bool byte(uint8_t *out)
    {
        if (pos >= end)
            return false;
        *out = data[pos++];
        return true;
    }
    // A variable-length number: at most four bytes, all inside the chunk.
    bool number(uint32_t *out)
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!byte(&b))
                return false;
            value = (value << 7) | (b & 0x7Fu);
            if (!(b & 0x80u)) {
                *out = value;
                return true;
            }
        }
        return false;
    }
    bool skip(uint32_t count)
    {
        if (count > end - pos)
            return false;
        pos += count;
        return true;
    }
};

uint32_t midi_be32(const uint8_t *p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The tick at which one track ends: its end-of-track event, or its last event.
bool midi_track_end(MidiReader r, uint64_t *end_tick)
{
    uint64_t tick = 0;
    uint8_t status = 0;
    while (r.pos < r.end) {
        uint32_t delta;
        if (!r.number(&delta))
            return false;
        tick += delta;
        uint8_t b;
        if (!r.byte(&b))
            return false;
        if (b == 0xFF) {
            uint8_t type;
            uint32_t len;
            if (!r.byte(&type) || !r.number(&len) || !r.skip(len))
                return false;
            if (type == 0x2F)
                break;
            continue;
        }
        if (b == 0xF0 || b == 0xF7) {
            uint32_t len;
            if (!r.number(&len) || !r.skip(len))
                return false;
            status = 0;
            continue;
        }
        uint32_t data_bytes;
        if (b & 0x80u) {
            if (b >= 0xF0) // system common messages do not belong in a file
                return false;
            status = b;
            data_bytes = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
        } else {
            if (!status) // running status with nothing to run on
                return false;
            data_bytes = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 0 : 1;
        }
        if (!r.skip(data_bytes))
            return false;
    }
    *end_tick = tick;
    return true;
}

} // namespace

/*
==================
hmus_midi_length

Music time counts 768 to the quarter note whatever the file's own resolution. A file in SMPTE
time has no quarter note to scale by and is refused like a damaged one.
==================
*/
int hmus_midi_length(const uint8_t *data, size_t size, uint32_t *length)
{
    if (!data || size < 14 || std::memcmp(data, "MThd", 4) != 0)
        return HSND_ERR_DAMAGED;
    uint32_t head_len = midi_be32(data + 4);
    if (head_len < 6 || head_len > size - 8)
        return HSND_ERR_DAMAGED;
    uint32_t division = (uint32_t(data[12]) << 8) | data[13];
    if (division == 0 || (division & 0x8000u))
        return HSND_ERR_DAMAGED;

    uint64_t latest = 0;
    int tracks = 0;
    size_t pos = 8 + size_t(head_len);
    while (pos < size) {
        if (size - pos < 8)
            return HSND_ERR_DAMAGED;
        uint32_t chunk_len = midi_be32(data + pos + 4);
        if (chunk_len > size - pos - 8)
            return HSND_ERR_DAMAGED;
        if (std::memcmp(data + pos, "MTrk", 4) == 0) {
            uint64_t end_tick = 0;
            if (!midi_track_end(MidiReader{data, pos + 8, pos + 8 + chunk_len}, &end_tick))
                return HSND_ERR_DAMAGED;
            if (end_tick > latest)
                latest = end_tick;
            ++tracks;
        }
        pos += 8 + size_t(chunk_len);
    }
    if (tracks == 0)
        return HSND_ERR_DAMAGED;
    uint64_t music_time = latest * HMUS_TIME_PER_QUARTER / division;
    *length = music_time > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(music_time);
    return 0;
}

int hmus_read_midi_file(const char *path, std::vector<uint8_t> *data, uint32_t *length)
{
    FILE *fp = std::fopen(path, "rb");
    if (!fp)
        return HSND_ERR_FAILED;
    data->clear();
    uint8_t chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, fp)) > 0)
        data->insert(data->end(), chunk, chunk + got);
    std::fclose(fp);
    *length = 0;
    return hmus_midi_length(data->data(), data->size(), length);
}
