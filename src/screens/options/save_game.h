// Saved games: the fixed-size image, its validation, the loaders and the LOAD GAME and RECYCLE BIN
// windows' list helpers.
#pragma once
#include <cstddef>
#include <cstdint>

/* ---- the image layout ---- */
constexpr uint32_t SV_IMAGE_SIZE = 16843848;
constexpr uint32_t SV_VERSION = 2;
constexpr uint32_t SV_HEADER_SIZE = 124, SV_HEAD_READ = 164, SV_DIRECTORY = 164;
constexpr uint32_t SV_STATUS_SIZE = 372, SV_DESIGN_LIST_SIZE = 8440, SV_SHIP_SIZE = 4336;
constexpr uint32_t SV_MISSILE_SIZE = 116, SV_STATION_SIZE = 4300, SV_PLANET_SIZE = 89752;
constexpr uint32_t SV_MARKET_SIZE = 4272, SV_MESSAGE_SIZE = 5088, SV_MISSION_SIZE = 2860;
constexpr uint32_t SV_SQUAD_SIZE = 16, SV_WINDOW_SIZE = 120, SV_EXPLORE_WORDS = 130000;
constexpr uint32_t SV_THUMB_ROOM = 300000;
constexpr uint32_t SV_WINDOW_SETS = 5, SV_MAX_WINDOWS = 200, SV_SKIN_PATH_SIZE = 200;
// Section offsets, in the directory's order.
constexpr uint32_t SV_THUMB = 236;
constexpr uint32_t SV_STATUS = 300236;
constexpr uint32_t SV_DESIGNS = 300608;
constexpr uint32_t SV_SHIPS = 309048;
constexpr uint32_t SV_MISSILES = 4645048;
constexpr uint32_t SV_STATIONS = 4668248;
constexpr uint32_t SV_PLANETS = 5098248;
constexpr uint32_t SV_MESSAGES = 14073448;
constexpr uint32_t SV_ACCEPTED = 14582248;
constexpr uint32_t SV_OFFERED = 15440248;
constexpr uint32_t SV_SQUADRON = 16298248;
constexpr uint32_t SV_WINDOWS = 16299848;
constexpr uint32_t SV_EXPLORE = 16323848;
constexpr uint32_t SV_SECTION_COUNT = 13;
extern const uint32_t sv_directory[SV_SECTION_COUNT];
static_assert(SV_THUMB == SV_DIRECTORY + 52 + 20 && SV_STATUS == SV_THUMB + SV_THUMB_ROOM);
static_assert(SV_DESIGNS == SV_STATUS + SV_STATUS_SIZE && SV_SHIPS == SV_DESIGNS + SV_DESIGN_LIST_SIZE);
static_assert(SV_MISSILES == SV_SHIPS + 1000 * SV_SHIP_SIZE && SV_STATIONS == SV_MISSILES + 200 * SV_MISSILE_SIZE);
static_assert(SV_PLANETS == SV_STATIONS + 100 * SV_STATION_SIZE && SV_MESSAGES == SV_PLANETS + 100 * SV_PLANET_SIZE);
static_assert(SV_ACCEPTED == SV_MESSAGES + 100 * SV_MESSAGE_SIZE && SV_OFFERED == SV_ACCEPTED + 300 * SV_MISSION_SIZE);
static_assert(SV_SQUADRON == SV_OFFERED + 300 * SV_MISSION_SIZE && SV_WINDOWS == SV_SQUADRON + 100 * SV_SQUAD_SIZE);
static_assert(SV_EXPLORE == SV_WINDOWS + 200 * SV_WINDOW_SIZE && SV_IMAGE_SIZE == SV_EXPLORE + 4 * SV_EXPLORE_WORDS);
static_assert(SV_PLANET_SIZE == 40 + 21 * SV_MARKET_SIZE && SV_STATION_SIZE == 28 + SV_MARKET_SIZE);
static_assert(SV_HEADER_SIZE == 31 * 4 && SV_MISSION_SIZE == 2180 + 10 * 68);

// Status block offsets that the loaders and the validation read.
constexpr uint32_t SVS_STAR = 0;
constexpr uint32_t SVS_PLANET = 4;
constexpr uint32_t SVS_SURFACE = 8;
constexpr uint32_t SVS_SHIPS = 12;
constexpr uint32_t SVS_MISSILES = 16;
constexpr uint32_t SVS_STATIONS = 20;
constexpr uint32_t SVS_PLANETS = 24;
constexpr uint32_t SVS_SCREEN = 28;
constexpr uint32_t SVS_SKIN = 32;
constexpr uint32_t SVS_ORIGIN = 232;
constexpr uint32_t SVS_ORIGIN_POINT = 244;
constexpr uint32_t SVS_FAR_FRAME = 256;
constexpr uint32_t SVS_FAR_CURSOR = 260;
constexpr uint32_t SVS_ALT_CURSOR = 264;
constexpr uint32_t SVS_CAM_X = 268;
constexpr uint32_t SVS_CAM_Y = 272;
constexpr uint32_t SVS_CAM_DIST = 276;
constexpr uint32_t SVS_KEYPAD = 280;
constexpr uint32_t SVS_PICKED = 284;
constexpr uint32_t SVS_MSG_COUNT = 292;
constexpr uint32_t SVS_MSG_NEXT = 296;
constexpr uint32_t SVS_ACC_COUNT = 300;
constexpr uint32_t SVS_ACC_NEXT = 304;
constexpr uint32_t SVS_OFF_COUNT = 308;
constexpr uint32_t SVS_SQUAD_COUNT = 312;
constexpr uint32_t SVS_WIN_COUNT = 316;
constexpr uint32_t SVS_ARRIVAL = 320;
constexpr uint32_t SVS_SHIP_COUNTS = 324;
// Ship record offsets the loaders and the checks name.
constexpr uint32_t SVR_INDEX = 0;
constexpr uint32_t SVR_TYPE = 4;
constexpr uint32_t SVR_DESIGN = 8;
constexpr uint32_t SVR_REG = 12;
constexpr uint32_t SVR_SKIN = 52;
constexpr uint32_t SVR_LAND_CITY = 104;
constexpr uint32_t SVR_LAND_PLANET = 108;
constexpr uint32_t SVR_MAGS = 872;
constexpr uint32_t SVR_MAG0 = 876;
constexpr uint32_t SVR_WEAPONS = 1156;
constexpr uint32_t SVR_MOUNT_TARGETS = 2156;
constexpr uint32_t SVR_PLAYER = 2356;
constexpr uint32_t SVR_MODE = 2368;
constexpr uint32_t SVR_NAV_KIND = 2372;
constexpr uint32_t SVR_NAV_INDEX = 2376;
constexpr uint32_t SVR_TARGET_KIND = 2408;
constexpr uint32_t SVR_TARGET = 2412;
constexpr uint32_t SVR_TARGET2 = 2416;
constexpr uint32_t SVR_PURPOSE = 2428;
constexpr uint32_t SVR_ORIGIN_KIND = 2440;
constexpr uint32_t SVR_CONTRACT = 2476;
constexpr uint32_t SVR_TOWED = 2520;
constexpr uint32_t SVR_ESCORT = 2540;
constexpr uint32_t SVR_STATION = 2560;
constexpr uint32_t SVR_PORT = 2564;
constexpr uint32_t SVR_POLY = 2576;
constexpr uint32_t SVR_DAMAGE = 2640;
constexpr uint32_t SVR_RECORD = 4240;

// The one image buffer ("SAVE GAME"): the saver, the loaders and the previews take turns with it.
extern uint8_t *sv_image;

/* ---- little-endian access ---- */
inline uint32_t sv_get32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t sv_get16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline void sv_put32(uint8_t *p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
inline void sv_put16(uint8_t *p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
float sv_getf(const uint8_t *p);
void sv_putf(uint8_t *p, float v);

/* ---- the validation pass (save_check.cpp) ---- */
// What the check needs of the running game, so tests and the fuzz target need none.
struct SVT_limits {
    uint32_t star_count;    // stars in "Galaxy DB"
    uint32_t category_room; // designs a category can hold (20)
    // The planet count a rebuild of the star gives; null skips that check.
    uint32_t (*planet_count)(uint32_t star, uint32_t arrival_time);
};
enum SVE_scope : uint8_t { SV_SCOPE_FULL, SV_SCOPE_JUMP, SV_SCOPE_PREVIEW };
// The first bad field found.
struct SVT_fault {
    const char *section;
    int32_t record; // -1 for single blocks
    uint32_t offset;
    uint32_t value; // its raw little-endian bits
};
enum : int { SV_SOUND = 0, SV_BAD_SIZE = 1, SV_BAD_VERSION = 2, SV_DAMAGED = 3 };
// SV_SOUND, or why the image is refused with the first bad field in *fault.
int sv_check_image(const uint8_t *image, size_t size, const SVT_limits &limits, SVE_scope scope,
                   SVT_fault *fault);
// The check a design name must pass before it names a template file.
bool sv_valid_design_name(const uint8_t *name, size_t room);

/* ---- the saver (save.cpp) ---- */
// The image of the running game into sv_image (not written to disk); 1 when there is no game.
int sv_fill_image(int crash);
// "game_HH_MM_SST..." or "CRASH..." for the given local time fields.
void sv_save_name(char *out, size_t size, int crash, int hour, int minute, int second, int day, int month,
                  int year);

// The first window of set 0 cockpit, 1 dock, 2 galactic map, 3 solar map, 4 information screen;
// null while that screen has made no windows.
struct WNT_window;
WNT_window *sv_window_set_first(uint32_t set);
// Every set's windows into the image's window section and the status block's count.
void sv_save_windows(uint8_t *image);

/* ---- the loaders (load.cpp) ---- */
constexpr size_t LD_MESSAGE_SIZE = 200;
int ld_load_file(const char *path, char *message);
int ld_load_header_file(const char *path, char *message);
int ld_load_game(const char *path, char *message);
int ld_jump_load_game(const char *path, char *message);
int32_t ld_load_assets(const char *path, char *message);
struct KZSHT_ship;
int ld_load_status(const char *path, char *message, KZSHT_ship *ship);
// Checks sv_image: on a refusal writes the message and the one error entry; 0 when sound.
int ld_check_loaded(const char *path, SVE_scope scope, char *message);
// The running game's limits for the check.
SVT_limits ld_game_limits();
// One set's saved placements back onto its windows, found by set and title; a value only a damaged
// file could hold (a size below 0 or beyond the screen, a window or tab wholly off it) is logged and
// the window keeps its own.
void ld_load_windows(const uint8_t *image, uint32_t set, WNT_window *first);
// Ships left out by the last full load.
extern uint32_t ld_missing_ships;

/* ---- LOAD GAME and RECYCLE BIN lists (options_load.cpp) ---- */
// The display text of a file name: "%-29.29s" with the save pattern's separators replaced.
void opld_display_text(const char *name, char out[30]);
// Strict order: names without the pattern first, then newest date, newest time, then text, then id.
bool opld_compare_save_names(const char *a, uint32_t id_a, const char *b, uint32_t id_b);

void opld_load_win_cb(uint32_t pane, uint32_t gadget);
void opld_recycle_win_cb(uint32_t pane, uint32_t gadget);
// The windows' state for the tests: files listed, the selected path (null none), a valid preview.
uint32_t opld_file_count(int recycle);
const char *opld_selected_path(int recycle);
bool opld_preview_valid(int recycle);

// What the saver and the loaders need of the application above, filled by the core at start-up.
// Entries left null are skipped.
struct SVT_app_calls {
    uint32_t *jump_time;  // the arrival time
    float *origin_offset; // three floats
    float *origin_point;
    uint32_t (*ship_screen_mode)();
    void (*set_view_kind)(uint8_t kind);
    uint32_t *msg_count, *msg_next;
    uint32_t *msg_selected; // the selected line, which the file does not hold
    void (*msg_write)(uint32_t record, uint8_t *out); // record 0 the oldest message
    void (*msg_read)(uint32_t slot, const uint8_t *in);
    void (*msg_refresh)(); // the restore check, the list and the shown message
    void (*enter_dock)();
    void (*begin_progress)();
    void (*progress)(const char *text, int32_t percent);
};
extern SVT_app_calls sv_app;
