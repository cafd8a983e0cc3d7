#include "toolkit/containment.hpp"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <set>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace support {

namespace {

// The children running now (each leads its own process group). One thread waits for
// the signals, which every other thread blocks: it ends these groups, then lets the
// signal kill the tool, so the caller sees the usual status of that signal. A child
// is known here only once its start has returned, so a start in progress is counted
// (starting), and the signal thread waits for it to be known and ended too.
class children {
public:
    static children& all()
    {
        static children c;
        return c;
    }

    // Before a child is started; false once the signal is being handled (start nothing).
    bool starting()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) {
            return false;
        }
        ++starting_;
        return true;
    }

    // A start counted by starting() that failed before its child ran.
    void not_started()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --starting_;
        started_.notify_all();
    }

    void watch(int pid, bool running)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!running) {
            pids_.erase(pid);
            return;
        }
        --starting_;
        started_.notify_all();
        if (stopping_) {
            kill(-pid, SIGKILL);   // started while the signal was handled
        } else {
            pids_.insert(pid);
        }
    }

    // A run cut off by the signal returns no result: the signal ends the tool at any
    // moment now, and the tool must not go on to report or exit by itself meanwhile.
    void unless_stopping()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!stopping_) {
                return;
            }
        }
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }

    void end_all()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        stopping_ = true;
        for (int pid : pids_) {
            kill(-pid, SIGKILL);
        }
        started_.wait(lock, [this] { return starting_ == 0; });
    }

private:
    std::mutex mutex_;
    std::condition_variable started_;
    std::set<int> pids_;
    int starting_ = 0;   // starts in progress: counted, their child not yet known
    bool stopping_ = false;
};

// The ending signals that are not ignored: one ignored when the tool starts (as nohup
// does with SIGHUP) stays ignored.
sigset_t ending_signals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler != SIG_IGN) {
            sigaddset(&set, sig);
        }
    }
    return set;
}

}  // namespace

// Runs a child of its own group, known to children::all() from its start to its end.
run_result run_child(const std::vector<std::string>& args, std::string_view input, run_limits limits)
{
    if (!children::all().starting()) {
        for (;;) {   // the signal ends the tool at any moment now
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
    bool known = false;
    limits.own_group = true;
    limits.watch = [&known, caller = std::move(limits.watch)](int pid, bool running) {
        known = known || running;
        children::all().watch(pid, running);
        if (caller) {
            caller(pid, running);   // the caller's own watch (solver-stress cancels cases)
        }
    };
    try {
        run_result result = run_process(args, input, limits);
        children::all().unless_stopping();
        return result;
    } catch (...) {
        if (!known) {
            children::all().not_started();
        }
        children::all().unless_stopping();
        throw;
    }
}

// Called before any other thread starts, so that every thread inherits the mask.
void handle_ending_signals()
{
    const sigset_t set = ending_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([set] {
        int sig = 0;
        while (sigwait(&set, &sig) != 0) {
        }
        children::all().end_all();
        end_every_run();   // what the children started, in any group or session
        std::signal(sig, SIG_DFL);
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, sig);
        pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
        raise(sig);
        _exit(128 + sig);   // not reached: the signal's default action ends the process
    }).detach();
}

}  // namespace support
