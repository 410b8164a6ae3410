// The messages windows of the five screens: the inbox's list with its delete button and the
// selected message's text, each window refreshed whenever the inbox changes.
#include "base/settings.h"
#include "screens/screens.h"
#include "ui/ui.h"

#include <cstdint>

// The messages windows of the five screens, each refreshed with the inbox.
static WNT_window *msg_windows[MSG_MAX_WINDOWS];
static uint32_t msg_window_count = 0;

constexpr int MSG_LIST_GADGET = 10;
constexpr uint32_t MSG_LIST_ROWS = 35;

/*
==================
msg_init_win

Builds a messages window into a record of a screen's set, linked between two of its windows, with
the screen's gadget callback: the list and the delete button on the left, the shown text on the
right.
==================
*/
void msg_init_win(WNT_window *window, WNT_window *next, WNT_window *previous,
                  void (*callback)(uint32_t pane, uint32_t gadget))
{
    if (!window)
        return;
    const uint32_t count = *scr_inbox.count;
    WNT_window &w = *window;
    wn_init_window(&w);
    wn_set_label(w.title, "MESSAGES");
    w.x = 120, w.y = 170, w.width = 765, w.height = 500;
    w.min_width = 50, w.min_height = 50, w.max_width = 765, w.max_height = 500;
    w.icon_x = 0, w.icon_y = 20;
    w.iconised = 0, w.close_icon = 0, w.hidden = 0;
    w.next = next;
    w.previous = previous;

    WNT_pane &list_pane = w.panes[0];
    list_pane.type = WN_PANE_BUTTONS;
    WNT_pane_body &lp = list_pane.body;
    lp.frame_style = 1;
    lp.fill_colour = &in_window_settings.corner_colour;
    lp.g = {};
    lp.g.x = 20, lp.g.y = 20;
    lp.g.full_width = 290, lp.g.full_height = 460;
    lp.g.content_width = 290, lp.g.content_height = 460;
    for (WNT_gadget &g : lp.gadgets)
        g.kind = WN_GADGET_UNUSED;

    WNT_gadget &list = lp.gadgets[MSG_LIST_GADGET];
    wn_init_gadget(&list);
    list.kind = WN_LIST;
    list.alignment = 0;
    list.x = 10, list.y = 20;
    list.width = 36; // characters: a line is 34
    list.height = static_cast<int32_t>(count < MSG_LIST_ROWS ? count : MSG_LIST_ROWS);
    list.callback = callback;
    list.a.i = 0;
    list.b.u = count;
    list.c.u = 0;
    list.d = scr_inbox.list;

    WNT_gadget &label = lp.gadgets[11];
    wn_init_gadget(&label);
    label.kind = WN_LABEL;
    label.alignment = 0;
    label.x = 8, label.y = 8;
    label.callback = nullptr;
    wn_set_label(label.label, "MESSAGES");

    WNT_gadget &remove = lp.gadgets[MSG_DELETE_GADGET];
    wn_init_gadget(&remove);
    remove.kind = WN_PUSH_BUTTON;
    remove.alignment = 0;
    remove.x = 10, remove.y = 420;
    remove.width = 120;
    remove.callback = callback;
    wn_set_label(remove.label, "DELETE MESSAGE");

    WNT_pane &text_pane = w.panes[1];
    text_pane.type = WN_PANE_TEXT;
    WNT_pane_body &tp = text_pane.body;
    tp.frame_style = 1;
    tp.fill_colour = &in_window_settings.pane_colour;
    tp.g = {};
    tp.g.x = 330, tp.g.y = 20;
    tp.g.full_width = 400, tp.g.full_height = 460;
    tp.g.min_width = 100, tp.g.min_height = 40;
    tp.text = {};
    tp.text.text = scr_inbox.text;
    tp.text.text_colour = &in_window_settings.text_colour;

    bool known = false;
    for (uint32_t i = 0; i < msg_window_count; ++i)
        known = known || msg_windows[i] == window;
    if (!known && msg_window_count < MSG_MAX_WINDOWS)
        msg_windows[msg_window_count++] = window;
    *scr_inbox.selected = 0;
}

static WNT_gadget *msg_window_list(WNT_window *window)
{
    if (!window || window->panes[0].type != WN_PANE_BUTTONS)
        return nullptr;
    WNT_gadget *list = &window->panes[0].body.gadgets[MSG_LIST_GADGET];
    return list->kind == WN_LIST ? list : nullptr;
}

/*
==================
msg_refresh_win

Brings one window's list up to date with the inbox: at most 35 rows at once.
==================
*/
void msg_refresh_win(WNT_window *window)
{
    WNT_gadget *list = msg_window_list(window);
    if (!list)
        return;
    const uint32_t count = *scr_inbox.count;
    list->height = static_cast<int32_t>(count < MSG_LIST_ROWS ? count : MSG_LIST_ROWS);
    list->b.u = count;
    list->c.u = *scr_inbox.selected;
    wn_clamp_list_scroll(list);
}

/*
==================
msg_forget_windows

Drops every messages window from the refresh list, for a caller about to free them.
==================
*/
void msg_forget_windows()
{
    msg_window_count = 0;
}

/*
==================
msg_refresh_windows

Brings the lists of every messages window up to date.
==================
*/
void msg_refresh_windows()
{
    for (uint32_t i = 0; i < msg_window_count; ++i)
        msg_refresh_win(msg_windows[i]);
}

/*
==================
msg_win_cb

The messages window's gadget callback: the delete button, or a new selection in the list.
==================
*/
void msg_win_cb(WNT_window *window, uint32_t pane, uint32_t gadget)
{
    const uint32_t count = *scr_inbox.count;
    uint32_t &selected = *scr_inbox.selected;
    if (pane == 0 && gadget == MSG_DELETE_GADGET) {
        // Only a line that holds a message names a slot to delete.
        if (count > 0 && selected < count)
            scr_inbox.delete_message(scr_inbox.list[selected].id);
        return;
    }
    WNT_gadget *list = msg_window_list(window);
    if (!list || count == 0 || list->c.u == selected)
        return;
    // Lines at or past the count still hold the ids of messages since deleted or overwritten: a
    // selection there would show a stale slot, so it is not taken.
    if (list->c.u >= count)
        return;
    selected = list->c.u;
    scr_inbox.show_message();
    msg_refresh_windows();
}
