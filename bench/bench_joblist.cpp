// Building the job list for 400 jobs (the rows created, filled and shown) and
// one full rebuild on a refresh, beside building the same number of plain
// QWidget rows with two labels in a QListWidget. The jobs come from the data
// manager's mirror, set directly: no service is involved.

#include "ApplicationCore.h"
#include "DataManager.h"
#include "JobListScreen.h"
#include "ScreenMaster.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Sets the size of the mirror, the number of baseline rows and the item count of each benchmark,
// so changing it keeps all the figures comparable.
constexpr int kJobs = 400;

QVector<Job> makeJobs()
{
    QVector<Job> jobs;
    for (int i = 0; i < kJobs; ++i) {
        Job job;
        job.setName(QStringLiteral("Job %1").arg(i));
        job.setDisplayName(QStringLiteral("Job %1").arg(i));
        job.setFileID(QStringLiteral("local_%1").arg(i));
        job.setJobSize(5);
        // Odd jobs get state 2001 and even ones 2002, so the list holds 200 of each.
        job.setJobState(i % 2 ? 2001 : 2002);
        TAG_ENTRY_DATA_T tag;
        // Seven tag names repeat through the list: job 6 gets Tag 6, and job 7 gets Tag 0 again.
        tag.displayName = QStringLiteral("Tag %1").arg(i % 7);
        job.setTagData(TAG_STATE_1, tag);
        jobs << job;
    }
    return jobs;
}

std::unique_ptr<JobListScreen> buildJobList()
{
    auto screen = std::make_unique<JobListScreen>(nullptr);
    screen->SetActiveStatus(true);
    // The slot is looked up by name at run time, so renaming onInit would still compile but leave
    // it uncalled. The screen lives in the calling thread, so the call is direct and has finished
    // when invokeMethod returns.
    QMetaObject::invokeMethod(screen.get(), "onInit");
    return screen;
}

void BM_BuildJobList(benchmark::State& state)
{
    for (auto _ : state) {
        auto screen = buildJobList();
        benchmark::DoNotOptimize(screen->openJobCount());
        // Tearing the screen down is kept out of the time; only building it counts.
        state.PauseTiming();
        screen.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_BuildJobList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RebuildJobList(benchmark::State& state)
{
    // Built once, before the timed loop, so each iteration measures the rebuild of a list that is
    // already filled.
    auto screen = buildJobList();
    for (auto _ : state) {
        screen->onUpdateScreen();
        benchmark::DoNotOptimize(screen->openJobCount());
    }
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_RebuildJobList)->Unit(benchmark::kMillisecond);

void BM_PlainRowsBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        auto list = std::make_unique<QListWidget>();
        // Two rows per job, as the job list keeps one in each tab.
        for (int i = 0; i < 2 * kJobs; ++i) {
            auto* row = new QWidget;
            row->resize(320, 85);
            (new QLabel(QStringLiteral("Job %1").arg(i), row))->setGeometry(20, 0, 245, 41);
            (new QLabel(QStringLiteral("Tag %1").arg(i % 7), row))->setGeometry(20, 40, 245, 41);
            // Giving the list as parent appends the item at once. setItemWidget() needs an item
            // that is already in the list, and it hands the row widget to the list.
            auto* item = new QListWidgetItem(list.get());
            // An item takes no height from its widget. Without the hint the rows would be laid out
            // at the height of an empty text item.
            item->setSizeHint(row->size());
            list->setItemWidget(item, row);
        }
        benchmark::DoNotOptimize(list->count());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
    // Counts jobs, not rows: 800 rows per iteration are still 400 items, so the rate compares with
    // that of the job list.
    state.SetItemsProcessed(state.iterations() * kJobs);
}
BENCHMARK(BM_PlainRowsBaseline)->Unit(benchmark::kMillisecond)->Iterations(5);

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Aggregates are passed over, and with repetitions the last run of a name replaces the
            // earlier ones. The value comes in the benchmark's own unit, milliseconds for all
            // three here.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                m_ms[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // operator[] gives 0 for a benchmark that a filter left out, so without the baseline the
        // summary is not printed and nothing is divided by zero.
        const double base = m_ms["BM_PlainRowsBaseline"];
        if (base > 0)
            printf("\nbuild of %d jobs: %.1f ms, plain rows: %.1f ms, ratio %.2f; rebuild on refresh: %.1f ms\n", kJobs,
                   m_ms["BM_BuildJobList"], base, m_ms["BM_BuildJobList"] / base, m_ms["BM_RebuildJobList"]);
    }

private:
    std::map<std::string, double> m_ms;
};

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, whose constructor loads the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    registerQueuedMetaTypes();
    registerWidgetQueuedMetaTypes();
    // The screens are built without being handed any jobs, so the mirror has to be filled before
    // the first benchmark runs.
    DataManager::instance()->setJobList(makeJobs());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
