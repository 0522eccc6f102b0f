// The main window's commands on the stored designs as a whole: the design
// browser and the names.
#include "forms/Unit1.h"

#include "commands/DesignSearch.h"
#include "commands/DesignSession.h"
#include "forms/DesignBrowser.h"

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>

void TForm1::addDesignCommands()
{
    CommandMenu->addSeparator();
    DesignsCommand = addCommand("DesignsCommand", "Designs...", QKeySequence(Qt::CTRL | Qt::Key_O));
    wireCommand(DesignsCommand, &TForm1::openDesigns);
    AddAsCommand = addCommand("AddAsCommand", "Add as...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    wireCommand(AddAsCommand, &TForm1::addAs);
    RenameCommand = addCommand("RenameCommand", "Rename...", QKeySequence(Qt::Key_F2));
    wireCommand(RenameCommand, &TForm1::renameDesign);
}

void TForm1::addAs()
{
    History.addAs();
}

void TForm1::renameDesign()
{
    History.rename();
}

bool TForm1::EditName(const QString& title, const QString& rules, QString& name)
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
    DesignSearch search(session_.data2);
    if (const QString failed = search.load(); !failed.isEmpty()) {
        ShowNotStored(QStringLiteral("The designs could not be read: %1").arg(failed));
        return;
    }
    DesignBrowser browser(
        search, QStringLiteral("Designs"), [this](int32_t entry) { return History.deleteEntry(entry); }, this);
    if (browser.exec() == QDialog::Accepted)
        History.browseTo(browser.chosenEntry());
}
