// The road from a measured curve to a swatch colour (ColorAPI_GetRGBValues:
// the user's illuminant, weighted sums, clamps, display matrix, gamma table)
// beside a plain loop of the same 93 multiply-adds with no clamps or table
// look-ups, which is the practical limit. Both run over the same few thousand
// varied curves; the ratio is printed at the end (the fastest repetition of
// each with --benchmark_repetitions=N).

#include "ColorAPI.h"
#include "ColorMath.h"
#include "UserParams.h"
#include "WeightTables.h"

#include "BenchReporter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kCurves = 4096;

struct Curve {
    double v[COLORMATH_NUM_BANDS];
};

// Smooth curves of many shapes: a base level, one or two bumps, a red tail,
// from a fixed-seed generator so every run sees the same set.
const std::vector<Curve>& curves()
{
    static const std::vector<Curve> set = [] {
        std::vector<Curve> out(kCurves);
        uint32_t state = 12345u;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return (state >> 8) / double(1u << 24);
        };
        for (Curve& c : out) {
            const double base = 0.02 + 0.3 * next();
            const double peak1 = 400 + 300 * next(), width1 = 20 + 80 * next(), height1 = 0.7 * next();
            const double peak2 = 400 + 300 * next(), width2 = 20 + 80 * next(), height2 = 0.4 * next();
            const double tailAt = 550 + 150 * next(), tail = 0.5 * next();
            for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
                const double nm = 400.0 + 10.0 * i;
                double r = base + height1 * std::exp(-std::pow((nm - peak1) / width1, 2))
                    + height2 * std::exp(-std::pow((nm - peak2) / width2, 2))
                    + tail / (1.0 + std::exp(-(nm - tailAt) / 15.0));
                c.v[i] = r > 1.0 ? 1.0 : r;
            }
        }
        return out;
    }();
    return set;
}

void BM_ColorRoad(benchmark::State& state)
{
    const std::vector<Curve>& set = curves();
    UserParams::instance(); // created outside the timing
    COLORSPACE_OBJECT_T out;
    for (auto _ : state) {
        for (const Curve& c : set) {
            ColorAPI_GetRGBValues(const_cast<double*>(c.v), &out);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCurves);
}
BENCHMARK(BM_ColorRoad);

// The library road without the user-parameter read, for the breakdown.
void BM_ReflToRGB(benchmark::State& state)
{
    const std::vector<Curve>& set = curves();
    COLOR_REF out = 0;
    for (auto _ : state) {
        for (const Curve& c : set) {
            ColorMath_ReflToRGB(c.v, D65_10, &out);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCurves);
}
BENCHMARK(BM_ReflToRGB);

void BM_PlainMultiplyAdds(benchmark::State& state)
{
    const std::vector<Curve>& set = curves();
    const XYZ_WEIGHTS_T& w = pILLOBS_TABLE[D65_10];
    double out[3];
    for (auto _ : state) {
        for (const Curve& c : set) {
            double x = 0, y = 0, z = 0;
            for (int i = 0; i < COLORMATH_NUM_BANDS; ++i) {
                x += c.v[i] * w.XWeight[i];
                y += c.v[i] * w.YWeight[i];
                z += c.v[i] * w.ZWeight[i];
            }
            out[0] = x;
            out[1] = y;
            out[2] = z;
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCurves);
}
BENCHMARK(BM_PlainMultiplyAdds);

// Console output as usual, plus the ratio of the colour road to the plain loop.
class RatioReporter : public FastestPerItemReporter
{
public:
    RatioReporter()
        : FastestPerItemReporter(kCurves)
    {
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto road = m_nsPerItem.find("BM_ColorRoad");
        const auto lib = m_nsPerItem.find("BM_ReflToRGB");
        const auto plain = m_nsPerItem.find("BM_PlainMultiplyAdds");
        if (road == m_nsPerItem.end() || plain == m_nsPerItem.end() || plain->second <= 0)
            return;
        std::printf("\nper curve: colour road %.1f ns, plain 93 multiply-adds %.1f ns, ratio %.2f (goal 3)\n",
                    road->second, plain->second, road->second / plain->second);
        if (lib != m_nsPerItem.end())
            std::printf("           ColorMath_ReflToRGB alone %.1f ns, ratio %.2f\n", lib->second,
                        lib->second / plain->second);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWith<RatioReporter>(argc, argv);
}
