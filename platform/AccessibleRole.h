// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QAccessible>

class QWidget;

// What a widget is, as screen readers announce it. Qt calls a plain widget
// window a "filler" and a QFrame a "frame" (a window, to a screen reader);
// this gives such a widget the role it plays in the layout instead.
void setAccessibleRole(QWidget* widget, QAccessible::Role role);
