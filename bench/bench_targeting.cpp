// Reading one targeting reply (switches, orientation, calibration, the
// 482 x 348 RGB picture) from a received packet, beside a plain copy of the
// picture's 503,208 bytes into a waiting array and into a new one. The
// reader's figure includes making the packet object, which copies the
// payload; the picture is then copied once more out of it.

#include "TargetingReplyPacket.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

QByteArray targetingReplyPacket()
{
    return targetingReplyPacket(QByteArray(kTargetingImageBytes, char(0x5A)));
}

void BM_ReadTargetingReply(benchmark::State& state)
{
    const QByteArray packet = targetingReplyPacket();
    PRESSURE_SWITCH_T switches;
    ACCELEROMETER_ORIENTATION_T orientation;
    CALIBRATION_STATUS_T calibration = CALIBRATION_STATUS_GOOD;
    QByteArray image;
    for (auto _ : state) {
        CmdData reply(packet);
        const STATUS_T status = readTargetingReply(reply, switches, orientation, calibration, image);
        benchmark::DoNotOptimize(status);
        benchmark::DoNotOptimize(image.constData());
    }
    state.SetBytesProcessed(state.iterations() * kTargetingImageBytes);
}
BENCHMARK(BM_ReadTargetingReply);

void BM_CopyPictureBaseline(benchmark::State& state)
{
    const QByteArray packet = targetingReplyPacket();
    QByteArray image;
    for (auto _ : state) {
        image.resize(kTargetingImageBytes);
        std::memcpy(image.data(), packet.constData() + packet.size() - kTargetingImageBytes, kTargetingImageBytes);
        benchmark::DoNotOptimize(image.constData());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kTargetingImageBytes);
}
BENCHMARK(BM_CopyPictureBaseline);

// The same copy into a new array each time, as the reader makes one: the
// allocation itself costs next to nothing beside the copy.
void BM_CopyPictureFreshArray(benchmark::State& state)
{
    const QByteArray packet = targetingReplyPacket();
    for (auto _ : state) {
        QByteArray image(packet.constData() + packet.size() - kTargetingImageBytes, kTargetingImageBytes);
        benchmark::DoNotOptimize(image.constData());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kTargetingImageBytes);
}
BENCHMARK(BM_CopyPictureFreshArray);

} // namespace

BENCHMARK_MAIN();
