// The options overlay's SPACECRAFT SKIN window: the skins found, the one in use applied at once,
// the player's ship turning in a preview, and SAVE.
#include "screens/cockpit/help.h"
#include "screens/options/options.h"
#include "screens/screens.h"

#include "base/log.h"
#include "base/settings.h"
#include "host/host.h"
#include "platform/platform.h"
#include "render/render.h"
#include "shipdesign/shipdesign.h"
#include "ships/ships.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "ui/window_util.h"

#include <cstdio>
#include <cstring>

// Index into opus_view_presets, from 0 to 6; option 0 makes the preview turn on every draw.
uint32_t opus_view_option = 0;
uint32_t opus_angle_x = 300, opus_angle_y = 0, opus_angle_z = 0;
// 1 draws the preview's gear retracting, 0 draws it extending.
uint32_t opus_retract_gear = 1;
// Preview-only gear extension, stepped by 10 per draw towards 0 or full.
uint32_t opus_gear_extension = 0;
// Row of the skin in use; SAVE writes this row, not the highlighted one.
uint32_t opus_skin_in_use = 0;
WNT_list_item opus_skin_list[KZSH_MAX_SKINS] = {};

namespace {

constexpr uint32_t RS_COLORKEYENABLE = 41;
// Pane 0 is not built here.
constexpr int OPUS_SAVE_PANE = 1, OPUS_VIEW_PANE = 2, OPUS_LIST_PANE = 3, OPUS_OPTION_PANE = 4;
// Length of the prefix cut from each skin path for its row; the callback puts the prefix back
// before loading or saving.
constexpr uint32_t OPUS_PATH_SKIP = 15; // "textures/ships/"

// A set keep flag leaves that angle as it stands.
struct OPUST_view_preset {
    uint32_t x, y, z;
    bool keep_x, keep_y, keep_z;
};

// ROTATE keeps turning from where it stands, 3D keeps all three angles.
const OPUST_view_preset opus_view_presets[7] = {
    {300, 0, 0, false, true, false},      {0, 0, 0, true, true, true},       {0, 2700, 900, false, false, false},
    {0, 2700, 2700, false, false, false}, {0, 2700, 0, false, false, false}, {0, 1800, 0, false, false, false},
    {0, 0, 0, false, false, false},
};

uint32_t opus_skin_rows()
{
    return kzsh_skin_count < static_cast<uint32_t>(KZSH_MAX_SKINS) ? kzsh_skin_count : KZSH_MAX_SKINS;
}

// The skin the player's ship wears: its texture slot's path.
const char *opus_player_skin_path()
{
    // An empty path matches no skin, so row 0 is taken as in use.
    if (!kzsh_ship_db)
        return "";
    const uint32_t slot = kzsh_ship_db->user_design.skin;
    return slot < static_cast<uint32_t>(BM_MAX_TEXTURES) ? bm_textures[slot].path : "";
}

} // namespace

/*
==================
opus_update_ship_texture_list

The skins listed again; the list opens on its first row whatever skin is in use.
==================
*/
void opus_update_ship_texture_list()
{
    kzsh_list_ship_textures();
    // Row 0 is used when no listed path matches the worn skin.
    opus_skin_in_use = 0;
    const uint32_t rows = opus_skin_rows();
    const char *worn = opus_player_skin_path();
    bool found = false;
    for (uint32_t i = 0; i < rows; ++i) {
        const char *path = kzsh_skin_names[i];
        // A path no longer than the prefix gives an empty row.
        const char *text = std::strlen(path) > OPUS_PATH_SKIP ? path + OPUS_PATH_SKIP : "";
        std::snprintf(opus_skin_list[i].text, WN_LABEL_SIZE, "%s", text);
        opus_skin_list[i].id = i;
        // The first matching row wins, compared over at most 100 characters.
        if (!found && std::strncmp(path, worn, 100) == 0) {
            opus_skin_in_use = i;
            found = true;
        }
    }
    // The rows are filled even without a window; only the list gadget needs one.
    if (!op_ship_win)
        return;
    WNT_gadget &list = op_ship_win->panes[OPUS_LIST_PANE].body.gadgets[0];
    list.kind = WN_LIST;
    list.a.i = 0;
    list.b.u = rows;
    list.c.u = 0;
    list.d = opus_skin_list;
    list.height = static_cast<int32_t>(rows < 9 ? rows : 9);
}

/*
==================
opus_init_ship_window

The window once at start-up, hidden: SAVE, the preview, the skin list and the view options.
==================
*/
void opus_init_ship_window()
{
    // The preview state is reset before the window check, so it holds its defaults even when no
    // window exists.
    opus_view_option = 0;
    opus_angle_x = 300, opus_angle_y = 0, opus_angle_z = 0;
    opus_retract_gear = 1;
    opus_gear_extension = 0;
    if (!op_ship_win)
        return;
    WNT_window &w = *op_ship_win;
    wnut_frame(w, "SPACECRAFT SKIN", 100, 150, 775, 525, 50, 50, 775, 525);
    w.icon_x = 0, w.icon_y = 40;
    w.close_icon = 1;
    w.hidden = 1;
    const uint32_t *fill = &in_window_settings.fill_colour;
    WNT_pane_body &save = wnut_pane(w, OPUS_SAVE_PANE, WN_PANE_BUTTONS, 0, &in_window_settings.pane_colour, 20, 215,
                                    290, 40, 100, 40);
    save.g.content_width = 0, save.g.content_height = 40;
    wnut_free_gadgets(save);
    wnut_gadget(save, 0, WN_PRESS_BUTTON, "SAVE", 17, 10, opus_ship_win_cb).width = 100;
    WNT_pane_body &view = wnut_pane(w, OPUS_VIEW_PANE, WN_PANE_DRAWING, 1, fill, 340, 20, 400, 329, 400, 329);
    view.drawing = {};
    view.drawing.draw = opus_ship_win_da_cb;
    WNT_pane_body &list = wnut_pane(w, OPUS_LIST_PANE, WN_PANE_BUTTONS, 1, fill, 340, 350, 400, 139, 100, 40);
    list.g.content_width = 400, list.g.content_height = 139;
    wnut_free_gadgets(list);
    WNT_gadget &g = wnut_gadget(list, 0, WN_LIST, "", 10, 20, opus_ship_win_cb);
    g.width = 30;
    wnut_gadget(list, 1, WN_LABEL, "SHIP TEXTURES", 8, 8, nullptr);
    // The option pane's gadgets 11 to 17 are the view buttons the callback maps to presets.
    dc_create_view_option_pane(&w.panes[OPUS_OPTION_PANE], opus_view_option, &opus_angle_x, &opus_angle_y,
                               &opus_angle_z, &opus_retract_gear, 20, 20, opus_ship_win_cb);
    w.panes[OPUS_OPTION_PANE].body.g.full_height = 180;
    // Runs last, since it writes into gadget 0 of the list pane built above.
    opus_update_ship_texture_list();
}

/*
==================
opus_ship_win_cb

SAVE keeps the skin in use (not the highlighted row); a new row puts its skin on at once; the view
buttons preset the angles.
==================
*/
void opus_ship_win_cb(uint32_t pane, uint32_t gadget)
{
    if (!op_ship_win)
        return;
    if (pane == OPUS_SAVE_PANE && gadget == 0) {
        // With no rows the saved skin path is left unchanged.
        if (opus_skin_in_use < opus_skin_rows())
            std::snprintf(in_user_settings.skin, sizeof in_user_settings.skin, "textures/ships/%s",
                          opus_skin_list[opus_skin_in_use].text);
        if (scr_app.save_user_settings)
            op_report_save(scr_app.save_user_settings());
        return;
    }
    if (pane == OPUS_LIST_PANE && gadget == 0) {
        const uint32_t row = op_ship_win->panes[OPUS_LIST_PANE].body.gadgets[0].c.u;
        // An out-of-range row or the row already in use reloads nothing.
        if (row >= opus_skin_rows() || row == opus_skin_in_use)
            return;
        opus_skin_in_use = row;
        char path[IN_SKIN_PATH_SIZE];
        std::snprintf(path, sizeof path, "textures/ships/%s", opus_skin_list[row].text);
        opus_load_ship_texture(path);
        return;
    }
    if (pane != OPUS_OPTION_PANE)
        return;
    // Gadget 13, for example, gives option 2: x 0, y 2700, z 900.
    if (gadget >= 11 && gadget <= 17) {
        opus_view_option = gadget - 11;
        const OPUST_view_preset &p = opus_view_presets[opus_view_option];
        if (!p.keep_x)
            opus_angle_x = p.x;
        if (!p.keep_y)
            opus_angle_y = p.y;
        if (!p.keep_z)
            opus_angle_z = p.z;
    }
    // Called for every option-pane gadget, including those that are not view buttons.
    dc_set_view_option(&op_ship_win->panes[OPUS_OPTION_PANE], opus_view_option);
}

/*
==================
opus_ship_win_da_cb

The player's ship alone in the preview; its gear follows the switch for the drawing only, so the
ship in flight keeps its own.
==================
*/
void opus_ship_win_da_cb(WNT_pane *, int32_t x, int32_t y)
{
    // A factor of zero or less draws only the background.
    const float factor = hl_draw_view_background(x, y, 0);
    // 30 per draw, wrapped at 3600; for example, 3590 becomes 20.
    if (opus_view_option == 0)
        opus_angle_y = (opus_angle_y + 30) % 3600;
    if (kz_ships && kz_ships[0].poly && factor > 0.0f) {
        SDSHT_ship_design &d = kz_ships[0].design;
        const uint32_t full = d.gear[0].full_extension;
        // Clamped to the first gear's full extension; for example, with full 95 an extension of 90
        // becomes 95, not 100.
        if (opus_retract_gear == 0)
            opus_gear_extension = opus_gear_extension + 10 < full ? opus_gear_extension + 10 : full;
        else
            opus_gear_extension = opus_gear_extension > 10 ? opus_gear_extension - 10 : 0;
        // Both gears' extensions are stored here and put back after the render.
        const uint32_t saved[2] = {d.gear[0].extension, d.gear[1].extension};
        d.gear[0].extension = d.gear[1].extension = opus_gear_extension;
        // The ship is placed at its radius divided by the view factor along the view axis.
        const float pos[3] = {0.0f, 0.0f, d.radius / factor};
        cl_view_primitive_count = 0;
        rnsh_render_info_ship(&d, pos, opus_angle_x, opus_angle_y, opus_angle_z, -1, nullptr);
        d.gear[0].extension = saved[0];
        d.gear[1].extension = saved[1];
    }
    // The render state and projection are reset after the drawing for whatever draws next.
    d3d_set_render_state(RS_COLORKEYENABLE, 0);
    d3d_set_proj_transform();
}
