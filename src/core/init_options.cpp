// The settings files: the debug switches and the four settings images, read once at start-up.
#include "base/file.h"
#include "base/log.h"
#include "base/read_line.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "core/core_input.h"
#include "geometry/geometry.h"
#include "platform/platform.h"
#include "systems/systems.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iterator>


static const char *const in_debug_path = "user/debug.txt";
static const char *const in_video_path = "user/video.sav";
static const char *const in_input_path = "user/input.sav";
static const char *const in_window_path = "user/window.sav";
static const char *const in_user_path = "user/user.sav";

constexpr int IN_DEBUG_LINES = 20;
constexpr char IN_NO_SKIN[] = "none1234";
constexpr char IN_SKIN_FOLDER[] = "textures/ships/";
constexpr size_t IN_SKIN_PATH_MAX = 99; // the skin list holds 100-character paths

// Every field of the four images is a 32-bit word, except the skin path of the user image.
static_assert(offsetof(INT_video_settings, surface_text_size) == 60);
static_assert(offsetof(INT_input_settings, reserved3) == 72);
static_assert(offsetof(INT_window_settings, font) == 52);
static_assert(offsetof(INT_user_settings, skin) == 4);
static_assert(offsetof(INT_user_settings, min_veg_size) == 204);
static_assert(offsetof(INT_user_settings, water) == 244);
static_assert(offsetof(INT_user_settings, hi_alt_detail) == 316);

static uint32_t in_get_le32(const uint8_t *bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Copies a file image into its record word by word, little-endian; the bytes from text_begin to
// text_end (a character field) are copied as they stand.
static void in_decode_image(const uint8_t *file, void *record, size_t size, size_t text_begin = 0,
                            size_t text_end = 0)
{
    uint8_t *out = static_cast<uint8_t *>(record);
    for (size_t offset = 0; offset < size;) {
        if (offset >= text_begin && offset < text_end) {
            std::memcpy(out + text_begin, file + text_begin, text_end - text_begin);
            offset = text_end;
            continue;
        }
        uint32_t word = in_get_le32(file + offset);
        std::memcpy(out + offset, &word, 4);
        offset += 4;
    }
}

static void in_put_le32(uint8_t *bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(word >> (8 * i));
}

// The mirror of in_decode_image: a record into its file image, word by word, little-endian.
static void in_encode_image(const void *record, uint8_t *file, size_t size, size_t text_begin = 0,
                            size_t text_end = 0)
{
    const uint8_t *in = static_cast<const uint8_t *>(record);
    for (size_t offset = 0; offset < size;) {
        if (offset >= text_begin && offset < text_end) {
            std::memcpy(file + text_begin, in + text_begin, text_end - text_begin);
            offset = text_end;
            continue;
        }
        uint32_t word;
        std::memcpy(&word, in + offset, 4);
        in_put_le32(file + offset, word);
        offset += 4;
    }
}

/*
==================
in_save_image

Writes the live record whole. A player may delete "user/", so it is made again first; the
result of the write goes back to the caller, so a failed SAVE can be shown.
==================
*/
template <typename T>
static int in_save_image(const char *path, const T &record, size_t text_begin = 0,
                         size_t text_end = 0)
{
    uint8_t file[sizeof(T)];
    in_encode_image(&record, file, sizeof file, text_begin, text_end);
    if (mkdir("user", 0755) != 0 && errno != EEXIST)
        LOG_ERROR("Unable to create Folder %s", "user/");
    return ut_save_file(path, file, sizeof file);
}

/* ---- safety checks of a read image ---- */

// A value read is used as read, also outside the range its gadget offers. Only a value that
// would be unsafe to use is replaced: a divisor of 0, a texture size the texture blocks are not
// made for, a per-step count that would never finish its builder or reads as negative, a number
// that is not finite.
enum INT_check_kind : uint8_t {
    IN_CHECK_RANGE,        // lo..hi, signed
    IN_CHECK_COUNT,        // 1..INT32_MAX: a builder's work per step
    IN_CHECK_TEXT_SIZE,    // 256, 512 or 1024
    IN_CHECK_SURFACE_SIZE, // 256, 512, 1024 or -1
    IN_CHECK_FINITE,       // a finite float
};

struct INT_check {
    uint16_t offset;
    INT_check_kind kind;
    int32_t lo, hi;
};

static bool in_word_valid(const INT_check &c, uint32_t word)
{
    int32_t v = static_cast<int32_t>(word);
    switch (c.kind) {
    case IN_CHECK_RANGE:
        return v >= c.lo && v <= c.hi;
    case IN_CHECK_COUNT:
        return v >= 1;
    case IN_CHECK_TEXT_SIZE:
        return v == 256 || v == 512 || v == 1024;
    case IN_CHECK_SURFACE_SIZE:
        return v == 256 || v == 512 || v == 1024 || v == -1;
    case IN_CHECK_FINITE: {
        float f;
        std::memcpy(&f, &word, 4);
        return std::isfinite(f);
    }
    }
    return false;
}

/*
==================
in_check_image

A field that would be unsafe to use takes its default, with one error entry naming the file, the
offset and the value; every other field stays as read.
==================
*/
static void in_check_image(const char *function, const char *path, void *record,
                           const void *defaults, const INT_check *checks, size_t count)
{
    uint8_t *out = static_cast<uint8_t *>(record);
    const uint8_t *def = static_cast<const uint8_t *>(defaults);
    for (size_t i = 0; i < count; ++i) {
        const INT_check &c = checks[i];
        uint32_t word;
        std::memcpy(&word, out + c.offset, 4);
        if (in_word_valid(c, word))
            continue;
        if (c.kind == IN_CHECK_FINITE) {
            float f;
            std::memcpy(&f, &word, 4);
            LOG_ERROR_AS(function, "Invalid setting in %s at offset %d : %f ( default used)", path,
                         c.offset, static_cast<double>(f));
        } else {
            LOG_ERROR_AS(function, "Invalid setting in %s at offset %d : %d ( default used)", path,
                         c.offset, static_cast<int32_t>(word));
        }
        std::memcpy(out + c.offset, def + c.offset, 4);
    }
}

/*
==================
in_load_image

Defaults first; a missing or short file or another version gives the defaults again. A longer
file is read for its first bytes. The read logs a missing or short file; another version is
logged here, so every refused file leaves an entry naming it.
==================
*/
template <typename T>
static bool in_load_image(const char *function, const char *path, T *record, const T &defaults,
                          uint32_t version, size_t text_begin = 0, size_t text_end = 0)
{
    *record = defaults;
    uint8_t file[sizeof(T)];
    if (ut_load_file(path, file, sizeof file) != 0)
        return false;
    if (in_get_le32(file) != version) {
        LOG_ERROR_AS(function, "Unrecognised Settings File Version in %s ( %x) : defaults used",
                     path, in_get_le32(file));
        return false;
    }
    in_decode_image(file, record, sizeof(T), text_begin, text_end);
    return true;
}

/* ---- debug switches ---- */

/*
==================
in_load_debug_options

Up to 20 meaningful lines; one whose first five characters are "TRACE" turns on file tracing.
==================
*/
void in_load_debug_options()
{
    FILE *fp = std::fopen(in_debug_path, "r");
    if (!fp) {
        LOG_ERROR("Unable to open File %s", in_debug_path);
        return;
    }
    char line[IN_LINE_SIZE];
    for (int i = 0; i < IN_DEBUG_LINES; ++i) {
        if (in_read_line(fp, line))
            break;
        if (std::strncmp(line, "TRACE", 5) == 0)
            ut_trace_file_on = 1;
    }
    if (std::fclose(fp) != 0)
        LOG_ERROR("Unable to close File %s", in_debug_path);
}

/* ---- video ---- */

static const INT_video_settings in_video_defaults = {
    1, -1, -1, -1, 1, 0, 0, 0, {512, 256, 512, 512, 512, 512, 512}, -1,
};

// Texture sizes size the texture blocks; the display mode, switches and reserved word are safe as
// read (a mode no hardware offers is simply not chosen).
static const INT_check in_video_checks[] = {
    {32, IN_CHECK_TEXT_SIZE, 0, 0}, {36, IN_CHECK_TEXT_SIZE, 0, 0}, {40, IN_CHECK_TEXT_SIZE, 0, 0},
    {44, IN_CHECK_TEXT_SIZE, 0, 0}, {48, IN_CHECK_TEXT_SIZE, 0, 0}, {52, IN_CHECK_TEXT_SIZE, 0, 0},
    {56, IN_CHECK_TEXT_SIZE, 0, 0}, {60, IN_CHECK_SURFACE_SIZE, 0, 0},
};

void in_load_video_settings()
{
    txut_template_text_size = 1024;
    if (in_load_image(__func__, in_video_path, &in_video_settings, in_video_defaults, 1))
        in_check_image(__func__, in_video_path, &in_video_settings, &in_video_defaults,
                       in_video_checks, std::size(in_video_checks));
    in_video_settings.options_switch = 1;
}

int in_save_video_settings()
{
    return in_save_image(in_video_path, in_video_settings);
}

/* ---- input ---- */

static const INT_input_settings in_input_defaults = {
    1, 0, 0, 10, 5, 10, 50, 5, 100, 0, 0, 0, 100, 0, 0, 1, 1, 1, 1,
};

// The mouse flight divides by the mouse sensitivity and the joystick flight by
// (101 - joystick sensitivity) x 10; everything else is safe as read.
static const INT_check in_input_checks[] = {
    {16, IN_CHECK_RANGE, 1, INT32_MAX},
    {24, IN_CHECK_RANGE, 0, 100},
};

void in_load_input_settings()
{
    if (in_load_image(__func__, in_input_path, &in_input_settings, in_input_defaults, 1))
        in_check_image(__func__, in_input_path, &in_input_settings, &in_input_defaults,
                       in_input_checks, std::size(in_input_checks));
}

int in_save_input_settings()
{
    return in_save_image(in_input_path, in_input_settings);
}

/* ---- window ---- */

static const INT_window_settings in_window_defaults = {
    1,          0x60a0cf, 0x0082a0, 0xfe000000, 0xffffff, 0xffffff, 0x800020,
    0xffffffff, 50,       0xfec00000, 2,        2,        0,        1,
};

// Colours, percentages, timeouts and switches are all safe as read.
void in_load_window_settings()
{
    in_load_image(__func__, in_window_path, &in_window_settings, in_window_defaults, 1);
    game_pointer_width = 16;
    game_pointer_height = 16;
}

int in_save_window_settings()
{
    return in_save_image(in_window_path, in_window_settings);
}

/* ---- user ---- */

static INT_user_settings in_make_user_defaults()
{
    INT_user_settings u = {};
    u.version = 2;
    std::memcpy(u.skin, IN_NO_SKIN, sizeof IN_NO_SKIN);
    u.min_veg_size = 12.0f;
    u.min_animal_size = 12.0f;
    u.ambient_level = 64;
    u.nebula_light1 = 0.45f;
    u.nebula_light2 = 0.52f;
    u.animated_adverts = 1;
    u.veg_create = 600;
    u.plant_create = 300;
    u.grass_create = 50;
    u.asteroid_create = 500;
    u.water = 1;
    u.waves = 1; // forced to 0 after loading, whatever the file or the defaults hold
    u.engine_volume = 11;
    u.cloud_create = 600;
    u.fractal_text_create = 10000;
    u.near_text_create = 5000;
    u.reserved = -1;
    u.hi_alt_detail = -1;
    return u;
}
static const INT_user_settings in_user_defaults = in_make_user_defaults();

// The floats must be numbers; a builder's work per step must make progress. The light level,
// volume and switches are safe as read: their users clamp or test them for 0.
static const INT_check in_user_checks[] = {
    {204, IN_CHECK_FINITE, 0, 0}, {208, IN_CHECK_FINITE, 0, 0}, {216, IN_CHECK_FINITE, 0, 0},
    {220, IN_CHECK_FINITE, 0, 0}, {228, IN_CHECK_COUNT, 0, 0},  {232, IN_CHECK_COUNT, 0, 0},
    {236, IN_CHECK_COUNT, 0, 0},  {240, IN_CHECK_COUNT, 0, 0},  {284, IN_CHECK_COUNT, 0, 0},
    {288, IN_CHECK_COUNT, 0, 0},  {292, IN_CHECK_COUNT, 0, 0},
};

static bool in_skin_char_valid(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '_' || c == '-' || c == '.';
}

/*
==================
in_skin_path_valid

"none1234", or a bitmap directly in the skins folder with a plain file name that fits the skin
list's 100-character paths.
==================
*/
bool in_skin_path_valid(const char *skin)
{
    if (std::strcmp(skin, IN_NO_SKIN) == 0)
        return true;
    size_t length = std::strlen(skin);
    size_t folder = sizeof IN_SKIN_FOLDER - 1;
    if (length > IN_SKIN_PATH_MAX || length <= folder + 4)
        return false;
    if (std::strncmp(skin, IN_SKIN_FOLDER, folder) != 0)
        return false;
    if (std::strcmp(skin + length - 4, ".bmp") != 0)
        return false;
    if (std::strstr(skin, ".."))
        return false;
    for (size_t i = folder; i < length; ++i)
        if (!in_skin_char_valid(skin[i]))
            return false;
    return true;
}

static void in_check_skin(INT_user_settings *u)
{
    u->skin[IN_SKIN_PATH_SIZE - 1] = '\0';
    if (in_skin_path_valid(u->skin))
        return;
    LOG_ERROR_AS("in_load_user_settings", "Invalid setting in %s at offset %d : %s ( default used)",
                 in_user_path, 4, ut_log_text(u->skin, sizeof u->skin).text);
    std::memset(u->skin, 0, sizeof u->skin);
    std::memcpy(u->skin, IN_NO_SKIN, sizeof IN_NO_SKIN);
}

void in_load_user_settings()
{
    if (in_load_image(__func__, in_user_path, &in_user_settings, in_user_defaults, 2, 4,
                      4 + IN_SKIN_PATH_SIZE)) {
        in_check_skin(&in_user_settings);
        in_check_image(__func__, in_user_path, &in_user_settings, &in_user_defaults,
                       in_user_checks, std::size(in_user_checks));
    }
    in_user_settings.water = 1;
    in_user_settings.waves = 0;
    in_user_settings.unlimited_jumps = 1;
    in_user_settings.no_rank_check = 1;
}

int in_save_user_settings()
{
    return in_save_image(in_user_path, in_user_settings, 4, 4 + IN_SKIN_PATH_SIZE);
}

/*
==================
in_set_default_blending

Two passes of source 2 and destination 1, and in each pass the same six stage states for
texture stages 0 and 1.
==================
*/
void in_set_default_blending()
{
    static const uint32_t stage[6] = {1, 2, 0, 1, 2, 0};
    in_blending = INT_blending{};
    in_blending.alpha_enable = 0;
    for (int pass = 0; pass < 2; ++pass) {
        in_blending.src_blend[pass] = 2;
        in_blending.dest_blend[pass] = 1;
        for (int s = 0; s < 2; ++s)
            std::memcpy(in_blending.stage_states[pass][s], stage, sizeof stage);
    }
}

static uint32_t in_group_size(uint32_t large)
{
    return large ? 1024 : 512;
}

/*
==================
in_load_options

The start-up switches, the five settings files, the texture groups that the user switches size,
the blending table, the start star and the player's design.
==================
*/
void in_load_options()
{
    in_choose_display_mode = 1;
    d3d_choose_device = 1;
    in_use_static_vbs = 1;

    in_load_debug_options();
    in_load_video_settings();
    in_load_input_settings();
    in_load_window_settings();
    in_load_user_settings();

    // So the sizes saved for these four groups never take effect.
    in_video_settings.text_size[0] = in_group_size(in_user_settings.large_text_group1);
    in_video_settings.text_size[2] = in_group_size(in_user_settings.large_text_group3);
    in_video_settings.text_size[4] = in_group_size(in_user_settings.large_text_group5);
    in_video_settings.text_size[3] = in_group_size(in_user_settings.large_text_group4);

    in_set_default_blending();

    sl_system_state.star = SL_START_STAR_PLACEHOLDER;
    in_start_hip_id = 3821;
    std::snprintf(in_user_ship_design, sizeof in_user_ship_design, "%s", "Redure");
    std::snprintf(in_system_ship_design, sizeof in_system_ship_design, "%s", "Redure");
}
