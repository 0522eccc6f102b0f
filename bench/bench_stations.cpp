// SPDX-License-Identifier: GPL-3.0-or-later
// A station outline from a shaper's figures, as the window will build it
// at every change of a figure: the stations placed and the outline's chain
// built (goal: under 50 ms), then measured and checked as the window shows
// it.
//
// And a slider design drawn again through stations (BM_FromSliders).
//
// And the slider shape kept for a station outline, at every edit of one
// (BM_NearestSliders, goal: well under 50 ms).
//
// Baselines, in the same run: BM_SliderCurve, the slider outline's chain
// from its sliders (ComputeOutline and BoardCurve), what a slider step
// costs today before it is measured; BM_SliderMeasured, the same measured
// and checked.
//
// Arg: 0 the 32 x 8 1/4 street deck, 1 the 6'0 squash shortboard, 2 the
// 5'6 swallow fish, 3 the 9'1 longboard, 4 the 10'6 paddleboard (the
// boards of tests/design/test_station_figures.cpp).
#include "design/Measurements.h"
#include "design/NearestSliders.h"
#include "design/OutlineCheck.h"
#include "design/SliderStations.h"
#include "design/StationFigures.h"
#include "design/Units.h"
#include "tests/design/ShaperBoards.h"

#include <benchmark/benchmark.h>

namespace {

BoardFigures figures(int64_t which)
{
    const auto in = [](double inches) { return inches * MmPerInch; };
    switch (which) {
    case 0:
        return {.length = in(32), .width = in(8.25)};
    case 1:
        return {.length = in(72),
                .width = in(19.5),
                .noseWidth12In = in(11.5),
                .tailWidth12In = in(14.25),
                .tailKind = TailKind::Squash};
    case 2:
        return {.length = in(66),
                .width = in(21),
                .noseWidth12In = in(16),
                .tailWidth12In = in(15.5),
                .tailKind = TailKind::Swallow};
    case 3:
        return {.length = in(109), .width = in(22.5), .noseWidth12In = in(17.5), .tailWidth12In = in(14.5)};
    default:
        return {.length = in(126), .width = in(31)};
    }
}

void BM_SliderCurve(benchmark::State& state)
{
    const Sliders sliders = Shortboard();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sliders);
        const BoardCurve curve(ComputeOutline(sliders));
        benchmark::DoNotOptimize(curve.extent());
    }
}
BENCHMARK(BM_SliderCurve)->Unit(benchmark::kMicrosecond);

void BM_SliderMeasured(benchmark::State& state)
{
    const Sliders sliders = Shortboard();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sliders);
        const BoardCurve curve(ComputeOutline(sliders));
        benchmark::DoNotOptimize(Measure(curve));
        benchmark::DoNotOptimize(CheckOutline(curve));
    }
}
BENCHMARK(BM_SliderMeasured)->Unit(benchmark::kMicrosecond);

void BM_FromFigures(benchmark::State& state)
{
    const BoardFigures f = figures(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(f);
        const StationResult result = FromFigures(f);
        benchmark::DoNotOptimize(result.outline->curve().extent());
    }
}
BENCHMARK(BM_FromFigures)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void BM_FromFiguresMeasured(benchmark::State& state)
{
    const BoardFigures f = figures(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(f);
        const StationResult result = FromFigures(f);
        benchmark::DoNotOptimize(Measure(result.outline->curve()));
        benchmark::DoNotOptimize(CheckOutline(result.outline->curve()));
    }
}
BENCHMARK(BM_FromFiguresMeasured)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A slider design drawn again through stations: the stations placed one
// by one where the outlines lie farthest apart, each time built and
// compared, then the two outlines compared point by point.
void BM_FromSliders(benchmark::State& state)
{
    const Sliders sliders = Shortboard();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sliders);
        benchmark::DoNotOptimize(FromSliders(sliders).deviationMm);
    }
}
BENCHMARK(BM_FromSliders)->Unit(benchmark::kMillisecond);

// The six shape sliders searched for the outline nearest the station
// outline, as the window does after every edit of a station.
void BM_NearestSliders(benchmark::State& state)
{
    const StationDesign design = FromFigures(figures(state.range(0))).outline->design();
    for (auto _ : state) {
        benchmark::DoNotOptimize(design);
        benchmark::DoNotOptimize(WithStations(Sliders{}, design).SideBezier);
    }
}
BENCHMARK(BM_NearestSliders)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
