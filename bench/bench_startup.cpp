// Time from the menu click (AfterClick) to the toolbox being shown on the
// screen: the first click of the process, later clicks with the toolbox
// open, and clicks after Exit closed it.
#include "shell/startup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>

namespace {

zandle::shell::StartUp *startUp = nullptr;

bool toolboxShown()
{
    const auto *toolbox = startUp->toolbox();
    return toolbox && toolbox->isVisible() && toolbox->windowHandle() &&
           toolbox->windowHandle()->isExposed();
}

// The start-up sequence, then events until the toolbox is on the screen.
void clickAndWait(benchmark::State &state)
{
    startUp->run();
    const QDeadlineTimer deadline(10000);
    while (!toolboxShown() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!toolboxShown())
        state.SkipWithError("the toolbox was not shown");
}

// The add-in makes the windows of the first click while it waits for it,
// once the host has connected; the click comes some time later.
void BM_FirstClick(benchmark::State &state)
{
    startUp->prepare();
    const QDeadlineTimer idle(500);
    while (!idle.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    for (auto _ : state)
        clickAndWait(state);
}

void BM_LaterClickToolboxOpen(benchmark::State &state)
{
    for (auto _ : state)
        clickAndWait(state);
}

void BM_ClickAfterExit(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        startUp->closeWindows();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        clickAndWait(state);
    }
}

BENCHMARK(BM_FirstClick)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LaterClickToolboxOpen)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClickAfterExit)->Iterations(30)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QTemporaryDir programFolder;
    if (!programFolder.isValid()) {
        std::fprintf(stderr, "bench_startup: no temporary folder\n");
        return 1;
    }
    zandle::shell::StartUp shell(programFolder.path());
    startUp = &shell;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
