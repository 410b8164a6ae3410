// The message inbox: a ring of the 100 newest messages.
#include "core/core.h"

#include <cstdio>
#include <ctime>

MSGT_message *msg_messages = nullptr;
uint32_t msg_count = 0;
uint32_t msg_next = 0;
uint32_t msg_selected = 0;

/*
==================
msg_init

Allocates "Messages" and empties the inbox.
==================
*/
void msg_init()
{
    msg_messages = static_cast<MSGT_message *>(
        in_malloc(static_cast<uint32_t>(MSG_MAX_MESSAGES * sizeof(MSGT_message)), "Messages"));
    msg_count = msg_next = msg_selected = 0;
}

/*
==================
msg_add_message

Posts a message stamped with the local date, the year moved 300 years on; when the inbox is full
the oldest message goes.
==================
*/
void msg_add_message(const char *subject, const char *sender, const char *text)
{
    if (!msg_messages)
        return;
    MSGT_message *m = &msg_messages[msg_next];
    std::snprintf(m->subject, sizeof m->subject, "%.30s", subject);
    std::snprintf(m->sender, sizeof m->sender, "%.30s", sender);
    std::snprintf(m->text, sizeof m->text, "%.4999s", text);
    std::time_t now = std::time(nullptr);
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
}
