/*
 * Wraps a QListWidget as a list of plain text lines. The item height is kept here as well as in
 * the items, so it outlasts Clear and applies to lines added later.
 */
#include "platform/ListBox.h"

#include <QListWidget>

TListBox::TListBox(TWinControl& parent, const QString& name) : TControl(new QListWidget, &parent, name)
{
    As<QListWidget>()->setUniformItemSizes(true);
}

void TListBox::Clear()
{
    As<QListWidget>()->clear();
}

void TListBox::AddLine(const QString& line)
{
    auto* item = new QListWidgetItem(line, As<QListWidget>());
    item->setSizeHint(QSize(-1, itemHeight_));
}

int TListBox::Count() const
{
    return As<QListWidget>()->count();
}

QString TListBox::Line(int index) const
{
    const QListWidgetItem* item = As<QListWidget>()->item(index);
    // An index out of range yields no item and so an empty string.
    return item ? item->text() : QString();
}

void TListBox::SetItemHeight(int pixels)
{
    itemHeight_ = pixels;
    auto* list = As<QListWidget>();
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSizeHint(QSize(-1, pixels));
}
