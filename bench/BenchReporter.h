#ifndef BENCHREPORTER_H
#define BENCHREPORTER_H

// What the colour benchmarks share: console output as usual while keeping,
// per benchmark function, the fastest time per item; subclasses print their
// ratios from it in Finalize().

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class FastestPerItemReporter : public benchmark::ConsoleReporter
{
public:
    explicit FastestPerItemReporter(int itemsPerIteration)
        : m_itemsPerIteration(itemsPerIteration)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With --benchmark_repetitions the fastest repetition counts: on a
        // shared machine the slower ones measure the neighbours.
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            const std::string name = run.run_name.function_name;
            const double ns = run.GetAdjustedRealTime() / m_itemsPerIteration;
            const auto it = m_nsPerItem.find(name);
            if (it == m_nsPerItem.end() || ns < it->second)
                m_nsPerItem[name] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }

protected:
    std::map<std::string, double> m_nsPerItem;

private:
    int m_itemsPerIteration;
};

// The usual benchmark main with the given reporter.
template <typename Reporter> int runBenchmarksWith(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

#endif
