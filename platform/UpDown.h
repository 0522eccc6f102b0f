// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>

class QToolButton;

// Which arrow of an up-down control moved its position.
enum TUDBtnType { btNext = 0, btPrev = 1 };

// Two arrow buttons, one above the other, over a position of its own. An
// arrow, clicked or pressed with Space when Tab has brought the focus to
// it, moves the position by one within the range, without wrapping round;
// clicked() reports the arrow only when the position has changed, unless
// the control is told not to stop at its ends: then every press is
// reported, and the position stays within the range.
class UpDown : public QWidget {
    Q_OBJECT

public:
    explicit UpDown(QWidget* parent = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    // Clamped to the range; reports nothing.
    void setPosition(int position);
    // Off: a press at either end of the range is reported as well, for a
    // caller whose own ends lie elsewhere.
    void setStopsAtEnds(bool stops) { stopsAtEnds_ = stops; }
    bool stopsAtEnds() const { return stopsAtEnds_; }

    // The arrows, for the window's tab order.
    QToolButton* upArrow() const { return up_; }
    QToolButton* downArrow() const { return down_; }

signals:
    void clicked(TUDBtnType button);

private:
    void step(TUDBtnType button);

    QToolButton* up_;
    QToolButton* down_;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
    bool stopsAtEnds_ = true;
};
