#pragma once
#include "platform/WinControl.h"

// A list of text lines, each of one fixed height.
class TListBox : public TControl {
public:
    TListBox(TWinControl& parent, const QString& name);

    void Clear();
    void AddLine(const QString& line);
    int Count() const;
    QString Line(int index) const;
    void SetItemHeight(int pixels);
    int ItemHeight() const { return itemHeight_; }

private:
    int itemHeight_ = 16;
};
