// The main window's commands on the stored designs as a whole: the design
// browser.
#include "forms/Unit1.h"

#include "commands/DesignSearch.h"
#include "commands/DesignSession.h"
#include "forms/DesignBrowser.h"

#include <QAction>
#include <QMenu>

void TForm1::addDesignCommands()
{
    CommandMenu->addSeparator();
    DesignsCommand = addCommand("DesignsCommand", "Designs...", QKeySequence(Qt::CTRL | Qt::Key_O));
    wireCommand(DesignsCommand, &TForm1::openDesigns);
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
