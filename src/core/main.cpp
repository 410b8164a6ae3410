// Program entry, the one frame loop, the window procedure and shutdown.
#include "base/clock.h"
#include "base/log.h"
#include "base/parallel.h"
#include "base/profile.h"
#include "base/screen.h"
#include "core/core_init.h"
#include "core/core_input.h"
#include "core/core_main.h"
#include "core/core_screen.h"
#include "host/host.h"
#include "platform/platform.h"
#include "render/render.h"
#include "screens/dock/advert.h"
#include "screens/screens.h"
#include "ships/ships.h"
#include "surface/surface.h"
#include "trade/trade.h"
#include "ui/ui.h"
#include "weapons/weapons.h"

#include <cstdio>
#include <cstring>

uint16_t game_fps = 0;
uint16_t game_frames_this_second = 0;
uint32_t game_quit_request = 0;
uint8_t game_closing = 0;
uint8_t game_paused = 0;

static int game_frame_limit = 0;   // DEEPFIELD_FRAMES: leave through the quit path after N frames
static int game_fault_frame = -1;  // DEEPFIELD_FAULT_AT: a deliberate processor fault, for tests
static bool game_no_pacing = false;
static int game_flip_failures_logged = 0;

constexpr int GAME_FLIP_RETRIES = 100;

/*
==================
WindowProc

The destroy message posts the quit message; the close message takes the default handling,
which destroys the window.
==================
*/
int64_t WindowProc(uint32_t message, uint64_t wparam, int64_t lparam)
{
    switch (message) {
    case HOST_WM_CREATE:
        return 0;
    case HOST_WM_DESTROY:
        host_post_quit_message(0);
        return 0;
    case HOST_WM_PAINT:
        return 0;
    default:
        return host_def_window_proc(message, wparam, lparam);
    }
}

/* ---- the guarded phases ---- */

static void game_call_void(void *fn)
{
    reinterpret_cast<void (*)()>(fn)();
}

static void game_guard_phase(void (*phase)())
{
    if (host_guarded_call(game_call_void, reinterpret_cast<void *>(phase)))
        DUMP(0);
}

static void game_call_init_app(void *result)
{
    *static_cast<int *>(result) = init_app();
}

static void game_call_main(void *)
{
    game_main();
}

static void game_write_memory_report()
{
    HostMemoryStatus ms;
    host_memory_status(&ms);
    // The report's figures were 32-bit: cap them rather than let them wrap.
    auto cap = [](uint64_t v) { return v > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(v); };
    uint32_t total = cap(ms.total_phys);
    uint32_t avail = cap(ms.avail_phys);
    LOG_TRACE_AS("in_initialise", "Memory Available %u %x", avail, avail);
    LOG_TRACE_AS("in_initialise", "Memory Total %u %x -> In use %u", total, total, ms.load_percent);
    ut_diag("\n\nSTARTING GAME");
    ut_diag("\n\nTOTAL MEMORY %u %x -> In Use %u", total, total, ms.load_percent);
    ut_diag("\n\nAVAILABLE MEMORY %u %x -> In Use %u", avail, avail, ms.load_percent);
}

int game_frame_wait_done(uint32_t now, uint32_t pass_start)
{
    return static_cast<uint32_t>(now - pass_start) >= GAME_FRAME_MS;
}

int game_second_due(uint32_t now, uint32_t second_stamp)
{
    return static_cast<uint32_t>(now - second_stamp) > GAME_SECOND_MS;
}

// Without the frame wait the frames outrun the clock by however much the machine's load allows, and
// the game's seconds drive the ships' memory of their attackers, the music's theme changes (which
// draw from the shared generator) and the sound's expiry. Counting them by frames makes a scripted
// unpaced run play out the same every time.
int game_unpaced_second_due(uint32_t frames_this_second)
{
    return frames_this_second >= GAME_UNPACED_SECOND_FRAMES;
}

/*
==================
game_loop_reset

The counters as the loop starts them, and the harness variables.
==================
*/
void game_loop_reset()
{
    game_fps = 0;
    game_frames_this_second = 0;
    game_seconds = 0;
    game_frame_count = 0;
    game_closing = 0;
    game_quit_request = 0;
    rnsh_texture_lost = 0;
    game_flip_failures_logged = 0;
    game_frame_limit = host_env_int("DEEPFIELD_FRAMES", 0);
    game_fault_frame = host_env_int("DEEPFIELD_FAULT_AT", -1);
    game_no_pacing = host_env_int("DEEPFIELD_NO_PACING", 0) != 0;
    ut_clear_profile();
}

/*
==================
game_loop_pass

One pass: at most one message, one frame, the 30 ms wait, then the once-a-second work.
==================
*/
int game_loop_pass(uint32_t *second_stamp)
{
    uint32_t pass_start = host_tick_count();
    ut_clear_frame_profile();
    ut_start_profile(UT_PROF_TOTAL);

    HostMsg msg;
    if (host_peek_message(&msg)) {
        if (msg.message == HOST_WM_QUIT)
            return 0;
        host_dispatch_message(&msg);
    }

    ut_start_profile(UT_PROF_MAIN);
    if (host_guarded_call(game_call_main, nullptr))
        DUMP(1);
    ut_end_profile(UT_PROF_MAIN);

    if (!game_no_pacing)
        while (!game_frame_wait_done(host_tick_count(), pass_start)) {
        }

    game_frames_this_second++;
    game_frame_count++;
    if (game_frame_limit > 0 && game_frame_count >= static_cast<uint32_t>(game_frame_limit))
        game_quit_request = 1;

    uint32_t now = host_tick_count();
    if (game_no_pacing ? game_unpaced_second_due(game_frames_this_second)
                       : game_second_due(now, *second_stamp)) {
        *second_stamp = now;
        game_fps = game_frames_this_second;
        game_frames_this_second = 0;
        game_seconds++;
        sx_expire_sound_fx();
    }

    ut_end_profile(UT_PROF_TOTAL);
    ut_fold_profile();
    return 1;
}

static uint64_t game_launch_count; // the performance counter as WinMain starts

/*
==================
WinMain

Logs, the guarded start-up phases, then the frame loop until the quit message.
==================
*/
int WinMain()
{
    game_launch_count = host_perf_counter();
    ut_start_logs();
    ut_warnings_on = 0;
    ut_trace_ring_on = 1;
    ut_trace_file_on = 0;
    ut_init_trace_ring();

    ut_open_diag_log("w");
    if (FILE *fp = std::fopen("diag_dump_fl.txt", "w")) {
        std::fputs("\nSTART DUMP", fp);
        std::fclose(fp);
    }

    // A count of 1 makes every side-by-side piece of work run in order on this thread, the run
    // the worker threads' results are compared with; 0 or none picks the core count.
    const int threads = host_env_int("DEEPFIELD_THREADS", 0);
    ut_parallel_threads = threads >= 1 && threads <= 64 ? static_cast<uint32_t>(threads) : 0;

    ut_save_access_keys();
    ut_disable_access_keys();
    host_install_fault_handlers();

    int app_ok = 0;
    if (host_guarded_call(game_call_init_app, &app_ok))
        DUMP(0);
    if (!app_ok) {
        LOG_ERROR("Failed in_init_app");
        ut_restore_access_keys();
        ut_close_diag_log();
        // A start-up that never made its window is a failure: the exit status says so rather than 0.
        return GAME_EXIT_STARTUP;
    }

    rn_ambient_colour = 0x646464; // every scene resets it; this is only the start value

    game_guard_phase(in_initialise);
    game_guard_phase(in_det_start_star_id);
    game_guard_phase(in_create_object_types);
    game_guard_phase(in_create_objects);

    game_write_memory_report();

    sc_view = SCT_view{};
    LOG_TRACE("Entering Main Loop");

    uint32_t second_stamp = host_tick_count();
    game_loop_reset();

    while (game_loop_pass(&second_stamp)) {
    }

    ut_close_diag_log();
    game_shutdown();
    if (const char *profile = host_env_text("DEEPFIELD_PROFILE"))
        ut_write_profile_report(profile);
    return 0;
}

static void game_flip()
{
    // A flip that keeps failing (a lost display) gives up the frame instead of hanging the loop.
    for (int attempt = 0; attempt < GAME_FLIP_RETRIES; ++attempt)
        if (dd_flip_frame() == 0) {
            ut_note_profile_figure("Start-up to first frame",
                                   static_cast<double>(host_perf_counter() - game_launch_count) *
                                       1000.0 / static_cast<double>(host_perf_frequency()));
            return;
        }
    if (!game_flip_failures_logged) {
        game_flip_failures_logged = 1;
        LOG_ERROR("Failed to Flip Primary Surface");
    }
}

// A real processor fault, for the crash tests: the sanitizers must not catch it first.
__attribute__((no_sanitize("undefined", "address"))) static void game_deliberate_fault()
{
    volatile int *volatile target = nullptr;
    *target = 1;
}

/*
==================
game_main

One frame: input, game over, advert, the view, the flip.
==================
*/
int game_main()
{
    if (game_closing)
        return 0;
    if (game_quit_request) {
        host_send_message(HOST_WM_CLOSE, 0, 0);
        game_closing = 1;
        return 0;
    }
    if (game_fault_frame >= 0 && game_frame_count == static_cast<uint32_t>(game_fault_frame))
        game_deliberate_fault();
    hr_run_script_commands();

    LOG_TRACE("Getting User Input");
    wn_cursor_kind = WN_POINTER_ARROW;
    wn_hover_z = 0;
    wn_dump_order = 0;
    ut_start_profile(UT_PROF_DIRECT_INPUT);
    kzgnrg_fx_started = 0;
    kzgnbm_fx_started = 0;
    ix_expire_input_fx();
    if (game_frames_this_second == 0) {
        ix_reset_second_counts();
        for (int i = 0; i < IX_STANDING_EFFECTS; ++i)
            ix_check_fx_playing(i, 1, in_refresh_conditions());
    }
    ff_start_conditions();
    int input_result = get_user_input();
    ut_end_profile(UT_PROF_DIRECT_INPUT);

    if (kz_ships && kz_ships[0].mode == KZ_MODE_EXPLODING && kz_ships[0].mode_counter >= 300) {
        sc_draw_gameover_view();
        sc_draw_gameover_view();
        in_restart_game();
    }

    ad_create_adverts();
    LOG_TRACE("Drawing View");
    sc_draw_view(input_result);
    LOG_TRACE("Surface Pitch  %d", rndd_draw_context.surface_desc.pitch);
    game_flip();
    return 0;
}

/*
==================
game_shutdown

Releases the devices in order; every release skips what was never made.
==================
*/
int game_shutdown()
{
    d3d_release_device();
    in_release_static_vbs();
    kzvp_release_vb();
    rnstb_release_batches();
    rnshb_release_batches();
    fr_release_vb();
    rnbb_release(); // the cities make theirs again at their next draw
    em_release_env_map();
    bm_release_texture_surfaces();
    dd_release_display();
    di_release_devices();
    ds_release_sound();
    dm_music_release();
    ut_restore_access_keys();
    host_destroy_window();
    return 0;
}
