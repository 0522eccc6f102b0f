// SPDX-License-Identifier: GPL-3.0-or-later
// Random user actions on the real main window: sliders moved by keys and by
// dragging, Add, Save, Delete, browsing, the description dialog, and the
// program closed and started again. After every restart, every design that
// a command reported stored must be in the catalogue with its sliders and
// description; browsing must show designs exactly as they were stored.
//
// The run is seeded: the same actions on every run. BOARD_MONKEY_ACTIONS and
// BOARD_MONKEY_SEED make a longer or another run by hand.
#include "CatalogueFixture.h"
#include "tests/support/CloseQuestion.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <map>
#include <memory>
#include <random>

namespace {

struct Design {
    std::array<int, 7> sliders; // TrackBar1 .. TrackBar7
    std::array<QString, 4> description;
    friend bool operator==(const Design&, const Design&) = default;
};

QString describe(const Design& d)
{
    QStringList parts;
    for (int p : d.sliders)
        parts << QString::number(p);
    return parts.join(',') + " | " + QStringList(d.description.begin(), d.description.end()).join(" / ");
}

// Types `text` as key presses (QTest's key clicks take ASCII only).
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

int envOr(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

} // namespace

class CatalogueMonkeyTest : public QObject {
    Q_OBJECT

private slots:
    void randomActionsLoseNoStoredDesign();

private:
    void start();
    void restart();
    QSlider* slider(int n) const;
    Design shown() const;
    void pressExpectingNoError(QAbstractButton* button);
    void pressExpectingNotStored(QAbstractButton* button, const QString& name);
    void moveSlider();
    void describeDesign();
    void checkCatalogue();

    std::mt19937 rng_;
    std::unique_ptr<Windows> windows_;
    std::map<QString, Design> stored_; // what the commands reported stored
    int actions_ = 0;
};

void CatalogueMonkeyTest::start()
{
    windows_ = std::make_unique<Windows>();
    windows_->Form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&windows_->Form1));
}

// Closes the window as a user would, answering the question about a design
// not stored with Save or Discard, and starts the program again.
void CatalogueMonkeyTest::restart()
{
    const Design d = shown();
    const bool save = rng_() % 2 != 0;
    {
        CloseQuestion answer(save ? QMessageBox::Save : QMessageBox::Discard);
        windows_->Form1.close();
        QVERIFY2(answer.errors.isEmpty(), qPrintable(answer.errors.join('\n')));
        if (answer.asked && save)
            stored_[windows_->Session.CurrentBoard.Name()] = d;
    }
    QVERIFY(!windows_->Form1.isVisible());
    windows_.reset();
    start();
    checkCatalogue();
}

QSlider* CatalogueMonkeyTest::slider(int n) const
{
    const Form1Controls& f = windows_->Controls;
    QSlider* const sliders[] = {f.TrackBar1, f.TrackBar2, f.TrackBar3, f.TrackBar4,
                                f.TrackBar5, f.TrackBar6, f.TrackBar7};
    return sliders[n - 1];
}

// The design as the window shows it: the sliders and the description list.
Design CatalogueMonkeyTest::shown() const
{
    Design d;
    for (int n = 1; n <= 7; ++n)
        d.sliders[size_t(n - 1)] = slider(n)->value();
    const QListWidget* list = windows_->Controls.ListBox1;
    for (int i = 0; i < 4; ++i)
        d.description[size_t(i)] = i < list->count() ? list->item(i)->text() : QString();
    return d;
}

void CatalogueMonkeyTest::pressExpectingNoError(QAbstractButton* button)
{
    bool errorShown = false;
    QString text;
    // A timer of this call's own: it goes with the call if no box came up.
    QTimer watch;
    watch.setSingleShot(true);
    connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            errorShown = true;
            text = box->text();
            box->done(0);
        }
    });
    watch.start(0);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY2(!errorShown, qPrintable(QString("action %1: %2").arg(actions_).arg(text)));
}

// A command that must say that the design shown is not stored, naming it.
void CatalogueMonkeyTest::pressExpectingNotStored(QAbstractButton* button, const QString& name)
{
    QString text;
    QTimer watch;
    watch.setSingleShot(true);
    connect(&watch, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text();
            box->done(0);
        }
    });
    watch.start(0);
    QTest::mouseClick(button, Qt::LeftButton);
    const QString naming = name.isEmpty() ? QStringLiteral("The design shown") : "\"" + name + "\"";
    QVERIFY2(text.contains(naming) && text.contains("is not stored"),
             qPrintable(QString("action %1: %2").arg(actions_).arg(text)));
}

void CatalogueMonkeyTest::moveSlider()
{
    QSlider* s = slider(1 + int(rng_() % 7));
    switch (rng_() % 3) {
    case 0: { // arrow keys
        s->setFocus();
        const int presses = 1 + int(rng_() % 5);
        for (int i = 0; i < presses; ++i)
            QTest::keyClick(s, rng_() % 2 ? Qt::Key_Right : Qt::Key_Left);
        break;
    }
    case 1: // a page at a time
        s->setFocus();
        QTest::keyClick(s, rng_() % 2 ? Qt::Key_PageUp : Qt::Key_PageDown);
        break;
    default: { // a click somewhere on the groove jumps towards it
        const QPoint at(int(rng_() % uint32_t(s->width())), s->height() / 2);
        QTest::mouseClick(s, Qt::LeftButton, {}, at);
        break;
    }
    }
}

// Opens the description dialog and types four lines, then "Ok" or "Close".
void CatalogueMonkeyTest::describeDesign()
{
    static const QString alphabet = QStringLiteral("abcdefghij KLMNOP 0123456789 éüßÆ-.,");
    const bool ok = rng_() % 3 != 0;
    std::array<QString, 4> lines;
    for (QString& line : lines) {
        const int length = int(rng_() % 45); // the dialog keeps 40
        for (int i = 0; i < length; ++i)
            line += alphabet[int(rng_() % uint32_t(alphabet.size()))];
    }
    TForm3& dialog = windows_->Form3;
    QTimer type;
    type.setSingleShot(true);
    connect(&type, &QTimer::timeout, [&] {
        QLineEdit* const edits[] = {dialog.Edit1, dialog.Edit2, dialog.Edit3, dialog.Edit4};
        for (int i = 0; i < 4; ++i) {
            edits[i]->clear();
            typeText(edits[i], lines[size_t(i)]);
        }
        QTest::mouseClick(ok ? dialog.Button1 : dialog.Button2, Qt::LeftButton);
    });
    type.start(0);
    const Design before = shown();
    QTest::mouseClick(windows_->Controls.Button7, Qt::LeftButton);
    const Design after = shown();
    if (!ok) {
        QCOMPARE(after.description, before.description);
        return;
    }
    for (int i = 0; i < 4; ++i)
        QCOMPARE(after.description[size_t(i)], lines[size_t(i)].left(40));
}

// Every design stored is there, as it was stored, and nothing else. Read by
// a second copy, which browses only, so the window's cursor stays put.
void CatalogueMonkeyTest::checkCatalogue()
{
    Tdata data;
    SetUpCatalogue(data);
    QVERIFY(data.Open());
    QCOMPARE(data.writeAccess().status, TdataResult::HeldByAnotherCopy);
    QCOMPARE(data.entries(), int32_t(stored_.size()));
    BoardRecord r;
    for (const auto& [name, design] : stored_) {
        const int32_t i = data.Find(name.toStdString());
        QVERIFY2(i >= 0, qPrintable(QString("action %1: %2 lost").arg(actions_).arg(name)));
        QVERIFY(data.Get(i, r.data()));
        Design found{TrackBarOrder(r.Positions()), {}};
        for (int line = 0; line < 4; ++line)
            found.description[size_t(line)] = r.Description(line);
        QVERIFY2(found == design, qPrintable(QString("action %1: %2 is %3, stored as %4")
                                                 .arg(actions_)
                                                 .arg(name, describe(found), describe(design))));
    }
}

void CatalogueMonkeyTest::randomActionsLoseNoStoredDesign()
{
    const int total = envOr("BOARD_MONKEY_ACTIONS", 400);
    rng_.seed(uint32_t(envOr("BOARD_MONKEY_SEED", 20261215)));
    WorkingDirectory dir;
    start();
    int adds = 0, saves = 0, deletes = 0, browses = 0, restarts = 0;
    for (actions_ = 1; actions_ <= total; ++actions_) {
        const Form1Controls& f = windows_->Controls;
        const DesignSession& session = windows_->Session;
        const uint32_t roll = rng_() % 100;
        if (roll < 35) {
            moveSlider();
        } else if (roll < 50) { // Add
            const Design d = shown();
            pressExpectingNoError(f.Button3);
            stored_[session.CurrentBoard.Name()] = d;
            ++adds;
        } else if (roll < 62) { // Save: again under its name, or as new
            const Design d = shown();
            pressExpectingNoError(f.Button4);
            stored_[session.CurrentBoard.Name()] = d;
            ++saves;
        } else if (roll < 70) { // Delete: of a design not stored, it says so
            const QString name = session.CurrentBoard.Name();
            if (session.data2.keyIndex().find(name.toStdString()) < 0) {
                pressExpectingNotStored(f.Button5, name);
            } else {
                pressExpectingNoError(f.Button5);
                if (session.data2.keyIndex().find(name.toStdString()) < 0)
                    deletes += int(stored_.erase(name));
            }
        } else if (roll < 88) { // browse: the design shown is the one stored
            const bool up = rng_() % 3 != 0;
            const int32_t before = session.data2.curr_index();
            pressExpectingNoError(up ? f.UpDown1->upArrow() : f.UpDown1->downArrow());
            if (session.data2.curr_index() != before) {
                ++browses;
                const Design& expect = stored_[session.CurrentBoard.Name()];
                QVERIFY2(shown() == expect,
                         qPrintable(QString("action %1: browsing shows %2 as %3, stored as %4")
                                        .arg(actions_)
                                        .arg(session.CurrentBoard.Name(), describe(shown()), describe(expect))));
            }
        } else if (roll < 96) {
            describeDesign();
        } else {
            restart();
            ++restarts;
        }
        if (QTest::currentTestFailed())
            return;
    }
    restart();
    qInfo("%d actions: %d adds, %d saves, %d deletes, %d designs browsed, %d restarts; %zu designs stored", total, adds,
          saves, deletes, browses, restarts + 1, stored_.size());
    QVERIFY(adds > 0 && saves > 0 && deletes > 0 && browses > 0 && restarts > 0);
}

QTEST_MAIN(CatalogueMonkeyTest)
#include "test_catalogue_monkey.moc"
