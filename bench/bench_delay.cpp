// What a zero delay costs: Delay(0) and DelayBlocking(0), which return at
// once (the test checks that they run nothing meanwhile; how soon they
// return is a figure, measured here), beside an empty call through a
// function pointer, the floor.

#include "Instrument.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

void emptyCall(unsigned int ms)
{
    benchmark::DoNotOptimize(ms);
}

void runDelays(benchmark::State& state, void (*delay)(unsigned int))
{
    for (auto _ : state)
        delay(0);
}

void BM_DelayZero(benchmark::State& state) { runDelays(state, &Delay); }
BENCHMARK(BM_DelayZero);

void BM_DelayBlockingZero(benchmark::State& state) { runDelays(state, &DelayBlocking); }
BENCHMARK(BM_DelayBlockingZero);

void BM_EmptyCallBaseline(benchmark::State& state) { runDelays(state, &emptyCall); }
BENCHMARK(BM_EmptyCallBaseline);

} // namespace

int main(int argc, char** argv)
{
    // Delay() runs the event loop when there is one: measured with one.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
