// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFileDialog>

// The file dialog of "Export outline...": a name to save under, in one of
// the three formats. A name typed without an extension takes the one of the
// type chosen; the dialog keeps its folder from one export to the next.
class ExportDialog : public QFileDialog {
    Q_OBJECT

public:
    explicit ExportDialog(QWidget* parent = nullptr);

    // The file chosen, offered as `designName` with the chosen type's
    // extension (ExportCommands::offeredFileName); empty when the user
    // cancels.
    QString chooseFile(const QString& designName);
};
