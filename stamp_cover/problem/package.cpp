#include "stamp_cover/problem/package.hpp"

#include "stamp_cover/problem/instances.hpp"
#include "stamp_cover/problem/oracle.hpp"

namespace stamp_package {

namespace {

using problems::dims;

// The oracle tries the stamps around each marked cell: fast at every size the program
// reads, so every well-formed grid is judged.
struct room : problems::one_program_code<stamp_instances::instance, stamp_instances::shape, stamp_instances::parse,
                                        stamp_instances::render, stamp_instances::smaller> {
    static problems::verdict judge(const instance& in, problems::no_facts)
    {
        return problems::expected(stamp_oracle::answer(in));
    }
    static instance make(support::rng& g, dims size, shape s, problems::no_facts)
    {
        return stamp_instances::make(g, size, s);
    }
    static dims pick_size(support::rng& g, dims limit) { return stamp_instances::pick_dims(g, limit); }
};

}  // namespace

const problems::package& package()
{
    using stamp_instances::max_side;
    static const problems::package p = problems::room_package<room>(
        {"stamp-cover", "whether cross and diagonal stamps can cover a grid's marked cells", {},
         "N[,M]: N rows and M columns (M = N when left out; each 1 .. 1008)", {5, 5}, {max_side, max_side}, true,
         {7, 7}},
        {{{"stamp-cover", "grids of up to 1008 x 1008 cells, any non-blank marks, and n <= 0 or m <= 0"}, {}}},
        stamp_instances::shapes(), {},
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        {"stamp-cover",
         {{"empty", {0, 0}},
          {"mixed", {1, 1}},
          {"thin", {1, 5}},
          {"mixed", {3, 3}},
          {"all-marked", {3, 3}},
          {"free-border", {5, 7}},
          {"sparse", {10, 10}},
          {"mixed", {30, 20}}},
         {1008, 1008},
         {},
         {{"thin", {1, 1008}}, {"thin", {1008, 1}}},
         {}});
    return p;
}

}  // namespace stamp_package
