// SPDX-License-Identifier: GPL-3.0-or-later
// One whole redraw as a slider drag runs it: erase the previous picture on
// both windows, compute, draw, scan, measure and draw the zoom window; and
// the same with the true figures and the outline check the window shows
// beside the readouts.
//
// Baseline, in the same run: BM_BareDraw, the same strokes on both windows
// drawn with QPainter alone (the outline, the three measuring lines, the
// centre line and the chord; the zoom window's outline and guide lines),
// without the erase, the pixel scans and the measuring. The redraw with the
// true figures is to stay within 1.5 times of it. BM_BareEraseAndDraw, the
// same strokes twice, is the floor of a redraw that erases as this one does.
//
// Arg: 0 the defaults, 1 the 1880 x 496 shortboard, 2 the 1000 mm deck
// with hooks, 3 the outline whose sides cross (tests/design/ShaperBoards.h);
// each alternates between two positions of the width slider, as a drag does.
#include "design/Redraw.h"
#include "design/TrueFigures.h"
#include "design/Zoom.h"
#include "tests/design/MemoryWindows.h"
#include "tests/design/ShaperBoards.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <benchmark/benchmark.h>

namespace {

Sliders board(int64_t which)
{
    const Sliders boards[] = {Sliders{}, Shortboard(), DeckWithHooks(), CrossingSides()};
    return boards[which];
}

// The other position of the width slider in a drag.
Sliders moved(const Sliders& start, bool away)
{
    Sliders s = start;
    s.WidthExtra += away ? 1 : 0;
    return s;
}

// What the redraw draws, worked out beforehand.
struct Strokes {
    Outline main, zoom;
    QPoint centre, widthMark, lengthMark;

    Strokes(const Sliders& sliders, const MemoryWindows& w)
    {
        Redraw redraw;
        MemoryWindows scratch;
        redraw.run(sliders, scratch.surfaces());
        main = redraw.OutlinePoints;
        zoom = redraw.ZoomPoints;
        centre = QPoint(redraw.CentreX, redraw.CentreY);
        widthMark = QPoint(redraw.CentreX, redraw.WidthMark);
        lengthMark = QPoint(redraw.LengthMark, redraw.CentreY);
        (void)w;
    }
};

QPainterPath path(const Outline& p)
{
    QPainterPath path(QPointF(p[0].X, p[0].Y));
    for (int i = 1; i + 2 < int(p.size()); i += 3)
        path.cubicTo(QPointF(p[i].X, p[i].Y), QPointF(p[i + 1].X, p[i + 1].Y), QPointF(p[i + 2].X, p[i + 2].Y));
    return path;
}

QPoint at(const TPoint& p)
{
    return {p.X, p.Y};
}

void draw(QPainter& main, QPainter& zoom, const Strokes& s)
{
    main.setPen(QPen(Qt::black, 1));
    main.drawPath(path(s.main));
    main.drawLine(s.centre, s.widthMark);
    main.drawLine(s.centre, s.lengthMark);
    main.drawLine(QPoint(s.main[3].X, s.centre.y()), at(s.main[3]));
    const int centreLine = s.main[6].Y + (s.main[0].Y - s.main[6].Y) / 2;
    main.setPen(QPen(Qt::red, 2));
    main.drawLine(QPoint(s.main[0].X, centreLine), QPoint(s.main[3].X, centreLine));
    main.setPen(QPen(Qt::blue, 1));
    main.drawLine(at(s.main[0]), at(s.main[3]));

    const Outline& z = s.zoom;
    zoom.setPen(QPen(Qt::black, 1));
    zoom.drawPath(path(z));
    zoom.setPen(QPen(Qt::blue, 1));
    for (const auto& [a, b] : {std::pair{0, 3}, {10, 4}, {11, 5}, {8, 2}, {7, 1}})
        zoom.drawLine(at(z[a]), at(z[b]));
}

// The strokes of board `state.range(0)` drawn with QPainter alone, the
// board moved a step between runs as a slider does; with `overPrevious`,
// the previous board's strokes are drawn over first.
void bareStrokes(benchmark::State& state, bool overPrevious)
{
    MemoryWindows w;
    const Strokes strokes[] = {{moved(board(state.range(0)), false), w}, {moved(board(state.range(0)), true), w}};
    QImage mainImage(w.main.width(), w.main.height(), QImage::Format_RGB32);
    QImage zoomImage(w.zoom.width(), w.zoom.height(), QImage::Format_RGB32);
    mainImage.fill(Qt::white);
    zoomImage.fill(Qt::white);
    QPainter main(&mainImage), zoom(&zoomImage);
    bool away = false;
    for (auto _ : state) {
        away = !away;
        if (overPrevious)
            draw(main, zoom, strokes[!away]);
        draw(main, zoom, strokes[away]);
        benchmark::ClobberMemory();
    }
}

void BM_BareDraw(benchmark::State& state)
{
    bareStrokes(state, false);
}
BENCHMARK(BM_BareDraw)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The floor of any redraw that erases by drawing over the previous strokes,
// as this one does: the bare strokes twice, the previous ones, then the new.
void BM_BareEraseAndDraw(benchmark::State& state)
{
    bareStrokes(state, true);
}
BENCHMARK(BM_BareEraseAndDraw)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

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

// What the window's redraw runs: the redraw, then, with `figures`, the
// true figures and the outline check of the outline it drew.
void redrawDrag(benchmark::State& state, bool figures)
{
    MemoryWindows w;
    Redraw redraw;
    const Sliders start = board(state.range(0));
    redraw.run(start, w.surfaces());
    bool away = false;
    for (auto _ : state) {
        away = !away;
        const Measures measures = redraw.run(moved(start, away), w.surfaces());
        benchmark::DoNotOptimize(measures.edit1);
        if (figures) {
            const TrueFigures measured = MeasureOutline(redraw.OutlinePoints);
            benchmark::DoNotOptimize(measured.measured.length);
        }
    }
}

void BM_RedrawWithTrueFigures(benchmark::State& state)
{
    redrawDrag(state, true);
}
// The same boards without the true figures: what they add.
void BM_RedrawWithoutTrueFigures(benchmark::State& state)
{
    redrawDrag(state, false);
}
BENCHMARK(BM_RedrawWithoutTrueFigures)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RedrawWithTrueFigures)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
