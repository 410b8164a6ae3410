// What only the galaxy's own files share: the core services they call.
#pragma once
#include "core/core.h"

#include <cstddef>
#include <cstdint>

/* ---- services of the core that its start-up issue brings (held here until it lands) ---- */
void *in_malloc(uint32_t size, const char *label);
extern char *ut_text_buffer; // "Text Buffer"
constexpr int UT_TEXT_BUFFER_SIZE = 20000;
void wn_show_progress(const char *text, int percent);
void msg_add_message(const char *subject, const char *sender, const char *text);
