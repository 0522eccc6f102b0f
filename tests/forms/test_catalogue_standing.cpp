// SPDX-License-Identifier: GPL-3.0-or-later
// Starting says how the catalogue stands: a catalogue that cannot be
// opened, or that opens for browsing only, is named in the caption and on
// a line of the measurements area from the start, with what the user can
// do, and not only at the first store. The real main window, offscreen.
#include "catalogue/Tdata.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {

enum class Start { Writable, HeldByAnotherCopy, Directory, Fifo, LinkLoop, JournalNameTooLong };

QByteArray OneDesign()
{
    return CatalogueHeader(268, 1, 1) + DesignSlot("Gun", Sliders{0, 0, 220, 600, 0, 0, 0}, "Balsa");
}

} // namespace
Q_DECLARE_METATYPE(Start)

class CatalogueStandingTest : public QObject {
    Q_OBJECT

private slots:
    void init() { dir_ = std::make_unique<WorkingDirectory>(); }
    void cleanup()
    {
        windows_.reset();
        holder_.reset();
        dir_.reset();
    }

    void startingSaysWhyDesignsCannotBeStored_data();
    void startingSaysWhyDesignsCannotBeStored();

private:
    // The catalogue's path once `start` is set up.
    QString SetUp(Start start)
    {
        const QString catalogue = dir_->catalogue();
        switch (start) {
        case Start::Writable:
            WriteCatalogue(catalogue, OneDesign());
            break;
        case Start::HeldByAnotherCopy:
            WriteCatalogue(catalogue, OneDesign());
            holder_ = std::make_unique<Tdata>();
            DesignCatalogue::setUp(*holder_, catalogue.toStdString());
            if (!DesignCatalogue::open(*holder_, OpenMode::ReadWrite).isEmpty())
                qFatal("the other copy could not open the catalogue");
            break;
        case Start::Directory:
            QDir(dir_->path()).mkdir("board2.TDA");
            break;
        case Start::Fifo:
            if (::mkfifo(QFile::encodeName(catalogue).constData(), 0600) != 0)
                qFatal("no FIFO");
            break;
        case Start::LinkLoop:
            QFile::link("loop.TDA", catalogue);
            QFile::link("board2.TDA", dir_->path() + "/loop.TDA");
            break;
        case Start::JournalNameTooLong: {
            // 250 characters: the journal's name, 8 more, passes 255.
            const QString long_ = dir_->path() + '/' + QString(246, 'b') + ".TDA";
            WriteCatalogue(long_, OneDesign());
            return long_;
        }
        }
        return catalogue;
    }

    std::unique_ptr<WorkingDirectory> dir_;
    std::unique_ptr<Tdata> holder_;
    std::unique_ptr<Windows> windows_;
};

void CatalogueStandingTest::startingSaysWhyDesignsCannotBeStored_data()
{
    QTest::addColumn<Start>("start");
    QTest::addColumn<QString>("caption"); // after the program's name
    QTest::addColumn<QString>("line");    // how the line begins, empty when hidden
    QTest::addColumn<QString>("advice");  // what it tells the user to do
    QTest::newRow("writable") << Start::Writable << ""
                              << ""
                              << "";
    QTest::newRow("held by another copy") << Start::HeldByAnotherCopy << " (browse only)"
                                          << "browse only: another copy of the program holds board2.TDA"
                                          << "once it is closed, the next store here takes the catalogue over";
    QTest::newRow("a directory") << Start::Directory << " (no catalogue)"
                                 << "no catalogue: board2.TDA it could not be opened (Is a directory)"
                                 << "start the program in another folder";
    QTest::newRow("a FIFO") << Start::Fifo << " (no catalogue)"
                            << "no catalogue: board2.TDA"
                            << "start the program in another folder";
    QTest::newRow("a link loop")
        << Start::LinkLoop << " (no catalogue)"
        << "no catalogue: board2.TDA it could not be opened (Too many levels of symbolic links)"
        << "start the program in another folder";
    QTest::newRow("a name too long for its journal")
        << Start::JournalNameTooLong << " (browse only)"
        << "browse only: the name bbbb"
        << "is too long to keep its rollback journal beside it, so no design can be stored safely; give the file a "
           "shorter name";
}

void CatalogueStandingTest::startingSaysWhyDesignsCannotBeStored()
{
    QFETCH(Start, start);
    QFETCH(QString, caption);
    QFETCH(QString, line);
    QFETCH(QString, advice);
    // A box posted at start-up (a journal that could not be made) is read and closed.
    QStringList boxes;
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxes << box->text();
            box->done(0);
        }
    });
    closer.start(10);
    windows_ = std::make_unique<Windows>(SetUp(start).toStdString());
    TForm1& form = windows_->Form1;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCoreApplication::processEvents();
    for (const QString& box : boxes)
        QVERIFY2(box.contains(advice), qPrintable(box));

    QCOMPARE(form.windowTitle(), QStringLiteral("Board outline designer") + caption);
    auto* label = NamedChild<QLabel>(form, "StandingLabel");
    QCOMPARE(label->isVisible(), !line.isEmpty());
    if (line.isEmpty())
        QCOMPARE(label->text(), QString());
    else
        QVERIFY2(label->text().startsWith(line), qPrintable(label->text()));
    QVERIFY2(label->text().contains(advice), qPrintable(label->text()));
    // The line lies inside the measurements area, which grows to hold it,
    // and the window with it.
    auto* area = NamedChild<QFrame>(form, "MeasurementsArea");
    QVERIFY(area->geometry().top() > windows_->Controls.Panel1->geometry().bottom());
    if (label->isVisible()) {
        QVERIFY(label->geometry().bottom() < area->height());
        QVERIFY(label->geometry().top() >= NamedChild<QLabel>(form, "WidePointLabel")->geometry().bottom());
    }
    QVERIFY(form.height() > area->geometry().bottom());

    // A design changed keeps the word in the caption, before its "*".
    windows_->Controls.TrackBar7->setValue(30);
    QCOMPARE(form.windowTitle(), QStringLiteral("Board outline designer") + caption + '*');
}

QTEST_MAIN(CatalogueStandingTest)
#include "test_catalogue_standing.moc"
