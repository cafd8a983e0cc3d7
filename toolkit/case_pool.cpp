/*
 * Tracks the process groups of each job's current case and kills those of cases numbered after a
 * failing one.
 */
#include "toolkit/case_pool.hpp"

#include <csignal>

#include <sys/types.h>

namespace case_pool {

void cancellation::watch(unsigned job, int group, bool running, std::uint64_t first_failing)
{
    job_state& j = jobs_[job];
    if (!running) {
        // Forgotten before it is reaped, so that cancel_after cannot signal a reused id.
        j.groups.erase(group);
    } else if (j.number > first_failing) {
        kill(-group, SIGKILL);
    } else {
        j.groups.insert(group);
    }
}

void cancellation::cancel_after(std::uint64_t number)
{
    for (job_state& j : jobs_) {
        if (j.number > number) {
            for (const int group : j.groups) {
                kill(-group, SIGKILL);
            }
        }
    }
}

}  // namespace case_pool
