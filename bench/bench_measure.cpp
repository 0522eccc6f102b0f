// SPDX-License-Identifier: GPL-3.0-or-later
// The true measurements of one outline, as the window takes them after
// every slider step, and the check for outlines that are not a board.
//
// Baselines, in the same run: BM_ControlPointBox, the box around the 13
// control points (the least any measurement of the outline costs), and
// BM_EvaluationPass, one plain pass over the four segments at 64 points
// each, the cost of a coarse sampled measurement.
//
// Arg: 0 the defaults, 1 the 1880 x 496 shortboard, 2 the 1000 mm deck
// with hooks, 3 the outline whose sides cross (tests/design/ShaperBoards.h).
#include "design/Measurements.h"
#include "design/OutlineCheck.h"
#include "tests/design/ShaperBoards.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

Outline board(int64_t which)
{
    const Sliders boards[] = {Sliders{}, Shortboard(), DeckWithHooks(), CrossingSides()};
    return ComputeOutline(boards[which]);
}

void BM_ControlPointBox(benchmark::State& state)
{
    const Outline outline = board(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(outline);
        int32_t left = outline[0].X, right = left, top = outline[0].Y, bottom = top;
        for (const TPoint& p : outline) {
            left = std::min(left, p.X);
            right = std::max(right, p.X);
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
        benchmark::DoNotOptimize(right - left + bottom - top);
    }
}
BENCHMARK(BM_ControlPointBox)->DenseRange(0, 3);

void BM_EvaluationPass(benchmark::State& state)
{
    const BoardCurve curve(board(state.range(0)));
    for (auto _ : state) {
        double left = INFINITY, right = -INFINITY;
        for (int i = 0; i < BoardCurve::Segments; ++i) {
            const Bernstein x = curve.segment(i).x();
            for (int k = 0; k <= 64; ++k) {
                const double v = x.at(k / 64.0);
                left = std::min(left, v);
                right = std::max(right, v);
            }
        }
        benchmark::DoNotOptimize(right - left);
    }
}
BENCHMARK(BM_EvaluationPass)->DenseRange(0, 3);

// From the 13 points as the redraw computes them to every figure.
void BM_Measure(benchmark::State& state)
{
    const Outline outline = board(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(outline);
        const Measurements m = Measure(BoardCurve(outline));
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(BM_Measure)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_CheckOutline(benchmark::State& state)
{
    const Outline outline = board(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(outline);
        const OutlineCheck check = CheckOutline(BoardCurve(outline));
        benchmark::DoNotOptimize(check);
    }
}
BENCHMARK(BM_CheckOutline)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// An offsets table: the half-width every 25 mm along the board.
void BM_HalfWidthsEvery25mm(benchmark::State& state)
{
    const BoardCurve curve(board(state.range(0)));
    for (auto _ : state) {
        for (double station = 0; station <= curve.length(); station += 25)
            benchmark::DoNotOptimize(curve.halfWidthAt(station));
    }
}
BENCHMARK(BM_HalfWidthsEvery25mm)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
