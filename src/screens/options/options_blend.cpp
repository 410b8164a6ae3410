// DEBUG BLENDING: the blend factors, texture operations and arguments of the land's two-pass
// blending, chosen from lists; every change sets all six settings from what the lists show.
#include "screens/options/options.h"
#include "screens/screens.h"

#include "base/settings.h"
#include "ui/window_util.h"

// Each row's id, not its position, is what op_list_id reads and op_set_blend stores in the
// settings; these ids run 1 to 13 in table order.
WNT_list_item op_blend_factors[OP_BLEND_FACTORS] = {
    {"ZERO", 1},           {"ONE", 2},           {"SRC COLOUR", 3},     {"INVSRC COLOUR", 4},
    {"SRC ALPHA", 5},      {"INVSRC ALPHA", 6},  {"DEST ALPHA", 7},     {"INVDEST ALPHA", 8},
    {"DEST COLOUR", 9},    {"INVDEST COLOUR", 10}, {"SRC ALPHA SAT", 11}, {"BOTH SRC ALPHA", 12},
    {"BOTH INVSRC ALPHA", 13},
};
// The ids run 1 to 21 in table order, then the last row carries 24. op_set_stage stores the id, so
// the value a row sets does not depend on where it sits in the list.
WNT_list_item op_texture_ops[OP_TEXTURE_OPS] = {
    {"DISABLE", 1},             {"SELECT ARG1", 2},         {"SELECT ARG2", 3},
    {"MODULATE", 4},            {"MODULATE X2", 5},         {"MODULATE X4", 6},
    {"ADD", 7},                 {"ADD SIGNED", 8},          {"ADD SIGNED X2", 9},
    {"SUBTRACT", 10},           {"ADD SMOOTH", 11},         {"BLEND DIFF ALPHA", 12},
    {"BLEND TEXT ALPHA", 13},   {"BLEND FACTOR ALPHA", 14}, {"BLEND TEXT ALPHA", 15},
    {"BLEND CURRENT ALPHA", 16}, {"PRE MODULATE", 17},      {"MODULATE ALPHA+COL", 18},
    {"MODULATE COL+ALPHA", 19}, {"MODULATE IALPHA+COL", 20}, {"MODULATE ICOL+ALPHA", 21},
    {"DOT PRODUCT", 24},
};
// Unlike the other two tables, these ids start at 0, so the DIFFUSE row stores 0.
WNT_list_item op_texture_args[OP_TEXTURE_ARGS] = {
    {"DIFFUSE", 0}, {"CURRENT", 1}, {"TEXTURE", 2}, {"T-FACTOR", 3}, {"SPECULAR", 4},
};

namespace {

// Every gadget of DEBUG BLENDING lives in pane 0. This needs op_blend_win already allocated, which
// op_init does for all records before any builder runs.
WNT_pane_body &op_blend_pane()
{
    return op_blend_win->panes[0].body;
}

// Builds a list gadget. b.u holds the row count and c.u the selected row, which op_list_id reads
// back. Height defaults to 5, and callers may override it through the returned reference.
WNT_gadget &op_blend_list(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y, int32_t width,
                          WNT_list_item *items, uint32_t count, uint32_t row)
{
    WNT_gadget &g = wnut_gadget(b, index, WN_LIST, label, x, y, op_blend_win_cb);
    g.alignment = 0;
    g.width = width;
    g.height = 5;
    g.a.i = 0;
    g.b.u = count;
    // The starting selection. For example, the SOURCE list starts at row 1 (ONE) and DEST at row 0
    // (ZERO).
    g.c.u = row;
    g.d = items;
    return g;
}

void op_blend_label(WNT_pane_body &b, int index, const char *label, int32_t x, int32_t y)
{
    wnut_gadget(b, index, WN_LABEL, label, x, y, op_blend_win_cb).alignment = 0;
}

void op_blend_frame(WNT_pane_body &b, int index, const char *title, int first, int last)
{
    WNT_gadget &f = wnut_gadget(b, index, WN_GROUP_FRAME, "", -1, -1, op_blend_win_cb);
    wn_set_label(f.label, "%s", title);
    // The frame encloses gadget indices first to last of its group.
    f.a.i = first, f.b.i = last;
}

// The id of the row a list shows selected; a row past its table reads the first row.
uint32_t op_list_id(uint32_t gadget)
{
    // The gadget argument is a pane-0 index taken from in_blending.blend_lists or stage_lists, not
    // a list position.
    const WNT_gadget &g = op_blend_pane().gadgets[gadget];
    const WNT_list_item *items = static_cast<const WNT_list_item *>(g.d);
    if (!items || g.b.u == 0)
        return 0;
    // A selected row at or past the count falls back to row 0. For example, with 5 argument rows,
    // c.u = 7 reads DIFFUSE.
    return items[g.c.u < g.b.u ? g.c.u : 0].id;
}

uint32_t *op_stage_values(int stage)
{
    // Four stages map onto a two-by-two block: stage 3 gives [1][1], stage 2 gives [1][0].
    // op_set_stage writes six values through the returned pointer.
    return in_blending.stage_states[stage / 2][stage % 2];
}

} // namespace

/*
==================
op_create_blend_group
==================
*/
void op_create_blend_group(int setting, int first, const char *title, int32_t x, int32_t y)
{
    // A blend group takes six gadget indices: two labels at first and first+1, two lists at +2 and
    // +3, the slider at +4 and the frame at +5.
    WNT_pane_body &b = op_blend_pane();
    op_blend_label(b, first, "SOURCE", x + 7, y + 10);
    op_blend_label(b, first + 1, "DESTINATION", x + 167, y + 10);
    op_blend_list(b, first + 2, "SOURCE", x + 10, y + 23, 18, op_blend_factors, OP_BLEND_FACTORS, 1).height = 6;
    op_blend_list(b, first + 3, "DEST  ", x + 170, y + 23, 18, op_blend_factors, OP_BLEND_FACTORS, 0).height = 6;
    WNT_gadget &alpha = wnut_gadget(b, first + 4, WN_SLIDER_FLOAT, "Alpha Value", x + 10, y + 123, op_blend_win_cb);
    alpha.alignment = 0;
    alpha.width = 150;
    // The slider runs from 0 to 1 in steps of 0.05 and writes straight into alpha_value[setting]
    // through d.
    alpha.a.f = 0.0f, alpha.b.f = 1.0f, alpha.c.f = 0.05f;
    alpha.d = &in_blending.alpha_value[setting];
    op_blend_frame(b, first + 5, title, first, first + 4);
    // These stored indices are how op_set_blend finds the lists later. For setting 0 built at 10,
    // they are 12 and 13.
    in_blending.blend_lists[setting][0] = static_cast<uint32_t>(first + 2);
    in_blending.blend_lists[setting][1] = static_cast<uint32_t>(first + 3);
}

/*
==================
op_create_stage_group
==================
*/
void op_create_stage_group(int stage, int first, const char *title, int32_t x, int32_t y)
{
    // A stage group takes thirteen indices: two rows of six, then the frame at first+12. For stage
    // 0 at 30, the colour lists are 31, 33 and 35, the alpha lists 37, 39 and 41, and the frame
    // 42.
    WNT_pane_body &b = op_blend_pane();
    struct Row {
        const char *op, *arg1, *arg2;
        int32_t y;
    };
    const Row rows[2] = {{"COLOUR OPERATION", "ARGUMENT 1", "ARGUMENT 2", 10},
                         {"ALPHA OPERATION", "ARGUMENT 1", "ARGUMENT 2", 170}};
    for (int r = 0; r < 2; ++r) {
        const int f = first + 6 * r;
        const int32_t ry = y + rows[r].y;
        op_blend_label(b, f, rows[r].op, x + 7, ry);
        op_blend_list(b, f + 1, "", x + 10, ry + 13, 21, op_texture_ops, OP_TEXTURE_OPS, 0);
        op_blend_label(b, f + 2, rows[r].arg1, x + 7, ry + 80);
        // Argument 1 starts on TEXTURE (row 2), while the operation and argument 2 start on row 0.
        op_blend_list(b, f + 3, "", x + 10, ry + 93, 9, op_texture_args, OP_TEXTURE_ARGS, 2);
        op_blend_label(b, f + 4, rows[r].arg2, x + 97, ry + 80);
        op_blend_list(b, f + 5, "", x + 97, ry + 93, 9, op_texture_args, OP_TEXTURE_ARGS, 0);
        // Per stage, the order is colour operation, argument 1, argument 2, then the alpha three;
        // op_set_stage copies them in that order.
        for (int k = 0; k < 3; ++k)
            in_blending.stage_lists[stage][3 * r + k] = static_cast<uint32_t>(f + 1 + 2 * k);
    }
    op_blend_frame(b, first + 12, title, first, first + 11);
}

/*
==================
op_init_blend_window
==================
*/
void op_init_blend_window()
{
    WNT_window &w = *op_blend_win;
    wnut_frame(w, "DEBUG BLENDING", 100, 150, 875, 625, 50, 50, 875, 625);
    w.icon_x = 0, w.icon_y = 40;
    w.close_icon = 1;
    w.hidden = 1;
    // Every pane starts unused with its geometry cleared, and only pane 0 is set up below.
    for (WNT_pane &p : w.panes) {
        p.type = WN_PANE_UNUSED;
        p.body.frame_style = 0;
        p.body.g = {};
    }
    WNT_pane_body &b = wnut_pane(w, 0, WN_PANE_BUTTONS, 1, &in_window_settings.fill_colour, 20, 20, 820, 625, 100, 40);
    b.g.content_width = 820, b.g.content_height = 625;
    wnut_free_gadgets(b);
    struct Switch {
        const char *label;
        int32_t y;
        uint32_t *value;
    };
    const Switch switches[4] = {{"Alpha Enable", 30, &in_blending.alpha_enable},
                                {"Colour Key  ", 50, &in_blending.colour_key},
                                {"Colour Key B", 70, &in_blending.colour_key_b},
                                {"Specular    ", 90, &in_blending.specular}};
    // Check boxes 0 to 3 write their flags through d. They need no case in op_blend_win_cb.
    for (int i = 0; i < 4; ++i) {
        WNT_gadget &g = wnut_gadget(b, i, WN_CHECK_BOX, switches[i].label, 10, switches[i].y, op_blend_win_cb);
        g.alignment = 0;
        g.d = switches[i].value;
    }
    // The index ranges are 0-3, 10-15, 20-25, 30-42, 50-62, 70-82 and 90-102. The groups must not
    // overlap, since each index names one gadget of pane 0.
    op_create_blend_group(0, 10, "ALPHA BLENDING 1", 141, 20);
    op_create_blend_group(1, 20, "ALPHA BLENDING 2", 481, 20);
    op_create_stage_group(0, 30, "TEXTURE STAGE 1", 10, 220);
    op_create_stage_group(1, 50, "TEXTURE STAGE 2", 210, 220);
    op_create_stage_group(2, 70, "TEXTURE STAGE 3", 410, 220);
    op_create_stage_group(3, 90, "TEXTURE STAGE 4", 610, 220);
}

/*
==================
op_set_blend
==================
*/
void op_set_blend(int setting)
{
    // The ids, not the row positions, go into the settings.
    in_blending.src_blend[setting] = op_list_id(in_blending.blend_lists[setting][0]);
    in_blending.dest_blend[setting] = op_list_id(in_blending.blend_lists[setting][1]);
}

/*
==================
op_set_stage
==================
*/
void op_set_stage(int stage)
{
    uint32_t *values = op_stage_values(stage);
    for (int k = 0; k < 6; ++k)
        values[k] = op_list_id(in_blending.stage_lists[stage][k]);
}

/*
==================
op_blend_win_cb

Whatever changed, every setting is read again from the lists, so the settings always equal what
the window shows.
==================
*/
void op_blend_win_cb(uint32_t pane, uint32_t gadget)
{
    (void)pane, (void)gadget;
    // Returns when op_blend_win is null, before op_blend_pane would use it.
    if (!op_blend_win)
        return;
    op_set_blend(0);
    op_set_blend(1);
    for (int stage = 0; stage < 4; ++stage)
        op_set_stage(stage);
}
