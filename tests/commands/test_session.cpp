// SPDX-License-Identifier: GPL-3.0-or-later
// The redraw command of a session: the outline of the view's sliders drawn
// on its windows, the readouts written and the zoom window shown, at every
// run.
#include "design/BoardCurve.h"
#include "tests/support/MemoryView.h"
#include "tests/support/TemporarySession.h"

#include <QtTest>

class TestSession : public QObject {
    Q_OBJECT

private slots:
    void redrawWritesTheReadoutsAndShowsTheZoomWindow()
    {
        TemporarySession temporary;
        DesignSession& session = temporary.session;
        MemoryView view;

        session.redraw(view);
        view.sliders.WidthExtra = 100;
        session.redraw(view);

        QCOMPARE(view.readouts.size(), 2);
        QCOMPARE(view.readouts[0].edit1, QStringLiteral("1200"));
        QCOMPARE(view.readouts[0].edit2, QStringLiteral("280"));
        QCOMPARE(view.readouts[0].edit3, QStringLiteral("280"));
        QCOMPARE(view.readouts[1].edit1, QStringLiteral("1200"));
        QCOMPARE(view.readouts[1].edit2, QStringLiteral("680"));
        QCOMPARE(view.readouts[1].edit3, QStringLiteral("680"));
        // Shown at each run: the user may have closed it since the last one.
        QCOMPARE(view.zoomShown, 2);
        QVERIFY(session.Drawing.OutlineDrawn);
        QCOMPARE(session.Drawing.OutlinePoints, ComputeOutline(view.sliders));
        // The outline is on both windows.
        QCOMPARE(view.main->image().pixel(350, 160) & 0xFFFFFF, QRgb(0));
        QCOMPARE(view.zoom->image().pixel(0, 400) & 0xFFFFFF, QRgb(0));
    }

    // Each redraw shows the true figures of the outline it drew, also when
    // it draws one it drew before or draws the same one again.
    void redrawShowsTheTrueFiguresOfWhatItDrew()
    {
        TemporarySession temporary;
        DesignSession& session = temporary.session;
        MemoryView view;
        const int lengths[] = {100, 300, 300, 100, 0};
        QList<QPair<double, double>> expected;
        for (int lengthExtra : lengths) {
            view.sliders.LengthExtra = lengthExtra;
            view.sliders.WidthExtra = lengthExtra / 10;
            session.redraw(view);
            const BoardCurve curve(ComputeOutline(view.sliders));
            expected << qMakePair(curve.length(), curve.rightCornerWidth());
        }
        QCOMPARE(view.trueFigures, expected);
        QCOMPARE(view.trueFigures.size(), view.readouts.size());
    }
};

QTEST_MAIN(TestSession)
#include "test_session.moc"
