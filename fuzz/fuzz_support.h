// Shared by the fuzz targets: a private runtime folder in memory, input files written into it, and
// a fatal exit that ends one input instead of the run.
#pragma once
#include <cstddef>
#include <cstdint>

// Thrown by the fatal path while a target runs, after the game has written its error entry.
struct FZT_fatal_exit {};

// Makes a fresh folder (in /dev/shm when it can), enters it, sends the logs to /dev/null, makes
// the given subfolders (a null-terminated list) and sets the fatal hook. The folder goes at exit.
void fz_enter_folder(const char *const *folders);

// Writes the bytes as a file of the folder; false when it could not be written whole.
bool fz_write_file(const char *path, const uint8_t *data, size_t size);

// The files opened since the input began and still open: closed after a fatal exit, whose
// reader had no chance to close them.
void fz_begin_input();
void fz_close_input_files();

// Runs one reader call; a fatal exit is a normal end of the input.
template <typename F> void fz_run(F &&call)
{
    fz_begin_input();
    try {
        call();
    } catch (const FZT_fatal_exit &) {
        fz_close_input_files();
    }
}

// When DEEPFIELD_FUZZ_SEEDS names a folder, the target writes its seed inputs there with the
// game's own writers and ends; the run script does this before each run.
const char *fz_seed_folder();
void fz_write_seed(const char *name, const uint8_t *data, size_t size);
