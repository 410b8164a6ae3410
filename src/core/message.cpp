// The message inbox: a ring of the 100 newest messages, its list lines and the shown text.
#include "base/log.h"
#include "base/pool.h"
#include "base/settings.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "galaxy/galaxy.h"
#include "host/host_system.h"
#include "platform/platform.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>
#include <ctime>

MSGT_message *msg_messages = nullptr;
uint32_t msg_count = 0;
uint32_t msg_next = 0;
uint32_t msg_selected = 0;
WNT_list_item msg_list[MSG_MAX_MESSAGES];
char msg_text[MSG_TEXT_SIZE];
int64_t (*msg_clock)() = nullptr;

// The messages windows of the five screens, each refreshed with the inbox.
static WNT_window *msg_windows[MSG_MAX_WINDOWS];
static uint32_t msg_window_count = 0;

constexpr int MSG_LIST_GADGET = 10;
constexpr uint32_t MSG_LIST_ROWS = 35;

// The slot of line `line` (0 = the newest message); only lines below msg_count are meaningful.
static uint32_t msg_line_slot(uint32_t line)
{
    return (msg_next + MSG_MAX_MESSAGES - 1 - line % MSG_MAX_MESSAGES) % MSG_MAX_MESSAGES;
}

/*
==================
msg_init

Allocates "Messages" and empties the inbox and the shown text. The messages windows already built
stay known: the galactic map builds its window before the inbox starts, and forgetting it here left
its list empty for the whole game.
==================
*/
void msg_init()
{
    msg_messages = static_cast<MSGT_message *>(
        in_malloc(static_cast<uint32_t>(MSG_MAX_MESSAGES * sizeof(MSGT_message)), "Messages"));
    msg_count = msg_next = msg_selected = 0;
    msg_text[0] = '\0';
    gldb_post_message = msg_add_message;
}

/*
==================
msg_dump_escaped

A text on one dump line: line feeds as \n, backslashes doubled, other bytes outside the printable
ASCII range as \xHH.
==================
*/
static void msg_dump_escaped(const char *text, char *out, size_t size)
{
    size_t used = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p && used + 5 < size; ++p) {
        if (*p == '\n') {
            out[used++] = '\\';
            out[used++] = 'n';
        } else if (*p == '\\') {
            out[used++] = '\\';
            out[used++] = '\\';
        } else if (*p < 0x20 || *p > 0x7E) {
            used += static_cast<size_t>(std::snprintf(out + used, size - used, "\\x%02X", *p));
        } else {
            out[used++] = static_cast<char>(*p);
        }
    }
    out[used] = '\0';
}

// The test harness's line for each posted message.
static void msg_dump_message(const MSGT_message *m)
{
    if (!host_dump_active())
        return;
    static char subject[200], sender[200], text[4 * 5000 + 8];
    msg_dump_escaped(m->subject, subject, sizeof subject);
    msg_dump_escaped(m->sender, sender, sizeof sender);
    msg_dump_escaped(m->text, text, sizeof text);
    host_dump_line("message", "\"%s\" \"%s\" %s", subject, sender, text);
}

/*
==================
msg_add_message

Posts a message stamped with the local date, the year moved 300 years on; when the inbox is full
the oldest message goes. The selection stays on the message it was on.
==================
*/
void msg_add_message(const char *subject, const char *sender, const char *text)
{
    if (!msg_messages)
        return;
    msg_next %= MSG_MAX_MESSAGES;
    MSGT_message *m = &msg_messages[msg_next];
    std::snprintf(m->subject, sizeof m->subject, "%.30s", subject ? subject : "");
    std::snprintf(m->sender, sizeof m->sender, "%.30s", sender ? sender : "");
    std::snprintf(m->text, sizeof m->text, "%.4999s", text ? text : "");
    m->pad[0] = m->pad[1] = 0;
    std::tm local = {};
    if (msg_clock) {
        std::time_t now = static_cast<std::time_t>(msg_clock());
        localtime_r(&now, &local);
    } else {
        host_wall_time(&local);
    }
    m->second = static_cast<uint32_t>(local.tm_sec);
    m->minute = static_cast<uint32_t>(local.tm_min);
    m->hour = static_cast<uint32_t>(local.tm_hour);
    m->day = static_cast<uint32_t>(local.tm_mday);
    m->month = static_cast<uint32_t>(local.tm_mon + 1);
    m->year = static_cast<uint32_t>(local.tm_year + 1900 + 300);
    if (msg_count > 0 && msg_selected < MSG_MAX_MESSAGES - 1)
        ++msg_selected;
    if (msg_count < MSG_MAX_MESSAGES)
        ++msg_count;
    msg_next = (msg_next + 1) % MSG_MAX_MESSAGES;
    msg_build_list();
    msg_refresh_windows();
    if (msg_text[0] == '\0' || msg_selected == MSG_MAX_MESSAGES - 1)
        msg_show_message();
    sx_restart_user_sfx(MSG_NEW_MESSAGE_SOUND);
    msg_dump_message(m);
}

/*
==================
msg_build_list

One list line per message, newest first; each line's id is its message's slot.
==================
*/
void msg_build_list()
{
    if (!msg_messages)
        return;
    uint32_t count = msg_count > MSG_MAX_MESSAGES ? MSG_MAX_MESSAGES : msg_count;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t slot = msg_line_slot(i);
        const MSGT_message *m = &msg_messages[slot];
        std::snprintf(msg_list[i].text, sizeof msg_list[i].text, "%-27.27s  %2.2d:%2.2d",
                      m->subject, static_cast<int>(m->hour), static_cast<int>(m->minute));
        msg_list[i].id = slot;
    }
}

/*
==================
msg_show_message

The text of the selected message as the windows show it; empty with an empty inbox.
==================
*/
void msg_show_message()
{
    msg_text[0] = '\0';
    if (!msg_messages || msg_count == 0 || msg_selected >= MSG_MAX_MESSAGES)
        return;
    const MSGT_message *m = &msg_messages[msg_line_slot(msg_selected)];
    std::snprintf(msg_text, sizeof msg_text,
                  "\n\n%-30.30s     %2.2d/%2.2d/%4.4d %2.2d:%2.2d:%2.2d\nFrom : %.30s\n\n%.4999s",
                  m->subject, static_cast<int>(m->day), static_cast<int>(m->month),
                  static_cast<int>(m->year), static_cast<int>(m->hour),
                  static_cast<int>(m->minute), static_cast<int>(m->second), m->sender, m->text);
}

/*
==================
msg_delete_message

Deletes the message in a slot: the newer ones move down one slot around the ring.
==================
*/
void msg_delete_message(uint32_t slot)
{
    if (!msg_messages || msg_count == 0 || slot >= MSG_MAX_MESSAGES)
        return;
    uint32_t newest = msg_line_slot(0);
    for (uint32_t s = slot; s != newest; s = (s + 1) % MSG_MAX_MESSAGES)
        msg_messages[s] = msg_messages[(s + 1) % MSG_MAX_MESSAGES];
    msg_next = (msg_next + MSG_MAX_MESSAGES - 1) % MSG_MAX_MESSAGES;
    --msg_count;
    if (msg_count == 0)
        msg_next = msg_selected = 0;
    msg_build_list();
    if (msg_selected >= msg_count && msg_count > 0)
        msg_selected = msg_count - 1;
    msg_show_message();
    msg_refresh_windows();
}

/*
==================
msg_check_restored

The guard a saved-game loader runs after restoring the inbox: counters inside the ring and the
three texts of every message terminated. 1 when the state is sound, else 0 (the inbox is then
emptied).
==================
*/
int msg_check_restored()
{
    bool ok = msg_messages && msg_count <= MSG_MAX_MESSAGES && msg_next < MSG_MAX_MESSAGES &&
              msg_selected < MSG_MAX_MESSAGES && (msg_count == 0 || msg_selected < msg_count);
    for (uint32_t i = 0; ok && i < MSG_MAX_MESSAGES; ++i) {
        const MSGT_message *m = &msg_messages[i];
        ok = std::memchr(m->subject, 0, sizeof m->subject) &&
             std::memchr(m->sender, 0, sizeof m->sender) && std::memchr(m->text, 0, sizeof m->text);
    }
    if (ok)
        return 1;
    LOG_ERROR_AS("msg_check_restored", "Damaged inbox : count %u next %u selected %u", msg_count,
                 msg_next, msg_selected);
    if (msg_messages)
        std::memset(msg_messages, 0, MSG_MAX_MESSAGES * sizeof(MSGT_message));
    msg_count = msg_next = msg_selected = 0;
    msg_text[0] = '\0';
    return 0;
}

static void msg_put_u32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

static uint32_t msg_get_u32(const uint8_t *p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

/*
==================
msg_write_message

One message in its stored form of MSG_RECORD_SIZE bytes, field by field, little-endian.
==================
*/
void msg_write_message(const MSGT_message *m, uint8_t *out)
{
    std::memset(out, 0, MSG_RECORD_SIZE);
    std::memcpy(out + 0, m->subject, sizeof m->subject);
    std::memcpy(out + 31, m->sender, sizeof m->sender);
    const uint32_t words[6] = {m->second, m->minute, m->hour, m->day, m->month, m->year};
    for (int i = 0; i < 6; ++i)
        msg_put_u32(out + 64 + 4 * i, words[i]);
    std::memcpy(out + 88, m->text, sizeof m->text);
}

/*
==================
msg_read_message

One message from its stored form; the texts are terminated whatever the bytes hold.
==================
*/
void msg_read_message(const uint8_t *in, MSGT_message *m)
{
    std::memcpy(m->subject, in + 0, sizeof m->subject);
    std::memcpy(m->sender, in + 31, sizeof m->sender);
    m->pad[0] = m->pad[1] = 0;
    uint32_t *words[6] = {&m->second, &m->minute, &m->hour, &m->day, &m->month, &m->year};
    for (int i = 0; i < 6; ++i)
        *words[i] = msg_get_u32(in + 64 + 4 * i);
    std::memcpy(m->text, in + 88, sizeof m->text);
    m->subject[sizeof m->subject - 1] = '\0';
    m->sender[sizeof m->sender - 1] = '\0';
    m->text[sizeof m->text - 1] = '\0';
}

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
    list.height = static_cast<int32_t>(msg_count < MSG_LIST_ROWS ? msg_count : MSG_LIST_ROWS);
    list.callback = callback;
    list.a.i = 0;
    list.b.u = msg_count;
    list.c.u = 0;
    list.d = msg_list;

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
    tp.text.text = msg_text;
    tp.text.text_colour = &in_window_settings.text_colour;

    bool known = false;
    for (uint32_t i = 0; i < msg_window_count; ++i)
        known = known || msg_windows[i] == window;
    if (!known && msg_window_count < MSG_MAX_WINDOWS)
        msg_windows[msg_window_count++] = window;
    msg_selected = 0;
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
    list->height = static_cast<int32_t>(msg_count < MSG_LIST_ROWS ? msg_count : MSG_LIST_ROWS);
    list->b.u = msg_count;
    list->c.u = msg_selected;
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
    if (pane == 0 && gadget == MSG_DELETE_GADGET) {
        if (msg_count > 0 && msg_selected < msg_count)
            msg_delete_message(msg_list[msg_selected].id);
        return;
    }
    WNT_gadget *list = msg_window_list(window);
    if (!list || msg_count == 0 || list->c.u == msg_selected)
        return;
    if (list->c.u >= msg_count)
        return;
    msg_selected = list->c.u;
    msg_show_message();
    msg_refresh_windows();
}
