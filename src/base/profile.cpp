// The profiler: named slots timed by the performance counter, summed per frame and over the run.
#include "base/profile.h"
#include "host/host.h"
#include "host/host_gfx.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

// Each slot keeps the current frame's counter readings and frame_sum, plus the run's total and the
// count of frames it ran in; the names are filled in before main by ut_name_profile_slots.
UTT_profile_slot ut_profile_slots[UT_PROFILE_SLOTS];

// In performance-counter ticks. Only frames where the slot took time can raise it, and
// ut_clear_profile sets it back to 0.
static uint64_t ut_profile_max[UT_PROFILE_SLOTS]; // longest frame of each slot, for the benchmark report
// The frames that did no jump: their count, summed and longest "Total". A jump is a loading pause
// the player sees announced; every other frame is judged against the frame budget.
static struct {
    uint32_t frames;
    // The "Total" slot's frame_sum in ticks: total is summed over the calm frames and max is the
    // longest of them.
    uint64_t total, max;
} ut_profile_calm;

// The display's work per frame, taken from the host's running counts as each frame is folded.
static struct {
    const char *name;
    uint64_t last; // the running count when the previous frame was folded
    // Summed over every fold; the report divides it by the folded frame count.
    uint64_t total;
    // The largest amount added by a single fold, reported raw, not divided.
    uint64_t max;
} ut_profile_counters[] = {{"Host draw calls", 0, 0, 0},
                           {"Host state changes", 0, 0, 0},
                           {"Host vertices uploaded", 0, 0, 0},
                           {"Host pixels read back", 0, 0, 0},
                           {"Host pixels shaded", 0, 0, 0}};
// Five counters. ut_host_count picks each one's source by this index, so the table order and the
// switch must stay in step.
constexpr int UT_PROFILE_COUNTERS = sizeof ut_profile_counters / sizeof ut_profile_counters[0];
// Frames folded since the last ut_clear_profile. It divides the counter and per-pass means,
// whether or not anything was counted in a given frame.
static uint32_t ut_profile_counted_frames = 0;

// Reads the host's running total for counter index 0-4. Any index past 3 reads pixels_shaded.
static uint64_t ut_host_count(int counter)
{
    switch (counter) {
    case 0:
        return host_gfx_stats.draws;
    case 1:
        return host_gfx_stats.state_changes;
    case 2:
        return host_gfx_stats.vertices_uploaded;
    case 3:
        return host_gfx_stats.pixels_read_back;
    default:
        return host_gfx_stats.pixels_shaded;
    }
}

// While the scenes' pixels are counted: the slots open now, innermost last, so that the samples
// go to the innermost one. A slot left open (a pass that returns early) is closed with the slot
// around it.
static int ut_shade_stack[32];
// Entries used in ut_shade_stack, at most its 32.
static int ut_shade_depth = 0;
// The samples per pass (host_gfx_stats.pixels_shaded_in) as folded per frame.
static struct {
    // Index i holds the samples taken while slot i - 1 was innermost, so index 0 is work done
    // outside every slot.
    uint64_t last, total, max;
} ut_shaded_in[HOST_SHADED_PASSES + 1];

// The host is switched to the slot even when the stack is full; a slot past the 32nd is not
// pushed, so closing it finds no entry and changes nothing.
static void ut_shade_open(int slot)
{
    if (ut_shade_depth < static_cast<int>(sizeof ut_shade_stack / sizeof ut_shade_stack[0]))
        ut_shade_stack[ut_shade_depth++] = slot;
    host_gfx_shade_pass(slot);
}

static void ut_shade_close(int slot)
{
    // Searches from the innermost entry down. Cutting the depth to i drops the slot and any slot
    // opened inside it and left open. For example, with stack [0, 11, 50], closing 11 leaves [0]
    // and sends samples to slot 0. A slot not on the stack is ignored.
    for (int i = ut_shade_depth - 1; i >= 0; --i)
        if (ut_shade_stack[i] == slot) {
            ut_shade_depth = i;
            host_gfx_shade_pass(i > 0 ? ut_shade_stack[i - 1] : -1);
            return;
        }
}

void ut_start_profile(int slot)
{
    // Only the start is recorded here, so a slot timed several times in one frame adds each
    // interval to the same frame_sum.
    ut_profile_slots[slot].start_count = host_perf_counter();
    if (host_gfx_counting_shaded())
        ut_shade_open(slot);
}

void ut_end_profile(int slot)
{
    UTT_profile_slot &s = ut_profile_slots[slot];
    s.end_count = host_perf_counter();
    // Only an interval whose end is past its start is added, compared as signed values; an end at
    // or before the start adds nothing.
    if (static_cast<int64_t>(s.end_count) > static_cast<int64_t>(s.start_count))
        s.frame_sum += s.end_count - s.start_count;
    if (host_gfx_counting_shaded())
        ut_shade_close(slot);
}

void ut_clear_frame_profile()
{
    // The shading stack is emptied every frame, so a slot left open cannot carry samples into the
    // next frame; the host goes back to "no slot" (-1).
    if (host_gfx_counting_shaded()) {
        ut_shade_depth = 0;
        host_gfx_shade_pass(-1);
    }
    for (UTT_profile_slot &s : ut_profile_slots) {
        s.start_count = 0;
        s.end_count = 0;
        s.frame_sum = 0;
    }
}

void ut_fold_profile()
{
    // This reads frame_sum, which ut_clear_frame_profile zeroes, so the fold must come before that
    // clear or the frame adds nothing.
    ut_profile_counted_frames++;
    // A frame counts as calm only when the jump slot took no time in it.
    if (ut_profile_slots[UT_PROF_JUMP].frame_sum == 0) {
        const uint64_t t = ut_profile_slots[UT_PROF_TOTAL].frame_sum;
        ut_profile_calm.frames++;
        ut_profile_calm.total += t;
        if (t > ut_profile_calm.max)
            ut_profile_calm.max = t;
    }
    for (int i = 0; i < UT_PROFILE_COUNTERS; ++i) {
        auto &c = ut_profile_counters[i];
        // The work of this frame is the rise in the host's running count since the last fold. For
        // example, last 1200 and now 1500 adds 300; if the host count was set back to 40, the
        // whole 40 is added.
        const uint64_t now = ut_host_count(i);
        const uint64_t added = now >= c.last ? now - c.last : now; // a count set back starts anew
        c.last = now;
        c.total += added;
        if (added > c.max)
            c.max = added;
    }
    // The per-pass counts are folded only while the host is counting shaded pixels; at other times
    // their last value stays as it was.
    if (host_gfx_counting_shaded())
        for (int i = 0; i <= HOST_SHADED_PASSES; ++i) {
            auto &c = ut_shaded_in[i];
            const uint64_t now = host_gfx_stats.pixels_shaded_in[i];
            const uint64_t added = now >= c.last ? now - c.last : now;
            c.last = now;
            c.total += added;
            if (added > c.max)
                c.max = added;
        }
    for (int i = 0; i < UT_PROFILE_SLOTS; ++i) {
        UTT_profile_slot &s = ut_profile_slots[i];
        s.total += s.frame_sum;
        // frames counts only the frames in which the slot took time, so its reported mean is per
        // frame it ran in. For example, 30 ms over 10 active frames out of 100 folded gives 3 ms.
        if (s.frame_sum > 0) {
            s.frames++;
            if (s.frame_sum > ut_profile_max[i])
                ut_profile_max[i] = s.frame_sum;
        }
    }
}

void ut_clear_profile()
{
    // Resets the run figures. start_count is left alone because the next ut_start_profile
    // overwrites it.
    for (int i = 0; i < UT_PROFILE_SLOTS; ++i) {
        UTT_profile_slot &s = ut_profile_slots[i];
        s.end_count = 0;
        s.frame_sum = 0;
        s.total = 0;
        s.frames = 0;
        ut_profile_max[i] = 0;
    }
    ut_profile_counted_frames = 0;
    ut_profile_calm = {};
    for (int i = 0; i < UT_PROFILE_COUNTERS; ++i) {
        auto &c = ut_profile_counters[i];
        // The baseline is the host's count now, so the first fold after a clear counts only the
        // work done since the clear, not the whole run before it.
        c.last = ut_host_count(i);
        c.total = 0;
        c.max = 0;
    }
    for (int i = 0; i <= HOST_SHADED_PASSES; ++i)
        ut_shaded_in[i] = {host_gfx_stats.pixels_shaded_in[i], 0, 0};
}

static struct {
    char name[48];
    // Milliseconds, printed as both the mean and the maximum.
    double ms;
} ut_profile_figures[UT_PROFILE_FIGURES];
static int ut_profile_figure_count = 0;

void ut_note_profile_figure(const char *name, double ms)
{
    // A repeated name is ignored, so the first figure noted under a name wins.
    for (int i = 0; i < ut_profile_figure_count; ++i)
        if (std::strcmp(ut_profile_figures[i].name, name) == 0)
            return;
    // Once all UT_PROFILE_FIGURES entries are filled, further figures are dropped without notice.
    if (ut_profile_figure_count == UT_PROFILE_FIGURES)
        return;
    auto &f = ut_profile_figures[ut_profile_figure_count++];
    // Longer names are cut to the 47 characters that fit.
    std::snprintf(f.name, sizeof f.name, "%s", name);
    f.ms = ms;
}

int ut_write_profile_report(const char *path)
{
    FILE *fp = std::fopen(path, "w");
    if (!fp)
        return 1;
    // Ticks are turned into milliseconds. For example, a 10,000,000 Hz counter gives 10,000 ticks
    // per ms, so a slot totalling 300,000 ticks over 3 frames reports a 10 ms mean.
    const double ticks_per_ms = static_cast<double>(host_perf_frequency()) / 1000.0;
    for (int i = 0; i < UT_PROFILE_SLOTS; ++i) {
        const UTT_profile_slot &s = ut_profile_slots[i];
        // Slots that never took time are left out of the report.
        if (s.frames == 0)
            continue;
        std::fprintf(fp, "%s %u %.3f %.3f\n", s.name, s.frames,
                     static_cast<double>(s.total) / s.frames / ticks_per_ms,
                     static_cast<double>(ut_profile_max[i]) / ticks_per_ms);
    }
    if (ut_profile_calm.frames > 0)
        std::fprintf(fp, "Total outside jumps %u %.3f %.3f\n", ut_profile_calm.frames,
                     static_cast<double>(ut_profile_calm.total) / ut_profile_calm.frames / ticks_per_ms,
                     static_cast<double>(ut_profile_calm.max) / ticks_per_ms);
    for (int i = 0; i < ut_profile_figure_count; ++i)
        std::fprintf(fp, "%s 1 %.3f %.3f\n", ut_profile_figures[i].name, ut_profile_figures[i].ms,
                     ut_profile_figures[i].ms);
    // The counter lines are divided by every folded frame, including frames that added nothing.
    if (ut_profile_counted_frames > 0)
        for (const auto &c : ut_profile_counters)
            std::fprintf(fp, "%s %u %.3f %.3f\n", c.name, ut_profile_counted_frames,
                         static_cast<double>(c.total) / ut_profile_counted_frames,
                         static_cast<double>(c.max));
    // The pixels shaded by pass, where they were counted: the slot's name, or none open.
    for (int i = 0; ut_profile_counted_frames > 0 && i <= HOST_SHADED_PASSES; ++i) {
        const auto &c = ut_shaded_in[i];
        if (c.total == 0)
            continue;
        // This undoes the offset of ut_shaded_in: entry 0 is outside every slot and entry i is
        // slot i - 1.
        const int slot = i - 1;
        char name[128];
        if (slot < 0)
            std::snprintf(name, sizeof name, "no slot");
        else if (slot < UT_PROFILE_SLOTS && ut_profile_slots[slot].name[0])
            std::snprintf(name, sizeof name, "%s", ut_profile_slots[slot].name);
        else
            std::snprintf(name, sizeof name, "slot %d", slot);
        std::fprintf(fp, "Host pixels shaded in %s %u %.3f %.3f\n", name, ut_profile_counted_frames,
                     static_cast<double>(c.total) / ut_profile_counted_frames,
                     static_cast<double>(c.max));
    }
    std::fclose(fp);
    // 0 once written; 1 only when the file could not be opened.
    return 0;
}

/* ---- profiler slot names ---- */

static const struct {
    // The slots not listed here keep the name "UNUSED".
    int slot;
    const char *name;
} ut_profile_names[] = {
    {0, "Total"}, {1, "Main"}, {2, "sc_draw_view"}, {3, "sc_draw_view_other"},
    {4, "General CPU actions"}, {5, "rndd_start_dd"}, {6, "ad_create_adverts"},
    {7, "direct_input"}, {8, "wn_draw_windows"}, {9, "sc_move_objects"}, {10, "sx_sound_fx"},
    {11, "rn_render_scene"}, {12, "sltx_load_near_planet_text"}, {15, "TEMP DEBUG 1"},
    {16, "TEMP DEBUG 2"}, {17, "TEMP DEBUG 3"}, {18, "TEMP DEBUG 4"},
    {19, "d3d_create_transform"}, {20, "fr_fractal_p1"}, {21, "fr_fractal_p2"},
    {22, "fr_fractal_p3"}, {23, "fr_fractal_p4"}, {24, "fr_fractal_p5"}, {25, "fr_fractal_p6"},
    {26, "fr_fractal_p7"}, {27, "fr_fractal_p8"}, {28, "fr_fractal_p9"}, {29, "fr_fractal_end"},
    {30, "fr_render_land"}, {31, "fr_fractal_near_faces"}, {32, "fr_fractal_near_veg"},
    {33, "frve_render_veg"}, {34, "frve_cull_veg"}, {35, "fran_render_animal"},
    {36, "fran_cull_animal"}, {37, "fran_move_animals"}, {38, "frrg_cull_asteroid"},
    {39, "frve_render_grass"}, {40, "frbd_render_build"}, {41, "frbd_cull_build"},
    {42, "frbd_render_trains"}, {43, "fr_render_fractal_p1"}, {44, "fr_render_fractal_p2"},
    {45, "fr_render_fractal_p3"}, {46, "fr_render_fractal_p4"}, {47, "fr_render_fractal_p5"},
    {48, "fr_render_fractal_p6"}, {49, "fr_render_fractal"}, {50, "rn_render_sprite"},
    {51, "rnsh_render_ships"}, {52, "rnsh_render_ships_cull"}, {53, "rnsh_render_ships_pos"},
    {54, "rnsh_render_ships_draw"}, {55, "rnsh_render_ship_thrust"},
    {56, "rnsh_render_ship_effects"}, {57, "rnsh_render_ship_vapour"},
    {58, "rnsh_render_ship_police"}, {59, "rnst_render_stations"}, {60, "rnwp_render_gun_fire"},
    {61, "rn_render_gen_sprites"}, {62, "rnsl_render_planets"}, {63, "rnsl_render_nebula"},
    {64, "rnsl_render_distant_stars"}, {65, "rnsl_render_sun"}, {66, "rnpt_render_particles"},
    {67, "frwv_render_waves"}, {68, "rnwp_render_beams"}, {69, "rn_render_lines"},
    {70, "rnwp_render_missiles"}, {71, "rn_render_gen_objects"}, {77, "rn_render_scene_p1"},
    {78, "rn_render_scene_p2"}, {79, "rn_render_scene_p3"}, {81, "co_det_collision"},
    {82, "co_det_ship_ship_collision"}, {83, "co_det_ship_asteroid_collision"},
    {84, "co_det_ship_station_collision"}, {85, "co_det_ship_city_collision"},
    {87, "co_det_ship_hit"}, {88, "co_det_ship_2d_hit"}, {89, "co_prep_det_ship_hit"},
    {90, "kz_move_ships"}, {91, "kzsh_det_ship_altitude"}, {92, "rd_draw_radar"},
    {93, "kzvp_create_vapour_trails"}, {94, "pt_move_particles"}, {95, "cl_cull_objects"},
    {96, "fe_create_fire_effects"}, {100, "kzgn_move_gun_fire"},
    {101, "kzgn_move_rail_gun_fire"}, {102, "kzgn_move_beam_gun_fire"},
    {103, "kzgn_move_laser_gun_fire"}, {104, "kzgn_det_gun_fire_ship_hit"},
    {105, "kzgn_det_rail_gun_fire_ship_hit"}, {106, "kzgn_det_beam_gun_fire_ship_hit"},
    {107, "kzgn_det_laser_gun_fire_ship_hit"}, {113, "sc_move_objects1"},
    {114, "sc_move_objects2"}, {115, "sc_move_objects3"}, {116, "sc_move_objects4"},
    {117, "sc_move_objects5"}, {118, "sc_move_objects6"}, {119, "sc_move_objects7"},
    {120, "ix_create_ifx"}, {130, "pl_create_gas_planet"}, {131, "pl_create_life_planet"},
    {132, "pl_create_rock_planet"}, {133, "pl_create_planet_atmos"},
    {134, "pl_set_int_geodesic_adj_vert"}, {135, "pl_determine_planet_heights"},
    {136, "pl_add_coastal_cliffs"}, {137, "pl_add_coastal_beaches"},
    {140, "ec_update_system_economy"}, {170, "wn_draw_pb_bb"}, {171, "wn_draw_text"},
    {172, "wn_draw_da"}, {173, "wn_draw_lock"},
    // Three slots timed beyond the diagnostics list, kept because the measurements stand on them:
    // the benchmark's figures read the flip and the jump (and the calm frames leave out jump
    // frames), and the contracts scenario checks that an arrival times its offers.
    {145, "mi_create_system_missions"}, {174, "dd_flip_frame"}, {175, "sl_jump_to_solar_system"},
};

// The names stand in the program's initialised data: set them before anything can time a slot.
static bool ut_name_profile_slots()
{
    // Every slot is named "UNUSED" first, then the table overwrites the slots it lists.
    for (UTT_profile_slot &s : ut_profile_slots)
        std::snprintf(s.name, sizeof s.name, "%s", "UNUSED");
    for (const auto &entry : ut_profile_names)
        std::snprintf(ut_profile_slots[entry.slot].name, sizeof ut_profile_slots[entry.slot].name,
                      "%s", entry.name);
    return true;
}
// Run during static initialisation, so the names are in place before main; the value itself is not
// read.
static const bool ut_profile_named = ut_name_profile_slots();
