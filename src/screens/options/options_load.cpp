// The LOAD GAME and RECYCLE BIN windows of the options overlay: the saved games on disk, newest
// first, with the selected one's details; loading, jump loading, the assets transfer, and the
// two-step delete through the recycle bin.
#include "screens/options/options.h"
#include "screens/options/save_game.h"
#include "screens/screens.h"

#include "base/file.h"
#include "base/log.h"
#include "base/settings.h"
#include "base/pool.h"
#include "galaxy/galaxy.h"
#include "platform/platform_bitmap.h"
#include "ships/ships.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

void opld_load_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);
void opld_recycle_win_da_cb(WNT_pane *pane, int32_t x, int32_t y);

namespace {

constexpr uint32_t OPLD_MAX_FILES = 200;
constexpr size_t OPLD_PATH_SIZE = 100;
constexpr int OPLD_LIST_GADGET = 10;

// One window's files, list entries and preview.
struct OPLDT_list {
    const char *folder;
    uint32_t max_rows;
    char paths[OPLD_MAX_FILES][OPLD_PATH_SIZE];
    WNT_list_item items[OPLD_MAX_FILES];
    uint32_t count;
    uint32_t selected;
    // The preview: valid only when the selected file's head and thumbnail passed the check.
    bool preview_valid;
    uint32_t star, width, height, second, minute, hour, day, month, year;
    BMT_texture picture; // sized to the thumbnail; its block ("... Screen Dump") holds 256 x 256
};
OPLDT_list opld_load = {"user/saves", 18, {}, {}, 0, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};
OPLDT_list opld_recycle = {"user/recycle", 20, {}, {}, 0, 0, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};
constexpr uint32_t OPLD_PICTURE_BYTES = 262144;

bool has_pattern(const char *t)
{
    return t[7] == ':' && t[10] == ':' && t[13] == ' ' && t[16] == '/' && t[19] == '/';
}

uint32_t two(const char *t, int at) { return static_cast<uint32_t>((t[at] - '0') * 10 + (t[at + 1] - '0')); }

void list_folder(OPLDT_list &l)
{
    l.count = 0;
    for (const std::string &name : ut_list_folder(l.folder, "", ".sav")) {
        if (l.count >= OPLD_MAX_FILES)
            break;
        char path[OPLD_PATH_SIZE + 1];
        // A path that does not fit its entry is left out rather than cut to another file's name.
        if (std::snprintf(path, sizeof path, "%s/%s", l.folder, name.c_str()) >= static_cast<int>(OPLD_PATH_SIZE))
            continue;
        std::memcpy(l.paths[l.count], path, OPLD_PATH_SIZE);
        opld_display_text(name.c_str(), l.items[l.count].text);
        l.items[l.count].id = l.count;
        ++l.count;
    }
}

// The file name part of a path entry.
const char *base_name(const char *path)
{
    const char *slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

const char *selected_path(const OPLDT_list &l)
{
    return l.selected < l.count ? l.paths[l.items[l.selected].id] : nullptr;
}

/*
A failed preview leaves nothing of the last file behind: the details are cleared before the read,
and only a head and thumbnail that pass the check are shown.
*/
void preview(OPLDT_list &l)
{
    l.preview_valid = false;
    l.picture.width = l.picture.height = 0;
    l.star = l.width = l.height = l.second = l.minute = l.hour = l.day = l.month = l.year = 0;
    const char *path = selected_path(l);
    if (!path || !sv_image)
        return;
    FILE *fp = std::fopen(path, "rb");
    if (!fp)
        return;
    const size_t want = SV_THUMB + SV_THUMB_ROOM;
    const size_t got = std::fread(sv_image, 1, want, fp);
    std::fclose(fp);
    SVT_fault fault = {};
    if (got != want || sv_check_image(sv_image, got, ld_game_limits(), SV_SCOPE_PREVIEW, &fault) != SV_SOUND)
        return;
    const uint8_t *h = sv_image;
    l.width = sv_get32(h + 4);
    l.height = sv_get32(h + 8);
    l.second = sv_get32(h + 12);
    l.minute = sv_get32(h + 16);
    l.hour = sv_get32(h + 20);
    l.day = sv_get32(h + 24);
    l.month = sv_get32(h + 28);
    l.year = sv_get32(h + 32);
    l.star = sv_get32(h + 36);
    l.preview_valid = true;
    // The picture: the check bounded the thumbnail to 256 x 256 inside its room, so the map is
    // sized to it before the conversion writes it.
    const uint8_t *t = h + SV_THUMB;
    if (!l.picture.pixels || sv_get32(t + 20) == 0)
        return;
    BMT_bitmap bmp = {};
    bmp.file_header.type = 0x4D42;
    bmp.info_header.size = 40;
    bmp.info_header.width = static_cast<int32_t>(sv_get32(t + 20));
    bmp.info_header.height = static_cast<int32_t>(sv_get32(t + 24));
    bmp.info_header.planes = 1;
    bmp.info_header.bit_count = 24;
    bmp.info_header.size_image = bm_row_stride(&bmp) * static_cast<uint32_t>(bmp.info_header.height);
    bmp.pixels = const_cast<uint8_t *>(t + 54);
    l.picture.width = static_cast<uint16_t>(bmp.info_header.width);
    l.picture.height = static_cast<uint16_t>(bmp.info_header.height);
    l.picture.map_capacity = OPLD_PICTURE_BYTES / 4;
    bm_copy_bmp_to_text_map(&bmp, &l.picture, 0, nullptr);
}

void rebuild(OPLDT_list &l, WNT_window *window)
{
    list_folder(l);
    std::vector<WNT_list_item> sorted(l.items, l.items + l.count);
    std::sort(sorted.begin(), sorted.end(), [](const WNT_list_item &a, const WNT_list_item &b) {
        return opld_compare_save_names(a.text, a.id, b.text, b.id);
    });
    std::copy(sorted.begin(), sorted.end(), l.items);
    l.selected = 0;
    if (window) {
        WNT_gadget &g = window->panes[0].body.gadgets[OPLD_LIST_GADGET];
        g.b.u = l.count;
        g.c.u = 0;
        g.a.i = 0;
        g.height = static_cast<int32_t>(std::min(l.count, l.max_rows));
    }
    preview(l);
}

/*
Moves a file into another folder under its own name. A file of that name already there is never
replaced: the kernel's no-replace rename, or else a hard link (which fails on an existing name)
and the unlink of the old name.
*/
int move_file(const char *from, const char *to)
{
#ifdef SYS_renameat2
    if (syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1u /* RENAME_NOREPLACE */) == 0)
        return 0;
    if (errno != ENOSYS && errno != EINVAL)
        return 1;
#endif
    if (link(from, to) != 0)
        return 1;
    return unlink(from) == 0 ? 0 : 1;
}

void assets_transfer(const char *path)
{
    char message[LD_MESSAGE_SIZE] = "";
    const int32_t saved = ld_load_assets(path, message);
    if (saved <= 0) {
        if (message[0])
            op_error_statement(message);
        return;
    }
    if (!kz_ships || !kz_ships[0].poly || !kzst_stations || !kzst_stations[0].in_use) {
        op_error_statement("Space Station required to determine assets");
        return;
    }
    KZSHT_ship &player = kz_ships[0];
    const ECT_market *market = &kzst_stations[0].market;
    kzsh_det_ship_cost(&player, market);
    int64_t current = static_cast<int64_t>(player.cost_totals[2]) - static_cast<int64_t>(player.cost_totals[3]);
    current += kzsh_det_cargo_value(0, market);
    const int64_t transfer = static_cast<int64_t>(saved) - current;
    if (transfer < static_cast<int64_t>(player.cash)) {
        op_error_statement("Assets too small to transfer");
        return;
    }
    player.cash = static_cast<uint32_t>(std::min<int64_t>(transfer, INT32_MAX));
    char text[64];
    std::snprintf(text, sizeof text, "Assets Transfered - Cash \xa3%u", player.cash);
    op_error_statement(text);
    ld_load_status(path, message, &player);
}

// The list's selection, taken and previewed when it changed.
void follow_selection(OPLDT_list &l, WNT_window *window)
{
    if (!window)
        return;
    const uint32_t sel = window->panes[0].body.gadgets[OPLD_LIST_GADGET].c.u;
    if (sel != l.selected) {
        l.selected = sel;
        preview(l);
    }
}

// The selected file's details under the picture's place: time of saving, star, screen size.
void draw_details(const OPLDT_list &l, int32_t x, int32_t y)
{
    if (l.selected >= l.count || !l.preview_valid)
        return;
    // A picture has black pixels of its own: drawn opaque, never keyed out.
    if (l.picture.pixels && l.picture.width)
        rndd_draw_sprite_vd(0, x + 1, y + 1, &l.picture, RNDD_SPRITE_OPAQUE);
    char lines[3][128];
    std::snprintf(lines[0], sizeof lines[0], "Saved at      : %2.2u:%2.2u:%2.2u %2.2u/%2.2u/%4.4u", l.hour, l.minute,
                  l.second, l.day, l.month, l.year);
    char star[64] = "";
    if (gl_galaxy_db && l.star < gl_star_count)
        gldb_det_star_name(&gl_galaxy_db[l.star], star, sizeof star);
    std::snprintf(lines[1], sizeof lines[1], "Star System   : %s", star);
    std::snprintf(lines[2], sizeof lines[2], "Screen Dim    : %u x %u", l.width, l.height);
    const RNDDT_font &f = rndd_font;
    for (int i = 0; i < 3; ++i)
        rndd_draw_str(0, lines[i], in_window_settings.text_colour, x + 10, y + 240 + 11 * i, f.sheet, f.glyph_width,
                      f.glyph_height, f.cell_size);
}

void make_window(WNT_window *w, const char *title, WNT_callback cb, uint32_t rows, const char *const *labels,
                 const int32_t (*places)[3], int buttons)
{
    if (!w)
        return;
    wnut_frame(*w, title, 20, 20, 570, 340, 80, 50, 570, 340);
    w->close_icon = 1;
    w->hidden = 1;
    WNT_pane_body &b = wnut_pane(*w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 250, 280, 100, 40);
    b.g.content_width = 250, b.g.content_height = 280;
    wnut_free_gadgets(b);
    WNT_gadget &list = wnut_gadget(b, OPLD_LIST_GADGET, WN_LIST, "   ", 10, 20, cb);
    list.alignment = 0;
    list.width = 30;
    list.height = 0;
    list.a.i = 0, list.b.u = 0, list.c.u = 0;
    list.d = rows == 18 ? opld_load.items : opld_recycle.items;
    for (int i = 0; i < buttons; ++i) {
        WNT_gadget &g = wnut_gadget(b, 50 + i, WN_PRESS_BUTTON, labels[i], places[i][0], places[i][1], cb);
        g.alignment = 0;
        g.width = places[i][2];
    }
    WNT_pane_body &da = wnut_pane(*w, 1, WN_PANE_DRAWING, 1, &in_window_settings.fill_colour, 290, 20, 258, 280, 50, 50);
    da.drawing = {};
    da.drawing.draw = rows == 18 ? opld_load_win_da_cb : opld_recycle_win_da_cb;
}

} // namespace

void opld_display_text(const char *name, char out[30])
{
    std::snprintf(out, 30, "%-29.29s", name);
    if (out[7] == '_' && out[10] == '_' && out[13] == 'T' && out[16] == '_' && out[19] == '_') {
        out[7] = ':', out[10] = ':', out[13] = ' ', out[16] = '/', out[19] = '/';
    }
}

/*
==================
opld_compare_save_names

A strict order, as a sort needs: the texts decide ties of date and time, and the ids ties of text.
==================
*/
bool opld_compare_save_names(const char *a, uint32_t id_a, const char *b, uint32_t id_b)
{
    const bool pa = has_pattern(a), pb = has_pattern(b);
    if (pa != pb)
        return !pa;
    if (pa) {
        const uint32_t da = two(a, 20) * 10000 + two(a, 17) * 100 + two(a, 14);
        const uint32_t db = two(b, 20) * 10000 + two(b, 17) * 100 + two(b, 14);
        if (da != db)
            return da > db;
        const uint32_t ta = two(a, 5) * 10000 + two(a, 8) * 100 + two(a, 11);
        const uint32_t tb = two(b, 5) * 10000 + two(b, 8) * 100 + two(b, 11);
        if (ta != tb)
            return ta > tb;
    }
    const int c = std::strcmp(a, b);
    if (c != 0)
        return c < 0;
    return id_a < id_b;
}

void opld_update_load_list() { rebuild(opld_load, op_load_win); }
void opld_update_recycle_list() { rebuild(opld_recycle, op_recycle_win); }

void opld_init_load_window()
{
    if (!opld_load.picture.pixels)
        opld_load.picture.pixels = in_malloc(OPLD_PICTURE_BYTES, "Load Screen Dump");
    if (!opld_recycle.picture.pixels)
        opld_recycle.picture.pixels = in_malloc(OPLD_PICTURE_BYTES, "Recycle Screen Dump");
}

void opld_load_win_da_cb(WNT_pane *, int32_t x, int32_t y) { draw_details(opld_load, x, y); }
void opld_recycle_win_da_cb(WNT_pane *, int32_t x, int32_t y) { draw_details(opld_recycle, x, y); }

void opld_load_win_cb(uint32_t pane, uint32_t gadget)
{
    follow_selection(opld_load, op_load_win);
    const char *path = selected_path(opld_load);
    if (pane != 0 || !path)
        return;
    char file[OPLD_PATH_SIZE];
    std::snprintf(file, sizeof file, "%s", path);
    char message[LD_MESSAGE_SIZE] = "";
    switch (gadget) {
    case 50:
        if (ld_load_game(file, message) != 0 || message[0])
            op_error_statement(message);
        break;
    case 53:
        if (ld_jump_load_game(file, message) == 1)
            op_error_statement(message);
        break;
    case 51: {
        char to[OPLD_PATH_SIZE + 16];
        std::snprintf(to, sizeof to, "user/recycle/%s", base_name(file));
        // Said aloud: a save the move left in place (the bin already holds that name, or the
        // folder cannot be written) would otherwise just stay in the list with no reason given.
        if (move_file(file, to) != 0)
            op_error_statement("FAILED TO MOVE FILE");
        opld_update_load_list();
        opld_update_recycle_list();
        break;
    }
    case 52: assets_transfer(file); break;
    default: break;
    }
}

void opld_recycle_win_cb(uint32_t pane, uint32_t gadget)
{
    follow_selection(opld_recycle, op_recycle_win);
    const char *path = selected_path(opld_recycle);
    if (pane != 0 || !path)
        return;
    if (gadget == 50) {
        char to[OPLD_PATH_SIZE + 16];
        std::snprintf(to, sizeof to, "user/saves/%s", base_name(path));
        // Said aloud: a save that stays in the bin (the saves folder already holds that name, or
        // it cannot be written) would otherwise seem restored until the bin was emptied over it.
        if (move_file(path, to) != 0)
            op_error_statement("FAILED TO MOVE FILE");
        opld_update_load_list();
        opld_update_recycle_list();
    } else if (gadget == 51) {
        bool failed = false;
        for (uint32_t i = 0; i < opld_recycle.count; ++i)
            if (unlink(opld_recycle.paths[i]) != 0)
                failed = true;
        // Said aloud: a file the emptying could not remove would otherwise stay in the bin with no
        // reason given.
        if (failed)
            op_error_statement("FAILED TO DELETE FILE");
        opld_update_recycle_list();
    }
}

void opld_create_load_window()
{
    static const char *const labels[4] = {"LOAD", "DELETE", "ASSETS", "JUMP"};
    static const int32_t places[4][3] = {{10, 230, 70}, {90, 230, 70}, {170, 230, 70}, {170, 250, 70}};
    make_window(op_load_win, "LOAD GAME", opld_load_win_cb, 18, labels, places, 4);
}

void opld_create_recycle_window()
{
    static const char *const labels[2] = {"RESTORE", "PURGE ALL"};
    static const int32_t places[2][3] = {{10, 250, 80}, {100, 250, 80}};
    make_window(op_recycle_win, "RECYCLE BIN", opld_recycle_win_cb, 20, labels, places, 2);
}

// The windows' state, for the tests: the number of files, the selected path and the preview.
uint32_t opld_file_count(int recycle) { return (recycle ? opld_recycle : opld_load).count; }
const char *opld_selected_path(int recycle) { return selected_path(recycle ? opld_recycle : opld_load); }
bool opld_preview_valid(int recycle) { return (recycle ? opld_recycle : opld_load).preview_valid; }
