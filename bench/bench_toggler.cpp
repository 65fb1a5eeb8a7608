// Time per line of the comment toggler on selections of 1,000, 10,000 and
// 100,000 lines: the cost should grow with the text alone.
#include "proceduretext.h"

#include "tools/commenttoggler/comment_toggle.h"

#include <benchmark/benchmark.h>

namespace {

// The whole procedure selected.
void BM_ToggleComments(benchmark::State &state)
{
    const QString text = zandle::bench::procedureText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(zandle::tools::toggleComments(text));
    zandle::bench::perLine(state);
}

BENCHMARK(BM_ToggleComments)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
