/*
 * Times a judged program and its packaged solutions on the tests and derives a CPU time limit from
 * the slowest accepted time. calibrate hashes the tests and binaries into a key, takes a file
 * lock, and either reads the JSON cached under that key or calls measure and writes the result.
 * Inside measure the accepted solutions run first, because their slowest time sets the point where
 * the must-time-out runs are cut. limits_of then turns a calibration into limits and checks them
 * against those cut or full times, and describe puts both into words.
 */
#include "toolkit/time_limits.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "toolkit/answers.hpp"
#include "toolkit/containment.hpp"
#include "toolkit/files.hpp"
#include "toolkit/process.hpp"
#include "toolkit/recipe.hpp"
#include "toolkit/reports.hpp"

namespace time_limits {

namespace {

using reports::fixed;

// Changed whenever what a calibration measures changes, so older cache files are not read.
constexpr int calibration_version = 1;
// Accepted solutions have no limit of the judge's; this backstop only keeps a broken
// machine from hanging the calibration.
constexpr double accepted_backstop_seconds = 600;

// FNV-1a, 64 bits: the same key on every run and every build.
struct key_hash {
    // One running value goes through successive add calls, so the order of the calls is part of
    // the key.
    std::uint64_t h = 14695981039346656037ull;
    void add(std::string_view bytes)
    {
        for (const char c : bytes) {
            // The cast keeps bytes above 127 from being sign-extended where char is signed, which
            // would flip the upper bits and give another key on another platform.
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        // The length closes each piece, so that moving a byte across a boundary changes the key:
        // "ab" then "c" hashes as `ab2;c1;`, "a" then "bc" as `a1;bc2;`.
        const std::string size = std::to_string(bytes.size()) + ";";
        for (const char c : size) {
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
    }
};

// A file that cannot be opened gives ok = false and an empty string; an empty file gives an empty
// string too, but with ok = true. calibrate therefore tests both before it parses a cache file.
std::string read_file(const std::string& path, bool& ok)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ok = static_cast<bool>(in) || in.eof();
    return text.str();
}

bool runnable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// Takes an environment variable only when it holds an absolute path, so the cache never depends on
// the working directory. An empty result means no cache, and calibrate then measures without a
// lock or a file.
std::string cache_folder()
{
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return std::string(xdg) + "/solver-suite";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.cache/solver-suite";
    }
    return {};
}

// Makes every folder of `path` that is missing; whether it is there at the end.
bool make_folders(const std::string& path)
{
    // Starting at 1 steps over the leading slash, which would otherwise give an empty name. For
    // "/a/b" the prefixes made are "/a" and then "/a/b", parents first as mkdir needs.
    for (std::size_t at = 1; at <= path.size(); ++at) {
        if (at == path.size() || path[at] == '/') {
            const std::string part = path.substr(0, at);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    // EEXIST is also what mkdir reports when a plain file has the name, so the end result is
    // checked to be a folder.
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string utc_now()
{
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &t);
    return text;
}

// Builds a label for the report from the parts that can be found; an unknown host name becomes
// "this machine", and a missing processor name or core count is left out.
std::string machine_name()
{
    char host[256] = {};
    // The last byte is held back from the call and stays zero, so a name cut to fit still ends
    // properly.
    if (gethostname(host, sizeof host - 1) != 0) {
        host[0] = '\0';
    }
    std::string cpu;
    std::ifstream info("/proc/cpuinfo");
    for (std::string line; std::getline(info, line);) {
        // The file repeats this entry for each processor; the first one is enough, hence the
        // break.
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) {
                cpu = line.substr(line.find_first_not_of(' ', colon + 1));
            }
            break;
        }
    }
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    std::string text = host[0] != '\0' ? std::string(host) : "this machine";
    if (!cpu.empty()) {
        text += ", " + cpu;
    }
    if (cores > 0) {
        text += ", " + std::to_string(cores) + " cores";
    }
    return text;
}


nlohmann::json to_json(const solution_time& t)
{
    return {{"name", t.name}, {"seconds", t.seconds}, {"test", t.test}, {"cut_off", t.cut_off}, {"peak_kib", t.peak_kib}};
}

solution_time solution_from(const nlohmann::json& j)
{
    // The values are placed by position, so their order must follow solution_time's own. A missing
    // or mistyped field throws, which from_json turns into "no cache".
    return {j.at("name"), j.at("seconds"), j.at("test"), j.at("cut_off"), j.at("peak_kib")};
}

nlohmann::json to_json(const calibration& c)
{
    nlohmann::json accepted = nlohmann::json::array(), time_out = nlohmann::json::array();
    for (const auto& t : c.accepted) {
        accepted.push_back(to_json(t));
    }
    for (const auto& t : c.time_out) {
        time_out.push_back(to_json(t));
    }
    // Whether the result came from the cache, and from which file, is not stored: calibrate sets
    // both after reading. A key added here must be read in from_json too, and calibration_version
    // raised, or older files lack it.
    return {{"version", calibration_version},  {"problem", c.problem},
            {"program", c.program},            {"slowest_seconds", c.slowest_seconds},
            {"slowest_solution", c.slowest_solution}, {"slowest_test", c.slowest_test},
            {"accepted", accepted},            {"time_out", time_out},
            {"cut_seconds", c.cut_seconds},    {"notes", c.notes},
            {"outside_statement", c.outside_statement},
            {"measured", c.measured},          {"machine", c.machine}};
}

std::optional<calibration> from_json(const std::string& text)
{
    // With exceptions turned off, broken JSON yields a discarded value, which is not an object and
    // so is refused by the next test. An object without a version counts as version 0 and is
    // refused as well.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || j.value("version", 0) != calibration_version) {
        return std::nullopt;
    }
    try {
        calibration c;
        c.problem = j.at("problem");
        c.program = j.at("program");
        c.slowest_seconds = j.at("slowest_seconds");
        c.slowest_solution = j.at("slowest_solution");
        c.slowest_test = j.at("slowest_test");
        for (const auto& t : j.at("accepted")) {
            c.accepted.push_back(solution_from(t));
        }
        for (const auto& t : j.at("time_out")) {
            c.time_out.push_back(solution_from(t));
        }
        c.cut_seconds = j.at("cut_seconds");
        c.outside_statement = j.at("outside_statement");
        c.notes = j.at("notes").get<std::vector<std::string>>();
        c.measured = j.at("measured");
        c.machine = j.at("machine");
        return c;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// The solutions of the package that stand for the judged program: those whose answers
// are its answers (no program named: the recipe's program).
std::vector<std::string> solutions_for(const std::vector<problems::judge_solution>& all, const problems::target& t)
{
    // A solution with an empty answers_as list stands for the recipe's usual program only; one
    // with a list stands for just the programs named there, so the usual program must be listed
    // too if it is meant.
    const std::string_view program = t.name();
    const std::string_view usual = problems::recipe(*t.problem).program;
    std::vector<std::string> names;
    for (const auto& s : all) {
        const bool fits = s.answers_as.empty() ? program == usual
                                               : std::find(s.answers_as.begin(), s.answers_as.end(), program) !=
                                                     s.answers_as.end();
        if (fits) {
            names.emplace_back(s.name);
        }
    }
    return names;
}

// One run of a solution; throws when it cannot be started.
support::run_result run_one(const std::string& path, const std::string& input, double cpu_cut)
{
    support::run_limits limits;
    // Half the range of size_t, so that a large answer does not end a run whose time is wanted.
    limits.output_bytes = std::size_t(-1) >> 1;
    // A cut of 0 means no CPU limit, just the wall-clock backstop. With a cut, the wall-clock cap
    // also ends a run that waits without using CPU time.
    if (cpu_cut > 0) {
        limits.cpu_seconds = cpu_cut;
        limits.seconds = wall_cap(cpu_cut);
    } else {
        limits.seconds = accepted_backstop_seconds;
    }
    return support::run_child({path}, input, limits);
}

// Holds an exclusive lock on a file while it lives, so that two judges calibrating the
// same set at once measure it once (the second waits and reads the cache).
class file_lock {
public:
    // If the file cannot be opened, fd_ is negative and no lock is held; the calibration still
    // goes on, at worst measuring twice.
    explicit file_lock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644))
    {
        if (fd_ >= 0) {
            // A signal can interrupt the wait, so it is taken up again; another error ends the
            // loop without the lock.
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~file_lock()
    {
        // Closing the descriptor releases the lock. The lock file itself stays on disk, so that
        // later processes lock the same file. Copying is forbidden because two owners would close
        // one descriptor.
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    file_lock(const file_lock&) = delete;
    file_lock& operator=(const file_lock&) = delete;

private:
    int fd_;
};

// Works in two passes: the judged program and the accepted solutions over the tests in order, then
// the must-time-out solutions from the last test back. Throws when the judged program itself
// fails, since there is then no reference answer; a failing accepted solution just costs a note.
calibration measure(const request& r, const std::string& program_path, const std::vector<std::string>& accepted,
                    const std::vector<std::string>& time_out)
{
    calibration c;
    c.problem = std::string(r.program.problem->name);
    c.program = std::string(r.program.name());
    c.measured = utc_now();
    c.machine = machine_name();
    auto say = [&](const std::string& line) {
        if (r.progress) {
            r.progress(line);
        }
    };
    // Slot 0 is the judged program and slot i + 1 is accepted[i], while left_out is indexed by i
    // alone. The shift by one returns wherever the two are used together.
    std::vector<solution_time> times(accepted.size() + 1);
    std::vector<bool> left_out(accepted.size(), false);
    times[0].name = c.program;
    for (std::size_t i = 0; i < accepted.size(); ++i) {
        times[i + 1].name = accepted[i];
    }
    auto record = [](solution_time& t, const support::run_result& run, const std::string& test) {
        // With >= a run measured as 0 seconds still records its test name, and equal times name
        // the later test.
        if (run.cpu_seconds >= t.seconds) {
            t.seconds = run.cpu_seconds;
            t.test = test;
        }
        t.peak_kib = std::max<std::int64_t>(t.peak_kib, run.peak_kib);
    };
    for (std::size_t k = 0; k < r.tests.size(); ++k) {
        const judged_test& test = r.tests[k];
        say("timing the accepted solutions of " + c.program + ", test " + std::to_string(k + 1) + " of " +
            std::to_string(r.tests.size()) + ", " + test.name);
        // The judged program runs first on each test, because its output is what the accepted
        // solutions' answers are compared with.
        const support::run_result ref = run_one(program_path, test.input, 0);
        if (ref.status != 0 || ref.timed_out) {
            throw std::runtime_error(c.program + " fails on test " + test.name + " (" +
                                     (ref.timed_out ? "time-out" : "status " + std::to_string(ref.status)) + ": " +
                                     reports::first_line(ref.err) + ")");
        }
        record(times[0], ref, test.name);
        // The accepted solutions keep to the statement: a test outside it (an edge of the
        // program's own domain) times the judged program alone.
        const bool in_statement = !problems::input_fault(r.program, problems::domain::statement, test.input);
        // Counted once per test, not per solution; describe reports the number.
        c.outside_statement += in_statement ? 0 : 1;
        for (std::size_t i = 0; i < accepted.size() && in_statement; ++i) {
            if (left_out[i]) {
                continue;
            }
            const support::run_result run = run_one(r.solutions_folder + "/" + accepted[i], test.input, 0);
            std::optional<std::string> why;
            if (run.status != 0 || run.timed_out) {
                why = run.timed_out ? "runs past " + fixed(accepted_backstop_seconds, 0) + " s"
                                    : "ends with status " + std::to_string(run.status);
            } else {
                why = answers::fault(*r.program.program, test.input, ref.out, run.out, answers::mode::tokens,
                                     {c.program});
            }
            if (why) {
                // One fault drops the solution for good: it is skipped on the remaining tests, and
                // the times already recorded for it are passed over when the slowest is chosen.
                left_out[i] = true;
                c.notes.push_back(accepted[i] + " is not accepted on test " + test.name + " (" + *why +
                                  "): its times are left out");
                continue;
            }
            record(times[i + 1], run, test.name);
        }
    }
    for (std::size_t i = 0; i < times.size(); ++i) {
        if (i > 0 && left_out[i - 1]) {
            continue;
        }
        c.accepted.push_back(times[i]);
        // The first entry is the judged program, which is never left out, so the slowest fields
        // get filled even if its time is 0. On a tie the earlier entry keeps its place.
        if (c.accepted.size() == 1 || times[i].seconds > c.slowest_seconds) {
            c.slowest_seconds = times[i].seconds;
            c.slowest_solution = times[i].name;
            c.slowest_test = times[i].test;
        }
    }
    // The must-time-out solutions, cut off where they reach the margin over the default
    // limit: the largest tests first, where they are slowest.
    c.cut_seconds = time_out_margin * limit_from(c.slowest_seconds);
    for (const std::string& name : time_out) {
        solution_time t;
        t.name = name;
        // The test-then-decrement form visits size - 1 down to 0 without wrapping the unsigned
        // index, and does nothing for an empty list. One cut-off ends the loop, since a single
        // slow test is enough.
        for (std::size_t k = r.tests.size(); k-- > 0 && !t.cut_off;) {
            const judged_test& test = r.tests[k];
            say("timing " + name + " (must time out), test " + test.name);
            const support::run_result run = run_one(r.solutions_folder + "/" + name, test.input, c.cut_seconds);
            t.peak_kib = std::max<std::int64_t>(t.peak_kib, run.peak_kib);
            // The CPU limit shows up either as the signal that killed the child or as exit code
            // 128 plus the signal number, the form a shell uses to pass it on.
            const bool cpu_limit_hit = run.term_signal == SIGXCPU || run.exit_code == 128 + SIGXCPU;
            if (run.timed_out || run.cpu_seconds > c.cut_seconds || cpu_limit_hit) {
                t.cut_off = true;
                // A run stopped by the wall-clock cap may have used little CPU time, so it counts
                // as at least the cut. With a cut of 0.4 s the cap is 1.8 s; a run that used 0.05
                // s by then is recorded as 0.4 s.
                t.seconds = std::max(run.cpu_seconds, c.cut_seconds);
                t.test = test.name;
            } else if (run.cpu_seconds >= t.seconds) {
                t.seconds = run.cpu_seconds;
                t.test = test.name;
            }
        }
        c.time_out.push_back(t);
    }
    return c;
}

}  // namespace

// With a factor of 3, a slowest time of 0.123 s gives 3.69 tenths, rounded up to 4, so 0.4 s.
double limit_from(double slowest_seconds, double factor)
{
    // Rounded up to a tenth; a product a hair above a tenth (float noise) stays there.
    const double tenths = std::ceil(factor * slowest_seconds * 10 - 1e-9);
    // The floor of one tenth keeps a slowest time of 0 from giving a limit of 0.
    return std::max(1.0, tenths) / 10;
}

// Twice the limit leaves room for a busy machine, and the extra second matters for short limits:
// 0.1 s gives 1.2 s, 2 s gives 5 s.
double wall_cap(double limit) { return 2 * limit + 1; }

std::string solutions_folder() { return support::directory_of_self() + "/../libexec/solver-suite"; }

// Solutions that are not executable in the folder are noted and left out, not treated as errors.
// Without a usable cache the measuring is done directly; otherwise the lock is held from before
// the cache is read until the function returns.
calibration calibrate(const request& r)
{
    const std::string folder = r.solutions_folder.empty() ? solutions_folder() : r.solutions_folder;
    // A copy carries the resolved folder into measure, which builds the solutions' paths from it.
    request req = r;
    req.solutions_folder = folder;
    const problems::judging_info& judging = problems::judging(*r.program.problem);
    std::vector<std::string> accepted, time_out, missing;
    for (const std::string& name : solutions_for(judging.accepted, r.program)) {
        (runnable(folder + "/" + name) ? accepted : missing).push_back(name);
    }
    for (const std::string& name : solutions_for(judging.time_out, r.program)) {
        (runnable(folder + "/" + name) ? time_out : missing).push_back(name);
    }
    // The key: the tests, and every binary that is run.
    key_hash key;
    key.add(std::to_string(calibration_version));
    key.add(r.program.name());
    for (const judged_test& t : r.tests) {
        key.add(t.name);
        key.add(t.input);
    }
    bool readable = true;
    std::vector<std::string> binaries = {r.program_path};
    for (const auto& name : accepted) {
        binaries.push_back(folder + "/" + name);
    }
    for (const auto& name : time_out) {
        binaries.push_back(folder + "/" + name);
    }
    for (const std::string& path : binaries) {
        bool ok = false;
        // Only the file name enters the key, not its folder, so the same binaries installed
        // elsewhere find the same cache. Installing a solution that was missing adds a name and
        // its bytes, and so leads to a new measurement.
        key.add(path.substr(path.rfind('/') + 1));
        key.add(read_file(path, ok));
        // One unreadable binary rules out the cache, as the key would not reflect that binary's
        // contents.
        readable = readable && ok;
    }
    char hex[20];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key.h));
    const std::string cache = cache_folder();
    std::string file;
    if (readable && !cache.empty() && make_folders(cache + "/time-limits")) {
        file = cache + "/time-limits/" + std::string(r.program.name()) + "-" + hex + ".json";
    }
    // These notes describe the folder as it is now, so they are added after the cache is read or
    // written and never stored in it.
    auto add_missing = [&](calibration& c) {
        for (const std::string& name : missing) {
            c.notes.push_back(name + " is not installed in " + folder + ": left out");
        }
    };
    if (file.empty()) {
        calibration c = measure(req, r.program_path, accepted, time_out);
        add_missing(c);
        return c;
    }
    // Must come before the read below: a second process waits here, then finds the file the first
    // one wrote.
    const file_lock lock(file + ".lock");
    bool ok = false;
    const std::string cached = read_file(file, ok);
    // An absent, empty, broken or older file falls through to a new measurement, which overwrites
    // it.
    if (ok && !cached.empty()) {
        if (auto c = from_json(cached)) {
            c->from_cache = true;
            c->cache_file = file;
            add_missing(*c);
            return *c;
        }
    }
    calibration c = measure(req, r.program_path, accepted, time_out);
    try {
        support::write_file(file, to_json(c).dump(2) + "\n", 0644);
        c.cache_file = file;
    } catch (const support::write_error&) {
        // Not cached: the next run measures again.
    }
    add_missing(c);
    return c;
}

limits limits_of(const calibration& c, double factor)
{
    limits l;
    l.time_seconds = limit_from(c.slowest_seconds, factor);
    l.wall_seconds = wall_cap(l.time_seconds);
    // With no must-time-out solutions there is nothing to compare with, and the bound fields keep
    // their defaults.
    if (c.time_out.empty()) {
        return l;
    }
    const auto fastest = std::min_element(c.time_out.begin(), c.time_out.end(),
                                          [](const solution_time& a, const solution_time& b) { return a.seconds < b.seconds; });
    // The fastest of them gives the tightest bound. If the margin were 2 and the fastest were cut
    // off at 0.8 s, the bound would be 0.4 s: a limit of 0.6 s from a larger factor would go
    // beyond what was timed, so bound_known would be false.
    l.bound_seconds = fastest->seconds / time_out_margin;
    // A cut-off time is a floor: it shows the bound holds up to it, no further.
    l.bound_known = !fastest->cut_off || l.time_seconds <= l.bound_seconds;
    // The small tolerance keeps rounding in the division from failing a limit that equals the
    // bound.
    l.bound_holds = l.time_seconds <= l.bound_seconds + 1e-9;
    return l;
}

std::string describe(const calibration& c, const limits& l)
{
    std::string text = "time limit " + fixed(l.time_seconds, 1) + " s of CPU time (wall-clock cap " +
                       fixed(l.wall_seconds, 1) + " s): the slowest accepted solution, " + c.slowest_solution +
                       ", takes " + fixed(c.slowest_seconds, 3) + " s on " + c.slowest_test + "\n";
    text += "measured " + c.measured + " on " + c.machine +
            (c.from_cache ? " (read from " + c.cache_file + ")" : "") + "\n";
    for (const solution_time& t : c.time_out) {
        text += "must time out: " + t.name + " takes " + (t.cut_off ? "over " : "") + fixed(t.seconds, 3) + " s on " +
                t.test + "\n";
    }
    if (!c.time_out.empty()) {
        // Tested before bound_holds, which can be false at the same time: a cut-off time is only a
        // floor, so it does not prove that the limit is above the bound.
        if (!l.bound_known) {
            text += "the limit may be too close to the must-time-out solutions: they were timed only up to " +
                    fixed(c.cut_seconds, 1) + " s\n";
        } else if (!l.bound_holds) {
            text += "the limit is above the fastest must-time-out time / " + fixed(time_out_margin, 1) + " (" +
                    fixed(l.bound_seconds, 3) + " s): a solution of the wrong cost may pass\n";
        }
    }
    if (c.outside_statement > 0) {
        text += "the accepted solutions keep to the statement: " + std::to_string(c.outside_statement) +
                " tests outside it timed " + c.program + " alone\n";
    }
    for (const std::string& note : c.notes) {
        text += "note: " + note + "\n";
    }
    return text;
}

}  // namespace time_limits
