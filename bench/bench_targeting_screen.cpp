// One tick of the targeting screen as the user-interface thread sees it: the
// targeting reply read from a received packet (switches, orientation,
// calibration, the 482 x 348 RGB picture), the picture wrapped, converted
// into the label's pixmap and set on the screen; beside a plain copy of the
// picture's bytes into a QImage of that size. Prints the ratio at the end
// (goal: within 3x).

#include "BenchReporter.h"
#include "TargetingReplyPacket.h"
#include "TargetingScreen.h"

#include <QApplication>
#include <QImage>
#include <QLabel>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

QByteArray targetingReplyPacket()
{
    QByteArray picture(kTargetingImageBytes, Qt::Uninitialized);
    for (int i = 0; i < picture.size(); ++i)
        picture[i] = char((i * 7) & 0xff);
    return targetingReplyPacket(picture);
}

// Made in main, before the benchmarks, and deleted before the application.
TargetingScreen* g_screen = nullptr;

TargetingScreen* screen()
{
    return g_screen;
}

void BM_TargetingTick(benchmark::State& state)
{
    const QByteArray packet = targetingReplyPacket();
    TargetingScreen* target = screen();
    auto* label = target->findChild<QLabel*>(QStringLiteral("labelTargetImage"));
    PRESSURE_SWITCH_T switches;
    ACCELEROMETER_ORIENTATION_T orientation;
    CALIBRATION_STATUS_T calibration = CALIBRATION_STATUS_GOOD;
    QByteArray image;
    for (auto _ : state) {
        CmdData reply(packet);
        reply.getStatus();
        if (readTargetingReply(reply, switches, orientation, calibration, image) != STATUS_OK)
            state.SkipWithError("reply not read");
        target->onTargetingImageUpdate(image);
        benchmark::DoNotOptimize(label->pixmap(Qt::ReturnByValue).cacheKey());
    }
}
BENCHMARK(BM_TargetingTick)->Unit(benchmark::kMicrosecond);

void BM_CopyPictureIntoQImage(benchmark::State& state)
{
    const QByteArray packet = targetingReplyPacket();
    const char* bytes = packet.constData() + packet.size() - kTargetingImageBytes;
    const int line = kTargetingImageWidth * 3;
    for (auto _ : state) {
        // Lines of a QImage are padded to 4 bytes: one copy per line.
        QImage picture(kTargetingImageWidth, kTargetingImageHeight, QImage::Format_RGB888);
        for (int y = 0; y < kTargetingImageHeight; ++y)
            std::memcpy(picture.scanLine(y), bytes + y * line, size_t(line));
        benchmark::DoNotOptimize(picture.constBits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyPictureIntoQImage)->Unit(benchmark::kMicrosecond);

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
        const auto tick = m_nsPerItem.find("BM_TargetingTick");
        const auto copy = m_nsPerItem.find("BM_CopyPictureIntoQImage");
        if (tick != m_nsPerItem.end() && copy != m_nsPerItem.end() && copy->second > 0)
            // Both run in microseconds, the unit the reporter hands on.
            std::printf("targeting tick / plain picture copy: %.2f (%.1f us / %.1f us; goal within 3)\n",
                        tick->second / copy->second, tick->second, copy->second);
    }
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto target = std::make_unique<TargetingScreen>(nullptr);
    g_screen = target.get();
    const int result = runBenchmarksWith<RatioReporter>(argc, argv);
    g_screen = nullptr;
    return result;
}
