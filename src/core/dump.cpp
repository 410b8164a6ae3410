// The crash exit.
#include "base/clock.h"
#include "base/log.h"
#include "core/core_main.h"
#include "screens/screens.h"
#include "world/world.h"

#include <cstdio>
#include <cstdlib>

/*
==================
DUMP

The crash exit: the ring from its oldest line, the logs, the diagnostics dump and, for a crash
inside a frame, the crash save. Runs on the normal stack after the guard has caught the fault.
==================
*/
void DUMP(int crash_save)
{
    ut_write_trace_dump();
    ut_log_error(__FILE__, __LINE__, "DUMP", "Last Second %d", static_cast<int>(game_seconds));
    ut_log_warning("DUMP", "Last Second %d", static_cast<int>(game_seconds));
    ut_close_diag_log();
    op_dump_diag_text();
    if (crash_save)
        sv_save_game(1);
    ut_restore_access_keys();
    std::fflush(nullptr);
    // A crash ends with a status of its own, never 0, so whatever started the game sees it failed.
    std::_Exit(GAME_EXIT_CRASH);
}
