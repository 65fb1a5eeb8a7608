// The processor share of the window inspector while it follows a pointer
// that keeps moving between windows: the main thread's processor time over
// the wall time, at the inspector's own timer rate and, for comparison,
// with no pause between updates at all.
#include "tools/inspector/inspector.h"

#include "host/codeinsertion.h"
#include "platform/windowquery.h"
#include "shell/toolcontext.h"
#include "support/scriptedui.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QWidget>

#include <X11/Xlib.h>

#include <array>
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <thread>

namespace {

using namespace zandle;
using namespace std::chrono_literals;

// A toolbox whose inspector panel is open: eighteen labels in a window.
class OpenPanel : public zandle::testing::CountingToolbox
{
public:
    OpenPanel()
    {
        for (auto &label : labels)
            label = new QLabel(&window);
        window.resize(300, 200);
        window.show();
    }
    QLabel *inspectorLabel(int number) override { return labels[number - 1]; }
    bool inspectorRunning() const override { return true; }
    void openOrClosePanel(shell::Panel) override {}

    QWidget window;
    std::array<QLabel *, 18> labels{};
};

// Moves the pointer from its own X connection, in a thread of its own, so
// that its work is not counted as the inspector's.
class PointerMover
{
public:
    PointerMover()
    {
        m_thread = std::thread([this] {
            Display *display = XOpenDisplay(nullptr);
            if (!display)
                return;
            const Window root = DefaultRootWindow(display);
            int step = 0;
            while (!m_stop) {
                XWarpPointer(display, None, root, 0, 0, 0, 0, 50 + (step * 37) % 1100,
                             50 + (step * 53) % 900);
                XFlush(display);
                ++step;
                std::this_thread::sleep_for(5ms);
            }
            XCloseDisplay(display);
        });
    }
    ~PointerMover()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Arg: the timer's interval in milliseconds (0: update whenever idle).
void BM_InspectorFollowingPointer(benchmark::State &state)
{
    auto desktop = platform::makeX11Desktop();
    auto windows = platform::makeX11WindowQuery();
    if (!desktop || !windows) {
        state.SkipWithError("no X display");
        return;
    }
    host::CodeInsertion insertion(*desktop, [] { return QString(); });
    shell::Settings settings;
    OpenPanel toolbox;
    zandle::testing::ScriptedUi ui;
    shell::ToolContext context(insertion, settings, toolbox, ui);
    tools::Inspector inspector(context, std::move(windows),
                               std::chrono::milliseconds(state.range(0)));
    PointerMover mover;
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        inspector.click();
        QElapsedTimer elapsed;
        elapsed.start();
        const double cpuBefore = threadCpuSeconds();
        // The event loop sleeps between events, as the add-in's does.
        QEventLoop loop;
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        cpu += threadCpuSeconds() - cpuBefore;
        wall += static_cast<double>(elapsed.nsecsElapsed()) / 1e9;
    }
    state.counters["cpu_percent_of_one_core"] = 100.0 * cpu / wall;
}

BENCHMARK(BM_InspectorFollowingPointer)
    ->Arg(tools::Inspector::interval.count())
    ->Arg(0)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
