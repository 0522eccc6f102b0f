// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/Unit3.h"

#include "forms/LayoutFont.h"
#include "platform/HandlerGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QPushButton* addButton(QWidget* parent, const char* name, const QRect& bounds, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    button->setGeometry(bounds);
    return button;
}

// Description line `line` (1 to 4), at most as long as the record keeps it.
QLineEdit* addLine(QWidget* parent, int line)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("Edit%1").arg(line));
    edit->setAccessibleName(QStringLiteral("Description line %1").arg(line));
    edit->setGeometry(80, 8 + 24 * (line - 1), 193, 21);
    edit->setMaxLength(40);
    return edit;
}

} // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form3");
    setWindowTitle("Descripton");
    move(210, 234);
    resize(352, 116);
    setFont(LayoutFont(10));
    // Only the main window's closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    Label1 = new QLabel("Description:", this);
    Label1->setObjectName("Label1");
    Label1->setAccessibleName(Label1->text());
    Label1->move(8, 8);
    Label1->adjustSize();
    Button1 = addButton(this, "Button1", {288, 8, 57, 25}, "Ok");
    Button2 = addButton(this, "Button2", {288, 40, 57, 25}, "Close");
    // Enter in a line means "Ok"; Escape means "Close", as QDialog has it.
    Button1->setDefault(true);
    Edit1 = addLine(this, 1);
    Edit2 = addLine(this, 2);
    Edit3 = addLine(this, 3);
    Edit4 = addLine(this, 4);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);

    HandlerGuard::connect(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    HandlerGuard::connect(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
}

void TForm3::Button1Click(QObject*)
{
    accept();
}

void TForm3::Button2Click(QObject*)
{
    reject();
}

// Opens with the cursor at the end of the first line. QDialog hands the
// focus over as Tab would, selecting the whole line, which typing would
// then replace.
void TForm3::setVisible(bool visible)
{
    if (visible)
        Edit1->setFocus(Qt::OtherFocusReason);
    QDialog::setVisible(visible);
    if (visible)
        Edit1->deselect();
}
