#pragma once
#include "RecordingPrinter.h"
#include "platform/SetupDialog.h"

// A set-up dialog that answers as told. Like the real one it may change
// the printer's page size, and it notes in the printer's log when it ran.
class ScriptedDialog : public SetupDialog {
public:
    ScriptedDialog(RecordingPrinter& printer, bool confirm, int pageWidth, int pageHeight)
        : printer_(printer), confirm_(confirm), pageWidth_(pageWidth), pageHeight_(pageHeight)
    {
    }

    bool Execute() override
    {
        printer_.Log(QStringLiteral("Execute"));
        printer_.SetPageSize(pageWidth_, pageHeight_);
        return confirm_;
    }

private:
    RecordingPrinter& printer_;
    bool confirm_;
    int pageWidth_;
    int pageHeight_;
};
