// Time of a paste and of a whole-text copy through the real path: the host's
// object model, window activation, the X clipboard and keystrokes; and of a
// single call into the host's object model. The host is the development host,
// or the program that ZANDLE_BENCH_HOST names (lohost, for one), with the
// edit keys that it declares.
#include "support/hostsession.h"

#include "host/codeinsertion.h"
#include "host/hostclient.h"
#include "platform/desktop.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdio>

namespace {

zandle::testing::HostSession *session = nullptr;
zandle::host::CodeInsertion *insertion = nullptr;

// Builds exactly the requested number of characters: as many whole lines as fit, then x's without
// a line break. For 1024, 21 lines of 47 characters make 987, and 37 x's fill the rest.
QString codeOfSize(qsizetype bytes)
{
    const QString line = QStringLiteral("    x = x + 1 ' a line of code of some length\r\n");
    QString text;
    while (text.size() + line.size() <= bytes)
        text += line;
    text += QString(bytes - text.size(), QLatin1Char('x'));
    return text;
}

// The texts equal but for line ends at the end, which a host may keep its
// own way.
bool sameText(QString held, QString given)
{
    while (held.endsWith(QLatin1String("\r\n")))
        held.chop(2);
    while (given.endsWith(QLatin1String("\r\n")))
        given.chop(2);
    return held == given;
}

void BM_Paste(benchmark::State &state)
{
    const QString text = codeOfSize(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        session->setCodeText(QString());
        session->activateCodePane();
        insertion->refreshHostCaption();
        state.ResumeTiming();
        insertion->pasteIntoCodeWindow(text);
    }
    if (!sameText(session->codeText(), text))
        state.SkipWithError("the code window does not hold the pasted text");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_WholeTextCopy(benchmark::State &state)
{
    const QString text = codeOfSize(state.range(0));
    session->setCodeText(text);
    QString copied;
    for (auto _ : state) {
        state.PauseTiming();
        session->activateCodePane();
        state.ResumeTiming();
        copied = insertion->copyFromCodeWindow(insertion->keys().wholeTextCopy());
    }
    if (!sameText(copied, text))
        state.SkipWithError("the copy does not equal the code window's text");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// One call into the host's object model and its answer.
void BM_HostCall(benchmark::State &state)
{
    const zandle::host::HostClient client = session->client();
    const QString application = client.instance().path.path();
    for (auto _ : state)
        benchmark::DoNotOptimize(client.call(application, QStringLiteral("VBIDE.Application"),
                                             QStringLiteral("ActiveProject")));
}

BENCHMARK(BM_HostCall)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Paste)
    ->Arg(1024)
    ->Arg(100 * 1024)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WholeTextCopy)
    ->Arg(1024)
    ->Arg(100 * 1024)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Another host in place of the development host (lohost, for one).
    if (const QByteArray host = qgetenv("ZANDLE_BENCH_HOST"); !host.isEmpty())
        qputenv("ZANDLE_DEVHOST", host);
    session = new zandle::testing::HostSession;
    if (!session->start({})) {
        std::fprintf(stderr, "bench_insertion: the host did not start\n");
        return 1;
    }
    auto desktop = zandle::platform::makeX11Desktop();
    if (!desktop) {
        std::fprintf(stderr, "bench_insertion: needs an X display\n");
        return 1;
    }
    insertion = new zandle::host::CodeInsertion(
        *desktop, [] { return session->client().hostWindowCaption(); });
    const auto keys = zandle::host::EditKeys::declared(session->client().editKeys());
    insertion->setEditKeysSource([keys] { return keys; });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete insertion;
    delete session;
    return 0;
}
