/*
 * Plans the cases of a stress run, makes their instances, runs PROGRAM and the candidate on them
 * and decides whether the candidate failed. A case_plan from case_source::next goes to
 * make_instance, whose text goes to comparison::run; origin turns the same plan into the command
 * that makes it again. make_instance and origin both test for a listed case, then a large one
 * without a given shape, then the rest, and must stay in step, or the printed command would make
 * another instance.
 */
#include "tools/stress_cases.hpp"

#include <algorithm>
#include <stdexcept>

#include "toolkit/answers.hpp"
#include "toolkit/containment.hpp"

namespace stress {

namespace {

// The instance-gen options that name the domain, where it is not instance-gen's own
// default (the program's) and the problem's statement narrows it.
std::string domain_option(const settings& s)
{
    return s.domain == problems::domain::statement && !problems::statement(*s.program.problem).what.empty()
               ? " --domain statement"
               : "";
}

}  // namespace

// A limit is named before a signal and a signal before a status, so a run stopped for time is
// reported as that even when a signal ended it.
std::string ending(const support::run_result& r, double timeout, bool through_shell)
{
    if (r.timed_out) {
        return "runs out of time (limit " + reports::seconds_text(timeout) + ")";
    }
    if (r.too_much) {
        return "writes more than " + std::to_string(output_limit >> 20) + " MiB";
    }
    if (r.term_signal != 0) {
        return "is killed by " + reports::signal_text(r.term_signal);
    }
    std::string s = "exits with status " + std::to_string(r.exit_code);
    // Statuses 129 to 192 stand for signals 1 to 64: 139 is read as 139 - 128 = 11.
    if (through_shell && r.exit_code > 128 && r.exit_code < 128 + 65) {
        s += " (as /bin/sh does when a command it runs is killed by " + reports::signal_text(r.exit_code - 128) + ")";
    }
    return s;
}

bool clean_exit(const support::run_result& r) { return !r.timed_out && !r.too_much && r.exit_code == 0; }

support::run_result comparison::run_candidate(const std::string& instance, const watcher& watch) const
{
    try {
        return support::run_child({"/bin/sh", "-c", command_}, instance, limits(true, watch));
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("the candidate cannot be started: ") + e.what());
    }
}

// Leaves `cannot` set when PROGRAM gives no usable run, `fail` set when the candidate is at fault,
// and neither when its answer is accepted. PROGRAM goes first, so the candidate is not run without
// a reference to judge by. An exception from run_candidate is not caught here and reaches the
// caller, unlike one from starting PROGRAM.
case_result comparison::run(const std::string& instance, const watcher& watch) const
{
    case_result result;
    const std::string name(s_.program.name());
    support::run_result ref;
    try {
        ref = support::run_child({s_.program_path}, instance, limits(false, watch));
    } catch (const std::exception& e) {
        result.cannot = e.what();
        return result;
    }
    if (!clean_exit(ref)) {
        result.cannot = name + " " + ending(ref, s_.timeout, false) + " on a generated instance" +
                        (ref.err.empty() ? "" : " (" + reports::first_line(ref.err) + ")") +
                        (ref.timed_out ? "; --timeout may be too short for --size" : "");
        return result;
    }
    const support::run_result cand = run_candidate(instance, watch);
    result.reference_seconds = ref.seconds;
    result.candidate_seconds = cand.seconds;
    failure f{"", "", ref, cand, cand.timed_out};
    if (!clean_exit(cand)) {
        f.what = "the candidate " + ending(cand, s_.timeout, command_ == s_.candidate);
    } else if (const problems::answer_checker* checker = problems::read_as(s_.program).checker) {
        if (const std::optional<std::string> why = checker->check(instance, cand.out)) {
            f.what = "the candidate's " + std::string(checker->fault);
            f.detail = std::string(checker->name) + ": " + *why;
        } else if (!checker->length) {
            return result;
        } else {
            result.candidate_length = checker->length(instance, cand.out);
            result.reference_length = checker->length(instance, ref.out);
            // The lengths stay in the result even without --fewest. With it a tie still passes:
            // against a reference of 7, a candidate's 7 is accepted and 8 fails.
            if (!s_.fewest || result.candidate_length <= result.reference_length) {
                return result;
            }
            f.what = "the candidate's answer is longer than " + name + "'s (" +
                     std::to_string(result.candidate_length) + " " + std::string(checker->unit) + " against " +
                     std::to_string(result.reference_length) + "; --fewest)";
        }
    } else {
        const auto differ = answers::difference(ref.out, cand.out, s_.exact ? answers::mode::exact : answers::mode::tokens,
                                                {name});
        if (!differ) {
            return result;
        }
        f.what = s_.exact ? "the answers differ (byte for byte, --exact)" : "the answers differ";
        f.detail = *differ;
    }
    result.fail = std::move(f);
    return result;
}

std::string size_text(const problems::problem_info& p, problems::dims d)
{
    return std::to_string(d.first) + (p.two_sizes ? "," + std::to_string(d.second) : "");
}

std::string origin(const settings& s, const case_plan& c)
{
    if (c.listed) {
        return "the enumeration of every instance, instance " + std::to_string(c.number);
    }
    const std::string head = "instance-gen " + std::string(s.program.name()) + " --seed " + std::to_string(c.seed);
    if (c.large && !s.shape) {
        return head + " --large" + domain_option(s);
    }
    return head + " --size " + size_text(*s.program.problem, c.size) + " --shape " +
           std::string(problems::shapes(*s.program.problem)[c.shape].name) + domain_option(s);
}

std::string make_instance(const settings& s, const case_plan& c)
{
    if (c.listed) {
        return *c.listed;
    }
    if (c.large && !s.shape) {
        return problems::generate_large(s.program, c.seed, s.domain);
    }
    return problems::generate(s.program, c.seed, c.size, c.shape, s.domain);
}

bool large_case(const settings& s, std::uint64_t number)
{
    return !s.size_given && number % 25 == 5 && s.program.program->largest == 0;
}

// Draws from g_ in a fixed order, so case k depends on the calls before it, and calls must not
// overlap.
std::optional<case_plan> case_source::next()
{
    if (drawn_ >= count()) {
        return std::nullopt;
    }
    case_plan c;
    c.number = ++drawn_;
    if (enumerated()) {
        c.listed = listed_[drawn_ - 1];
        return c;
    }
    c.seed = g_.next();
    c.size = problems::pick_size(s_.program, g_, s_.limit);
    const auto& shapes = problems::shapes(*s_.program.problem);
    if (s_.shape) {
        c.shape = *s_.shape;
    } else if (g_.chance(1, 2)) {
        // Shape 0 stands for half of the draws and the other half is uniform over all shapes: with
        // 4 shapes, shape 0 comes up 1/2 + 1/8 = 5/8 of the time and each other one 1/8.
        c.shape = static_cast<std::size_t>(g_.uniform(0, static_cast<std::int64_t>(shapes.size()) - 1));
    }
    if (large_case(s_, c.number)) {
        // Of the shape given, the main size is the full one and a second size stays
        // within the random ones (a range-XOR shape of long updates at the full query
        // count is a benchmark: the revisions that walk updates would take minutes).
        c.large = true;
        // Replaces the size drawn above, which is drawn all the same, so a large case moves g_ on
        // as the others do.
        c.size = problems::full_size(s_.program);
        if (s_.shape) {
            c.size.second = std::min(c.size.second, s_.limit.second);
        }
        // generate_large takes no shape, so a drawn one is dropped. A given one stays, and
        // make_instance then goes through generate with the full size.
        c.shape = s_.shape.value_or(0);
    }
    return c;
}

}  // namespace stress
