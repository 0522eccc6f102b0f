// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFont>

// The face the windows are laid out for. The layout's own face is narrow;
// DejaVu Sans runs a sixth wider, so it is set a size smaller than the
// layout's height (12 px for 14, 10 px for 11) to keep the texts within the
// widths laid out for them.
inline QFont LayoutFont(int pixelSize)
{
    QFont face(QStringLiteral("DejaVu Sans"));
    face.setStyleHint(QFont::SansSerif);
    face.setPixelSize(pixelSize);
    return face;
}
