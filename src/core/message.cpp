// The message inbox: a ring of the 100 newest messages, its list lines and the shown text.
#include "base/log.h"
#include "base/pool.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "galaxy/galaxy.h"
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

// The messages windows of the five screens, each with the list gadget it shows. The window
// record carries no gadgets yet, so the list gadget of each window is kept here beside it.
struct MSGT_window_slot {
    WNT_window *window;
    WNT_gadget list;
};
static MSGT_window_slot msg_windows[MSG_MAX_WINDOWS];
static uint32_t msg_window_count = 0;

// The slot of line `line` (0 = the newest message); only lines below msg_count are meaningful.
static uint32_t msg_line_slot(uint32_t line)
{
    return (msg_next + MSG_MAX_MESSAGES - 1 - line % MSG_MAX_MESSAGES) % MSG_MAX_MESSAGES;
}

/*
==================
msg_init

Allocates "Messages" and empties the inbox and the shown text.
==================
*/
void msg_init()
{
    msg_messages = static_cast<MSGT_message *>(
        in_malloc(static_cast<uint32_t>(MSG_MAX_MESSAGES * sizeof(MSGT_message)), "Messages"));
    msg_count = msg_next = msg_selected = 0;
    msg_text[0] = '\0';
    msg_window_count = 0;
    gldb_post_message = msg_add_message;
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
    std::time_t now = msg_clock ? static_cast<std::time_t>(msg_clock()) : std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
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

Makes a window a messages window linked between two windows of its screen. The window record
holds only its shown state so far; its list gadget is kept beside it here.
==================
*/
void msg_init_win(WNT_window *window, WNT_window *, WNT_window *, void (*)(WNT_window *, int, int))
{
    if (!window)
        return;
    window->hidden = 0;
    window->iconised = 0;
    MSGT_window_slot *slot = nullptr;
    for (uint32_t i = 0; i < msg_window_count; ++i)
        if (msg_windows[i].window == window)
            slot = &msg_windows[i];
    if (!slot && msg_window_count < MSG_MAX_WINDOWS)
        slot = &msg_windows[msg_window_count++];
    if (slot) {
        slot->window = window;
        slot->list = {};
        slot->list.items = msg_list;
    }
    msg_selected = 0;
}

static WNT_gadget *msg_window_list(WNT_window *window)
{
    for (uint32_t i = 0; i < msg_window_count; ++i)
        if (msg_windows[i].window == window)
            return &msg_windows[i].list;
    return nullptr;
}

/*
==================
msg_refresh_win

Brings one window's list up to date with the inbox.
==================
*/
void msg_refresh_win(WNT_window *window)
{
    WNT_gadget *list = msg_window_list(window);
    if (!list)
        return;
    list->entry_count = msg_count;
    list->selected = msg_selected;
    wn_clamp_list_scroll(list);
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
        msg_refresh_win(msg_windows[i].window);
}

/*
==================
msg_win_cb

The messages window's gadget callback: the delete button, or a new selection in the list.
==================
*/
void msg_win_cb(WNT_window *window, int pane, int gadget)
{
    if (pane == 0 && gadget == MSG_DELETE_GADGET) {
        if (msg_count > 0 && msg_selected < msg_count)
            msg_delete_message(msg_list[msg_selected].id);
        return;
    }
    WNT_gadget *list = msg_window_list(window);
    if (!list || msg_count == 0 || list->selected == msg_selected)
        return;
    if (list->selected >= msg_count)
        return;
    msg_selected = list->selected;
    msg_show_message();
    msg_refresh_windows();
}
