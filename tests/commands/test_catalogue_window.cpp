// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue commands through the real main window: buttons, arrows and
// the description dialog pressed as a user would, on the offscreen platform.
#include "catalogue/Tdata.h"
#include "tests/support/CatalogueFile.h"
#include "tests/support/CloseQuestion.h"
#include "tests/support/ErrorBoxWatcher.h"
#include "tests/support/RedrawSpy.h"
#include "tests/support/WindowFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

int32_t I32(const QByteArray& bytes, int offset)
{
    int32_t v;
    memcpy(&v, bytes.constData() + offset, 4);
    return qFromLittleEndian(v);
}

QString ShortString(const QByteArray& bytes, int offset)
{
    return QString::fromLatin1(bytes.mid(offset + 1, uchar(bytes[offset])));
}

// Designs written straight into a catalogue file.
QByteArray CatalogueOf(const QList<QPair<QString, Sliders>>& designs)
{
    QByteArray file = CatalogueHeader(268, int32_t(designs.size()), int32_t(designs.size()));
    for (const auto& [name, sliders] : designs)
        file += DesignSlot(name, sliders);
    return file;
}

} // namespace

class CatalogueWindowTest : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init() { enterWorkingDirectory(); }
    void cleanup() { closeAll(); }

    void addSaveDeleteLeaveTheirBytesInTheFile();
    void browsingSetsSlidersAndRedrawsOncePerMovedSlider();
    void browsingArrowsAtTheEnds();
    void browsingReachesEveryDesign_data();
    void browsingReachesEveryDesign();
    void lowerArrowAfterAddStepsBack();
    void browsingToAnotherPanPansTheZoomWindow();
    void descriptionDialog_data();
    void descriptionDialog();
    void catalogueThatCannotOpen();
    void storesInTheCatalogueNamed();
    void namedCatalogueThatCannotOpen_data();
    void namedCatalogueThatCannotOpen();

private:
    // The windows on the catalogue `catalogue`, a path as --catalogue takes it.
    void Start(const QString& catalogue = "board2.TDA")
    {
        buildWindows(DesignCatalogue::pathOf(catalogue));
        Form1->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1));
    }
    void Press(const char* name)
    {
        auto* widget = Form1->findChild<QWidget*>(name);
        QVERIFY2(widget, name);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    void Arrow(const char* which) // "up" or "down"
    {
        auto* arrow = Controls->UpDown1->findChild<QToolButton*>(which);
        QVERIFY2(arrow, which);
        QTest::mouseClick(arrow, Qt::LeftButton);
    }
    QStringList ListBoxLines() const
    {
        QStringList lines;
        for (int i = 0; i < Controls->ListBox1->count(); ++i)
            lines << Controls->ListBox1->item(i)->text();
        return lines;
    }
    void WriteDesigns(const QList<QPair<QString, Sliders>>& designs)
    {
        WriteCatalogue(workingDirectory_->catalogue(), CatalogueOf(designs));
    }
};

void CatalogueWindowTest::addSaveDeleteLeaveTheirBytesInTheFile()
{
    Start();
    Press("Button3"); // Add: Board nr 0 at the defaults
    Controls->TrackBar7->setValue(25);
    Press("Button3"); // Add: Board nr 1
    Controls->TrackBar1->setValue(77);
    Press("Button4"); // Save: Board nr 1 again, now with TrackBar1 at 77
    Press("Button3"); // Add: Board nr 2
    Press("Button5"); // Delete Board nr 2: slot 2 freed
    QCOMPARE(Session->data2.Count(), 2);
    CloseQuestion user(QMessageBox::Discard); // the deleted design is not stored
    Form1->close();                           // writes the header back
    QCOMPARE(user.asked, 1);

    QFile f(workingDirectory_->catalogue());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    QCOMPARE(file.size(), 500 + 3 * 268);
    QCOMPARE(I32(file, 8), 0);    // keyPos
    QCOMPARE(I32(file, 12), 268); // DataSize
    QCOMPARE(I32(file, 16), 21);  // keySize
    QCOMPARE(I32(file, 20), 2);   // Count
    QCOMPARE(I32(file, 24), 3);   // slots
    QCOMPARE(I32(file, 28), 2);   // the free chain starts at slot 2
    QVERIFY(file.mid(288, 212) == QByteArray(212, '\0'));

    const QByteArray slot0 = file.mid(500, 268), slot1 = file.mid(768, 268), slot2 = file.mid(1036, 268);
    QCOMPARE(ShortString(slot0, 0), QString("Board nr 0"));
    QCOMPARE(I32(slot0, 196), 100); // LengthExtra
    QCOMPARE(I32(slot0, 200), 600); // ZoomPan
    QCOMPARE(I32(slot0, 212), 0);   // WidthExtra
    QCOMPARE(ShortString(slot1, 0), QString("Board nr 1"));
    QCOMPARE(I32(slot1, 188), 77);
    QCOMPARE(I32(slot1, 212), 25);
    QCOMPARE(int(slot2[0]), 0);  // free mark
    QCOMPARE(I32(slot2, 4), -1); // end of the chain
}

void CatalogueWindowTest::browsingSetsSlidersAndRedrawsOncePerMovedSlider()
{
    // Two sliders differ from the defaults; one value lies beyond its range.
    Sliders stored;
    stored.SideRadius = 999; // range -100 to 200
    stored.WidthExtra = 40;
    WriteDesigns({{"Board nr 0", stored}});
    Start();
    RedrawSpy spy(*Form1);
    Arrow("up");
    QCOMPARE(Controls->TrackBar2->value(), 200);
    QCOMPARE(Controls->TrackBar7->value(), 40);
    QCOMPARE(spy.runs(), 2);
    QCOMPARE(spy.last().edit3, QString("440"));
    QCOMPARE(ListBoxLines(), (QStringList{"", "", "", ""}));
    QCOMPARE(Session->CurrentBoard.Name(), QString("Board nr 0"));
}

void CatalogueWindowTest::browsingArrowsAtTheEnds()
{
    WriteDesigns({{"Board nr 2", Sliders{0, 0, 200, 600, 0, 0, 0}}, {"Board nr 10", Sliders{0, 0, 300, 600, 0, 0, 0}}});
    Start();
    Arrow("down"); // the arrows' own position is 0: not reported
    QCOMPARE(Session->CurrentBoard.Name(), QString());
    Arrow("up");
    QCOMPARE(Session->CurrentBoard.Name(), QString("Board nr 10")); // name order
    QCOMPARE(Controls->TrackBar3->value(), 300);
    Arrow("up");
    QCOMPARE(Session->CurrentBoard.Name(), QString("Board nr 2"));
    RedrawSpy spy(*Form1);
    Arrow("up"); // past the last: nothing changes
    QCOMPARE(Session->CurrentBoard.Name(), QString("Board nr 2"));
    QCOMPARE(Controls->TrackBar3->value(), 200);
    QCOMPARE(spy.runs(), 0);
    Arrow("down");
    QCOMPARE(Session->CurrentBoard.Name(), QString("Board nr 10"));
    QCOMPARE(spy.runs(), 1);
}

namespace {

// Designs "Design 001" to "Design <count>", each with its number in
// LengthExtra above 200: the name and TrackBar3 tell which one is shown.
QList<QPair<QString, Sliders>> NumberedDesigns(int count)
{
    QList<QPair<QString, Sliders>> designs;
    for (int n = 1; n <= count; ++n)
        designs.append({QStringLiteral("Design %1").arg(n, 3, 10, QChar('0')), Sliders{0, 0, 200 + n, 600, 0, 0, 0}});
    return designs;
}

} // namespace

void CatalogueWindowTest::browsingReachesEveryDesign_data()
{
    QTest::addColumn<int>("ups");
    QTest::addColumn<int>("downs");
    QTest::addColumn<int>("shown"); // the design's number
    QTest::newRow("140 up") << 140 << 0 << 140;
    QTest::newRow("up to the last") << 150 << 0 << 150;
    QTest::newRow("up past the last") << 155 << 0 << 150;
    QTest::newRow("to the last and back to the first") << 150 << 149 << 1;
    QTest::newRow("back past the first") << 150 << 160 << 1;
    QTest::newRow("down at the start") << 0 << 3 << 0;
}

// The arrows step through the catalogue's name order for as long as there
// is a design to go to, whatever the control's own position.
void CatalogueWindowTest::browsingReachesEveryDesign()
{
    QFETCH(int, ups);
    QFETCH(int, downs);
    QFETCH(int, shown);
    WriteDesigns(NumberedDesigns(150));
    Start();
    for (int i = 0; i < ups; ++i)
        Arrow("up");
    for (int i = 0; i < downs; ++i)
        Arrow("down");
    if (shown == 0) {
        QCOMPARE(Session->CurrentBoard.Name(), QString());
        QCOMPARE(Controls->TrackBar3->value(), 100);
        return;
    }
    QCOMPARE(Session->CurrentBoard.Name(), QStringLiteral("Design %1").arg(shown, 3, 10, QChar('0')));
    QCOMPARE(Controls->TrackBar3->value(), 200 + shown);

    // At either end a further press changes nothing and redraws nothing.
    RedrawSpy spy(*Form1);
    Arrow(downs > 0 ? "down" : "up");
    if (shown == 1 || shown == 150) {
        QCOMPARE(Session->CurrentBoard.Name(), QStringLiteral("Design %1").arg(shown, 3, 10, QChar('0')));
        QCOMPARE(Controls->TrackBar3->value(), 200 + shown);
        QCOMPARE(spy.runs(), 0);
    } else {
        QCOMPARE(Controls->TrackBar3->value(), 200 + shown + 1);
    }
}

// Add leaves the cursor on the new design while the arrows' own position
// is still 0: the lower arrow goes back from it all the same.
void CatalogueWindowTest::lowerArrowAfterAddStepsBack()
{
    WriteDesigns({{"Alder", Sliders{0, 0, 201, 600, 0, 0, 0}}, {"Birch", Sliders{0, 0, 202, 600, 0, 0, 0}}});
    Start();
    QCOMPARE(Controls->UpDown1->position(), 0);
    Controls->TrackBar3->setValue(380);
    Press("Button3"); // Add: "Board nr 2", after "Birch" in name order
    QCOMPARE(Session->CurrentBoard.Name(), QString("Board nr 2"));
    Arrow("down");
    QCOMPARE(Session->CurrentBoard.Name(), QString("Birch"));
    QCOMPARE(Controls->TrackBar3->value(), 202);
    Arrow("down");
    QCOMPARE(Session->CurrentBoard.Name(), QString("Alder"));
    Arrow("up");
    Arrow("up");
    QCOMPARE(Session->CurrentBoard.Name(), QString("Board nr 2"));
    QCOMPARE(Controls->TrackBar3->value(), 380);
}

void CatalogueWindowTest::browsingToAnotherPanPansTheZoomWindow()
{
    WriteDesigns({{"Board nr 0", Sliders{0, 0, 100, 0, 0, 0, 0}}});
    Start();
    const Outline before = Session->Drawing.ZoomPoints;
    Arrow("up");
    QCOMPARE(Controls->TrackBar4->value(), 0);
    const int d = qRound(Form2->width() * 600 / 100.0);
    QCOMPARE(Session->Drawing.ZoomPoints[0].X, before[0].X + d);
}

void CatalogueWindowTest::descriptionDialog_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("lines");
    const QString forty(40, 'w');
    QTest::newRow("Ok") << "Button1" << QStringList{forty, "", "third", ""};
    QTest::newRow("Close") << "Button2" << QStringList{"kept", "", "", ""};
    QTest::newRow("frame") << "frame" << QStringList{"kept", "", "", ""};
}

void CatalogueWindowTest::descriptionDialog()
{
    QFETCH(QString, action);
    QFETCH(QStringList, lines);
    Start();
    Session->CurrentBoard.SetDescription(0, "kept");
    QStringList offered;
    QTimer::singleShot(0, [&] {
        offered = {Form3->Edit1->text(), Form3->Edit2->text(), Form3->Edit3->text(), Form3->Edit4->text()};
        QLineEdit* edit1 = Form3->Edit1;
        edit1->clear();
        QTest::keyClicks(edit1, QString(45, 'w')); // the box takes 40
        QTest::keyClicks(Form3->Edit3, "third");
        if (action == "frame")
            Form3->close();
        else
            QTest::mouseClick(Form3->findChild<QWidget*>(action), Qt::LeftButton);
    });
    QTimer rescue; // ends the dialog rather than hang should the click miss
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [this] { Form3->hide(); });
    rescue.start(3000);

    Press("Button7");

    QCOMPARE(offered, (QStringList{"kept", "", "", ""}));
    QStringList now;
    for (int i = 0; i < 4; ++i)
        now << Session->CurrentBoard.Description(i);
    QCOMPARE(now, lines);
    QCOMPARE(ListBoxLines(), action == "Button1" ? lines : QStringList{});
}

void CatalogueWindowTest::catalogueThatCannotOpen()
{
    QDir(workingDirectory_->path()).mkdir("board2.TDA"); // nothing can be opened or created there
    Start();
    QVERIFY(!Session->data2.isOpen());
    QTRY_COMPARE(Controls->Edit1->text(), QString("1200")); // it still draws

    ErrorBoxWatcher watcher;
    watcher.arm();
    Press("Button3");
    QVERIFY(watcher.shown);
    QVERIFY(watcher.text.contains("not stored"));
    QVERIFY(watcher.text.contains("board2.TDA"));
    QCOMPARE(watcher.icon, QMessageBox::Critical);

    QCOMPARE(Session->CurrentBoard.Name(), QString()); // the design shown keeps its name

    ErrorBoxWatcher deleting;
    deleting.arm();
    Press("Button5"); // Delete finds nothing, and says so
    QVERIFY(deleting.shown);
    QVERIFY2(deleting.text.contains("was not deleted from"), qPrintable(deleting.text));
}

// A design added goes to the catalogue the window was given, made at
// start-up, and ./board2.TDA is never made.
void CatalogueWindowTest::storesInTheCatalogueNamed()
{
    QVERIFY(QDir(workingDirectory_->path()).mkdir("sub"));
    Start("sub/shop.TDA");
    QVERIFY(Session->data2.isOpen());
    Press("Button3");
    QCOMPARE(Session->data2.Count(), 1);
    Form1->close();
    QFile file(workingDirectory_->path() + "/sub/shop.TDA");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), 500 + 268);
    QCOMPARE(ShortString(file.readAll(), 500), QString("Board nr 0"));
    QVERIFY(!QFile::exists(workingDirectory_->catalogue()));
}

// A catalogue given to the window that cannot be opened stays closed: the
// window draws, and storing a design tells which file and why, leaving the
// file as it was.
void CatalogueWindowTest::namedCatalogueThatCannotOpen_data()
{
    QTest::addColumn<QString>("catalogue");
    QTest::addColumn<QByteArray>("content"); // empty: no file
    QTest::addColumn<QString>("why");        // after the path the catalogue shows
    QTest::newRow("missing directory") << "missing/shop.TDA" << QByteArray()
                                       << "missing/shop.TDA: it could not be opened (No such file or directory)";
    QTest::newRow("not a catalogue") << "notes.TDA" << QByteArray("shopping list\n")
                                     << "./notes.TDA: it is not a catalogue file";
}
void CatalogueWindowTest::namedCatalogueThatCannotOpen()
{
    QFETCH(QString, catalogue);
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    const QString path = workingDirectory_->path() + '/' + catalogue;
    if (!content.isEmpty())
        WriteCatalogue(path, content);
    Start(catalogue);
    QVERIFY(!Session->data2.isOpen());
    QTRY_COMPARE(Controls->Edit1->text(), QString("1200"));

    ErrorBoxWatcher watcher;
    watcher.arm();
    Press("Button3");
    QVERIFY(watcher.shown);
    QVERIFY2(watcher.text.contains("was not stored in " + why), qPrintable(watcher.text));
    CloseQuestion user(QMessageBox::Discard);
    Form1->close();
    QCOMPARE(QFile::exists(path), !content.isEmpty());
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
    }
    QVERIFY(!QFile::exists(workingDirectory_->catalogue()));
}

QTEST_MAIN(CatalogueWindowTest)
#include "test_catalogue_window.moc"
