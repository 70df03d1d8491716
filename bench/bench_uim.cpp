// The input method's cost: loading each of the three tables as a keyboard
// screen does at construction, beside reading the same resource's bytes and
// decoding its text (what any loader must do), and one candidate lookup per
// keystroke while composing.

#include "VelmarinUIM.h"

#include <QFile>
#include <QString>
#include <QTextStream>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The rows of the closing summary. Each name is also the capture name in the registrations below,
// and the reporter finds its figures by joining the two, as in BM_Load/romaja. A name changed in
// one place alone makes its row disappear.
const struct Table {
    const char* name;
    const char* code;
} kTables[] = {{"romaja", "ko"}, {"simplified", "zh_Hans"}, {"traditional", "zh_Hant"}};

void BM_ReadBytes(benchmark::State& state, const char* code)
{
    // Resolved before the loop, so the timing covers opening, reading and closing the file but not
    // finding its name.
    const QString path = VelmarinUIM::instance()->getSCM_FileName(QString::fromLatin1(code));
    qint64 bytes = 0;
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray data = f.readAll();
        bytes = data.size();
        benchmark::DoNotOptimize(data.constData());
    }
    // The size is that of the last read; every pass reads the same path, so multiplying by the
    // iterations gives the total for the throughput column.
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ReadText(benchmark::State& state, const char* code)
{
    const QString path = VelmarinUIM::instance()->getSCM_FileName(QString::fromLatin1(code));
    for (auto _ : state) {
        QFile f(path);
        f.open(QIODevice::ReadOnly | QIODevice::Text);
        QTextStream stream(&f);
        stream.setCodec("UTF-8");
        const QString text = stream.readAll();
        benchmark::DoNotOptimize(text.constData());
    }
}

void BM_Load(benchmark::State& state, const char* code)
{
    const QString language = QString::fromLatin1(code);
    for (auto _ : state) {
        const bool loaded = VelmarinUIM::instance()->initUIM(language);
        benchmark::DoNotOptimize(loaded);
    }
}

// The keyboard lower-cases the buffer and asks once per letter typed.
void BM_LookupPerKeystroke(benchmark::State& state, const char* code, const char* word)
{
    // The instance is shared and a filter may skip the load benchmarks, so the table is chosen
    // here, outside the timed loop.
    VelmarinUIM::instance()->initUIM(QString::fromLatin1(code));
    const QString typed = QString::fromUtf8(word);
    int n = 0;
    for (auto _ : state) {
        // The prefix grows by one letter per pass and then starts again: for gwaeng, n = 0 gives
        // one letter, n = 5 all six, n = 6 one again. The word must not be empty, since its size
        // is the divisor. Cutting the prefix and both case changes count in the measured time.
        const QString buffer = typed.left(n % typed.size() + 1).toUpper();
        const QVector<QChar> found = VelmarinUIM::instance()->GetCharVector(buffer.toLower());
        benchmark::DoNotOptimize(found.constData());
        ++n;
    }
}

BENCHMARK_CAPTURE(BM_ReadBytes, romaja, "ko")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadText, romaja, "ko")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, romaja, "ko")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadBytes, simplified, "zh_Hans")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadText, simplified, "zh_Hans")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, simplified, "zh_Hans")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadBytes, traditional, "zh_Hant")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadText, traditional, "zh_Hant")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, traditional, "zh_Hant")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookupPerKeystroke, romaja, "ko", "gwaeng");
BENCHMARK_CAPTURE(BM_LookupPerKeystroke, simplified, "zh_Hans", "zhuang");
BENCHMARK_CAPTURE(BM_LookupPerKeystroke, traditional, "zh_Hant", "ㄓㄨㄤ");

// The fastest repetition of each, then load beside the plain reads.
class SideBySideReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Aggregates such as mean or median arrive here as runs too, and would otherwise
            // compete with real repetitions; a run without iterations has no time to offer.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0)
                continue;
            // The adjusted time is per iteration in the benchmark's own unit. Loads report
            // milliseconds and lookups nanoseconds, so all are brought to nanoseconds: 2.5 ms is
            // stored as 2,500,000.
            const double ns = run.GetAdjustedRealTime() * multiplier(run.time_unit);
            const std::string name = run.benchmark_name();
            const auto it = m_ns.find(name);
            if (it == m_ns.end() || ns < it->second)
                m_ns[name] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-12s %10s %10s %10s %10s %10s %10s\n", "table", "bytes ms", "text ms", "load ms", "load/bytes",
                    "load/text", "lookup ns");
        for (const Table& t : kTables) {
            const double bytes = get("BM_ReadBytes/", t.name);
            const double text = get("BM_ReadText/", t.name);
            const double load = get("BM_Load/", t.name);
            const double lookup = get("BM_LookupPerKeystroke/", t.name);
            // Zero means not measured, for instance filtered out. Without bytes or load the row is
            // dropped, which also keeps the division below from a zero divisor; a missing text or
            // lookup figure prints as 0.0.
            if (bytes <= 0 || load <= 0)
                continue;
            std::printf("%-12s %10.3f %10.3f %10.3f %10.1f %10.1f %10.1f\n", t.name, bytes / 1e6, text / 1e6,
                        load / 1e6, load / bytes, text > 0 ? load / text : 0.0, lookup);
        }
    }

private:
    static double multiplier(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1;
        }
    }
    // The prefix must end in the slash that the library puts between function and capture name.
    double get(const char* prefix, const char* table) const
    {
        const auto it = m_ns.find(std::string(prefix) + table);
        return it == m_ns.end() ? 0 : it->second;
    }

    std::map<std::string, double> m_ns;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize has already removed the library's own flags, so whatever is left is a mistyped
    // option and ends the program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SideBySideReporter reporter;
    // Calls ReportRuns as results come in and Finalize once at the end, which prints the summary.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
