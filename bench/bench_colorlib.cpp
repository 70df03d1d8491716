// The colour library's CIELAB from XYZ and CIEDE2000 beside Little CMS
// (cmsXYZ2Lab, cmsCIE2000DeltaE) on the same few thousand colours and pairs,
// in one run. The ratios (ours / Little CMS, per item, the fastest repetition
// of each with --benchmark_repetitions=N) are printed at the end; the goal is
// no more than 1. Without Little CMS only our side runs.

#include "ColorMathDifferences.h"
#include "WeightTables.h"

#include "BenchReporter.h"

#include <benchmark/benchmark.h>

#ifdef VELMARIN_HAVE_LCMS2
#include <lcms2.h>
#endif

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 4096;

struct Sample {
    XYZCOORD xyz;          // Y = 100 scale, for the library
    double xyzUnit[3];     // Y = 1 scale, for Little CMS
    CIELABCOORD lab[2];    // a pair, standard first
    CIELCHCOORD lch[2];
};

double nextUnit(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / double(1u << 24);
}

// Tristimulus values across the gamut and dark corners, and Lab pairs of
// small to large differences, from a fixed-seed generator.
const std::vector<Sample>& samples()
{
    static const std::vector<Sample> set = [] {
        std::vector<Sample> out(kItems);
        uint32_t state = 424242u;
        for (Sample& s : out) {
            const double Y = 100.0 * std::pow(nextUnit(state), 2.0);
            s.xyz.X = Y * (0.3 + 1.2 * nextUnit(state));
            s.xyz.Y = Y;
            s.xyz.Z = Y * (0.1 + 1.4 * nextUnit(state));
            for (int i = 0; i < 3; ++i)
                s.xyzUnit[i] = s.xyz.Coord[i] / 100.0;
            const double L = 5.0 + 90.0 * nextUnit(state);
            const double a = -80.0 + 160.0 * nextUnit(state);
            const double b = -80.0 + 160.0 * nextUnit(state);
            const double d = 0.2 + 8.0 * nextUnit(state);
            s.lab[0].L = L;
            s.lab[0].a = a;
            s.lab[0].b = b;
            s.lab[1].L = L + d * (nextUnit(state) - 0.5);
            s.lab[1].a = a + d * (nextUnit(state) - 0.5);
            s.lab[1].b = b + d * (nextUnit(state) - 0.5);
            for (int i = 0; i < 2; ++i) {
                s.lch[i].L = s.lab[i].L;
                s.lch[i].C = std::hypot(s.lab[i].a, s.lab[i].b);
                double h = std::atan2(s.lab[i].b, s.lab[i].a) * 180.0 / M_PI;
                s.lch[i].h = h < 0.0 ? h + 360.0 : h;
            }
        }
        return out;
    }();
    return set;
}

void BM_Lab_ColorMath(benchmark::State& state)
{
    const std::vector<Sample>& set = samples();
    CIELABCOORD lab;
    for (auto _ : state) {
        for (const Sample& s : set) {
            ColorMath_XYZToCIELab(&s.xyz, D65_10, &lab);
            benchmark::DoNotOptimize(lab);
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Lab_ColorMath);

// The Calc functions take both forms of each colour, as their callers hold them.
void BM_DE2000_ColorMath(benchmark::State& state)
{
    const std::vector<Sample>& set = samples();
    CIELCHCOORD k;
    k.L = k.C = k.h = 1.0;
    for (auto _ : state) {
        for (const Sample& s : set) {
            double d = ColorMath_CalcCIE2000(&s.lab[1], &s.lab[0], &s.lch[1], &s.lch[0], &k);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_DE2000_ColorMath);

// The same with the chroma computed from Lab inside the loop, as Little CMS does.
void BM_DE2000_ColorMathFromLab(benchmark::State& state)
{
    const std::vector<Sample>& set = samples();
    CIELCHCOORD k;
    k.L = k.C = k.h = 1.0;
    for (auto _ : state) {
        for (const Sample& s : set) {
            CIELCHCOORD l0;
            CIELCHCOORD l1;
            l0.L = s.lab[0].L;
            l0.C = std::sqrt(s.lab[0].a * s.lab[0].a + s.lab[0].b * s.lab[0].b);
            l0.h = 0.0;
            l1.L = s.lab[1].L;
            l1.C = std::sqrt(s.lab[1].a * s.lab[1].a + s.lab[1].b * s.lab[1].b);
            l1.h = 0.0;
            double d = ColorMath_CalcCIE2000(&s.lab[1], &s.lab[0], &l1, &l0, &k);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_DE2000_ColorMathFromLab);

#ifdef VELMARIN_HAVE_LCMS2
void BM_Lab_LittleCMS(benchmark::State& state)
{
    const std::vector<Sample>& set = samples();
    const XYZN_T& w = pXYZN[D65_10];
    const cmsCIEXYZ white = {w.XWeightSum / 100.0, w.YWeightSum / 100.0, w.ZWeightSum / 100.0};
    cmsCIELab lab;
    for (auto _ : state) {
        for (const Sample& s : set) {
            const cmsCIEXYZ xyz = {s.xyzUnit[0], s.xyzUnit[1], s.xyzUnit[2]};
            cmsXYZ2Lab(&white, &lab, &xyz);
            benchmark::DoNotOptimize(lab);
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_Lab_LittleCMS);

void BM_DE2000_LittleCMS(benchmark::State& state)
{
    const std::vector<Sample>& set = samples();
    for (auto _ : state) {
        for (const Sample& s : set) {
            const cmsCIELab a = {s.lab[0].L, s.lab[0].a, s.lab[0].b};
            const cmsCIELab b = {s.lab[1].L, s.lab[1].a, s.lab[1].b};
            double d = cmsCIE2000DeltaE(&a, &b, 1.0, 1.0, 1.0);
            benchmark::DoNotOptimize(d);
        }
    }
    state.SetItemsProcessed(state.iterations() * kItems);
}
BENCHMARK(BM_DE2000_LittleCMS);
#endif

// Console output as usual, plus the ratios to Little CMS.
class RatioReporter : public FastestPerItemReporter
{
public:
    RatioReporter()
        : FastestPerItemReporter(kItems)
    {
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n");
        ratio("Lab from XYZ", "BM_Lab_ColorMath", "BM_Lab_LittleCMS");
        ratio("CIEDE2000", "BM_DE2000_ColorMath", "BM_DE2000_LittleCMS");
        ratio("CIEDE2000, chroma from Lab", "BM_DE2000_ColorMathFromLab", "BM_DE2000_LittleCMS");
    }

private:
    void ratio(const char* what, const char* ours, const char* theirs) const
    {
        const auto a = m_nsPerItem.find(ours);
        const auto b = m_nsPerItem.find(theirs);
        if (a == m_nsPerItem.end())
            return;
        if (b == m_nsPerItem.end() || b->second <= 0) {
            std::printf("%-28s colour library %.1f ns (Little CMS not built in)\n", what, a->second);
            return;
        }
        std::printf("%-28s colour library %.1f ns, Little CMS %.1f ns, ratio %.2f (goal at most 1)\n", what,
                    a->second, b->second, a->second / b->second);
    }
};

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarksWith<RatioReporter>(argc, argv);
}
