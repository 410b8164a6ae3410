// The run's memory: every table is taken once from here, and the shared text scratch.
#pragma once
#include <cstdint>

// One zero-filled block for the whole run, logged under its label; a failure ends the program.
void *in_malloc(uint32_t size, const char *label);
extern uint32_t in_malloc_total; // bytes taken since the pools began (the video text is not counted)

constexpr uint32_t IN_TEXT_BUFFER_SIZE = 20000;
extern char *ut_text_buffer; // "Text Buffer", shared by contract and message texts
