// The sound list: WAV files read into the slots of the sound effect pool at start-up.
#include "base/log.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

uint32_t wv_sound_count = 0;
uint32_t wv_sound_memory = 0;

namespace {

struct WVT_sound_row {
    const char *files[4]; // read in turn, `repeat` times over
    int repeat;
    int32_t type;
    bool is_3d;
    uint32_t flags;
    float min_distance;
    float max_distance;
};

constexpr uint32_t WV_NO_CONE = 3600; // tenths of a degree: the sound has no cone

// Twenty rows fill slots 0-95 in this order.
const WVT_sound_row wv_sound_list[] = {
    {{"sounds/exp0.wav", "sounds/exp1.wav", "sounds/exp2.wav", "sounds/exp3.wav"}, 3, SX_EXPLOSION, true, 9, 1000, 4000},
    {{"sounds/exp1.wav"}, 1, SX_EXPLOSION2, true, 9, 1000, 4000},
    {{"sounds/railgun1.wav"}, 25, SX_RAIL_GUN, true, 9, 500, 2000},
    {{"sounds/laserfire1.wav"}, 12, SX_LASER, true, 9, 500, 2000},
    {{"sounds/plasma1.wav"}, 8, SX_PLASMA, true, 9, 500, 2000},
    {{"sounds/firemissiles1.wav"}, 8, SX_MISSILE_LAUNCH, true, 9, 500, 2000},
    {{"sounds/dead.wav"}, 1, SX_SHIP_DEAD, false, 17, 500, 2000},
    {{"sounds/engine1.wav"}, 7, SX_SHIP_ENGINE, true, 12, 300, 1500},
    {{"sounds/jetstart1.wav"}, 5, SX_SHIP_JET_START, true, 9, 500, 2500},
    {{"sounds/police.wav"}, 3, SX_POLICE, true, 12, 300, 2000},
    {{"sounds/worm_exit.wav"}, 3, SX_SHIP_WORM_EXIT, true, 9, 1000, 7000},
    {{"sounds/worm_enter.wav"}, 3, SX_SHIP_WORM_ENTER, true, 9, 1000, 7000},
    {{"sounds/engine1.wav"}, 1, SX_USER_ENGINE, false, 20, 300, 1500},
    {{"sounds/jetstart1.wav"}, 1, SX_USER_JET_START, false, 17, 500, 2500},
    {{"sounds/worm_exit.wav"}, 1, SX_USER_WORM_EXIT, false, 17, 1000, 7000},
    {{"sounds/worm_twang.wav"}, 1, SX_USER_WORM_TWANG, false, 17, 1000, 7000},
    {{"sounds/worm_enter.wav"}, 1, SX_USER_WORM_ENTER, false, 17, 1000, 7000},
    {{"sounds/new_msg.wav"}, 1, SX_NEW_MESSAGE, false, 17, 300, 1500},
    {{"sounds/tractor.wav"}, 1, SX_USER_TRACTOR, false, 20, 300, 1500},
    {{"sounds/alarm.wav"}, 1, SX_MISSILE_ALARM, false, 20, 300, 1500},
};

// The whole file in memory; every chunk is walked inside it.
struct WavFile {
    std::vector<uint8_t> bytes;

    uint32_t u32(size_t at) const
    {
        return uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) |
               (uint32_t(bytes[at + 2]) << 16) | (uint32_t(bytes[at + 3]) << 24);
    }
    uint16_t u16(size_t at) const { return uint16_t(bytes[at] | (bytes[at + 1] << 8)); }
};

struct WavChunk {
    size_t data; // offset of the chunk's first data byte
    uint32_t size;
};

bool wv_load(const char *path, WavFile *file)
{
    FILE *fp = std::fopen(path, "rb");
    if (!fp)
        return false;
    uint8_t block[8192];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, fp)) > 0)
        file->bytes.insert(file->bytes.end(), block, block + got);
    std::fclose(fp);
    return true;
}

// Finds the chunk `id` between from and end, as the multimedia file search does: forward only,
// each chunk padded to an even size. A header that does not fit ends the search.
bool wv_find_chunk(const WavFile &file, const char *id, size_t from, size_t end, WavChunk *chunk)
{
    size_t pos = from;
    while (pos <= end && end - pos >= 8) {
        uint32_t size = file.u32(pos + 4);
        if (std::memcmp(&file.bytes[pos], id, 4) == 0) {
            *chunk = WavChunk{pos + 8, size};
            return true;
        }
        uint64_t next = uint64_t(pos) + 8 + size + (size & 1u);
        if (next > end)
            return false;
        pos = static_cast<size_t>(next);
    }
    return false;
}

void wv_log_slot(const char *path, const SXT_sound_fx *slot)
{
    ut_diag("\nWAVE %-25s - rate = %-8d size = %-8d DURATION = %f CHANNELS %d FORMAT %d", path,
            static_cast<int>(slot->rate), static_cast<int>(slot->data_size),
            static_cast<double>(slot->duration), slot->format.channels, slot->format.format_tag);
}

// The device's 3-D parameters for the slot; a failure leaves the device's defaults.
void wv_set_3d_params(SXT_sound_fx *slot, uint32_t inside_cone, uint32_t outside_cone,
                      int32_t cone_outside_volume, float min_distance, float max_distance)
{
    ds_result = hsnd_get_3d_buffer(slot->buffer);
    if (ds_result != 0) {
        LOG_ERROR_AS("wv_read_wav_file", "Failed to Create 3D Buffer %x", static_cast<unsigned>(ds_result));
        return;
    }
    slot->buffer_3d = slot->buffer;
    std::memset(&slot->params, 0, sizeof slot->params);
    ds_result = hsnd_get_3d_params(slot->buffer_3d, &slot->params);
    if (ds_result != 0)
        LOG_ERROR_AS("wv_read_wav_file", "Failed to Get 3D Buffer Parameters %x", static_cast<unsigned>(ds_result));
    slot->params.inside_cone_angle = inside_cone / 10;
    slot->params.outside_cone_angle = outside_cone / 10;
    slot->params.cone_outside_volume = cone_outside_volume;
    slot->params.min_distance = min_distance;
    slot->params.max_distance = max_distance;
    slot->params.mode = 0;
    ds_result = hsnd_set_3d_params(slot->buffer_3d, &slot->params);
    if (ds_result != 0)
        LOG_ERROR_AS("wv_read_wav_file", "Failed to Set 3D Buffer Parameters %x", static_cast<unsigned>(ds_result));
}

} // namespace

/*
==================
wv_load_wav_files

Empties all 250 slots and fills the first 96 from the sound list; any unreadable file has
already ended the program when this returns.
==================
*/
void wv_load_wav_files()
{
    LOG_TRACE("Loading Wave files");
    for (SXT_sound_fx &slot : sx_sound_fx) {
        std::memset(&slot, 0, sizeof slot);
        slot.flags = 0xFFFFFFFFu;
        slot.type = -1;
        slot.min_distance = 20.0f;
        slot.range = 10000.0f;
        slot.owner_kind = SX_OWNER_NONE;
    }
    ut_diag("\n\n---------------------------------------------------------");
    ut_diag("\nWAVE FILES");

    wv_sound_count = 0;
    wv_sound_memory = 0;
    for (const WVT_sound_row &row : wv_sound_list) {
        int files = 0;
        while (files < 4 && row.files[files])
            ++files;
        for (int r = 0; r < row.repeat; ++r)
            for (int f = 0; f < files; ++f) {
                wv_read_wav_file(row.files[f], &sx_sound_fx[wv_sound_count],
                                 row.is_3d ? DS_CAPS_3D : DS_CAPS_PLAIN, row.type, row.flags,
                                 WV_NO_CONE, WV_NO_CONE, 0, row.min_distance, row.max_distance);
                ++wv_sound_count;
            }
    }

    ut_diag("\n\n");
    ut_diag("\nTOTAL SOUNDS %d", static_cast<int>(wv_sound_count));
    ut_diag("\nTOTAL MEMORY %d", static_cast<int>(wv_sound_memory));
    LOG_TRACE("Finished loading Wave files %d -> %d Bytes", static_cast<int>(wv_sound_count),
              static_cast<int>(wv_sound_memory));
}

/*
==================
wv_read_wav_file

Every buffer is 8-bit mono at the file's rate, whatever the file says it holds. Every file
problem ends the program; sizes from the file are checked against the file before use.
==================
*/
void wv_read_wav_file(const char *path, SXT_sound_fx *slot, uint32_t buffer_flags, int32_t type,
                      uint32_t slot_flags, uint32_t inside_cone, uint32_t outside_cone,
                      int32_t cone_outside_volume, float min_distance, float max_distance)
{
    WavFile file;
    if (!wv_load(path, &file))
        LOG_FATAL("Unable to OPEN WAV File : %s", path);

    const size_t file_size = file.bytes.size();
    if (file_size < 12 || std::memcmp(&file.bytes[0], "RIFF", 4) != 0 ||
        std::memcmp(&file.bytes[8], "WAVE", 4) != 0)
        LOG_FATAL("Failed to descend WAV File : %s", path);
    uint64_t riff_end = 8 + uint64_t(file.u32(4));
    const size_t parent_end = riff_end < file_size ? static_cast<size_t>(riff_end) : file_size;

    WavChunk fmt;
    if (!wv_find_chunk(file, "fmt ", 12, parent_end, &fmt))
        LOG_FATAL("Failed to descend WAVfmt File : %s", path);
    // A 16-byte "fmt " is accepted: the last two bytes then come from what follows it.
    if (file_size - fmt.data < WV_FORMAT_BYTES)
        LOG_FATAL("Failed to read WAV File : %s", path);
    WVT_wave_format format;
    format.format_tag = file.u16(fmt.data);
    format.channels = file.u16(fmt.data + 2);
    format.samples_per_sec = file.u32(fmt.data + 4);
    format.avg_bytes_per_sec = file.u32(fmt.data + 8);
    format.block_align = file.u16(fmt.data + 12);
    format.bits_per_sample = file.u16(fmt.data + 14);
    format.extra_size = file.u16(fmt.data + 16);
    if (format.format_tag != 1)
        LOG_FATAL("Not PCM WAV File : %s", path);

    uint64_t fmt_end = uint64_t(fmt.data) + fmt.size + (fmt.size & 1u);
    if (fmt_end > file_size)
        LOG_FATAL("Failed to ascend WAV File : %s", path);

    WavChunk data;
    if (!wv_find_chunk(file, "data", static_cast<size_t>(fmt_end), parent_end, &data))
        LOG_FATAL("Failed to descend WAVdata File : %s", path);
    // A data size beyond the file, or no rate to divide by, is a read that cannot succeed.
    if (data.size > file_size - data.data || format.samples_per_sec == 0)
        LOG_FATAL("Failed to read WAV File : %s", path);

    uint8_t *samples = static_cast<uint8_t *>(std::malloc(data.size ? data.size : 1));
    if (!samples)
        LOG_FATAL("Failed to read WAV File : %s", path);
    std::memcpy(samples, &file.bytes[data.data], data.size);
    wv_sound_memory += data.size;

    slot->data = samples;
    slot->format = format;
    slot->rate = format.samples_per_sec;
    slot->data_size = data.size;
    slot->duration = static_cast<float>(data.size) / static_cast<float>(format.samples_per_sec);
    slot->flags = slot_flags;
    slot->type = type;
    slot->min_distance = min_distance;
    slot->range = max_distance;
    wv_log_slot(path, slot);

    // Without a sound device the slot keeps its samples and plays nothing.
    if (!ds_sound_usable())
        return;

    static WVT_wave_format buffer_format;
    buffer_format = WVT_wave_format{1, 1, format.samples_per_sec, format.samples_per_sec, 1, 8, 0};
    std::memset(&ds_buffer_desc, 0, sizeof ds_buffer_desc);
    ds_buffer_desc.size = DS_BUFFER_DESC_SIZE;
    ds_buffer_desc.flags = buffer_flags;
    ds_buffer_desc.buffer_bytes =
        (slot_flags & SX_SILENT_3S) ? 3 * buffer_format.avg_bytes_per_sec : data.size;
    ds_buffer_desc.format = &buffer_format;
    ds_result = hsnd_create_buffer(ds_buffer_desc.flags, ds_buffer_desc.buffer_bytes,
                                   buffer_format.samples_per_sec, &slot->buffer);
    if (ds_result != 0) {
        std::free(samples);
        slot->data = nullptr;
        slot->buffer = 0;
        LOG_FATAL("Failed to Create Sound Buffer File : %s due to %x", path, static_cast<unsigned>(ds_result));
    }

    if (slot_flags & SX_3D)
        wv_set_3d_params(slot, inside_cone, outside_cone, cone_outside_volume, min_distance,
                         max_distance);

    // The host fills a buffer in one write, with no lock held between two calls, so a failed fill
    // has only the one entry; there is no unlock that could fail on its own.
    if (!(slot_flags & SX_SILENT_3S)) {
        ds_result = hsnd_write_buffer(slot->buffer, samples, data.size);
        if (ds_result != 0) {
            std::free(samples);
            slot->data = nullptr;
            LOG_ERROR("Failed to Lock Sound Buffer File : %s due to %x", path, static_cast<unsigned>(ds_result));
        }
    }
}
