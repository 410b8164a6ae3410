// The message inbox: a ring of the 100 newest messages, its list lines and the shown text. The
// messages windows that show it are in screens/cockpit/message_win.cpp.
#include "base/log.h"
#include "base/pool.h"
#include "core/core_init.h"
#include "core/core_main.h"
#include "galaxy/galaxy.h"
#include "host/host_system.h"
#include "platform/platform.h"
#include "screens/screens.h"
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

// What the messages windows (screens/cockpit/message_win.cpp) read and change of the inbox.
const SCRT_inbox scr_inbox = {&msg_count, &msg_selected, msg_list, msg_text, msg_show_message,
                              msg_delete_message};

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
three texts of every message terminated. 1 when the messages are sound, else 0 (the inbox is then
emptied). The selection is no part of the saved inbox: one that names no message moves to the
newest, and the messages stay.
==================
*/
int msg_check_restored()
{
    if (msg_selected >= MSG_MAX_MESSAGES || (msg_count > 0 && msg_selected >= msg_count))
        msg_selected = 0;
    bool ok = msg_messages && msg_count <= MSG_MAX_MESSAGES && msg_next < MSG_MAX_MESSAGES;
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

/*
==================
msg_saved_slot

A save holds records 0 to count-1 and the ring position: once the ring has wrapped and a message
was deleted, the messages no longer fill slots 0 to count-1, and writing those slots lost one and
kept a stale one. Written oldest first, with the position after the newest, they load whole.
==================
*/
uint32_t msg_saved_slot(uint32_t record)
{
    const uint32_t count = msg_count < MSG_MAX_MESSAGES ? msg_count : MSG_MAX_MESSAGES;
    return (msg_next % MSG_MAX_MESSAGES + MSG_MAX_MESSAGES - count + record) % MSG_MAX_MESSAGES;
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
