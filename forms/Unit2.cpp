// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit2.h"

#include "forms/LayoutFont.h"
#include "platform/AccessibleRole.h"

TForm2::TForm2(QWidget* parent) : PictureWindow(parent)
{
    setObjectName("Form2");
    setWindowTitle("Form2");
    // Its caption names no purpose; screen readers call it by what it shows.
    setAccessibleName("Zoom");
    setAccessibleRole(this, QAccessible::Window);
    move(888, 6);
    resize(391, 945);
    setFont(LayoutFont(10));
    // Only the main window's closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}
