// Independent pieces of work run side by side on worker threads and joined.
#include "base/jobs.h"
#include "base/log.h"
#include "base/log_hold.h"
#include "base/parallel.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>

// Each job's state: held is the log a worker thread kept back, failed and what the caught
// exception. done makes finishing a slot happen only once. Slots are heap-allocated and owned by
// slots_ until join deletes them.
struct UTT_job_set::Slot {
    UTT_job job;
    std::thread thread;
    UTT_held_log *log = nullptr;
    bool failed = false;
    bool done = false;
    std::string what;
};

// A non-zero ut_parallel_threads overrides the count; otherwise the core count is clamped to 1..8,
// computed once, and a hardware_concurrency of 0 gives 1.
uint32_t ut_job_threads()
{
    if (ut_parallel_threads)
        return ut_parallel_threads;
    static const uint32_t cores = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    return cores;
}

// Every exception is caught and recorded, so a failing job cannot end a worker thread with an
// escaped exception.
static void ut_run_slot(UTT_job_set::Slot *slot, bool hold)
{
    if (hold)
        ut_hold_log();
    try {
        slot->job.run();
    } catch (const std::exception &e) {
        slot->failed = true;
        slot->what = e.what();
    } catch (...) {
        slot->failed = true;
        slot->what = "unknown error";
    }
    if (hold)
        slot->log = ut_stop_holding_log();
}

UTT_job_set::~UTT_job_set()
{
    join();
}

void UTT_job_set::start(std::vector<UTT_job> jobs)
{
    // Any earlier set is finished first, so start replaces it rather than mixing the two.
    join();
    // With one thread a job runs when it is waited for, so its log entries land where the
    // threaded run writes them.
    const bool side_by_side = ut_job_threads() > 1;
    for (UTT_job &job : jobs) {
        Slot *slot = new Slot;
        slot->job = std::move(job);
        // With one thread no std::thread is made, and ut_finish_slot runs the job on the waiting
        // thread.
        if (side_by_side)
            slot->thread = std::thread(ut_run_slot, slot, true);
        slots_.push_back(slot);
    }
}

// Runs or joins the slot's job once and writes its log.
static void ut_finish_slot(UTT_job_set::Slot *slot)
{
    if (slot->done)
        return;
    // Only a threaded slot that has not been joined is joinable; any other runs here, unheld.
    if (slot->thread.joinable())
        slot->thread.join();
    else
        ut_run_slot(slot, false);
    ut_write_held_log(slot->log);
    slot->log = nullptr;
    slot->done = true;
}

// Finishes the first slot with this name and returns true, or returns false when none matches; the
// slot stays, and join later skips it because it is done.
bool UTT_job_set::wait_for(const char *name)
{
    for (Slot *slot : slots_)
        if (std::strcmp(slot->job.name, name) == 0) {
            ut_finish_slot(slot);
            return true;
        }
    return false;
}

// Finishes every slot in start order, collects the names and messages of those that threw, then
// deletes the slots.
std::vector<UTT_job_failure> UTT_job_set::join()
{
    std::vector<UTT_job_failure> failures;
    for (Slot *slot : slots_) {
        ut_finish_slot(slot);
        if (slot->failed)
            failures.push_back({slot->job.name, slot->what});
        delete slot;
    }
    slots_.clear();
    return failures;
}

// Runs the jobs to completion, logs each failure and returns their count, 0 when all succeed.
int ut_run_jobs(std::vector<UTT_job> jobs)
{
    UTT_job_set set;
    set.start(std::move(jobs));
    std::vector<UTT_job_failure> failures = set.join();
    for (const UTT_job_failure &f : failures)
        LOG_ERROR("Start-up work %s failed: %s", f.name.c_str(), f.what.c_str());
    return static_cast<int>(failures.size());
}
