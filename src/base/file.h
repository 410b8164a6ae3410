// Whole-file load and save, folder listings, and the text helpers.
#pragma once
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

int ut_load_file(const char *path, void *buffer, size_t size);
// What a read of fp that fell short met: "Unexpected end of file" when the file simply ended,
// else the system's text for the error (a stale error number would name an unrelated fault).
const char *ut_read_error_text(FILE *fp, int err);
int ut_save_file(const char *path, const void *buffer, size_t size);
void ut_lower_case(char *text);
void ut_upper_case(char *text);
// The file names of a folder that start with prefix and end with suffix (with something before
// the suffix), sorted bytewise; none when the folder cannot be read.
std::vector<std::string> ut_list_folder(const char *folder, const char *prefix, const char *suffix);
