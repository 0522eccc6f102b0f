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
    RedrawSpy()
    {
        auto* edit3 = static_cast<QLineEdit*>(Form1->Edit3.Widget());
        edit3->setText(QString());
        QObject::connect(edit3, &QLineEdit::textChanged, edit3, [this, edit3](const QString& text) {
            if (text.isEmpty())
                return;
            runs_.push_back({Form1->Edit1.Text(), Form1->Edit2.Text(), text});
            edit3->setText(QString());
        });
    }
    int Runs() const { return int(runs_.size()); }
    Readouts Last() const { return runs_.empty() ? Readouts{} : runs_.back(); }

private:
    std::vector<Readouts> runs_;
};
