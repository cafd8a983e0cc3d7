/*
 * Builds the HTML text of a report on one failing case. page collects the run's facts, the
 * verdict, the commands to remake the case, links to its saved files and either a drawing or the
 * two outputs, then hands it all to html_report::render. It returns the text and writes no file;
 * page_path only serves to make the links relative.
 */
#include "stress_report.hpp"

#include <filesystem>

#include "toolkit/html_report.hpp"
#include "toolkit/reports.hpp"

namespace stress_report {

std::string page(const stress::settings& s, const stress::failure& f, const std::string& instance, const facts& x,
                 const std::string& page_path)
{
    const std::string name(s.program.name());
    const problems::answer_checker* checker = s.program.program ? s.program.program->checker : nullptr;
    html_report::page p;
    // The time limit is tested first because clean_exit is false for a timeout too. Too much
    // output counts as RTE, and an answer that only --fewest rejects as WA.
    p.verdict = f.timed_out ? "TLE" : !stress::clean_exit(f.candidate) ? "RTE" : "WA";
    p.title = "solver-stress: " + s.candidate + " against " + name;
    p.facts = {{"problem", std::string(s.program.problem->name) + ": " + std::string(s.program.problem->solves)},
               {"program", name},
               {"candidate", s.candidate},
               {"run", std::to_string(s.cases) + " cases from seed " + std::to_string(s.seed) + ", a time limit of " +
                           reports::seconds_text(s.timeout) + " per run"},
               {"failure", "case " + std::to_string(x.case_number) + ": " + f.what},
               {"shrinking", x.shrunk}};
    html_report::failure one;
    one.name = "case " + std::to_string(x.case_number) + " (" + std::to_string(instance.size()) + " bytes once shrunk)";
    one.verdict = p.verdict;
    one.message = f.what + (f.detail.empty() ? "" : ": " + f.detail);
    one.remake = x.made_by + " (then shrunk); run again with: " + x.reproduce;
    if (!x.folder.empty()) {
        std::error_code e;
        const std::filesystem::path dir = std::filesystem::absolute(page_path, e).parent_path();
        // Links are relative to the page's folder: from /w/out, the file /w/out/c1/case.in becomes
        // c1/case.in. When no relative path can be formed, the path stays as given.
        const auto link = [&](const std::string& file) {
            std::error_code r;
            const std::filesystem::path rel = std::filesystem::relative(x.folder + "/" + file, dir, r);
            return r || rel.empty() ? x.folder + "/" + file : rel.string();
        };
        one.saved = {{"case.in", link("case.in")}, {"expected.out", link("expected.out")}, {"got.out", link("got.out")},
                     {"reproduce.sh", link("reproduce.sh")}};
    }
    if (p.verdict == "WA" || p.verdict == "RTE") {
        if (checker && checker->draw) {
            one.drawing = checker->draw(instance, f.candidate.out);
        } else if (!checker && p.verdict == "WA") {
            // Both outputs are shown only where the answers were compared directly; with a
            // checker, differing from the reference is not itself a fault.
            one.expected = f.reference.out;
            one.got = f.candidate.out;
        }
    }
    p.failures.push_back(std::move(one));
    return html_report::render(p);
}

}  // namespace stress_report
