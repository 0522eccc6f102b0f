// SPDX-License-Identifier: GPL-3.0-or-later
// The window that keeps its picture: its paint event, exposed(), comes only
// when the window comes up or changes size, and paintEvent shows the kept
// picture.
#include "platform/PictureWindow.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

class TestPictureWindow : public QObject {
    Q_OBJECT

private slots:
    void exposed_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("paintEvents"); // after the first, when it was shown
        QTest::newRow("update") << "update" << 0;
        QTest::newRow("repaint") << "repaint" << 0;
        QTest::newRow("part uncovered") << "uncover" << 0;
        QTest::newRow("resized") << "resize" << 1;
        QTest::newRow("hidden and shown") << "hide and show" << 1;
    }
    void exposed()
    {
        QFETCH(QString, action);
        QFETCH(int, paintEvents);
        PictureWindow window;
        window.resize(200, 100);
        QSignalSpy spy(&window, &PictureWindow::exposed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(spy.count(), 1);

        if (action == "update") {
            window.update();
        } else if (action == "repaint") {
            window.repaint();
        } else if (action == "uncover") {
            QExposeEvent expose(QRegion(150, 0, 50, 100));
            QCoreApplication::sendEvent(window.windowHandle(), &expose);
        } else if (action == "resize") {
            window.resize(220, 120);
        } else if (action == "hide and show") {
            window.hide();
            window.show();
        }
        // The paint events it must have, however late they come; then time
        // for one too many to show.
        QTRY_VERIFY(spy.count() >= 1 + paintEvents);
        QCoreApplication::processEvents();
        QTest::qWait(20);
        QCOMPARE(spy.count(), 1 + paintEvents);
    }

    void canvasFollowsTheClientSize()
    {
        PictureWindow window;
        window.resize(200, 100);
        QVERIFY(window.picture().isNull()); // nothing drawn yet

        Canvas& canvas = window.canvas();
        canvas.Pen.Color = clBlack;
        DrawLine(canvas, {10, 10}, {20, 10});
        QImage picture = window.picture();
        QCOMPARE(picture.size(), QSize(200, 100));
        QCOMPARE(picture.pixelColor(10, 10), QColor(Qt::black));

        // A new size is a new, white surface, as after the system cleared
        // the window.
        window.resize(120, 80);
        window.canvas();
        picture = window.picture();
        QCOMPARE(picture.size(), QSize(120, 80));
        QCOMPARE(picture.pixelColor(10, 10), QColor(Qt::white));
    }

    void paintEventShowsThePicture()
    {
        PictureWindow window;
        window.resize(60, 40);
        Canvas& canvas = window.canvas();
        canvas.Pen.Color = clRed;
        DrawLine(canvas, {0, 5}, {60, 5});

        const QImage shown = window.grab().toImage();

        QCOMPARE(shown.pixelColor(30, 5), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(30, 20), QColor(Qt::white));
    }
};

QTEST_MAIN(TestPictureWindow)
#include "test_picture_window.moc"
