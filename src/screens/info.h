// The ship information screen's reports.
#pragma once
#include <cstdint>

constexpr uint32_t IN_CARGO_TEXT_SIZE = 5000;
extern char in_cargo_text[IN_CARGO_TEXT_SIZE];

bool in_live_info_ship(uint32_t ship);
bool in_data_available(uint32_t ship);
