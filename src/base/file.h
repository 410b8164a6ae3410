// Whole-file load and save, and the text helpers.
#pragma once
#include <cstddef>

int ut_load_file(const char *path, void *buffer, size_t size);
int ut_save_file(const char *path, const void *buffer, size_t size);
void ut_lower_case(char *text);
void ut_upper_case(char *text);
