// One whole redraw as a slider drag runs it: erase the previous picture on
// both windows, compute, draw, scan, measure and draw the zoom window.
#include "design/Redraw.h"
#include "platform/ImageCanvas.h"

#include <benchmark/benchmark.h>

namespace {

struct Windows : RedrawTarget {
    ImageCanvas main{1048, 608};
    ImageCanvas zoom{391, 945};
    QString readouts[3];

    Canvas& MainCanvas() override { return main.canvas(); }
    int MainClientWidth() const override { return main.width(); }
    int PanelTop() const override { return 453; }
    Canvas& ZoomCanvas() override { return zoom.canvas(); }
    int ZoomClientWidth() const override { return zoom.width(); }
    int ZoomClientHeight() const override { return zoom.height(); }
    void SetReadouts(const QString& a, const QString& b, const QString& c) override
    {
        readouts[0] = a;
        readouts[1] = b;
        readouts[2] = c;
    }
    void ShowZoomIfHidden() override {}
};

// Alternates between two positions of the width slider, as a drag does.
void BM_RedrawDefaultSize(benchmark::State& state)
{
    Windows w;
    Redraw redraw;
    Sliders s;
    s.SideRadius = static_cast<int32_t>(state.range(0));
    redraw.run(s, w);
    for (auto _ : state) {
        s.WidthExtra = s.WidthExtra == 0 ? 1 : 0;
        redraw.run(s, w);
        benchmark::DoNotOptimize(w.readouts[0]);
    }
}
BENCHMARK(BM_RedrawDefaultSize)->Arg(0)->Arg(120)->Unit(benchmark::kMicrosecond);

} // namespace
