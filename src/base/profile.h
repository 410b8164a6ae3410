// The profiler: named slots timed per frame and over the run.
#pragma once
#include <cstdint>

constexpr int UT_PROFILE_SLOTS = 200;

struct UTT_profile_slot {
    char name[104];
    uint64_t start_count;
    uint64_t end_count;
    uint64_t frame_sum;
    uint64_t total;
    uint32_t frames;
};
extern UTT_profile_slot ut_profile_slots[UT_PROFILE_SLOTS];

enum : int {
    UT_PROF_TOTAL = 0,
    UT_PROF_MAIN = 1,
    UT_PROF_DRAW_VIEW = 2,
    UT_PROF_DRAW_VIEW_OTHER = 3,
    UT_PROF_GENERAL_CPU = 4,
    UT_PROF_RNDD_START_DD = 5,
    UT_PROF_ADVERTS = 6,
    UT_PROF_DIRECT_INPUT = 7,
    UT_PROF_DRAW_WINDOWS = 8,
    UT_PROF_MOVE_OBJECTS = 9,
    UT_PROF_SOUND_FX = 10,
    UT_PROF_RENDER_SCENE = 11,
    UT_PROF_FLIP_FRAME = 174, // the frame loop's flip: the swap and whatever finishes the GL frame
    UT_PROF_JUMP = 175,       // the work of a jump into a star system, start-up's included
};

void ut_start_profile(int slot);
void ut_end_profile(int slot);
void ut_clear_profile();
void ut_clear_frame_profile();
void ut_fold_profile();
// Writes one line per timed slot to path (name, frames, mean and maximum ms per frame), then the
// run's one-off figures in the same form with a frame count of 1, then the display's work per
// frame in the same form (frames folded, mean and maximum count per frame): "Host draw calls",
// "Host state changes", "Host vertices uploaded", "Host pixels read back" and "Host pixels shaded";
// where the pixels were counted, "Host pixels shaded in NAME" for each slot whose draws shaded some
// (the innermost open slot takes them; "no slot" outside every slot).
int ut_write_profile_report(const char *path);
// A one-off figure of the run for the report (start-up, the catalogue load); the first of a name
// is kept, at most UT_PROFILE_FIGURES of them.
constexpr int UT_PROFILE_FIGURES = 8;
void ut_note_profile_figure(const char *name, double ms);
