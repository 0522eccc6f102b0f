#include "forms/Unit3.h"

#include "platform/HandlerGuard.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm3::TForm3(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form3");
    setWindowTitle("Descripton");
    move(210, 234);
    resize(352, 116);
    QFont face("DejaVu Sans");
    face.setStyleHint(QFont::SansSerif);
    face.setPixelSize(10); // 11 px in the narrower face of the layout
    setFont(face);
    // Only the main window's closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    Label1 = new QLabel("Description:", this);
    Label1->setObjectName("Label1");
    Label1->setAccessibleName(Label1->text());
    Label1->move(8, 8);
    Label1->adjustSize();
    Button1 = new QPushButton("Ok", this);
    Button1->setObjectName("Button1");
    Button1->setAccessibleName(Button1->text());
    Button1->setGeometry(288, 8, 57, 25);
    Button2 = new QPushButton("Close", this);
    Button2->setObjectName("Button2");
    Button2->setAccessibleName(Button2->text());
    Button2->setGeometry(288, 40, 57, 25);
    QLineEdit** const edits[] = {&Edit1, &Edit2, &Edit3, &Edit4};
    for (int line = 0; line < 4; ++line) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit%1").arg(line + 1));
        edit->setAccessibleName(QStringLiteral("Description line %1").arg(line + 1));
        edit->setGeometry(80, 8 + 24 * line, 193, 21);
        edit->setMaxLength(40);
        *edits[line] = edit;
    }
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

void TForm3::keyPressEvent(QKeyEvent* event)
{
    QWidget::keyPressEvent(event);
}
