// A worker thread's log held in memory, so that work run side by side logs in a fixed order.
#pragma once

// From ut_hold_log the calling thread's entries, trace lines and diagnostics text are kept (a
// fatal entry writes them at once, then itself); ut_stop_holding_log gives back the holder (none
// when a fatal entry wrote it), and ut_write_held_log, on the thread that owns the logs, writes
// them where they would have gone, in their order, and frees the holder.
struct UTT_held_log;
UTT_held_log *ut_hold_log();
UTT_held_log *ut_stop_holding_log();
void ut_write_held_log(UTT_held_log *held);
