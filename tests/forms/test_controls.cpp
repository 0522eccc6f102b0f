// The controls layer on a bare form: the event rules that the windows rely on.
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/Form.h"
#include "platform/TrackBar.h"
#include "platform/UpDown.h"
#include "tests/support/ErrorBoxWatcher.h"

#include <QMessageBox>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <stdexcept>

namespace {

class ControlsForm : public TForm {
public:
    ControlsForm() : TForm("ControlsForm") { SetClientSize(300, 200); }

    TTrackBar TrackBar{*this, "TrackBar"};
    TUpDown UpDown{*this, "UpDown"};
    TCheckBox CheckBox{*this, "CheckBox"};
    TButton Button{*this, "Button"};
};

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void trackBarSetInCode_data();
    void trackBarSetInCode();
    void trackBarKeys_data();
    void trackBarKeys();
    void upDownArrows_data();
    void upDownArrows();
    void checkBoxClick_data();
    void checkBoxClick();
    void handlerErrorShowsBoxAndGoesOn_data();
    void handlerErrorShowsBoxAndGoesOn();
};

void ControlsTest::trackBarSetInCode_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("changes");
    // Range -10..10 throughout.
    QTest::newRow("real change") << 0 << 5 << 5 << 1;
    QTest::newRow("same position") << 3 << 3 << 3 << 0;
    QTest::newRow("clamped above") << 0 << 99 << 10 << 1;
    QTest::newRow("clamped below") << 0 << -99 << -10 << 1;
    QTest::newRow("clamped to where it is") << 10 << 50 << 10 << 0;
}

void ControlsTest::trackBarSetInCode()
{
    QFETCH(int, start);
    QFETCH(int, set);
    QFETCH(int, position);
    QFETCH(int, changes);
    ControlsForm form;
    form.TrackBar.SetRange(-10, 10);
    form.TrackBar.SetPosition(start);
    int seen = 0;
    TObject* sender = nullptr;
    form.TrackBar.OnChange.Connect([&](TObject* s) {
        ++seen;
        sender = s;
    });

    form.TrackBar.SetPosition(set);

    QCOMPARE(form.TrackBar.Position(), position);
    QCOMPARE(seen, changes);
    if (changes)
        QCOMPARE(sender, &form.TrackBar);
}

void ControlsTest::trackBarKeys_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("changes");
    QTest::newRow("right") << 0 << int(Qt::Key_Right) << 1 << 1;
    QTest::newRow("left at the minimum") << -10 << int(Qt::Key_Left) << -10 << 0;
    QTest::newRow("end") << 0 << int(Qt::Key_End) << 10 << 1;
    QTest::newRow("end at the maximum") << 10 << int(Qt::Key_End) << 10 << 0;
    QTest::newRow("page up") << 0 << int(Qt::Key_PageUp) << 2 << 1;
}

void ControlsTest::trackBarKeys()
{
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, position);
    QFETCH(int, changes);
    ControlsForm form;
    form.TrackBar.SetRange(-10, 10);
    form.TrackBar.SetPosition(start);
    int seen = 0;
    form.TrackBar.OnChange.Connect([&](TObject*) { ++seen; });

    QTest::keyClick(form.TrackBar.Widget(), Qt::Key(key));

    QCOMPARE(form.TrackBar.Position(), position);
    QCOMPARE(seen, changes);
}

void ControlsTest::upDownArrows_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("arrows");
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<int>>("reported");
    QTest::newRow("up from 0") << 0 << QStringList{"up"} << 1 << QList<int>{btNext};
    QTest::newRow("down at 0") << 0 << QStringList{"down"} << 0 << QList<int>{};
    QTest::newRow("up at 100") << 100 << QStringList{"up"} << 100 << QList<int>{};
    QTest::newRow("down twice") << 50 << QStringList{"down", "down"} << 48 << QList<int>{btPrev, btPrev};
    QTest::newRow("up past the end") << 99 << QStringList{"up", "up"} << 100 << QList<int>{btNext};
    QTest::newRow("down then up") << 0 << QStringList{"down", "up", "down"} << 0 << QList<int>{btNext, btPrev};
}

void ControlsTest::upDownArrows()
{
    QFETCH(int, start);
    QFETCH(QStringList, arrows);
    QFETCH(int, position);
    QFETCH(QList<int>, reported);
    ControlsForm form;
    form.UpDown.SetRange(0, 100);
    form.UpDown.SetPosition(start);
    QList<int> seen;
    form.UpDown.OnClick.Connect([&](TObject* sender, TUDBtnType button) {
        QCOMPARE(sender, &form.UpDown);
        seen << button;
    });
    form.Show();

    for (const QString& arrow : arrows) {
        auto* button = form.UpDown.Widget()->findChild<QToolButton*>(arrow);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QCOMPARE(form.UpDown.Position(), position);
    QCOMPARE(seen, reported);
}

void ControlsTest::checkBoxClick_data()
{
    QTest::addColumn<bool>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("clicks");
    QTest::newRow("set to the state it has") << true << "set checked" << true << 0;
    QTest::newRow("set unchecked") << true << "set unchecked" << false << 1;
    QTest::newRow("set checked") << false << "set checked" << true << 1;
    QTest::newRow("user click") << true << "mouse" << false << 1;
    QTest::newRow("space key") << false << "space" << true << 1;
}

void ControlsTest::checkBoxClick()
{
    QFETCH(bool, start);
    QFETCH(QString, action);
    QFETCH(bool, checked);
    QFETCH(int, clicks);
    ControlsForm form;
    form.CheckBox.SetBounds(10, 10, 120, 21);
    form.CheckBox.SetCaption("Check");
    form.CheckBox.SetChecked(start);
    int seen = 0;
    form.CheckBox.OnClick.Connect([&](TObject*) { ++seen; });
    form.Show();

    if (action == "mouse")
        QTest::mouseClick(form.CheckBox.Widget(), Qt::LeftButton, {}, QPoint(8, 10));
    else if (action == "space")
        QTest::keyClick(form.CheckBox.Widget(), Qt::Key_Space);
    else
        form.CheckBox.SetChecked(action == "set checked");

    QCOMPARE(form.CheckBox.Checked(), checked);
    QCOMPARE(seen, clicks);
}

void ControlsTest::handlerErrorShowsBoxAndGoesOn_data()
{
    QTest::addColumn<bool>("standardError");
    QTest::addColumn<QString>("message");
    QTest::newRow("std::exception") << true << "Disk full";
    QTest::newRow("anything else") << false << "Unknown error";
}

void ControlsTest::handlerErrorShowsBoxAndGoesOn()
{
    QFETCH(bool, standardError);
    QFETCH(QString, message);
    ControlsForm form;
    form.Button.SetBounds(10, 50, 80, 30);
    int calls = 0;
    form.Button.OnClick.Connect([&](TObject*) {
        ++calls;
        if (standardError)
            throw std::runtime_error("Disk full");
        throw 42;
    });
    form.Show();

    for (int round = 1; round <= 2; ++round) {
        ErrorBoxWatcher watcher;
        watcher.Arm();
        QTest::mouseClick(form.Button.Widget(), Qt::LeftButton);
        QVERIFY(watcher.shown);
        QCOMPARE(watcher.text, message);
        QCOMPARE(watcher.icon, QMessageBox::Critical);
        // The program went on: the same control still reaches its handler.
        QCOMPARE(calls, round);
    }
    QVERIFY(form.Visible());
}

QTEST_MAIN(ControlsTest)
#include "test_controls.moc"
