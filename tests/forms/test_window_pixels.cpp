// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the user sees it, pixel for pixel: grabbed on the
// offscreen platform at its defaults, with a shortboard, and with the ends
// apart and the tail's panel shown, each compared with a picture recorded
// before the window was split into panels of their own; and with a station
// outline shown, its sliders greyed.
//
// The pictures are tests/forms/snapshots/*.png. Only when the window is
// meant to look different, make them anew and look at every one:
//   BOARD_WRITE_SNAPSHOT=1 build/tests/forms/test_window_pixels
// On a mismatch the window as grabbed and a picture of the differing pixels
// are written beside the test in the build tree; the failure names them.
#include "tests/design/FiveBoards.h"
#include "tests/design/ShaperBoards.h"
#include "tests/support/Windows.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPainter>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(Sliders)

namespace {

QString ReferencePath(const QString& name)
{
    return QStringLiteral(SNAPSHOT_DIR "/%1.png").arg(name);
}

QString OutputPath(const QString& name, const char* kind)
{
    return QStringLiteral(SNAPSHOT_OUT_DIR "/%1.%2.png").arg(name, QLatin1String(kind));
}

// The differing pixels in red over a faded copy of the reference.
QImage DiffImage(const QImage& reference, const QImage& actual)
{
    const QSize size = reference.size().expandedTo(actual.size());
    QImage diff(size, QImage::Format_RGB32);
    diff.fill(Qt::white);
    {
        QPainter painter(&diff);
        painter.setOpacity(0.25);
        painter.drawImage(0, 0, reference);
    }
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const bool inBoth = reference.rect().contains(x, y) && actual.rect().contains(x, y);
            if (!inBoth || reference.pixel(x, y) != actual.pixel(x, y))
                diff.setPixel(x, y, qRgb(255, 0, 0));
        }
    return diff;
}

// Where the two first differ, and how many pixels differ; empty when alike.
QString Difference(const QImage& reference, const QImage& actual)
{
    if (reference.size() != actual.size())
        return QStringLiteral("the window is %1 x %2, the reference %3 x %4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(reference.width())
            .arg(reference.height());
    int count = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (reference.pixel(x, y) != actual.pixel(x, y) && count++ == 0)
                first = {x, y};
    if (count == 0)
        return {};
    return QStringLiteral("%1 pixels differ, the first at (%2, %3)").arg(count).arg(first.x()).arg(first.y());
}

} // namespace

class WindowPixelsTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        workingDirectory_ = std::make_unique<WorkingDirectory>();
        windows_ = std::make_unique<Windows>();
        TForm1& form = windows_->Form1;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }
    void cleanup()
    {
        windows_.reset();
        workingDirectory_.reset();
    }

    void windowLooksAsRecorded_data()
    {
        QTest::addColumn<Sliders>("shape");
        QTest::newRow("defaults") << Sliders{};
        QTest::newRow("shortboard") << Shortboard();
        QTest::newRow("ends apart") << ShortboardWithSquareTail();
        Sliders fish = Shortboard();
        fish.Stations = DesignOf(FiveBoards()[2].figures);
        QTest::newRow("station design") << fish;
    }
    void windowLooksAsRecorded()
    {
        QFETCH(Sliders, shape);
        Show(shape);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        const QImage actual = Grab();
        if (qEnvironmentVariableIsSet("BOARD_WRITE_SNAPSHOT")) {
            QVERIFY(actual.save(ReferencePath(name)));
            qInfo("wrote %s", qPrintable(ReferencePath(name)));
            return;
        }
        QImage reference(ReferencePath(name));
        QVERIFY2(!reference.isNull(), qPrintable(QStringLiteral("cannot read %1").arg(ReferencePath(name))));
        reference = reference.convertToFormat(QImage::Format_RGB32);
        const QString difference = Difference(reference, actual);
        if (difference.isEmpty())
            return;
        QDir().mkpath(QStringLiteral(SNAPSHOT_OUT_DIR));
        actual.save(OutputPath(name, "actual"));
        DiffImage(reference, actual).save(OutputPath(name, "diff"));
        QFAIL(qPrintable(QStringLiteral("%1; the window is in %2, the differences in %3")
                             .arg(difference, OutputPath(name, "actual"), OutputPath(name, "diff"))));
    }

private:
    // The sliders moved as the user would, the tail's only with the ends
    // apart, then every event the moves raised handled.
    void Show(const Sliders& shape)
    {
        const Form1Controls& c = windows_->Controls;
        const std::pair<QSlider*, int> moves[] = {{c.TrackBar1, shape.SideBezier},  {c.TrackBar2, shape.SideRadius},
                                                  {c.TrackBar3, shape.LengthExtra}, {c.TrackBar4, shape.ZoomPan},
                                                  {c.TrackBar5, shape.EndBezier},   {c.TrackBar6, shape.EndRadius},
                                                  {c.TrackBar7, shape.WidthExtra}};
        for (const auto& [slider, position] : moves)
            slider->setValue(position);
        if (shape.Tail.Apart) {
            NamedChild<QAction>(windows_->Form1, "EndsApartCommand")->trigger();
            const TForm1& form = windows_->Form1;
            NamedChild<QSlider>(form, "TailWidthBar")->setValue(shape.Tail.WidthExtra);
            NamedChild<QSlider>(form, "TailRadiusBar")->setValue(shape.Tail.EndRadius);
            NamedChild<QSlider>(form, "TailBezierBar")->setValue(shape.Tail.EndBezier);
            NamedChild<QSlider>(form, "WidePointBar")->setValue(shape.Tail.WidePoint);
        }
        if (shape.Stations)
            windows_->Controls.History->showDesign(shape, QStringLiteral("Edit as stations"));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QImage Grab() { return windows_->Form1.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    std::unique_ptr<WorkingDirectory> workingDirectory_;
    std::unique_ptr<Windows> windows_;
};

// Nothing of the machine the test runs on may change a pixel: no scaling,
// no style or theme from the environment, a caret that does not blink, one
// locale.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING",
                                 "QT_FONT_DPI", "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME"})
        qunsetenv(variable);
    qputenv("LC_ALL", "C.UTF-8");
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setCursorFlashTime(0);
    QLocale::setDefault(QLocale::c());
    WindowPixelsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_pixels.moc"
