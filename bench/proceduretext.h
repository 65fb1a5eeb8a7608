// What the benchmarks of the tools' texts share: a procedure to work on and
// the time per line that they report.
#pragma once

#include <benchmark/benchmark.h>

#include <QString>

#include <iterator>

namespace zandle::bench {

// A procedure of the given number of lines, indented any old way, with
// blocks, comments and empty lines, End Sub last.
inline QString procedureText(int lines)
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

// Reports the time per line of the text of state.range(0) lines.
inline void perLine(benchmark::State &state)
{
    state.counters["time_per_line"] = benchmark::Counter(
        static_cast<double>(state.range(0)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace zandle::bench
