// Running numbered cases on several jobs at once and stopping at the first failing one BY
// NUMBER, as a run of one job would (solver-stress's cases). Each job takes the next case
// in order. Once case k fails, no case after k starts, the runs of those in progress are
// ended at once (their children's process groups killed), and only the cases before k
// are waited for: one of them may still fail and be the one reported.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace case_pool {

// Told of each child a case starts (its group, running = true) and again just before it
// is reaped (false): what run_limits::watch is given.
using child_watch = std::function<void(int group, bool running)>;

// The case each job runs now, with the process groups of its runs still alive, so that
// the cases after a failing one can be ended from another job. Every method is called
// with the pool's lock held.
class cancellation {
public:
    explicit cancellation(unsigned jobs) : jobs_(jobs) {}

    void begin(unsigned job, std::uint64_t number) { jobs_[job] = {number, {}}; }

    // A group of `job`'s case starts or ends; one that starts after a case before it has
    // failed is killed as it starts.
    void watch(unsigned job, int group, bool running, std::uint64_t first_failing);

    // Kills the groups of every case numbered after `number`.
    void cancel_after(std::uint64_t number);

private:
    struct job_state {
        std::uint64_t number = 0;
        std::set<int> groups;   // known from the start of each until just before it is reaped
    };
    std::vector<job_state> jobs_;
};

template <class Case, class Outcome>
struct hooks {
    // Under the pool's lock, once per case in order: the next case, or nothing at the end.
    std::function<std::optional<Case>()> next;
    // On a job's thread, several at once: runs the case, passing `watch` to every child it
    // starts. A run whose case comes after a failing one may be ended early; its outcome
    // is then dropped.
    std::function<Outcome(const Case&, const child_watch& watch)> run;
    std::function<bool(const Outcome&)> failed;
    // Under the lock, for every case whose outcome counts (none after the first failing
    // one), in the order they end.
    std::function<void(const Case&, const Outcome&)> counted;
    // Under the lock, every 250 ms on the calling thread (progress).
    std::function<void()> tick;
};

// Runs the cases on `jobs` threads; the first failing case by number with its outcome,
// or nothing when none fails.
template <class Case, class Outcome>
std::optional<std::pair<Case, Outcome>> first_failing(unsigned jobs, const hooks<Case, Outcome>& h)
{
    std::mutex mutex;
    std::condition_variable finished;
    unsigned running = jobs;
    std::uint64_t drawn = 0;
    std::uint64_t first = UINT64_MAX;   // the number of the first failing case so far
    std::optional<std::pair<Case, Outcome>> failing;
    cancellation in_progress(jobs);

    auto job = [&](unsigned index) {
        const child_watch watch = [&, index](int group, bool started) {
            std::lock_guard<std::mutex> lock(mutex);
            in_progress.watch(index, group, started, first);
        };
        for (;;) {
            std::optional<Case> c;
            std::uint64_t number = 0;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (drawn >= first || !(c = h.next())) {
                    break;
                }
                number = ++drawn;
                in_progress.begin(index, number);
            }
            Outcome outcome = h.run(*c, watch);
            std::lock_guard<std::mutex> lock(mutex);
            if (number > first) {
                continue;   // ended early, or moot: a case before it fails
            }
            h.counted(*c, outcome);
            if (h.failed(outcome)) {
                first = number;
                failing.emplace(std::move(*c), std::move(outcome));
                in_progress.cancel_after(first);
            }
        }
        std::lock_guard<std::mutex> lock(mutex);
        --running;
        finished.notify_all();
    };

    std::vector<std::thread> threads;
    for (unsigned j = 0; j < jobs; ++j) {
        threads.emplace_back(job, j);
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(250));
            h.tick();
        }
    }
    for (std::thread& t : threads) {
        t.join();
    }
    return failing;
}

}  // namespace case_pool
