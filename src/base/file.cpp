// Whole-file load and save, folder listings, and the text helpers.
#include "base/file.h"
#include "base/log.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

/*
==================
ut_load_file

Reads exactly size bytes; 0 on success, 1 on any failure (the caller then uses its defaults).
==================
*/
int ut_load_file(const char *path, void *buffer, size_t size)
{
    FILE *fp = std::fopen(path, "rb");
    if (!fp) {
        LOG_ERROR("Unable to open File %s", path);
        return 1;
    }
    errno = 0;
    size_t items = std::fread(buffer, size, 1, fp);
    if (items != 1) {
        int err = errno;
        LOG_ERROR("Error loading File %s ( Items read %d pos %d) : Error  - %s", path,
                  static_cast<int>(items), static_cast<int>(std::ftell(fp)),
                  ut_read_error_text(fp, err));
    }
    if (std::fclose(fp) != 0) {
        LOG_ERROR("Unable to close File %s", path);
        return 1;
    }
    return items == 1 ? 0 : 1;
}

/*
==================
ut_read_error_text

A file that simply ends sets no error number, so the one left by an earlier call must not be
reported as the cause.
==================
*/
const char *ut_read_error_text(FILE *fp, int err)
{
    if (std::feof(fp) && !std::ferror(fp))
        return "Unexpected end of file";
    return std::strerror(err != 0 ? err : EIO);
}

/*
==================
ut_save_file

Writes "<path>.tmp" beside the target, checks every step, makes it durable and renames it over the
target, then makes the rename durable: a crash at any point leaves either the old file or the new
one whole, never a short one. The file is closed on every path.
==================
*/
int ut_save_file(const char *path, const void *buffer, size_t size)
{
    char temp[1024];
    if (std::snprintf(temp, sizeof temp, "%s.tmp", path) >= static_cast<int>(sizeof temp)) {
        LOG_ERROR("Unable to open File %s", path);
        return 1;
    }
    FILE *fp = std::fopen(temp, "wb");
    if (!fp) {
        LOG_ERROR("Unable to open File %s", path);
        return 1;
    }
    size_t items = std::fwrite(buffer, size, 1, fp);
    if (items != 1) {
        int err = errno;
        LOG_ERROR("Error saving File %s ( Items read %d pos %d) : Error  - %s", path,
                  static_cast<int>(items), static_cast<int>(std::ftell(fp)), std::strerror(err));
    }
    const bool flushed = std::fflush(fp) == 0 && fsync(fileno(fp)) == 0;
    const bool closed = std::fclose(fp) == 0;
    if (!flushed || !closed) {
        LOG_ERROR("Unable to close File %s", path);
        std::remove(temp);
        return 1;
    }
    if (items != 1) {
        std::remove(temp);
        return 1;
    }
    if (std::rename(temp, path) != 0) {
        LOG_ERROR("Unable to close File %s", path);
        std::remove(temp);
        return 1;
    }
    // The folder's entry too, so the rename itself survives a crash.
    std::string folder(path);
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash == 0 ? 1 : slash);
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return 0;
}

void ut_lower_case(char *text)
{
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z')
            *text = static_cast<char>(*text + 32);
}

void ut_upper_case(char *text)
{
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z')
            *text = static_cast<char>(*text - 32);
}

std::vector<std::string> ut_list_folder(const char *folder, const char *prefix, const char *suffix)
{
    std::vector<std::string> names;
    DIR *dir = opendir(folder);
    if (!dir)
        return names;
    const size_t pl = std::strlen(prefix), sl = std::strlen(suffix);
    while (const dirent *entry = readdir(dir)) {
        const char *n = entry->d_name;
        const size_t len = std::strlen(n);
        if (len > sl && len >= pl + sl && std::strncmp(n, prefix, pl) == 0 && std::strcmp(n + len - sl, suffix) == 0)
            names.emplace_back(n);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}
