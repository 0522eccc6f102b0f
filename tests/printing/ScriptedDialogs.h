// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "RecordingPrinter.h"
#include "platform/Dialogs.h"

#include <QList>
#include <QSize>
#include <QStringList>

// The dialogs of a print, answering as told and noting in the printer's log
// when they run. The set-up dialog confirms or cancels and, like the real
// one, may change the printer's page size. The preview draws the job as
// Qt's does: once to show it, and again with each paper size the user picks
// in it. A question is answered with `answer` and kept in `asked`.
class ScriptedDialogs : public Dialogs {
public:
    explicit ScriptedDialogs(RecordingPrinter& printer, bool confirm = true, int pageWidth = 4800,
                             int pageHeight = 6800)
        : printer_(printer), confirm_(confirm), pageWidth_(pageWidth), pageHeight_(pageHeight)
    {
    }

    bool answer = true;
    QStringList asked;
    QList<QSize> paperChanges; // picked in the preview, in turn
    QStringList titles;        // of the preview, each time it drew the job
    QList<PreviewPages> shown; // the preview's title and map, each time

    bool SetUpPrinter() override
    {
        printer_.Log(QStringLiteral("Execute"));
        printer_.SetPageSize(pageWidth_, pageHeight_);
        return confirm_;
    }

    bool Preview(const std::function<PreviewPages(Printer&)>& job) override
    {
        printer_.Log(QStringLiteral("Preview"));
        const auto draw = [&] {
            shown << job(printer_);
            titles << shown.last().title;
        };
        draw();
        for (const QSize& paper : paperChanges) {
            printer_.SetPageSize(paper.width(), paper.height());
            draw();
        }
        return false; // closed without printing
    }

    bool Ask(const QString& question) override
    {
        asked << question;
        return answer;
    }

private:
    RecordingPrinter& printer_;
    bool confirm_;
    int pageWidth_;
    int pageHeight_;
};
