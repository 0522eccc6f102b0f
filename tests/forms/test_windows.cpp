// The three windows as the program builds them, driven with real input
// events on the offscreen platform.
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "platform/Application.h"
#include "tests/support/RedrawSpy.h"
#include "tests/support/WorkingDirectory.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

QColor PixelAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

QWidget* Find(const QString& name)
{
    return Form1->Widget()->findChild<QWidget*>(name);
}

} // namespace

class WindowsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpState();
    void layout_data();
    void layout();
    void tabOrder();
    void firstPaintRedrawsAndShowsZoom();
    void sliderChangeRunsOneRedraw_data();
    void sliderChangeRunsOneRedraw();
    void sliderLeftWhereItIsRunsNothing_data();
    void sliderLeftWhereItIsRunsNothing();
    void refreshRedraws();
    void closedZoomStaysHiddenUntilNextRedraw();
    void repaintOrUncoverRunsNoRedraw_data();
    void repaintOrUncoverRunsNoRedraw();
    void resizeRedrawsOnNewSurface();
    void shownAgainRedraws();
    void porExchangesCalibrationTexts();
    void descriptionDialogResult_data();
    void descriptionDialogResult();
    void closingMainWindowEndsProgram();

private:
    void ShowMain();

    std::unique_ptr<WorkingDirectory> workingDirectory_; // where the catalogue opens
    std::unique_ptr<TApplication> application_;
};

void WindowsTest::init()
{
    static int argc = 0;
    workingDirectory_ = std::make_unique<WorkingDirectory>();
    application_ = std::make_unique<TApplication>(argc, nullptr);
    application_->CreateForm(Form1);
    application_->CreateForm(Form2);
    application_->CreateForm(Form3);
}

void WindowsTest::cleanup()
{
    application_.reset();
    workingDirectory_.reset();
    QVERIFY(!Form1 && !Form2 && !Form3);
}

void WindowsTest::ShowMain()
{
    Form1->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form1->Widget()));
}

void WindowsTest::startUpState()
{
    QVERIFY(Form1->por.Checked());
    QCOMPARE(Form1->pw.Text(), "203");
    QCOMPARE(Form1->ph.Text(), "282");
    QCOMPARE(application_->MainForm(), Form1);
    QVERIFY(!Form1->Visible() && !Form2->Visible() && !Form3->Visible());

    // Building the windows and letting events through runs no redraw.
    QTest::qWait(50);
    QCOMPARE(Form1->Edit1.Text(), "Edit1");
    QCOMPARE(Form1->Edit2.Text(), "Edit2");
    QCOMPARE(Form1->Edit3.Text(), "Edit2");
    QVERIFY(!Form1->Drawing.OutlineDrawn);
    QVERIFY(!Form2->Visible());
}

void WindowsTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("bounds"); // a label's size follows its text: width and height -1
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("range"); // min, max, position of a slider or up-down

    auto row = [](const char* name, const char* parent, QRect bounds, const QString& text = {}, QList<int> range = {}) {
        QTest::newRow(name) << QString(name) << QString(parent) << bounds << text << range;
    };
    row("ListBox1", "Form1", {10, 315, 346, 90});
    row("Edit1", "Form1", {945, 364, 80, 21}, "Edit1");
    row("Edit2", "Form1", {945, 394, 80, 21}, "Edit2");
    row("TrackBar4", "Form1", {0, 414, 799, 25}, {}, {-200, 1000, 600});
    row("Edit3", "Form1", {945, 423, 80, 21}, "Edit2");
    row("Panel1", "Form1", {10, 453, 1023, 140});
    row("Label1", "Panel1", {10, 10, -1, -1}, "Radius :");
    row("TrackBar2", "Panel1", {89, 10, 188, 21}, {}, {-100, 200, 0});
    row("Label2", "Panel1", {10, 49, -1, -1}, "Bezier points :");
    row("TrackBar1", "Panel1", {89, 49, 188, 21}, {}, {0, 500, 0});
    row("Label3", "Panel1", {10, 89, -1, -1}, "Length :");
    row("TrackBar3", "Panel1", {89, 89, 188, 21}, {}, {0, 400, 100});
    row("Label4", "Panel1", {286, 10, -1, -1}, "Radius :");
    row("TrackBar6", "Panel1", {364, 10, 179, 21}, {}, {-60, 60, 0});
    row("Label5", "Panel1", {286, 49, -1, -1}, "Bezier points :");
    row("TrackBar5", "Panel1", {364, 49, 179, 21}, {}, {0, 100, 0});
    row("Label6", "Panel1", {286, 89, -1, -1}, "Width :");
    row("TrackBar7", "Panel1", {364, 89, 179, 21}, {}, {-100, 100, 0});
    row("Button2", "Panel1", {542, 10, 109, 31}, "Print outline");
    row("por", "Panel1", {542, 49, 99, 21}, "Print Portriat");
    row("Button1", "Panel1", {542, 79, 50, 31}, "Refresh");
    row("GroupBox1", "Panel1", {670, 10, 148, 119}, "Calibrate");
    row("UpDown1", "Panel1", {837, 10, 41, 90}, {}, {0, 100, 0});
    row("Button4", "Panel1", {886, 10, 51, 31}, "Save");
    row("Button3", "Panel1", {886, 69, 51, 31}, "Add");
    row("Button7", "Panel1", {945, 10, 51, 31}, "Desc");
    row("Button5", "Panel1", {945, 69, 51, 31}, "Delete");
    row("pw", "GroupBox1", {69, 10, 50, 21}, "203");
    row("Label9", "GroupBox1", {26, 20, -1, -1}, "Width");
    row("Label8", "GroupBox1", {119, 20, -1, -1}, "mm");
    row("ph", "GroupBox1", {69, 39, 50, 21}, "282");
    row("Label10", "GroupBox1", {22, 49, -1, -1}, "Height");
    row("Label7", "GroupBox1", {119, 49, -1, -1}, "mm");
    row("Button6", "GroupBox1", {20, 79, 99, 31}, "Calibrate Printer");
}

void WindowsTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, bounds);
    QFETCH(QString, text);
    QFETCH(QList<int>, range);

    QWidget* widget = Find(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QVERIFY(!widget->accessibleName().isEmpty());
    if (bounds.width() < 0)
        QCOMPARE(widget->pos(), bounds.topLeft());
    else
        QCOMPARE(widget->geometry(), bounds);

    QString shown;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        shown = edit->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        shown = button->text();
    else if (auto* label = qobject_cast<QLabel*>(widget))
        shown = label->text();
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        shown = group->title();
    QCOMPARE(shown, text);

    if (auto* slider = qobject_cast<QSlider*>(widget)) {
        QCOMPARE((QList<int>{slider->minimum(), slider->maximum(), slider->value()}), range);
        QCOMPARE(slider->orientation(), Qt::Horizontal);
        QCOMPARE(slider->tickInterval(), 1);
        QCOMPARE(slider->tickPosition(), name == "TrackBar4" ? QSlider::TicksBothSides : QSlider::TicksBelow);
    } else if (name == "UpDown1") {
        const TUpDown& upDown = Form1->UpDown1;
        QCOMPARE((QList<int>{upDown.Min(), upDown.Max(), upDown.Position()}), range);
    } else {
        QVERIFY(range.isEmpty());
    }
}

void WindowsTest::tabOrder()
{
    ShowMain();
    const QStringList expected{"Button1",   "TrackBar1", "TrackBar2", "TrackBar3", "TrackBar5", "TrackBar6",
                               "TrackBar7", "Button2",   "Button3",   "Button4",   "Button5",   "por",
                               "Button7",   "pw",        "ph",        "Button6",   "Edit1",     "Edit2",
                               "TrackBar4", "Edit3",     "ListBox1",  "Button1"};
    QWidget* window = Form1->Widget();
    Form1->Button1.Widget()->setFocus(Qt::OtherFocusReason);
    QStringList visited{window->focusWidget()->objectName()};
    for (qsizetype i = 1; i < expected.size(); ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        visited << window->focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
}

void WindowsTest::firstPaintRedrawsAndShowsZoom()
{
    RedrawSpy spy;
    ShowMain();

    QCOMPARE(spy.Runs(), 1);
    QCOMPARE(spy.Last().edit1, "1200");
    QCOMPARE(spy.Last().edit2, "280");
    QCOMPARE(spy.Last().edit3, "280");
    QVERIFY(Form2->Visible());
    QVERIFY(Form1->Drawing.OutlineDrawn);

    // The drawing is on the window's own surface: the red centre line, the
    // blue chord, the width measuring line and the end line.
    const QImage main = Form1->Picture();
    QCOMPARE(main.size(), QSize(1048, 608));
    QCOMPARE(PixelAt(main, 200, 130), QColor(Qt::red));
    QCOMPARE(PixelAt(main, 200, 200), QColor(Qt::blue));
    QCOMPARE(PixelAt(main, 350, 160), QColor(Qt::black));
    QCOMPARE(PixelAt(main, 650, 160), QColor(Qt::black));
    QCOMPARE(PixelAt(main, 700, 160), QColor(Qt::white));

    const QImage zoom = Form2->Picture();
    QCOMPARE(zoom.size(), QSize(391, 945));
    // Panned by 600 %, the board's right end stands on the left edge.
    QCOMPARE(PixelAt(zoom, 0, 400), QColor(Qt::black));
}

void WindowsTest::sliderChangeRunsOneRedraw_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("position");
    // Expected readouts; a null string is a curved case left unchecked.
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<QString>("edit2");
    QTest::addColumn<QString>("edit3");
    QTest::newRow("TrackBar1 right") << "TrackBar1" << int(Qt::Key_Right) << 1 << "1200"
                                     << "280"
                                     << "280";
    QTest::newRow("TrackBar2 end") << "TrackBar2" << int(Qt::Key_End) << 200 << "1200" << QString() << "280";
    QTest::newRow("TrackBar3 home") << "TrackBar3" << int(Qt::Key_Home) << 0 << "1000"
                                    << "280"
                                    << "280";
    QTest::newRow("TrackBar3 end") << "TrackBar3" << int(Qt::Key_End) << 400 << "1800"
                                   << "280"
                                   << "280";
    QTest::newRow("TrackBar4 home") << "TrackBar4" << int(Qt::Key_Home) << -200 << "1200"
                                    << "280"
                                    << "280";
    QTest::newRow("TrackBar5 right") << "TrackBar5" << int(Qt::Key_Right) << 1 << "1200"
                                     << "280"
                                     << "280";
    QTest::newRow("TrackBar6 end") << "TrackBar6" << int(Qt::Key_End) << 60 << QString() << "280"
                                   << "280";
    QTest::newRow("TrackBar7 end") << "TrackBar7" << int(Qt::Key_End) << 100 << "1200"
                                   << "680"
                                   << "680";
    QTest::newRow("TrackBar7 home") << "TrackBar7" << int(Qt::Key_Home) << -100 << "1200"
                                    << "120"
                                    << "-120";
}

void WindowsTest::sliderChangeRunsOneRedraw()
{
    QFETCH(QString, slider);
    QFETCH(int, key);
    QFETCH(int, position);
    QFETCH(QString, edit1);
    QFETCH(QString, edit2);
    QFETCH(QString, edit3);
    ShowMain();
    RedrawSpy spy;

    auto* widget = qobject_cast<QSlider*>(Find(slider));
    QVERIFY(widget);
    QTest::keyClick(widget, Qt::Key(key));
    QCOMPARE(widget->value(), position);

    QCOMPARE(spy.Runs(), 1);
    const Readouts shown = spy.Last();
    if (!edit1.isNull())
        QCOMPARE(shown.edit1, edit1);
    if (!edit2.isNull())
        QCOMPARE(shown.edit2, edit2);
    QCOMPARE(shown.edit3, edit3);
    QCOMPARE(Form1->SliderPositions().ZoomPan, Form1->TrackBar4.Position());
}

void WindowsTest::sliderLeftWhereItIsRunsNothing_data()
{
    QTest::addColumn<QString>("slider");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key"); // 0: set the position in code instead
    QTest::addColumn<int>("set");
    QTest::newRow("set to its position") << "TrackBar7" << 0 << 0 << 0;
    QTest::newRow("set past the end it stands at") << "TrackBar3" << 400 << 0 << 450;
    QTest::newRow("end key at the end") << "TrackBar4" << 1000 << int(Qt::Key_End) << 0;
    QTest::newRow("left key at the start") << "TrackBar1" << 0 << int(Qt::Key_Left) << 0;
}

void WindowsTest::sliderLeftWhereItIsRunsNothing()
{
    QFETCH(QString, slider);
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, set);
    ShowMain();
    auto* widget = qobject_cast<QSlider*>(Find(slider));
    QVERIFY(widget);
    widget->setValue(start);
    RedrawSpy spy;

    if (key)
        QTest::keyClick(widget, Qt::Key(key));
    else
        widget->setValue(set);

    QCOMPARE(widget->value(), start);
    QCOMPARE(spy.Runs(), 0);
}

void WindowsTest::refreshRedraws()
{
    ShowMain();
    RedrawSpy spy;
    QTest::mouseClick(Form1->Button1.Widget(), Qt::LeftButton);
    QCOMPARE(spy.Runs(), 1);
    QCOMPARE(spy.Last().edit1, "1200");
}

void WindowsTest::closedZoomStaysHiddenUntilNextRedraw()
{
    ShowMain();
    QVERIFY(Form2->Visible());
    RedrawSpy spy;

    Form2->Close();
    QTest::qWait(50);
    QVERIFY(!Form2->Visible());
    QVERIFY(Form1->Visible());
    QCOMPARE(spy.Runs(), 0);

    QTest::keyClick(Form1->TrackBar7.Widget(), Qt::Key_Right);
    QCOMPARE(spy.Runs(), 1);
    QVERIFY(Form2->Visible());
}

void WindowsTest::repaintOrUncoverRunsNoRedraw_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("hover over a button") << "hover";
    QTest::newRow("a button repaints") << "button";
    QTest::newRow("a slider repaints") << "slider";
    QTest::newRow("the window's widget repaints") << "window";
    QTest::newRow("typing in an edit box") << "typing";
    QTest::newRow("part of the window uncovered") << "uncover";
}

void WindowsTest::repaintOrUncoverRunsNoRedraw()
{
    QFETCH(QString, action);
    ShowMain();
    Form2->Close();
    RedrawSpy spy;

    if (action == "hover") {
        QTest::mouseMove(Form1->Button1.Widget(), QPoint(5, 5));
        QTest::mouseMove(Form1->Button1.Widget(), QPoint(20, 15));
        QTest::mouseMove(Form1->Widget(), QPoint(700, 300));
    } else if (action == "button") {
        Form1->Button1.Widget()->repaint();
    } else if (action == "slider") {
        Form1->TrackBar4.Widget()->repaint();
    } else if (action == "window") {
        Form1->Widget()->repaint();
        Form1->Widget()->update();
    } else if (action == "typing") {
        QTest::keyClicks(Form1->pw.Widget(), "7");
    } else if (action == "uncover") {
        // What the window system sends when a window above this one goes.
        QExposeEvent expose(QRegion(888, 0, 160, 608));
        QCoreApplication::sendEvent(Form1->Widget()->windowHandle(), &expose);
    }
    QTest::qWait(50);

    QCOMPARE(spy.Runs(), 0);
    QVERIFY(!Form2->Visible());
}

void WindowsTest::resizeRedrawsOnNewSurface()
{
    ShowMain();
    RedrawSpy spy;
    Form1->SetClientSize(900, 560);
    QTRY_VERIFY(spy.Runs() >= 1);
    const QImage main = Form1->Picture();
    QCOMPARE(main.size(), QSize(900, 560));
    QCOMPARE(PixelAt(main, 200, 200), QColor(Qt::blue));
    QCOMPARE(spy.Last().edit1, "1200");
}

void WindowsTest::shownAgainRedraws()
{
    ShowMain();
    Form2->Close();
    RedrawSpy spy;
    Form1->Hide();
    QTest::qWait(20);
    QCOMPARE(spy.Runs(), 0);

    ShowMain();
    QTRY_COMPARE(spy.Runs(), 1);
    QVERIFY(Form2->Visible());
}

void WindowsTest::porExchangesCalibrationTexts()
{
    ShowMain();
    auto* box = qobject_cast<QCheckBox*>(Form1->por.Widget());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, 10));
    QVERIFY(!Form1->por.Checked());
    QCOMPARE(Form1->pw.Text(), "282");
    QCOMPARE(Form1->ph.Text(), "203");

    QTest::keyClick(box, Qt::Key_Space);
    QVERIFY(Form1->por.Checked());
    QCOMPARE(Form1->pw.Text(), "203");
    QCOMPARE(Form1->ph.Text(), "282");
}

void WindowsTest::descriptionDialogResult_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("Ok") << "Button1" << mrOk;
    QTest::newRow("Close") << "Button2" << mrCancel;
    QTest::newRow("frame") << "frame" << mrCancel;
}

void WindowsTest::descriptionDialogResult()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    QCOMPARE(Form3->Caption(), "Descripton");
    bool acted = false;
    QTimer::singleShot(0, [&] {
        if (!Form3->Visible())
            return;
        acted = true;
        if (action == "frame")
            Form3->Widget()->close();
        else
            QTest::mouseClick(Form3->Widget()->findChild<QWidget*>(action), Qt::LeftButton);
    });
    // Should the dialog not end, this ends the wait instead of hanging.
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [] { Form3->Hide(); });
    rescue.start(3000);

    const int returned = Form3->ShowModal();

    QVERIFY(acted);
    QCOMPARE(returned, result);
    QCOMPARE(Form3->ModalResult(), result);
    QVERIFY(!Form3->Visible());
}

void WindowsTest::closingMainWindowEndsProgram()
{
    int closes = 0;
    Form1->OnClose.Connect([&](TObject*, TCloseAction&) { ++closes; });
    bool zoomShownAtClose = false;
    QTimer::singleShot(100, [&] {
        zoomShownAtClose = Form2->Visible();
        Form1->Close();
    });
    bool stuck = false;
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        stuck = true;
        QCoreApplication::quit();
    });
    rescue.start(5000);

    application_->Run();

    QVERIFY(!stuck);
    QVERIFY(zoomShownAtClose);
    QCOMPARE(closes, 1);
}

QTEST_MAIN(WindowsTest)
#include "test_windows.moc"
