#include "design/Outline.h"

#include <algorithm>
#include <cmath>

int32_t RoundHalfEven(double v)
{
    return static_cast<int32_t>(std::nearbyint(v)); // default rounding mode: to nearest, ties to even
}

Sliders ClampedToRanges(const Sliders& s)
{
    const auto clamp = [](int32_t position, int trackBar) {
        const SliderRange& range = TrackBarRanges[trackBar - 1];
        return std::clamp(position, range.minimum, range.maximum);
    };
    return Sliders{clamp(s.SideBezier, 1), clamp(s.SideRadius, 2), clamp(s.LengthExtra, 3), clamp(s.ZoomPan, 4),
                   clamp(s.EndBezier, 5),  clamp(s.EndRadius, 6),  clamp(s.WidthExtra, 7)};
}

Outline ComputeOutline(const Sliders& s)
{
    const int32_t A = s.LengthExtra + 500;
    const int32_t B = s.WidthExtra + 200;
    const int32_t C = 60 - s.WidthExtra;
    const int32_t T = A / 3;
    const int32_t E = (B - C) / 3; // C++ division truncates toward zero

    Outline p{{
        {0, B},
        {T - s.SideBezier, B + s.SideRadius},
        {A - T + s.SideBezier, B + s.SideRadius},
        {A, B},
        {A + s.EndRadius, B - E + s.EndBezier},
        {A + s.EndRadius, C + E - s.EndBezier},
        {A, C},
        {A - T + s.SideBezier, C - s.SideRadius},
        {T - s.SideBezier, C - s.SideRadius},
        {0, C},
        {-s.EndRadius, C + E - s.EndBezier},
        {-s.EndRadius, B - E + s.EndBezier},
        {0, B},
    }};
    for (TPoint& point : p)
        point.X += 50;
    return p;
}

void ScaleOutline(const Outline& source, Outline& target, int32_t widthMm, int32_t widthPx, int32_t heightMm,
                  int32_t heightPx, const Sliders& s)
{
    const double sx = 2.0 * widthPx / widthMm;
    const double sy = 2.0 * heightPx / heightMm;
    const int32_t len = source[3].X - source[0].X;

    const int32_t Xe = RoundHalfEven(len * sx);
    const int32_t Yb = RoundHalfEven((s.WidthExtra + 150) * sy);
    const int32_t Yt = RoundHalfEven((10 - s.WidthExtra) * sy);
    const int32_t sb = RoundHalfEven(s.SideBezier * sx);
    const int32_t e = RoundHalfEven(s.EndRadius * sx);
    const int32_t b = RoundHalfEven(s.EndBezier * sy);
    const int32_t Tt = Xe / 3;
    const int32_t Et = (Yb - Yt) / 3;
    const int32_t lowerSide = RoundHalfEven(Yb + s.SideRadius * sy);
    const int32_t upperSide = RoundHalfEven(Yt - s.SideRadius * sy);

    target = Outline{{
        {0, Yb},
        {Tt - sb, lowerSide},
        {Xe - Tt + sb, lowerSide},
        {Xe, Yb},
        {Xe + e, Yb - Et + b},
        {Xe + e, Yt + Et - b},
        {Xe, Yt},
        {Xe - Tt + sb, upperSide},
        {Tt - sb, upperSide},
        {0, Yt},
        {-e, Yt + Et - b},
        {-e, Yb - Et + b},
        {0, Yb},
    }};
}
