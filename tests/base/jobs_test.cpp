/*
 * Runs named jobs on one thread or several and checks what the caller sees afterwards: each job's
 * results, the diagnostics and error logs, and the failures gathered at the join. A job's log
 * entries are held and written in job order, not finish order, or at the moment the caller waits
 * for that job. A job that throws is reported by name and message, and the other jobs still run.
 * Each test runs in a fresh temporary folder with the logs restarted, so diag_fl.txt and
 * error_fl.txt hold only that test's output.
 */
#include "base/jobs.h"
#include "base/log.h"
#include "base/parallel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

// Runs the test body in an empty folder of its own, so the logs it writes are its own.
class JobsTest : public ::testing::Test {
  protected:
    // The old folder is saved because TearDown must step back out of the temporary one before it
    // can remove it; opening the diagnostics log with "w" starts it empty for each test.
    void SetUp() override
    {
        old_ = std::filesystem::current_path();
        char pattern[] = "/tmp/deepfield_jobs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        std::filesystem::current_path(dir_);
        ut_start_logs();
        ut_init_trace_ring();
        ut_open_diag_log("w");
    }
    void TearDown() override
    {
        ut_close_diag_log();
        // The thread count is reset so that a test which sets it does not carry it into the next
        // test.
        ut_parallel_threads = 0;
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    // Returns the whole file as a string; the tests close the diagnostics log first, so its text
    // has been written out before it is read.
    static std::string read(const char *name)
    {
        std::ifstream in(name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path old_, dir_;
};

// Each job fills its own table from a generator of its own; earlier jobs take longer, so on
// several threads they finish last.
std::vector<std::vector<uint32_t>> run_tables(uint32_t threads)
{
    ut_parallel_threads = threads;
    std::vector<std::vector<uint32_t>> tables(6, std::vector<uint32_t>(1000));
    std::vector<UTT_job> jobs;
    for (size_t j = 0; j < tables.size(); ++j)
        jobs.push_back({"table", [&tables, j] {
                            // Job 0 sleeps 30 ms and job 5 sleeps 5 ms, so on four threads the
                            // later jobs finish first and any ordering by finish time would show
                            // in the logs.
                            std::this_thread::sleep_for(std::chrono::milliseconds(5 * (6 - j)));
                            // Each job seeds its own generator, for example job 1 starts from
                            // 7920, so no draw depends on which thread ran the job; job 0's first
                            // value is (1 * 1103515245 + 12345) >> 16 = 16838.
                            uint32_t state = static_cast<uint32_t>(j) * 7919u + 1u;
                            for (uint32_t &v : tables[j]) {
                                state = state * 1103515245u + 12345u;
                                v = state >> 16;
                            }
                            ut_diag("\njob %zu", j);
                            LOG_ERROR_AS("table", "entry of job %zu", j);
                        }});
    // ut_run_jobs returns the number of failed jobs; the last test below sees 1 for one throwing
    // job.
    EXPECT_EQ(ut_run_jobs(std::move(jobs)), 0);
    return tables;
}

TEST_F(JobsTest, OneAndManyThreadsGiveTheSameTablesAndLogs)
{
    auto one = run_tables(1);
    ut_close_diag_log();
    std::string diag_one = read("diag_fl.txt");
    std::string error_one = read("error_fl.txt");

    // The logs are restarted and the diagnostics log is truncated, so the second run's files can
    // be compared whole with the first run's.
    ut_start_logs();
    ut_open_diag_log("w");
    auto many = run_tables(4);
    ut_close_diag_log();
    EXPECT_EQ(one, many);
    EXPECT_EQ(read("diag_fl.txt"), diag_one);
    EXPECT_EQ(read("error_fl.txt"), error_one);
    // The entries appear in job order even though job 5 finishes first on four threads.
    EXPECT_NE(diag_one.find("\njob 0\njob 1\njob 2\njob 3\njob 4\njob 5"), std::string::npos);
}

TEST_F(JobsTest, AFailureIsReportedAtTheJoinAndTheOthersFinish)
{
    for (uint32_t threads : {1u, 4u}) {
        SCOPED_TRACE(threads);
        ut_parallel_threads = threads;
        int done = 0, after = 0;
        UTT_job_set set;
        set.start({{"first", [&] { done = 1; }},
                   {"broken", [] { throw std::runtime_error("bad table"); }},
                   {"last", [&] { after = 1; }}});
        // The throwing job neither stops nor hides the others; its failure carries the job's name
        // and the exception's message.
        std::vector<UTT_job_failure> failures = set.join();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].name, "broken");
        EXPECT_EQ(failures[0].what, "bad table");
        EXPECT_EQ(done, 1);
        EXPECT_EQ(after, 1);
        EXPECT_TRUE(set.join().empty()); // reported once
    }
    ut_parallel_threads = 4;
    // Besides returning the count, ut_run_jobs writes each failure to error_fl.txt as "Start-up
    // work <name> failed: <message>".
    EXPECT_EQ(ut_run_jobs({{"broken", [] { throw std::runtime_error("bad"); }}, {"ok", [] {}}}), 1);
    EXPECT_NE(read("error_fl.txt").find("Start-up work broken failed: bad"), std::string::npos);
}

// A fatal entry on a worker writes what the job held before it; the fuzz targets' hook turns it
// into a throw, which the join reports like any other.
TEST_F(JobsTest, AFatalEntryInAJobWritesItsHeldLogFirst)
{
    ut_parallel_threads = 4;
    // The hook turns the fatal entry into an exception, so the join reports it like any other
    // failure.
    ut_fatal_hook = [] { throw std::runtime_error("fatal entry"); };
    UTT_job_set set;
    set.start({{"reader", [] {
        ut_diag("\nbefore");
        LOG_FATAL_AS("reader", "Unable to open File %s", "x.txt");
    }}});
    std::vector<UTT_job_failure> failures = set.join();
    // The hook is cleared before the asserts, so a failed ASSERT cannot leave it set for later
    // tests.
    ut_fatal_hook = nullptr;
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].what, "fatal entry");
    ut_close_diag_log();
    // Only the entry made before the fatal one is in the file, which shows that the held log was
    // written out before the job ended.
    EXPECT_EQ(read("diag_fl.txt"), "\nbefore");
    EXPECT_NE(read("error_fl.txt").find("Unable to open File x.txt"), std::string::npos);
}

TEST_F(JobsTest, AJobWaitedForWritesItsLogThenAndTheRestAtTheJoin)
{
  for (uint32_t threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    // Each pass restarts the logs, because the whole file is compared exactly at the end.
    ut_start_logs();
    ut_open_diag_log("w");
    ut_parallel_threads = threads;
    int value = 0;
    UTT_job_set set;
    set.start({{"slow", [] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    ut_diag("\nslow");
                }},
               {"quick", [&] {
                    value = 7;
                    ut_diag("\nquick");
                }}});
    // Waiting for a named job returns once it has run and writes its held log then, so "quick"
    // lands before "main"; an unknown name gives false.
    EXPECT_TRUE(set.wait_for("quick"));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(set.wait_for("none"));
    ut_diag("\nmain");
    EXPECT_TRUE(set.join().empty());
    ut_close_diag_log();
    // The slow job's entry is written only at the join, so it follows the main thread's entry even
    // on one thread.
    EXPECT_EQ(read("diag_fl.txt"), "\nquick\nmain\nslow");
  }
}

} // namespace
