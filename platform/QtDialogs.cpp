// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/QtDialogs.h"

#include "platform/HandlerGuard.h"
#include "platform/QtPrinter.h"
#include "platform/SheetMap.h"

#include <QFileDialog>
#include <QGuiApplication>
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
