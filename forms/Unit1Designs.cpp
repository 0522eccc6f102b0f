// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands on the stored designs as a whole: the design
// browser, the names and the comparison with a second design.
#include "forms/Unit1.h"

#include "commands/DesignRecovery.h"
#include "commands/DesignSearch.h"
#include "commands/DesignSession.h"
#include "forms/ComparisonLine.h"
#include "forms/DesignBrowser.h"

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>

int32_t TForm1::chooseDesign(const QString& title)
{
    DesignSearch search(session_.data2);
    if (const QString failed = search.load(); !failed.isEmpty()) {
        showNotStored(QStringLiteral("The designs could not be read: %1").arg(failed));
        return -1;
    }
    // The browser's Ctrl+Z undoes only its own deletions, the last step each time.
    auto restore = [this] {
        const int steps = History.steps().count();
        History.undo();
        return History.steps().count() == steps; // a refused undo leaves the history
    };
    DesignBrowser browser(
        search, title, [this](int32_t entry) { return History.deleteEntry(entry); }, restore, this);
    return browser.exec() == QDialog::Accepted ? browser.chosenEntry() : -1;
}

// "Compare with..." again takes the comparison away, as Escape does.
void TForm1::compareWith()
{
    if (session_.Compare) {
        stopComparing();
        return;
    }
    CompareCommand->setChecked(false);
    const int32_t entry = chooseDesign(QStringLiteral("Compare with"));
    const std::optional<BoardRecord> other = entry >= 0 ? Commands.storedAt(entry) : std::nullopt;
    if (!other)
        return;
    session_.Compare = Comparison{other->Name(), other->Positions()};
    CompareCommand->setChecked(true);
    StopCompareCommand->setEnabled(true);
    showCompareLine(true);
    Button1Click(this);
}

void TForm1::stopComparing()
{
    if (!session_.Compare)
        return;
    session_.Compare.reset();
    CompareCommand->setChecked(false);
    StopCompareCommand->setEnabled(false);
    showCompareLine(false);
    Button1Click(this);
}

void TForm1::showComparison(const QString& differences)
{
    CompareLine1->showDifferences(differences);
}

// The window grows downward by the label while it shows; before the redraw,
// which then draws on the surface of the new size.
void TForm1::showCompareLine(bool show)
{
    CompareLine1->setVisible(show);
    stackAdditions();
}

void TForm1::addAs()
{
    History.addAs();
}

void TForm1::renameDesign()
{
    History.rename();
}

bool TForm1::editName(const QString& title, const QString& rules, QString& name)
{
    QInputDialog dialog(this);
    dialog.setObjectName("NameDialog");
    dialog.setWindowTitle(title);
    dialog.setLabelText(rules + QStringLiteral("\n\nName:"));
    dialog.setTextValue(name);
    dialog.setOkButtonText(QStringLiteral("Ok"));
    for (QLabel* label : dialog.findChildren<QLabel*>())
        label->setWordWrap(true); // the rules take a few lines
    dialog.resize(460, dialog.sizeHint().height());
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok)
        name = dialog.textValue();
    return ok;
}

void TForm1::openDesigns()
{
    if (const int32_t entry = chooseDesign(QStringLiteral("Designs")); entry >= 0)
        History.browseTo(entry);
}

void TForm1::keepForRecovery()
{
    if (!History.isModified())
        return;
    BoardRecord design = session_.CurrentBoard;
    design.SetPositions(sliderPositions());
    // Nobody is there to be told: the reason goes to the session's log.
    if (const QString failed = DesignRecovery::keep(design, session_.catalogueFiles()); !failed.isEmpty())
        qWarning("The design on screen was not kept at logout: %s", qPrintable(failed));
}

void TForm1::offerRecovery()
{
    const std::optional<BoardRecord> kept = DesignRecovery::kept();
    if (!kept)
        return;
    QMessageBox question(QMessageBox::Question, windowTitle(),
                         QStringLiteral("Restore the design you were working on at logout?"),
                         QMessageBox::Yes | QMessageBox::No, this);
    question.setObjectName("RecoveryQuestion");
    question.setInformativeText(
        kept->Name().isEmpty()
            ? QStringLiteral("It had no name yet. Declined, it is gone.")
            : QStringLiteral("It was \"%1\", changed and not stored. Declined, it is gone.").arg(kept->Name()));
    question.setDefaultButton(QMessageBox::Yes);
    const int answer = question.exec();
    // Neither answer when the session ended under the question: offered again.
    if (answer == QMessageBox::No)
        DesignRecovery::forget();
    if (answer != QMessageBox::Yes)
        return;
    recovering_ = true;
    History.showRecovered(*kept);
}

void TForm1::forgetRecovered()
{
    recovering_ = false;
    DesignRecovery::forget();
}
