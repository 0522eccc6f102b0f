// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// The controls of the main window and its panels, made as the layout gives
// them: each with its layout name as objectName, and the name screen
// readers call it by.
template <class Control>
Control* addControl(QWidget* parent, const char* name, const QString& accessibleName)
{
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->setAccessibleName(accessibleName);
    return control;
}

// A label sizes itself to its text and lies beneath the controls beside it,
// as a label drawn on its parent would.
QLabel* addLabel(QWidget* parent, const char* name, QPoint topLeft, const QString& caption);

// `label` in the dark red of what is wrong: a refusal, an outline that is
// no board.
void showAsWarning(QLabel& label);

// The hint is kept with the button and told to screen readers; hints never
// pop up in this window.
QPushButton* addButton(QWidget* parent, const char* name, const QRect& bounds, const QString& caption,
                       const QString& hint = {});

QLineEdit* addEdit(QWidget* parent, const char* name, const QRect& bounds, const QString& text,
                   const QString& accessibleName);

// The width at which `edit` shows all of `text` at its font: the text, the
// 2 pixels Qt's line edit keeps clear at either side, and its frame.
int widthToShow(const QLineEdit& edit, const QString& text);

// TrackBar<number>: a horizontal slider with a tick mark at every unit
// below it, moved one unit by the arrow keys and two by Page Up and Down,
// with the range of its positions. Its change event, valueChanged, comes
// only with a real change of position, whether the user or code moves it.
// Screen readers are told its name with its value once the window is built.
QSlider* addSlider(QWidget* parent, const char* name, const QRect& bounds, int number, int position);
