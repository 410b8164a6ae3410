// The one reader of every line-based text file.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int IN_LINE_SIZE = 200; // a read takes at most 199 characters and the terminator
uint8_t in_read_line(FILE *fp, char *buffer);
