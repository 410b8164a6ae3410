// Independent pieces of work run side by side on worker threads and joined.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One piece of work: it writes only its own tables and reads nothing another job of the same set
// writes, so the result is the same bytes on any number of threads.
struct UTT_job {
    const char *name;
    std::function<void()> run;
};

// A job that failed: its name and what it threw.
struct UTT_job_failure {
    std::string name;
    std::string what;
};

// A set of jobs started together and joined once. While a job runs on a worker thread its log
// entries and diagnostics text are held, and written when the job is waited for (wait_for, else
// the join in the jobs' order); with one thread the job runs only then, on the waiting thread. So
// the logs read the same on any number of threads. A job that throws is reported by the join (the
// others still finish).
class UTT_job_set {
  public:
    UTT_job_set() = default;
    UTT_job_set(const UTT_job_set &) = delete;
    UTT_job_set &operator=(const UTT_job_set &) = delete;
    ~UTT_job_set(); // joins what is still running

    // Starts the jobs, each on a thread of its own; with one thread (ut_parallel_threads 1 or a
    // single core) none runs yet.
    void start(std::vector<UTT_job> jobs);
    // Finishes every job not yet waited for, in order, writes their logs and returns the failures
    // (none: empty). A second join returns nothing more.
    std::vector<UTT_job_failure> join();
    // Finishes the one named job only and writes its log; the others keep running. False when no
    // such job was started.
    bool wait_for(const char *name);
    bool running() const { return !slots_.empty(); }

    struct Slot;

  private:
    std::vector<Slot *> slots_;
};

// Runs the jobs side by side and joins them; each failure is written to the error log at the join.
// Returns the number of jobs that failed.
int ut_run_jobs(std::vector<UTT_job> jobs);

// Threads that side-by-side work may use (ut_parallel_threads, else the cores, at most 8).
uint32_t ut_job_threads();
