// Time to open the constants list (read and expand the file, read its 6278
// names, fill the sorted list), to search one keystroke in it, and to
// compact snippet stores of growing size.
#include "libraries/browsers/list_search.h"
#include "libraries/browsers/listentries.h"
#include "libraries/references/reference_file.h"
#include "libraries/snippets/shared_store.h"
#include "libraries/snippets/snippet_store.h"
#include "libraries/syntheticreference.h"
#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace {

using namespace zandle::libraries;
namespace fs = std::filesystem;

// Set by main to a folder on its stack before prepareConstants runs, and valid until main returns.
zandle::testing::TempFolder *scratch = nullptr;
// Holds a file named 32bitconst.00_ once prepareConstants is done, whichever way it got there, so
// the benchmarks need not know whether it is shipped, compressed or plain.
fs::path constantsFolder;

// The shipped constants file when the program folder has it; otherwise a
// synthetic one of 6278 records, compressed with mscompress when it is
// installed, so that the expansion is timed as well.
void prepareConstants()
{
    const fs::path shipped = fs::path(ZANDLE_PROGRAM_DIR) / "32bitconst.00_";
    if (fs::exists(shipped)) {
        constantsFolder = shipped.parent_path();
        std::printf("constants: the shipped %s\n", shipped.c_str());
        return;
    }
    constantsFolder = scratch->path();
    const fs::path plain = constantsFolder / "32bitconst.00";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before mscompress reads it.
    std::ofstream(plain, std::ios::binary)
        << zandle::testing::syntheticReference(layoutOf(ReferenceKind::Constants));
    // The single quotes keep a path with spaces together as one argument for the shell.
    const std::string command = "mscompress '" + plain.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0 && fs::exists(constantsFolder / "32bitconst.00_")) {
        std::printf("constants: a synthetic file of 6278 records, SZDD (%ju bytes)\n",
                    static_cast<std::uintmax_t>(fs::file_size(constantsFolder / "32bitconst.00_")));
    } else {
        // Without a compressed file the plain one takes over its name, so that the readers find it
        // in the same place.
        fs::rename(plain, constantsFolder / "32bitconst.00_");
        std::printf("constants: a synthetic file of 6278 records, plain (mscompress missing)\n");
    }
}

// Opens the file anew on each call. A benchmark that calls this inside its timed part therefore
// pays for reading and expanding too, and one that calls it beforehand does not.
std::vector<ListEntry> readConstants()
{
    const ReferenceFile file(constantsFolder, ReferenceKind::Constants);
    std::vector<ListEntry> entries;
    for (ReferenceEntry &entry : file.listNames())
        entries.push_back({std::move(entry.name), entry.recordNumber});
    return entries;
}

// Times fill on a shown list, emptied before each round out of the timing,
// until the list is drawn.
template <typename Fill> void timeFilling(benchmark::State &state, QListWidget &list, Fill fill)
{
    // The list must be visible, or processing events below would draw nothing and the drawing
    // would be missing from the time.
    list.show();
    for (auto _ : state) {
        state.PauseTiming();
        list.clear();
        // Handles the redraw of the emptied list while the clock is stopped, so that it is not
        // charged to the next fill.
        QApplication::processEvents();
        state.ResumeTiming();
        fill();
        QApplication::processEvents(); // the list is drawn
    }
}

void BM_OpenConstantsList(benchmark::State &state)
{
    QListWidget list;
    timeFilling(state, list, [&] {
        // Reading happens inside the timed callback on purpose: this is the whole opening, while
        // BM_FillConstantsList below reads its entries once in advance.
        fillSorted(&list, readConstants());
        list.setCurrentRow(0);
    });
    if (list.count() != 6278)
        state.SkipWithError("the list is not filled");
}
BENCHMARK(BM_OpenConstantsList)->Unit(benchmark::kMillisecond);

// The parts of the opening: the file read and expanded, its names read,
// the list filled.
void BM_ExpandConstants(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ReferenceFile(constantsFolder, ReferenceKind::Constants));
}
BENCHMARK(BM_ExpandConstants)->Unit(benchmark::kMillisecond);

void BM_ReadConstantNames(benchmark::State &state)
{
    // Opened once outside the loop, so that only the reading of names is timed and not the
    // expansion.
    const ReferenceFile file(constantsFolder, ReferenceKind::Constants);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.listNames());
}
BENCHMARK(BM_ReadConstantNames)->Unit(benchmark::kMillisecond);

void BM_FillConstantsList(benchmark::State &state)
{
    const std::vector<ListEntry> entries = readConstants();
    QListWidget list;
    timeFilling(state, list, [&] { fillSorted(&list, entries); });
}
BENCHMARK(BM_FillConstantsList)->Unit(benchmark::kMillisecond);

// Each round searches for one prefix of a name, as if it had just been typed. The callbacks work
// on a real list widget, so the selecting and scrolling that a search causes are part of the time.
void BM_SearchKeystroke(benchmark::State &state)
{
    QListWidget list;
    list.show();
    fillSorted(&list, readConstants());
    QApplication::processEvents();
    ListSearch search([] {});
    const ListSearch::List searchable{[&] { return list.count(); },
                                      [&](int i) { return list.item(i)->text(); },
                                      [&](int i) {
                                          list.setCurrentRow(i);
                                          list.scrollToItem(list.item(i));
                                      }};
    // The fixed seed gives the same sequence of rows on every run, which keeps results comparable.
    std::mt19937 random(42);
    std::vector<QString> typed;
    for (int i = 0; i < 512; ++i) {
        // The list must have at least 6278 rows here, since item() returns null for a row past the
        // end.
        const QString name = list.item(static_cast<int>(random() % 6278))->text().trimmed();
        // A name such as "Abc" adds "A", "Ab" and "Abc", one entry for each key pressed.
        for (qsizetype n = 1; n <= name.size(); ++n)
            typed.push_back(name.left(n));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        search.searchAll(typed[next], {&searchable});
        // The library decides how many rounds to run, so the prefixes start over when they are
        // used up.
        next = (next + 1) % typed.size();
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMicrosecond);

// Compacts a store of N snippets with every tenth marked.
void BM_Compaction(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    zandle::testing::TempFolder folder;
    const fs::path master = folder / "master.dat";
    {
        // The inner block closes the stream, and so writes out everything, before the first round
        // copies the file.
        std::ofstream out(master, std::ios::binary);
        for (int n = 1; n <= count; ++n)
            out << SnippetRecord::make(QStringLiteral("snippet %1").arg(n),
                                       QStringLiteral("Sub S%1()\r\nEnd Sub\r\n").arg(n))
                       .bytes();
    }
    std::vector<int> marks;
    // Record numbers start at 1, so 1000 snippets give the 100 marks 10, 20, up to 1000.
    for (int n = 10; n <= count; n += 10)
        marks.push_back(n);
    SnippetStore store(folder.path());
    for (auto _ : state) {
        state.PauseTiming();
        // Compacting changes the store's file, so each round puts the full one back first. From
        // the second round on the target exists, hence the overwrite option.
        fs::copy_file(master, store.file(), fs::copy_options::overwrite_existing);
        state.ResumeTiming();
        store.compact(marks, [] { return true; });
    }
    // Gives the library the N of this run, from which Complexity(oN) fits the times to a straight
    // line.
    state.SetComplexityN(count);
}
BENCHMARK(BM_Compaction)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Reads the list of a store of N snippets as the snippet list is filled:
// under the store's shared lock, each entry with the fingerprint of its
// name and text.
void BM_ListSnippets(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    zandle::testing::TempFolder folder;
    {
        std::ofstream out(folder / SnippetStore::fileName, std::ios::binary);
        for (int n = 1; n <= count; ++n)
            out << SnippetRecord::make(QStringLiteral("snippet %1").arg(n),
                                       QStringLiteral("Sub S%1()\r\nEnd Sub\r\n").arg(n))
                       .bytes();
    }
    const SharedStore store(folder.path(), folder / "ZANDLE.INI");
    for (auto _ : state)
        benchmark::DoNotOptimize(store.list());
    state.SetComplexityN(count);
}
BENCHMARK(BM_ListSnippets)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

int main(int argc, char **argv)
{
    // Qt chooses its platform when QApplication is constructed, so this must come first. A
    // platform or display that the environment already names is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zandle::testing::TempFolder folder;
    scratch = &folder;
    prepareConstants();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
