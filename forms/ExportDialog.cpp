// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/ExportDialog.h"

#include "commands/ExportCommands.h"

// Asks where to save an exported outline: the constructor turns the export types into name filters
// and starts with the suffix of the first, and chooseFile fills in a name, runs the dialog modally
// and returns the path picked.
ExportDialog::ExportDialog(QWidget* parent) : QFileDialog(parent, QStringLiteral("Export outline"))
{
    setObjectName(QStringLiteral("ExportDialog"));
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // First beside the catalogue, the folder the program started in; then
    // wherever the user last exported to.
    setDirectory(QDir::currentPath());
    QStringList filters;
    for (const OutlineExport::FileType& type : ExportCommands::fileTypes())
        filters << type.nameFilter;
    setNameFilters(filters);
    setDefaultSuffix(ExportCommands::fileTypes().first().suffix);
    // The default suffix doesn't follow the filter by itself; without this, a name typed bare
    // would get the first type's extension whatever type was picked.
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        for (const OutlineExport::FileType& type : ExportCommands::fileTypes()) {
            if (type.nameFilter == filter)
                setDefaultSuffix(type.suffix);
        }
    });
}

QString ExportDialog::chooseFile(const QString& designName)
{
    // Uses the suffix as it stands now, so a type picked during one export shapes the name offered
    // at the next.
    selectFile(ExportCommands::offeredFileName(designName, '.' + defaultSuffix()));
    if (exec() != QDialog::Accepted || selectedFiles().isEmpty())
        return {};
    return selectedFiles().first();
}
