// The tools against candidates that try to outlive their run or hide from its limits:
// a child that moves to its own session and sleeps, a daemon that keeps the candidate's
// standard output open, a background member of the candidate's group, memory held by a
// process outside the group and a spike between two samples; and the tools ended by
// SIGINT, SIGTERM and SIGHUP while a candidate that ignores them runs. Nothing the
// candidate started may be alive when its run ends or when the tool has ended.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support.hpp"
#include "tool_run.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

std::string bin(const std::string& name) { return support::program_path(name); }

std::string temp_path(const std::string& name)
{
    return ::testing::TempDir() + name + "_" + std::to_string(getpid());
}

// The pids a candidate wrote to `path`, one a line.
std::vector<int> pids_in(const std::string& path)
{
    std::vector<int> pids;
    std::ifstream file(path);
    for (int pid = 0; file >> pid;) {
        pids.push_back(pid);
    }
    return pids;
}

// Waits (up to a deadline a loaded machine meets) until none of `pids` runs; a zombie
// waiting for the system to reap it counts as ended. The ones still running.
std::vector<int> still_running(const std::vector<int>& pids)
{
    const auto deadline = clock_type::now() + std::chrono::seconds(10);
    std::vector<int> running = pids;
    while (!running.empty() && clock_type::now() < deadline) {
        std::erase_if(running, [](int pid) { return !support::process_runs(pid); });
        if (!running.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    for (const int pid : running) {
        kill(pid, SIGKILL);   // not left behind by the test either
    }
    return running;
}

std::string shown(const std::vector<int>& pids)
{
    std::string s;
    for (const int pid : pids) {
        s += " " + std::to_string(pid);
    }
    return s;
}

struct verdict_row {
    std::string verdict;
    std::int64_t peak_kib = 0;
};

// The rows of solver-judge's --json report.
std::vector<verdict_row> rows_of(const std::string& json)
{
    std::vector<verdict_row> rows;
    const nlohmann::json report = nlohmann::json::parse(json, nullptr, false);
    if (report.is_discarded() || !report.contains("tests")) {
        return rows;
    }
    for (const nlohmann::json& t : report["tests"]) {
        rows.push_back({t.value("verdict", ""), t.value("peak_kib", std::int64_t{-1})});
    }
    return rows;
}

// What a candidate leaves behind, each writing the pids of what it started to PIDS; the
// candidate then answers with the suite's own program.
struct hostile {
    const char* name;
    const char* leaves;   // shell commands; PIDS is the file the pids go to
};

const hostile hostile_candidates[] = {
    {"a background member of its group", "sleep 1013 > /dev/null 2>&1 & echo $! >> PIDS"},
    {"a child in its own session", "setsid sh -c 'echo $$ >> PIDS; exec sleep 1013' &"},
    {"a child in its own group", "FAKE own-group PIDS &"},
    {"a daemon that holds its output", "(setsid sh -c 'echo $$ >> PIDS; exec sleep 1013' &)"},
    {"a daemon that ignores SIGTERM and SIGHUP",
     "(setsid sh -c 'trap \"\" TERM HUP INT; echo $$ >> PIDS; while :; do sleep 1; done' &)"},
};

std::string with_pids(std::string text, const std::string& pids)
{
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"PIDS", pids}, {"FAKE", bin("fake-candidate")}}) {
        for (std::size_t at; (at = text.find(name)) != std::string::npos;) {
            text.replace(at, name.size(), value);
        }
    }
    return text;
}

// Each hostile candidate, otherwise right, is accepted by both tools at once (a daemon
// holding the output open does not make the run wait for the time limit), and nothing
// it started outlives its run.
TEST(Containment, NothingACandidateStartsOutlivesItsRun)
{
    for (const hostile& h : hostile_candidates) {
        SCOPED_TRACE(h.name);
        const std::string pids = temp_path("contained_pids");
        std::remove(pids.c_str());
        // Each run's process writes its pid to a file of the run's own, which the candidate
        // waits for before it answers, so that every run's is on record.
        const std::string candidate = "t=$(mktemp); export t\n" + with_pids(h.leaves, "$t") +
                                      "\nuntil [ -s $t ]; do sleep 0.01; done; cat $t >> " + pids + "; rm -f $t\n" +
                                      bin("window-sum");

        auto start = clock_type::now();
        const support::run_result judged = tool_run::run(
            "solver-judge", {"window-sum", candidate, "--tests", "sample/01-minwindow", "--time-limit", "20"});
        EXPECT_EQ(judged.status, 0) << judged.out << judged.err;
        EXPECT_LT(clock_type::now() - start, std::chrono::seconds(10)) << "the judge waited for the time limit";
        const std::vector<int> judged_started = pids_in(pids);
        EXPECT_EQ(judged_started.size(), 1u);
        EXPECT_EQ(shown(still_running(judged_started)), "") << "left behind by solver-judge";

        std::remove(pids.c_str());
        start = clock_type::now();
        const support::run_result stressed =
            tool_run::run("solver-stress", {"window-sum", candidate, "--cases", "3", "--jobs", "2", "--timeout", "20"});
        EXPECT_EQ(stressed.status, 0) << stressed.out << stressed.err;
        EXPECT_LT(clock_type::now() - start, std::chrono::seconds(10)) << "solver-stress waited for the time limit";
        const std::vector<int> started = pids_in(pids);
        EXPECT_GE(started.size(), 3u) << "one per run of the candidate";
        EXPECT_EQ(shown(still_running(started)), "") << "left behind by solver-stress";
        std::remove(pids.c_str());
    }
}

// The memory limit holds the candidate's whole tree to it, and nothing else: memory held
// outside the candidate's group, a spike too short for any sample, and the suite's own
// program within a limit that its own peak fits, whatever the judge itself holds (its
// test inputs). The memory column is the figure the verdict was made from.
TEST(Containment, MemoryLimitCountsTheCandidatesTreeOnly)
{
    const std::string fake = bin("fake-candidate");
    const std::string answer = "; " + bin("window-sum");
    // The small tests, each a run of its own: a spike that a sample happens to see
    // on some run is missed by the samples on another.
    const std::string small_tests = "sample/01-minwindow,sample/02-minwindow-zero,sample/03-window-sum,"
                                    "sample/04-window-sum-repeats,sample/05-window-sum-wide,secret/01-mixed-0,"
                                    "secret/02-mixed-1,secret/03-signs-2";
    const std::string full_size = "secret/10-mixed-1000000";
    struct memory_case {
        const char* name;
        std::string candidate;
        const std::string& tests;
        const char* limit_mib;
        const char* verdict;
        std::int64_t most_mib;   // the largest right peak of a run within the limit
    };
    // window-sum's own peak is about 14 MiB (25 under the sanitizers), cat's and the
    // shell's 2 (18 under AddressSanitizer, whose tools start larger: the shadow of their
    // instrumented globals, the embedded files among them, is touched before the launcher
    // forks); the judge holds over 25 MiB with one full-size test generated (near 60 under
    // AddressSanitizer).
#if defined(__SANITIZE_ADDRESS__)
    constexpr std::int64_t reading_most_mib = 24;
#else
    constexpr std::int64_t reading_most_mib = 16;
#endif
    const memory_case cases[] = {
        {"held in another session", "(setsid " + fake + " hold 200 3 &); sleep 1" + answer, full_size, "64", "MLE", 0},
        {"a spike of a few ms", fake + " spike 40" + answer, small_tests, "30", "MLE", 0},
        {"a spike in a grandchild", "sh -c '" + fake + " spike 40'" + answer, small_tests, "30", "MLE", 0},
        {"the suite's own program", bin("window-sum"), full_size, "64", "AC", 32},
        {"reading only", "cat > /dev/null; echo 0", full_size, "40", "WA", reading_most_mib},
    };
    for (const memory_case& c : cases) {
        SCOPED_TRACE(c.name);
        const support::run_result r =
            tool_run::run("solver-judge", {"window-sum", c.candidate, "--tests", c.tests, "--memory-limit", c.limit_mib,
                                           "--time-limit", "60", "--domain", "program", "--json"});
        const std::vector<verdict_row> rows = rows_of(r.out);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(std::count(c.tests.begin(), c.tests.end(), ',') + 1))
            << r.out << r.err;
        const std::int64_t limit_kib = std::stoll(c.limit_mib) * 1024;
        for (const verdict_row& row : rows) {
            EXPECT_EQ(row.verdict, c.verdict) << r.out;
            if (row.verdict == "MLE") {
                EXPECT_GT(row.peak_kib, limit_kib) << "the column shows another figure than the verdict's";
            } else {
                EXPECT_LT(row.peak_kib, c.most_mib * 1024) << "the judge's own memory counted as the candidate's";
            }
        }
    }
}

// SIGINT, SIGTERM and SIGHUP to either tool (and SIGINT to the tool's whole group, as a
// terminal's Ctrl-C sends it) end the tool by that signal, and with it every process its
// candidate started, in the candidate's group or outside it, ignoring SIGTERM or not.
TEST(Containment, ToolEndedBySignalLeavesNothingBehind)
{
    struct signal_case {
        int sig;
        bool to_group;
    };
    const signal_case signals[] = {{SIGINT, false}, {SIGTERM, false}, {SIGHUP, false}, {SIGINT, true}};
    const std::string pids = temp_path("signalled_pids");
    const std::string candidate =
        "echo $$ >> " + pids + "; sleep 1013 & echo $! >> " + pids +
        "; (setsid sh -c 'trap \"\" TERM HUP INT; echo $$ >> " + pids + "; while :; do sleep 1; done' &); " +
        "trap '' TERM HUP; wait";
    for (const std::string tool : {"solver-judge", "solver-stress"}) {
        for (const signal_case& s : signals) {
            SCOPED_TRACE(tool + " signal " + std::to_string(s.sig) + (s.to_group ? " to the group" : ""));
            std::remove(pids.c_str());
            std::vector<std::string> args = {bin(tool), "window-sum", candidate};
            if (tool == "solver-judge") {
                args.insert(args.end(), {"--tests", "sample/01-minwindow", "--time-limit", "60"});
            } else {
                args.insert(args.end(), {"--timeout", "60", "--jobs", "2"});
            }
            std::atomic<int> pid{0};
            support::run_limits limits;
            limits.own_group = true;
            limits.seconds = 120;   // a backstop: the tool should end at once
            limits.watch = [&](int p, bool running) {
                if (running) {
                    pid = p;
                }
            };
            support::run_result r;
            std::thread run([&] { r = support::run_process(args, "", limits); });
            // The candidate has started all three once its file has three lines.
            const auto deadline = clock_type::now() + std::chrono::seconds(30);
            while (pids_in(pids).size() < 3 && clock_type::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
            const std::vector<int> started = pids_in(pids);
            kill(s.to_group ? -pid.load() : pid.load(), s.sig);
            run.join();
            EXPECT_GE(started.size(), 3u) << "the candidate did not start";
            EXPECT_FALSE(r.timed_out);
            EXPECT_EQ(r.term_signal, s.sig) << r.out << r.err;
            EXPECT_EQ(shown(still_running(started)), "") << "left behind";
        }
    }
    std::remove(pids.c_str());
}

}  // namespace
