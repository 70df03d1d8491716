// Opening the sample view of an 11-angle sample that holds its thumbnails
// and images: the screen and all its pages built (results page with the
// rainbow, the 45° and 15° viewers with their tabs and patches) and the
// first page painted into an image of the screen's size; beside a plain
// widget of the same size painted once. Prints the ratio at the end.

#include "BenchReporter.h"
#include "DataManager.h"
#include "Job.h"
#include "SampleViewScreen.h"
#include "UserParams.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

Sample elevenAngleSample()
{
    Sample sample;
    sample.setNumAngleCurves(NUM_REFL_ANGLE_TYPES);
    for (int a = 0; a < NUM_REFL_ANGLE_TYPES; ++a) {
        // Each angle gets a rising straight line, shifted up by 0.02 per angle so that no two
        // curves coincide. Angle 2 at wavelength index 3 gives 0.05 + 0.04 + 0.03 = 0.12.
        double curve[NUM_WAVELENGTHS];
        for (int w = 0; w < NUM_WAVELENGTHS; ++w)
            curve[w] = 0.05 + 0.02 * a + 0.01 * w;
        sample.setReflectances(REFL_ANGLE_T(a), curve);
        sample.setLab(REFL_ANGLE_T(a), 40.0 + a, 10.0 - a, 5.0 + a);
        // Set independently, not converted from the Lab values: at angle 0, a = 10 and b = 5 would
        // give a chroma of about 11.2, not 12. The sample is good for display, not for checking
        // conversions.
        sample.setLch(REFL_ANGLE_T(a), 40.0 + a, 12.0, 30.0 + a);
    }
    // A fixed time keeps the displayed date the same from run to run.
    sample.setTimeStamp(QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    // The buffers have exactly the sizes that Sample names for its raw data, filled with one
    // uniform value.
    const QByteArray thumbnail(Sample::kThumbnailSourceBytes, char(0x80));
    const QByteArray image(Sample::kImageBytes, char(0x60));
    for (int i = 0; i < NUM_OF_IMAGE_ANGLES; ++i) {
        sample.setThumbnailImage(thumbnail, IMAGE_ANGLE_T(i));
        sample.setImage(image, IMAGE_ANGLE_T(i));
    }
    return sample;
}

void BM_OpenSampleView(benchmark::State& state)
{
    // Allocated outside the loop, so the image's memory is not part of the measured time.
    QImage target(320, 480, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // A new screen is built in each iteration and destroyed at its end with the timer still
        // running, so the figure includes the teardown.
        auto screen = std::make_unique<SampleViewScreen>(nullptr);
        // render() paints the widget and its children straight into the image, without showing a
        // window.
        screen->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_OpenSampleView)->Unit(benchmark::kMicrosecond);

void BM_PaintPlainWidget(benchmark::State& state)
{
    QImage target(320, 480, QImage::Format_ARGB32_Premultiplied);
    // Built once, so this benchmark times painting alone, while the other one times building as
    // well.
    QWidget plain;
    plain.resize(320, 480);
    plain.setAutoFillBackground(true);
    for (auto _ : state) {
        plain.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_PaintPlainWidget)->Unit(benchmark::kMicrosecond);

class RatioReporter : public FastestPerItemReporter
{
public:
    RatioReporter()
        : FastestPerItemReporter(1)
    {
    }
    void Finalize() override
    {
        FastestPerItemReporter::Finalize();
        // Looked up with find(), so that a benchmark left out by a filter drops the ratio line and
        // adds no empty entry.
        const auto open = m_nsPerItem.find("BM_OpenSampleView");
        const auto plain = m_nsPerItem.find("BM_PaintPlainWidget");
        if (open != m_nsPerItem.end() && plain != m_nsPerItem.end() && plain->second > 0)
            std::printf("sample view opened and painted / plain widget painted: %.1f (%.1f us / %.1f us)\n",
                        open->second / plain->second, open->second, plain->second);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The model and the display options are set before any benchmark runs, because the screens are
    // constructed inside the timed loop.
    Instrument_Set_Model_Type(MODEL_REFINISH_ORVEX);
    UserParams* params = UserParams::instance();
    params->setDisplayRainbow(true);
    params->setDisplayLABCH(true);
    params->setDisplayTexture(true);
    params->setDisplayPreviewImages(true);
    Job job;
    job.setName(QStringLiteral("Bench"));
    job.addSample(elevenAngleSample());
    DataManager* data = DataManager::instance();
    // The list goes in first, since the two indexes below refer to it: job 0 and its sample 0 are
    // the only ones there. The benchmark hands the screen no sample, so this shared state has to
    // be ready beforehand.
    data->setJobList({job});
    data->setActiveJob(0);
    data->setActiveSample(0);
    return runBenchmarksWith<RatioReporter>(argc, argv);
}
