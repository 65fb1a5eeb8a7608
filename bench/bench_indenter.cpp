// Time per line of the auto indenter on modules of 1,000, 10,000 and
// 100,000 lines: the cost should grow with the text alone.
#include "proceduretext.h"

#include "tools/indenter/auto_indent.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AutoIndent(benchmark::State &state)
{
    const QString text = zandle::bench::procedureText(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(zandle::tools::autoIndent(text, 4));
    zandle::bench::perLine(state);
}

BENCHMARK(BM_AutoIndent)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
