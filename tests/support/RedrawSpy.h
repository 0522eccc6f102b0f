// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "forms/Unit1.h"

#include <QLineEdit>
#include <vector>

struct Readouts {
    QString edit1, edit2, edit3;
};

// Counts redraws by their last act on the window, writing Edit3, and keeps
// the three readouts each run left. Edit3 is blanked after every run so the
// next run's write shows even when it writes the same text.
class RedrawSpy {
public:
    explicit RedrawSpy(TForm1& form)
    {
        QLineEdit* edit1 = form.findChild<QLineEdit*>(QStringLiteral("Edit1"));
        QLineEdit* edit2 = form.findChild<QLineEdit*>(QStringLiteral("Edit2"));
        QLineEdit* edit3 = form.findChild<QLineEdit*>(QStringLiteral("Edit3"));
        edit3->setText(QString());
        QObject::connect(edit3, &QLineEdit::textChanged, edit3, [this, edit1, edit2, edit3](const QString& text) {
            if (text.isEmpty())
                return;
            runs_.push_back({edit1->text(), edit2->text(), text});
            edit3->setText(QString());
        });
    }
    int runs() const { return int(runs_.size()); }
    Readouts last() const { return runs_.empty() ? Readouts{} : runs_.back(); }

private:
    std::vector<Readouts> runs_;
};
