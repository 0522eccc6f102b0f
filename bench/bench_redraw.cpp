// One whole redraw as a slider drag runs it: erase the previous picture on
// both windows, compute, draw, scan, measure and draw the zoom window.
#include "design/Redraw.h"
#include "tests/design/MemoryWindows.h"

#include <benchmark/benchmark.h>

namespace {

// Alternates between two positions of the width slider, as a drag does.
void BM_RedrawDefaultSize(benchmark::State& state)
{
    MemoryWindows w;
    Redraw redraw;
    Sliders s;
    s.SideRadius = static_cast<int32_t>(state.range(0));
    redraw.run(s, w.surfaces());
    for (auto _ : state) {
        s.WidthExtra = s.WidthExtra == 0 ? 1 : 0;
        const Measures measures = redraw.run(s, w.surfaces());
        benchmark::DoNotOptimize(measures.edit1);
    }
}
BENCHMARK(BM_RedrawDefaultSize)->Arg(0)->Arg(120)->Unit(benchmark::kMicrosecond);

} // namespace
