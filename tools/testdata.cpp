/*
 * Writes a test set to disk, with a .in, .ans and .desc file for each test in the sample and
 * secret folders. write claims all file names in the manifest, then for each test makes the input,
 * runs the program for the answer, checks the texts and commits the three files, and at the end
 * settles the manifest against the same names. The claim must come before the first file and the
 * settling after the last. A failure thrown midway leaves the tests already committed in place and
 * skips the settling.
 */
#include "testdata.hpp"

#include <cerrno>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "toolkit/files.hpp"
#include "toolkit/process.hpp"
#include "toolkit/recipe.hpp"
#include "toolkit/text_rules.hpp"
#include "testdata_manifest.hpp"

namespace testdata {

namespace {

// Makes one level only, so the parent must exist. An existing path is accepted at first, but
// EEXIST is also what mkdir gives for a plain file, hence the stat, which follows a link to a
// folder.
void make_folder(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        throw failure{"cannot make " + path + ": " + std::strerror(errno)};
    }
    struct stat st{};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        throw failure{path + " is not a folder"};
    }
}

// The test names of a list, for the report: "sample/01-x, secret/02-y" from their files.
std::string tests_named(const std::vector<std::string>& files)
{
    // The set merges a test's files into one name and sorts them: secret/02-y.in and
    // secret/02-y.ans both become secret/02-y.
    std::set<std::string> stems;
    for (const std::string& f : files) {
        stems.insert(f.substr(0, f.rfind('.')));
    }
    std::string text;
    for (const std::string& stem : stems) {
        text += (text.empty() ? "" : ", ") + stem;
    }
    return text;
}

}  // namespace

std::string write(const std::string& dir, const problems::target& t, problems::domain d, list l)
{
    const problems::target program = problems::judged_program(t);
    const std::string program_path = support::directory_of_self() + "/" + std::string(program.name());
    const std::vector<problems::test_spec> tests = problems::test_set(program, d);

    // Complete before anything is written, since claim and settle must both see the whole set: 5
    // tests give 15 names.
    std::set<std::string> names;
    for (const problems::test_spec& test : tests) {
        for (const char* ext : {".in", ".ans", ".desc"}) {
            names.insert(test.name + ext);
        }
    }
    make_folder(dir);
    make_folder(dir + "/sample");
    make_folder(dir + "/secret");
    manifest own(dir);
    const std::vector<std::string> rewritten = own.claim(names);

    const problems::answer_checker* many_answers = program.program->checker;
    // Statement-domain data keeps the one-space layout; program-domain data may hold what
    // the program's domain does (other blanks, other bytes), and its .desc says so.
    const text_rules::layout layout =
        d == problems::domain::statement ? text_rules::layout::tokens : text_rules::layout::text;
    std::size_t count[2] = {0, 0};
    for (const problems::test_spec& test : tests) {
        const std::string input = problems::test_input(program, test);
        // Tested against the statement in either domain. In the statement domain a fault stops the
        // write; in the program domain it is allowed and only noted in the .desc.
        const auto beyond_statement = problems::input_fault(program, problems::domain::statement, input);
        if (d == problems::domain::statement && beyond_statement) {
            throw failure{test.name + ".in is not an input of the statement (" + *beyond_statement +
                          "): the suite's generator is at fault"};
        }
        support::run_result r;
        try {
            r = support::run_process({program_path}, input);
        } catch (const std::exception& e) {
            throw failure{e.what()};
        }
        // The program's output becomes the .ans, so a failed run ends the whole write rather than
        // leaving a test with a doubtful answer.
        if (r.status != 0) {
            throw failure{std::string(program.name()) + " fails on " + test.name + " (status " +
                          std::to_string(r.status) + ")"};
        }
        // Statement-domain data is written in the statement's layout, the answer too: the
        // same tokens, one space apart.
        const std::string answer = d == problems::domain::statement ? text_rules::single_spaced(r.out) : r.out;
        std::string desc = problems::describe(program, test);
        if (many_answers) {
            desc += "; the .ans is " + std::string(program.name()) + "'s answer, one valid answer among many: judge answers with " +
                    std::string(many_answers->name);
        }
        if (beyond_statement) {
            desc += "; beyond the statement, in " + std::string(program.name()) + "'s domain only (" +
                    text_rules::printable(*beyond_statement) + ")";
        }
        // The pairs hold references to input and answer, so neither text is copied for the check.
        for (const auto& [ext, bytes] : {std::pair<const char*, const std::string&>{".in", input}, {".ans", answer}}) {
            if (const auto why = text_rules::fault(bytes, layout)) {
                if (d == problems::domain::statement) {
                    throw failure{test.name + ext + " breaks the text rules of test data (" + *why + ")"};
                }
                desc += std::string("; the ") + ext + " is not plain text (" + *why + "), as " +
                        std::string(program.name()) + "'s domain allows";
            }
        }
        // Checked last, once every note has been added, and with the line end that the file will
        // have.
        if (const auto why = text_rules::fault(desc + "\n", text_rules::layout::text)) {
            throw failure{test.name + ".desc breaks the text rules of test data (" + *why + ")"};
        }
        // A test's three files appear together: a failed write leaves none of them new,
        // and never a partial file.
        const std::string stem = dir + "/" + test.name;
        try {
            support::staged_files files;
            files.add(stem + ".in", input);
            files.add(stem + ".ans", answer);
            files.add(stem + ".desc", desc + "\n");
            files.commit();
        } catch (const support::write_error& e) {
            throw failure{e.what()};
        }
        // The comparison serves as the index: false counts in count[0], the samples, and true in
        // count[1], the secret tests.
        ++count[test.folder() == "secret"];
    }
    const std::vector<std::string> removed = own.settle(names);
    // The list is dropped only after settle has used it to find the files that left the set.
    if (l == list::none) {
        own.drop();
    }
    std::string report = std::to_string(count[0]) + " sample and " + std::to_string(count[1]) + " secret tests of " +
                         std::string(program.name()) + " (" +
                         (d == problems::domain::statement ? "statement" : "program") + " domain) in " + dir +
                         "/sample and " + dir + "/secret";
    if (!rewritten.empty()) {
        report += "\nrewrote its own files of " + tests_named(rewritten);
    }
    if (!removed.empty()) {
        report += "\nremoved its own files of " + tests_named(removed) + ", not in this set";
    }
    return report;
}

}  // namespace testdata
