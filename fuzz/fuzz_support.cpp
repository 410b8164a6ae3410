// The fuzz targets' folder, input files and fatal exit.
#include "fuzz_support.h"
#include "base/log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Every fopen and fclose of the target's link goes through these (-Wl,--wrap), so the files a
// reader left open when the fatal path threw can be closed.
extern "C" FILE *__real_fopen(const char *path, const char *mode);
extern "C" int __real_fclose(FILE *fp);

namespace {

std::vector<FILE *> fz_open_files;
bool fz_tracking = false;

[[noreturn]] void fz_throw_fatal()
{
    throw FZT_fatal_exit{};
}

} // namespace

extern "C" FILE *__wrap_fopen(const char *path, const char *mode)
{
    FILE *fp = __real_fopen(path, mode);
    if (fp && fz_tracking)
        fz_open_files.push_back(fp);
    return fp;
}

extern "C" int __wrap_fclose(FILE *fp)
{
    for (size_t i = 0; i < fz_open_files.size(); ++i)
        if (fz_open_files[i] == fp) {
            fz_open_files[i] = fz_open_files.back();
            fz_open_files.pop_back();
            break;
        }
    return __real_fclose(fp);
}

void fz_begin_input()
{
    fz_open_files.clear();
    fz_tracking = true;
}

void fz_close_input_files()
{
    for (FILE *fp : fz_open_files)
        __real_fclose(fp);
    fz_open_files.clear();
}

void fz_enter_folder(const char *const *folders)
{
    static char folder[64];
    std::snprintf(folder, sizeof folder, "%s/deepfield_fuzz_XXXXXX", access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    if (!mkdtemp(folder) || chdir(folder) != 0)
        std::abort();
    std::atexit([] {
        std::string command = std::string("rm -rf '") + folder + "'";
        if (std::system(command.c_str()) != 0)
            std::fprintf(stderr, "could not remove %s\n", folder);
    });
    // The logs are written entry by entry; a damaged file can fill them by the thousand.
    for (const char *log : {"error_fl.txt", "warn_fl.txt", "trace_fl.txt", "diag_fl.txt"})
        if (symlink("/dev/null", log) != 0)
            std::abort();
    for (; folders && *folders; ++folders)
        mkdir(*folders, 0755);
    ut_fatal_hook = fz_throw_fatal;
}

bool fz_write_file(const char *path, const uint8_t *data, size_t size)
{
    FILE *fp = __real_fopen(path, "wb");
    if (!fp)
        return false;
    bool whole = std::fwrite(data, 1, size, fp) == size;
    return __real_fclose(fp) == 0 && whole;
}

const char *fz_seed_folder()
{
    return std::getenv("DEEPFIELD_FUZZ_SEEDS");
}

void fz_write_seed(const char *name, const uint8_t *data, size_t size)
{
    std::string path = std::string(fz_seed_folder()) + "/" + name;
    if (!fz_write_file(path.c_str(), data, size)) {
        std::fprintf(stderr, "could not write the seed %s\n", path.c_str());
        std::exit(1);
    }
}
