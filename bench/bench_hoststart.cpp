// Start-up time of the development host with many add-ins listed in VB.INI:
// from starting the program until it answers a call on the bus.
#include "support/hostsession.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>

#include <chrono>
#include <cstdio>

namespace {

zandle::testing::HostSession *session = nullptr;

// Waits for the host's answer, however long it takes: the host answers once
// its start-up is over, and that is what is timed.
bool hostAnswers()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        session->host().service, QStringLiteral("/VBInstance"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    call << QStringLiteral("VBIDE.Application") << QStringLiteral("Version");
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, 600000);
    zandle::testing::waitUntil([&] { return pending.isFinished(); }, std::chrono::minutes(11));
    return pending.isFinished() && pending.reply().type() == QDBusMessage::ReplyMessage;
}

void BM_HostStartUp(benchmark::State &state)
{
    QStringList entries;
    for (int i = 0; i < state.range(0); ++i)
        entries << QStringLiteral("Listed.AddIn%1=0").arg(i);
    for (auto _ : state) {
        if (!session->start(entries) || !hostAnswers()) {
            state.SkipWithError("the host did not start");
            break;
        }
        state.PauseTiming();
        session->stop();
        state.ResumeTiming();
    }
    state.counters["keys"] = static_cast<double>(state.range(0));
}

BENCHMARK(BM_HostStartUp)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    session = new zandle::testing::HostSession;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete session;
    return 0;
}
