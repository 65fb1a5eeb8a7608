// Time per line of the comment toggler on selections of 1,000, 10,000 and
// 100,000 lines: the cost should grow with the text alone.
#include "tools/commenttoggler/comment_toggle.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

// A selection of the given number of lines, indented any old way, with
// blocks, comments and empty lines, End Sub last.
QString module(int lines)
{
    static const char *const body[] = {
        "  If a > b Then",
        "x = x + 1",
        "        ' a remark",
        "    Else",
        "   For i = 1 To 10",
        "Debug.Print i",
        "Next i",
        "",
        "  Do While y < 3",
        "      y = y + 1",
        "  Loop",
        "End If",
    };
    QString text = QStringLiteral("Private Sub Command1_Click()\r\n");
    for (int i = 2; i < lines; ++i) {
        text += QLatin1String(body[i % std::size(body)]);
        text += QLatin1String("\r\n");
    }
    text += QStringLiteral("End Sub\r\n");
    return text;
}

void perLine(benchmark::State &state)
{
    state.counters["time_per_line"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ToggleComments(benchmark::State &state)
{
    const QString text = module(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(zandle::tools::toggleComments(text));
    perLine(state);
}

BENCHMARK(BM_ToggleComments)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
