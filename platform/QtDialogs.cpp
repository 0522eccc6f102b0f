// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtDialogs.h"

#include "platform/HandlerGuard.h"
#include "platform/QtPrinter.h"
#include "platform/SheetMap.h"
#include "platform/WriteTarget.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QVBoxLayout>

QtDialogs::QtDialogs(QtPrinter& printer, QWidget* parent) : printer_(printer), parent_(parent) {}

bool QtDialogs::SetUpPrinter()
{
    QPrintDialog dialog(&printer_.Device(), parent_);
    // Every job prints all of its pages.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    checkOutputFileFirst(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printer_.PrintsToPdf() && printer_.OutputFileName().isEmpty()) {
        // A PDF needs a file: ask for one rather than let the job vanish.
        const QString fileName = QFileDialog::getSaveFileName(parent_, QStringLiteral("Save the print as"), QString(),
                                                              QStringLiteral("PDF files (*.pdf)"));
        if (fileName.isEmpty())
            return false;
        printer_.SetOutputFileName(fileName);
    }
    return true;
}

// Qt's dialog opens the output file it was given to see whether it may
// write there, before it closes: a FIFO would hold the window there until
// a writer came. The file is checked first, as the job will check it, and
// Qt's own check runs only on a file the job may write.
void QtDialogs::checkOutputFileFirst(QPrintDialog& dialog)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
    auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !fileName)
        return;
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [this, &dialog, fileName] {
        if (fileName->isEnabled() && !fileName->text().isEmpty()) {
            const QString refused = ResolveWriteTarget(fileName->text(), printer_.KeptFiles()).refused;
            if (!refused.isEmpty()) {
                QMessageBox::warning(&dialog, dialog.windowTitle(),
                                     QStringLiteral("The print cannot go into %1: %2. Choose another file.")
                                         .arg(fileName->text(), refused));
                return;
            }
        }
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    });
}

bool QtDialogs::Preview(const std::function<PreviewPages(Printer&)>& job)
{
    QPrintPreviewDialog dialog(&printer_.Device(), parent_);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    // The map above the pages, under the tool bar (the layout's menu bar).
    auto* map = new SheetMap(&dialog);
    if (auto* layout = qobject_cast<QVBoxLayout*>(dialog.layout()))
        layout->insertWidget(0, map);
    // Qt asks for the pages while the window is built, whenever the paper
    // changes and when the user prints: each time is one handler call.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&] {
        HandlerGuard::run([&] {
            const PreviewPages pages = job(printer_);
            dialog.setWindowTitle(pages.title);
            map->setSheets(pages.assembly, pages.map);
        });
    });
    // Qt's preview closes as accepted once it has printed.
    return dialog.exec() == QDialog::Accepted;
}

bool QtDialogs::Ask(const QString& question)
{
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), question,
                    QMessageBox::Yes | QMessageBox::No, parent_);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
