// SPDX-License-Identifier: GPL-3.0-or-later
// The design browser ("Designs...", Ctrl+O) on the real main window: typing
// filters, the keys move, Enter shows a design as a browse step, Delete
// deletes as the window's own Delete does; in a writable catalogue and in
// one that another copy holds.
#include "forms/DesignBrowser.h"

#include "catalogue/Tdata.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/CloseQuestion.h"
#include "tests/support/ErrorBoxWatcher.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

struct Stored {
    QString name;
    QString description;
    int32_t length; // LengthExtra, which TrackBar3 shows
};

const QList<Stored> Designs{
    {"Cedar Fish", "Paulownia core", 210}, {"Gun", "Balsa, for Chloé", 220},
    {"Longboard", "CEDAR glassed", 230},   {"Égg", "Twin fin", 240},
    {"Mini", "cedar rails, twin", 250},
};

QByteArray CatalogueOfDesigns()
{
    QByteArray file = CatalogueHeader(268, int32_t(Designs.size()), int32_t(Designs.size()));
    for (const Stored& d : Designs)
        file += DesignSlot(d.name, Sliders{0, 0, d.length, 600, 0, 0, 0}, d.description);
    return file;
}

// The names the browser lists, top to bottom.
QStringList Listed(const DesignBrowser& browser)
{
    QStringList names;
    const QAbstractItemModel* model = browser.list()->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString().section('\n', 0, 0);
    return names;
}

// How many pixels of `picture` are `colour`.
int PixelsOf(const QImage& picture, TColor colour)
{
    const QRgb wanted = qRgb(int(colour >> 16), int((colour >> 8) & 0xFF), int(colour & 0xFF));
    int count = 0;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            count += (rgb.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
    return count;
}

// The picture's black pixels, where the readouts' scan looks.
QList<QPoint> BlackPixels(const QImage& picture)
{
    QList<QPoint> black;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if ((rgb.pixel(x, y) & 0xFFFFFF) == 0)
                black << QPoint(x, y);
    return black;
}

// Types `text` one character at a time, letters outside ASCII as a
// keyboard's text without a key code.
void Type(QWidget* widget, const QString& text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

class DesignBrowserTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        workingDirectory_ = std::make_unique<WorkingDirectory>();
        WriteCatalogue(workingDirectory_->catalogue(), CatalogueOfDesigns());
    }
    void cleanup()
    {
        windows_.reset();
        holder_.reset();
        workingDirectory_.reset();
    }

    void filterByNameAndDescription_data();
    void filterByNameAndDescription();
    void keysMoveTheSelection();
    void enterShowsTheDesignAsABrowseStep();
    void doubleClickShowsTheDesign();
    void deleteInTheFilterEditsTheText_data();
    void deleteInTheFilterEditsTheText();
    void deleteWithUndo_data();
    void deleteWithUndo();
    void compareOutlineAppearsAndGoes_data();
    void compareOutlineAppearsAndGoes();

private:
    void Start(bool heldByAnotherCopy = false)
    {
        if (heldByAnotherCopy) {
            holder_ = std::make_unique<Tdata>();
            holder_->setPath(workingDirectory_->catalogue().toStdString());
            holder_->setDataSize(268);
            holder_->setKeySize(21);
            QVERIFY(holder_->Open());
        }
        windows_ = std::make_unique<Windows>(workingDirectory_->catalogue().toStdString());
        windows_->Form1.show();
        QVERIFY(QTest::qWaitForWindowExposed(&windows_->Form1));
    }

    // Opens the browser with Ctrl+O and runs `act` on it while it is shown;
    // a browser that `act` leaves open is cancelled.
    void InBrowser(const std::function<void(DesignBrowser&)>& act, Qt::Key key = Qt::Key_O)
    {
        bool ran = false;
        Activate();
        QTimer::singleShot(0, [&] {
            auto* browser = qobject_cast<DesignBrowser*>(QApplication::activeModalWidget());
            if (!browser)
                return;
            ran = true;
            act(*browser);
            if (browser->isVisible())
                browser->reject();
        });
        Press(key);
        QVERIFY2(ran, "Ctrl+O showed no design browser");
    }

    // Ctrl+`key` (Escape alone) pressed on the main window, as its shortcuts take keys once
    // it is active.
    void Shortcut(Qt::Key key)
    {
        Activate();
        Press(key);
    }
    void Activate()
    {
        windows_->Form1.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&windows_->Form1));
    }
    void Press(Qt::Key key)
    {
        TForm1& form = windows_->Form1;
        QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, key,
                        key == Qt::Key_Escape ? Qt::NoModifier : Qt::ControlModifier);
    }

    DesignSession& Session() { return windows_->Session; }

    std::unique_ptr<WorkingDirectory> workingDirectory_;
    std::unique_ptr<Tdata> holder_;
    std::unique_ptr<Windows> windows_;
};

void DesignBrowserTest::filterByNameAndDescription_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("nothing typed: all in name order")
        << "" << QStringList{"Cedar Fish", "Égg", "Gun", "Longboard", "Mini"};
    QTest::newRow("name and descriptions, any case") << "cedar" << QStringList{"Cedar Fish", "Longboard", "Mini"};
    QTest::newRow("later characters narrow") << "cedar r" << QStringList{"Mini"};
    QTest::newRow("a letter the code page folds") << "CHLOÉ" << QStringList{"Gun"};
    QTest::newRow("in a name only") << "égg" << QStringList{"Égg"};
    QTest::newRow("found nowhere") << "cedar x" << QStringList{};
    QTest::newRow("a character no design can hold") << "twin ł" << QStringList{};
}

// Typed one character at a time, as a user types.
void DesignBrowserTest::filterByNameAndDescription()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, listed);
    Start();
    InBrowser([&](DesignBrowser& browser) {
        Type(browser.filterEdit(), typed);
        QTRY_VERIFY(browser.counted());
        QCOMPARE(Listed(browser), listed);
        QCOMPARE(browser.countLabel()->text(), QStringLiteral("%1 of 5 designs").arg(listed.size()));
        // Taking the filter back widens the list again.
        browser.filterEdit()->clear();
        QTRY_VERIFY(browser.counted());
        QCOMPARE(Listed(browser).size(), 5);
    });
}

void DesignBrowserTest::keysMoveTheSelection()
{
    Start();
    InBrowser([&](DesignBrowser& browser) {
        QCOMPARE(browser.list()->currentIndex().row(), 0);
        QTest::keyClick(browser.filterEdit(), Qt::Key_Down); // from the filter
        QTest::keyClick(browser.filterEdit(), Qt::Key_Down);
        QCOMPARE(browser.list()->currentIndex().row(), 2);
        QTest::keyClick(browser.filterEdit(), Qt::Key_Up);
        QCOMPARE(browser.list()->currentIndex().row(), 1);
        QTest::keyClick(browser.filterEdit(), Qt::Key_PageDown);
        QCOMPARE(browser.list()->currentIndex().row(), 4);
        QTest::keyClick(browser.list(), Qt::Key_PageUp);
        QCOMPARE(browser.list()->currentIndex().row(), 0);
    });
}

void DesignBrowserTest::enterShowsTheDesignAsABrowseStep()
{
    Start();
    Form1Controls& c = windows_->Controls;
    InBrowser([&](DesignBrowser& browser) {
        Type(browser.filterEdit(), "CEDAR");
        QTRY_VERIFY(browser.counted());
        QTest::keyClick(browser.filterEdit(), Qt::Key_Down);
        QTest::keyClick(browser.filterEdit(), Qt::Key_Return);
        QVERIFY(!browser.isVisible());
    });
    QCOMPARE(Session().CurrentBoard.Name(), QString("Longboard"));
    QCOMPARE(c.TrackBar3->value(), 230);
    QCOMPARE(c.ListBox1->item(0)->text(), QString("CEDAR glassed"));

    // The arrows go on from the design shown.
    QTest::mouseClick(c.UpDown1->upArrow(), Qt::LeftButton);
    QCOMPARE(Session().CurrentBoard.Name(), QString("Mini"));

    Shortcut(Qt::Key_Z);
    Shortcut(Qt::Key_Z);
    QCOMPARE(Session().CurrentBoard.Name(), QString());
    QCOMPARE(c.TrackBar3->value(), 100);
    QCOMPARE(c.ListBox1->item(0)->text(), QString());
    Shortcut(Qt::Key_Y);
    QCOMPARE(Session().CurrentBoard.Name(), QString("Longboard"));
    QCOMPARE(c.TrackBar3->value(), 230);
}

void DesignBrowserTest::doubleClickShowsTheDesign()
{
    Start();
    InBrowser([&](DesignBrowser& browser) {
        QListView* list = browser.list();
        const QRect third = list->visualRect(list->model()->index(2, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third.center());
    });
    QCOMPARE(Session().CurrentBoard.Name(), QString("Gun"));
    QCOMPARE(windows_->Controls.TrackBar3->value(), 220);
}

void DesignBrowserTest::deleteInTheFilterEditsTheText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("left");
    QTest::newRow("empty filter") << "" << 0 << "";
    QTest::newRow("cursor at the end, right after typing") << "twin" << 4 << "twin";
    QTest::newRow("cursor inside") << "twin" << 1 << "tin";
}

// Delete in the filter is a text field's Delete: it deletes the character
// after the cursor or nothing, never a design.
void DesignBrowserTest::deleteInTheFilterEditsTheText()
{
    QFETCH(QString, typed);
    QFETCH(int, cursor);
    QFETCH(QString, left);
    Start();
    InBrowser([&](DesignBrowser& browser) {
        Type(browser.filterEdit(), typed);
        QTRY_VERIFY(browser.counted());
        browser.filterEdit()->setCursorPosition(cursor);
        QTest::keyClick(browser.filterEdit(), Qt::Key_Delete);
        QCOMPARE(browser.filterEdit()->text(), left);
        QTRY_VERIFY(browser.counted());
        QVERIFY2(!browser.countLabel()->text().contains("Deleted"), qPrintable(browser.countLabel()->text()));
    });
    QCOMPARE(Session().data2.Count(), 5);
    QVERIFY(!windows_->Controls.History->steps().canUndo());
}

void DesignBrowserTest::deleteWithUndo_data()
{
    QTest::addColumn<bool>("held");
    QTest::addColumn<bool>("undoInBrowser"); // Ctrl+Z on the browser's list, or on the window after it
    QTest::newRow("writable, undone in the window") << false << false;
    QTest::newRow("writable, undone in the browser") << false << true;
    QTest::newRow("held by another copy") << true << false;
}

// Delete on the list takes the selected design, shown or not, through the
// window's own Delete and its undo, and the count line names it; where the
// catalogue can only be browsed it says why and deletes nothing.
void DesignBrowserTest::deleteWithUndo()
{
    QFETCH(bool, held);
    QFETCH(bool, undoInBrowser);
    Start(held);
    Tdata& data = Session().data2;
    if (undoInBrowser)
        windows_->Controls.TrackBar7->setValue(40); // a step of the window's, before the browser
    ErrorBoxWatcher box;
    InBrowser([&](DesignBrowser& browser) {
        Type(browser.filterEdit(), "twin");
        QTRY_VERIFY(browser.counted());
        QCOMPARE(Listed(browser), (QStringList{"Égg", "Mini"}));
        QTest::keyClick(browser.list(), Qt::Key_Down);
        box.arm();
        QTest::keyClick(browser.list(), Qt::Key_Delete);
        QVERIFY(browser.isVisible());
        QCOMPARE(Listed(browser), held ? (QStringList{"Égg", "Mini"}) : QStringList{"Égg"});
        if (held)
            return;
        QTRY_VERIFY(browser.counted());
        QCOMPARE(browser.countLabel()->text(),
                 QStringLiteral("1 of 4 designs. Deleted \"Mini\": Ctrl+Z brings it back."));
        if (!undoInBrowser)
            return;
        QTest::keyClick(browser.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Listed(browser), (QStringList{"Égg", "Mini"}));
        QTRY_VERIFY(browser.counted());
        QCOMPARE(browser.countLabel()->text(), QStringLiteral("2 of 5 designs. \"Mini\" is back."));
        // Only what was deleted here: a second Ctrl+Z undoes nothing of the window's.
        QTest::keyClick(browser.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(windows_->Controls.TrackBar7->value(), 40);
    });
    QCOMPARE(box.shown, held);
    if (held) {
        QVERIFY2(box.text.contains("can only be browsed"), qPrintable(box.text));
        QCOMPARE(data.Count(), 5);
        QVERIFY(!windows_->Controls.History->steps().canUndo());
        return;
    }
    if (!undoInBrowser) {
        QCOMPARE(data.Count(), 4);
        QCOMPARE(data.Find("Mini"), -1);
        QCOMPARE(Session().CurrentBoard.Name(), QString()); // the design shown stays
        Shortcut(Qt::Key_Z);
    }
    QCOMPARE(data.Count(), 5);
    BoardRecord back;
    QVERIFY(data.Get(data.Find("Mini"), back.data()));
    QCOMPARE(back.Description(0), QString("cedar rails, twin"));
    QCOMPARE(back.Positions().LengthExtra, 250);
    InBrowser([&](DesignBrowser& browser) { QCOMPARE(Listed(browser).size(), 5); });
}

void DesignBrowserTest::compareOutlineAppearsAndGoes_data()
{
    QTest::addColumn<Qt::Key>("removedBy"); // Escape, or Ctrl+K again
    QTest::newRow("Escape") << Qt::Key_Escape;
    QTest::newRow("Compare with... again") << Qt::Key_K;
}

// The second design is drawn in its light colour behind the design on both
// windows; the design's own black pixels, and so the readouts, stay as
// they were; taken away, nothing of it is left.
void DesignBrowserTest::compareOutlineAppearsAndGoes()
{
    QFETCH(Qt::Key, removedBy);
    Start();
    TForm1& form = windows_->Form1;
    Form1Controls& c = windows_->Controls;
    auto readouts = [&c] { return QStringList{c.Edit1->text(), c.Edit2->text(), c.Edit3->text()}; };
    const QStringList before = readouts();
    const QList<QPoint> black = BlackPixels(form.picture());
    QVERIFY(black.size() > 500); // the design is drawn
    const QSize size = form.size();
    QCOMPARE(PixelsOf(form.picture(), clCompare), 0);

    InBrowser(
        [&](DesignBrowser& browser) {
            QCOMPARE(browser.windowTitle(), QString("Compare with"));
            Type(browser.filterEdit(), "longboard");
            QTRY_VERIFY(browser.counted());
            QTest::keyClick(browser.filterEdit(), Qt::Key_Return);
        },
        Qt::Key_K);

    QVERIFY(Session().Compare);
    QCOMPARE(Session().CurrentBoard.Name(), QString()); // the design shown stays
    QVERIFY(PixelsOf(form.picture(), clCompare) > 200);
    QVERIFY(PixelsOf(windows_->Form2.picture(), clCompare) > 200);
    QCOMPARE(readouts(), before);
    QCOMPARE(BlackPixels(form.picture()), black);
    auto* label = NamedChild<QLabel>(form, "CompareLabel");
    QVERIFY(label->isVisible());
    QVERIFY2(label->text().startsWith("Against \"Longboard\" (grey outline): length +") ||
                 label->text().startsWith("Against \"Longboard\" (grey outline): length −"),
             qPrintable(label->text()));
    // Below what the window adds under Panel1, the window grown to hold it.
    QVERIFY(label->geometry().top() > NamedChild<QFrame>(form, "MeasurementsArea")->geometry().bottom());
    QVERIFY(form.height() > label->geometry().bottom());
    QCOMPARE(form.height(), size.height() + label->height() + 7);

    // The design moves over it: the readouts are the design's alone.
    c.TrackBar7->setValue(40);
    const QStringList moved = readouts();
    QVERIFY(moved != before);

    Shortcut(removedBy);
    QVERIFY(!Session().Compare);
    QCOMPARE(PixelsOf(form.picture(), clCompare), 0);
    QCOMPARE(PixelsOf(windows_->Form2.picture(), clCompare), 0);
    QCOMPARE(readouts(), moved);
    QVERIFY(!label->isVisible());
    QCOMPARE(form.size(), size);
    c.TrackBar7->setValue(0);
    QCOMPARE(readouts(), before);
}

QTEST_MAIN(DesignBrowserTest)
#include "test_design_browser.moc"
