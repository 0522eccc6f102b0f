// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/PictureWindow.h"

// The zoom window: a bare surface on which the main window's redraw draws
// the magnified outline. Closing it only hides it.
class TForm2 : public PictureWindow {
    Q_OBJECT

public:
    explicit TForm2(QWidget* parent = nullptr);
};
