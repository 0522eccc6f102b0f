// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/LayoutControls.h"

#include "design/Outline.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionFrame>

// Makes the labels, buttons, edits and sliders that the forms place by hand, and measures and
// colours them. The makers go through addControl, which names the control and makes it a child of
// `parent`; the parent therefore owns it, and the pointer returned is for use, not for deleting.
QLabel* addLabel(QWidget* parent, const char* name, QPoint topLeft, const QString& caption)
{
    auto* label = addControl<QLabel>(parent, name, caption);
    label->setText(caption);
    label->move(topLeft);
    // Has to follow setText, since the size is taken from the text; a caller may read width() at
    // once to place the field beside it.
    label->adjustSize();
    label->lower();
    return label;
}

void showAsWarning(QLabel& label)
{
    // Works on a copy of the label's palette, so its other colours stay as they were.
    QPalette warning = label.palette();
    warning.setColor(QPalette::WindowText, Qt::darkRed);
    label.setPalette(warning);
}

QPushButton* addButton(QWidget* parent, const char* name, const QRect& bounds, const QString& caption,
                       const QString& hint)
{
    auto* button = addControl<QPushButton>(parent, name, caption);
    button->setText(caption);
    button->setGeometry(bounds);
    button->setAccessibleDescription(hint);
    // Enter presses the focused button, which is drawn as the default one
    // while it has the focus.
    button->setAutoDefault(true);
    return button;
}

QLineEdit* addEdit(QWidget* parent, const char* name, const QRect& bounds, const QString& text,
                   const QString& accessibleName)
{
    auto* edit = addControl<QLineEdit>(parent, name, accessibleName);
    edit->setText(text);
    edit->setGeometry(bounds);
    return edit;
}

// For a text 100 pixels wide and no text margins, the inner width is 104; the style then adds its
// frame.
int widthToShow(const QLineEdit& edit, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    // initFrom doesn't set the line width, and at its default of 0 the frame would be missing from
    // the result.
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    const QMargins margins = edit.textMargins();
    const int inner = QFontMetrics(edit.font()).horizontalAdvance(text) + 2 * 2 + margins.left() + margins.right();
    return edit.style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, 21), &edit).width();
}

QSlider* addSlider(QWidget* parent, const char* name, const QRect& bounds, int number, int position)
{
    auto* slider = addControl<QSlider>(parent, name, {});
    slider->setOrientation(Qt::Horizontal);
    slider->setTickInterval(1);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    // Opaque, so that drawing on the window beneath never shows through.
    slider->setAutoFillBackground(true);
    slider->setGeometry(bounds);
    const SliderRange range = ControlRange(number);
    // The range must come before the value: a new QSlider runs from 0 to 99 and clamps, so a
    // position of 120 set first would become 99.
    slider->setRange(range.minimum, range.maximum);
    slider->setValue(position);
    return slider;
}
