// The host's code window with a long module: opening a project whose module
// has 100,000 lines, scrolling through it, a 100 KB paste into it, and the
// host's resident memory with it open. Needs no X server (offscreen).
#include "addinhost/addinloader.h"
#include "devhost/codeeditor.h"
#include "devhost/mainwindow.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int longModuleLines = 100000;

class NoAddIns : public devhost::AddInLoader
{
public:
    void load(const QString &) override {}
    void unload(const QString &, int) override {}
};

// Code lines as a programmer writes them: procedures of blocks, comments and strings.
QString codeLine(int i)
{
    switch (i % 8) {
    case 0:
        return QStringLiteral("Public Sub Procedure%1(ByVal count As Long)").arg(i);
    case 1:
        return QStringLiteral("    Dim text As String ' the text of line %1").arg(i);
    case 2:
        return QStringLiteral("    text = \"Line \" & CStr(count + %1)").arg(i);
    case 3:
        return QStringLiteral("    If count > 10 Then");
    case 4:
        return QStringLiteral("        MsgBox text, vbInformation, \"Procedure\"");
    case 5:
        return QStringLiteral("    End If");
    case 6:
        return QStringLiteral("    Rem done with %1").arg(i);
    default:
        return QStringLiteral("End Sub");
    }
}

QString codeOfLines(int lines, int first = 0)
{
    QString text;
    for (int i = first; i < first + lines; ++i)
        text += codeLine(i) + QStringLiteral("\r\n");
    return text;
}

// A project with one module of that many lines, written into the folder.
QString writeProject(const QTemporaryDir &dir, int lines)
{
    QFile module(dir.filePath(QStringLiteral("Long.bas")));
    if (!module.open(QIODevice::WriteOnly))
        return {};
    module.write("Attribute VB_Name = \"Long\"\r\n");
    module.write(codeOfLines(lines).toLatin1());
    module.close();
    QFile project(dir.filePath(QStringLiteral("Long.vbp")));
    if (!project.open(QIODevice::WriteOnly))
        return {};
    project.write("Module=Long; Long.bas\r\nName=\"Long\"\r\n");
    return project.fileName();
}

// The resident memory of a process, in MB, from /proc.
double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Draws the code window as it would show.
void draw(QWidget *editor)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(editor))
        area->viewport()->repaint();
    else
        editor->repaint();
    QApplication::processEvents();
}

struct Host
{
    NoAddIns loader;
    QTemporaryDir dir;
    std::unique_ptr<devhost::MainWindow> window;

    Host()
        : window(
              std::make_unique<devhost::MainWindow>(loader, dir.filePath("VB.INI").toStdString()))
    {
        window->show();
    }

    // The long module's project opened in the window; false, and the
    // benchmark skipped, when it does not open.
    bool openLongModule(benchmark::State &state)
    {
        if (window->openProjectFile(writeProject(dir, longModuleLines)) && window->activeEditor())
            return true;
        state.SkipWithError("the project did not open");
        return false;
    }
};

void BM_OpenLongModule(benchmark::State &state)
{
    Host host;
    const QString project = writeProject(host.dir, longModuleLines);
    for (auto _ : state) {
        if (!host.window->openProjectFile(project) || !host.window->activeEditor()) {
            state.SkipWithError("the project did not open");
            break;
        }
        draw(host.window->activeEditor());
    }
    state.counters["lines"] = longModuleLines;
}
BENCHMARK(BM_OpenLongModule)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// One page down, drawn, from the top to the end of the module and back up.
void BM_ScrollLongModule(benchmark::State &state)
{
    Host host;
    if (!host.openLongModule(state))
        return;
    auto *area = qobject_cast<QAbstractScrollArea *>(host.window->activeEditor());
    QScrollBar *bar = area->verticalScrollBar();
    draw(area);
    int step = 1;
    for (auto _ : state) {
        int next = bar->value() + step * bar->pageStep();
        if (next > bar->maximum() || next < 0) {
            step = -step;
            next = bar->value() + step * bar->pageStep();
        }
        bar->setValue(next);
        draw(area);
    }
}
BENCHMARK(BM_ScrollLongModule)->Iterations(200)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A paste of 100 KB of code into the middle of the long module, by the Edit
// menu as an add-in does it; each is taken back by Undo before the next.
void BM_PasteIntoLongModule(benchmark::State &state)
{
    Host host;
    if (!host.openLongModule(state))
        return;
    devhost::Component &module = host.window->activeEditor()->component();
    QString paste;
    for (int i = 0; paste.size() < 100 * 1024; i += 8)
        paste += codeOfLines(8, i);
    paste.truncate(100 * 1024);
    const auto middle = static_cast<int>(module.code().size() / 2);
    draw(host.window->activeEditor());
    for (auto _ : state) {
        state.PauseTiming();
        module.setSelection(middle, 0);
        QApplication::clipboard()->setText(paste);
        state.ResumeTiming();
        host.window->mnuEditPaste->trigger();
        draw(host.window->activeEditor());
        state.PauseTiming();
        host.window->mnuEditUndo->trigger();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(paste.size());
}
BENCHMARK(BM_PasteIntoLongModule)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The resident memory of the host program itself with the long module (or,
// for comparison, a module of one line) open in its code window (on the
// display, else offscreen; no add-ins): read once it stops growing.
void BM_HostResidentWithLongModule(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString project = writeProject(dir, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   QStringLiteral("unix:path=%1/nobus").arg(dir.path()));
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(DEVHOST_PROGRAM), {project});
        if (!host.waitForStarted()) {
            state.SkipWithError("the host did not start");
            break;
        }
        double rss = 0;
        int steady = 0;
        QElapsedTimer timer;
        timer.start();
        while (steady < 10 && timer.elapsed() < 60000) {
            QThread::msleep(100);
            const double now = residentMb(host.processId());
            steady = (now > 0 && qAbs(now - rss) < 0.25) ? steady + 1 : 0;
            rss = now;
        }
        state.counters["resident_MB"] = rss;
        host.kill();
        host.waitForFinished();
    }
}
BENCHMARK(BM_HostResidentWithLongModule)
    ->Arg(1)
    ->Arg(longModuleLines)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
