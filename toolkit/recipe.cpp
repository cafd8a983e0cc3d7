/*
 * Checks a problem's declared test recipe and turns it into a list of tests for one program, then
 * produces the input, the generator command and a readable description of each test. A test is
 * either a room's example, held by pointer, or a generated instance, held as shape index, size,
 * seed and domain. Because the shape is an index into the problem's own shapes, a test must be
 * used with a target of the problem it was made for. Building a set runs the recipe check first
 * and throws on a fault, so the later steps can rely on valid shapes and sizes.
 */
#include "toolkit/recipe.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace problems {

namespace {

std::string two_digits(std::size_t k)
{
    // Room for the 20 digits of a 64-bit number and the terminator. The width is a minimum: 7
    // gives "07" and 100 gives "100".
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02zu", k);
    return buffer;
}

// A size in a file name: "200000" or "200000x200000".
std::string size_name(const problem_info& p, dims d)
{
    return std::to_string(d.first) + (p.two_sizes ? "x" + std::to_string(d.second) : "");
}

// Each part is limited separately: {300000, 5} under {200000, 10} gives {200000, 5}.
dims capped(dims d, dims top) { return {std::min(d.first, top.first), std::min(d.second, top.second)}; }

// The list needs a space before its first name and after its last as well as between names: "a" is
// found in " a b " but not in "a b". The spaces keep a name from matching inside a longer one.
bool listed(std::string_view list, std::string_view name)
{
    return list.find(" " + std::string(name) + " ") != std::string_view::npos;
}

const package& package_of(const problem_info& p)
{
    // Matched by name, not by address, so a copied problem_info still finds its registered
    // package.
    for (const package* q : packages()) {
        if (q->problem.name == p.name) {
            return *q;
        }
    }
    return *packages().front();   // every problem is one package's
}

}  // namespace

bool example_input::runs_on(std::string_view program) const
{
    // A refusal wins over a listing in `programs`, and "*" in `refused` excludes every program.
    return listed(programs, program) && !listed(refused, "*") && !listed(refused, program);
}

const test_recipe& recipe(const problem_info& p) { return package_of(p).recipe; }

// Gathers every fault instead of stopping at the first; an empty result means the recipe can be
// used. Programs, shapes and sizes are checked against `p` itself, while the room comes from the
// registered package of the same name.
std::vector<std::string> recipe_faults(const package& p)
{
    std::vector<std::string> faults;
    const std::string problem(p.problem.name);
    const auto program = [&](std::string_view name) {
        return std::any_of(p.programs.begin(), p.programs.end(), [&](const program_info& q) { return q.name == name; });
    };
    const auto shape = [&](std::string_view name) {
        return std::any_of(p.shapes.begin(), p.shapes.end(), [&](const shape_info& s) { return s.name == name; });
    };
    // Each fault names the declaration's file and field: "range_xor/problem/package.cpp,
    // .recipe.small[2].shape: ...".
    const std::string_view room = room_folder(package_of(p.problem));   // p may be a copy
    const std::string where = std::string(room) + "/problem/package.cpp, .recipe.";
    const auto fault = [&](const std::string& field, const std::string& what) {
        faults.push_back(where + field + ": " + what);
    };
    const auto at = [](const char* field, std::size_t i) { return std::string(field) + "[" + std::to_string(i) + "]"; };
    // A size instance-gen can make: no part below 0 or beyond the problem's largest, and
    // no second part where the problem has one size.
    const auto size = [&](const std::string& field, dims d) {
        const std::string shown = "{" + std::to_string(d.first) + ", " + std::to_string(d.second) + "}";
        // The tests are a chain, so one size yields at most one fault. {0, 0} passes.
        if (d.first < 0 || d.second < 0) {
            fault(field, "the size " + shown + " is below 0");
        } else if (!p.problem.two_sizes && d.second != 0) {
            fault(field, "the size " + shown + " has a second part, and " + problem + " has one size");
        } else if (d.first > p.problem.largest.first || d.second > p.problem.largest.second) {
            fault(field, "the size " + shown + " is beyond the largest " + problem + " makes (" + size_text(p.problem, p.problem.largest) + ")");
        }
    };
    const test_recipe& r = p.recipe;
    if (!program(r.program)) {
        fault("program", "the program '" + std::string(r.program) + "', which is not " + problem + "'s");
    }
    size("full", r.full);
    // Pointers let one loop check both lists without copying them, with the name kept for the
    // fault's field.
    for (const auto& [cases, name] : {std::pair{&r.small, "small"}, std::pair{&r.extremes, "extremes"}}) {
        for (std::size_t i = 0; i < cases->size(); ++i) {
            const recipe_case& c = (*cases)[i];
            if (!shape(c.shape)) {
                fault(at(name, i) + ".shape", "the shape '" + std::string(c.shape) + "', which " + problem + " does not have");
            }
            size(at(name, i) + ".size", c.size);
        }
    }
    for (std::size_t i = 0; i < r.full_for.size(); ++i) {
        const size_for& f = r.full_for[i];
        // One table serves programs and shapes, so a name of either kind is accepted; test_set
        // gives the two different effects.
        if (!program(f.name) && !shape(f.name)) {
            fault(at("full_for", i), "'" + std::string(f.name) + "' for a full size: no program or shape of " + problem);
        }
        size(at("full_for", i) + ".size", f.size);
    }
    for (std::size_t i = 0; i < r.samples_not_for.size(); ++i) {
        const example_for& x = r.samples_not_for[i];
        if (!program(x.program)) {
            fault(at("samples_not_for", i) + ".program",
                  "the program '" + std::string(x.program) + "', which is not " + problem + "'s");
        }
        // Room and stem must both match, since an example of the same stem in another room does
        // not count.
        if (std::none_of(example_inputs().begin(), example_inputs().end(),
                         [&](const example_input& e) { return e.room == room && e.stem == x.example; })) {
            fault(at("samples_not_for", i) + ".example",
                  "the example '" + std::string(x.example) + "', which " + std::string(room) + "/examples/ does not have");
        }
    }
    return faults;
}

// A target that already names a program is returned unchanged; one that names just a problem is
// resolved to its recipe's program.
target judged_program(const target& t)
{
    if (t.program) {
        return t;
    }
    const auto judged = find(recipe(*t.problem).program);
    if (!judged || !judged->program || judged->problem->name != t.problem->name) {
        // recipe_faults reports it, and the registry's test holds every recipe to it.
        throw std::logic_error(std::string(t.problem->name) + "'s test recipe is judged by '" +
                               std::string(recipe(*t.problem).program) + "', which is not a program of the problem");
    }
    return *judged;
}

// The comma form is what generator_command passes to --size; size_name writes the same size with
// an "x" for test names.
std::string size_text(const problem_info& p, dims d)
{
    return std::to_string(d.first) + (p.two_sizes ? "," + std::to_string(d.second) : "");
}

std::vector<test_spec> test_set(const target& program, domain d)
{
    const problem_info& p = *program.problem;
    const test_recipe& r = recipe(p);
    // A recipe that names what its package does not have, or a size it cannot make, is a
    // mistake of the declaration (the registry's test reports it): no set is made of it.
    if (const std::vector<std::string> faults = recipe_faults(package_of(p)); !faults.empty()) {
        throw std::logic_error(faults.front());
    }
    std::vector<test_spec> tests;

    std::size_t k = 0;
    const std::string_view room = room_folder(package_of(p));
    for (const example_input& e : example_inputs()) {
        const bool excluded = std::any_of(r.samples_not_for.begin(), r.samples_not_for.end(), [&](const example_for& x) {
            return x.program == program.name() && x.example == e.stem;
        });
        // Skipped examples do not advance `k`, so sample numbers have no gaps, but the same
        // example may be numbered differently for another program or domain.
        if (e.room != room || !e.runs_on(program.name()) || excluded ||
            (d == domain::statement && input_fault(program, domain::statement, e.text))) {
            continue;
        }
        test_spec t;
        // A pointer, not a copy: the test relies on the example list staying in place.
        t.example = &e;
        std::string name(e.stem);
        // Only the test's name changes, "small.1" giving "sample/01-small-1"; the example keeps
        // its stem.
        std::replace(name.begin(), name.end(), '.', '-');
        t.name = "sample/" + two_digits(++k) + "-" + name;
        t.group = test_group::sample;
        tests.push_back(std::move(t));
    }

    // The statement domain's tests are at most its full size (range-XOR's queries at most
    // 50000), and named by the size they are made at.
    const dims top = d == domain::statement ? full_size(program) : largest(program);
    dims full = capped(r.full, top);
    // An entry for this program replaces the recipe's full size, up or down within `top`; if
    // several match, the last one wins.
    for (const size_for& f : r.full_for) {
        if (f.name == program.name()) {
            full = capped(f.size, top);
        }
    }
    // Generated tests are numbered from 1 again. The number is also the seed, so inserting or
    // reordering cases changes the names and the instances of all later ones.
    k = 0;
    auto add = [&](std::string_view shape, dims size, test_group group) {
        test_spec t;
        t.group = group;
        t.shape = shape_index(p, shape).value();   // recipe_faults has found every shape
        // The cap comes before the name is built, so the name shows the size really generated.
        t.size = capped(size, top);
        t.seed = ++k;
        t.from = d;
        t.name = "secret/" + two_digits(k) + "-" + std::string(shape) + "-" + size_name(p, t.size);
        tests.push_back(std::move(t));
    };
    for (const recipe_case& c : r.small) {
        add(c.shape, c.size, test_group::small);
    }
    // Every shape gets one full-size test, whether or not the recipe mentions it.
    for (const shape_info& s : shapes(p)) {
        dims size = full;
        for (const size_for& f : r.full_for) {
            if (f.name == s.name) {
                // A shape's entry can only lower the size here: with `full` at 200000, 1000 stays
                // 1000 and 500000 becomes 200000.
                size = capped(f.size, full);
            }
        }
        add(s.name, size, test_group::full);
    }
    // These are held to `top` alone, so an extreme case may exceed a full size that was lowered
    // for this program.
    for (const recipe_case& c : r.extremes) {
        add(c.shape, c.size, test_group::extreme);
    }
    return tests;
}

std::string test_input(const target& program, const test_spec& test)
{
    if (test.example) {
        return std::string(test.example->text);
    }
    return generate(program, test.seed, test.size, test.shape, test.from);
}

// Meant for generated tests: it reads the shape and seed, which test_set leaves unset for
// examples. The domain option is added just for the statement domain.
std::string generator_command(const target& program, const test_spec& test)
{
    return "instance-gen " + std::string(program.name()) + " --seed " + std::to_string(test.seed) + " --size " +
           size_text(*program.problem, test.size) + " --shape " + std::string(shapes(*program.problem)[test.shape].name) +
           (test.from == domain::statement ? " --domain statement" : "");
}

std::string describe(const target& program, const test_spec& test)
{
    // Examples return here, before the shape is looked up or a generator command is built.
    if (test.example) {
        return "example " + std::string(test.example->stem) + " of the room's examples/" +
               (test.example->desc.empty() ? std::string() : ": " + std::string(test.example->desc));
    }
    // Indexed by the numeric value of test_group, so the entries must keep the order of that enum.
    static const char* const groups[] = {"sample", "small edge case", "full size", "full size, extreme dimensions"};
    const shape_info& s = shapes(*program.problem)[test.shape];
    // A statement-domain test is the shape's instance brought into the statement's limits.
    return std::string(groups[static_cast<int>(test.group)]) +
           (test.from == domain::statement ? " in the statement domain" : "") + "; shape " + std::string(s.name) + " (" +
           std::string(s.what) + "); size " + size_text(*program.problem, test.size) + "; seed " +
           std::to_string(test.seed) + "; made by: " + generator_command(program, test);
}

}  // namespace problems
