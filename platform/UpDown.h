#pragma once
#include "platform/Event.h"
#include "platform/WinControl.h"

// Which arrow of an up-down control moved its position.
enum TUDBtnType { btNext = 0, btPrev = 1 };

// Two arrow buttons, one above the other, over a position of its own. An
// arrow moves the position by one within the range, without wrapping round;
// OnClick reports the arrow only when the position has changed.
class TUpDown : public TControl {
public:
    TUpDown(TWinControl& parent, const QString& name);

    void SetRange(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    // Clamped to the range; reports nothing.
    void SetPosition(int position);

    TEvent<TObject*, TUDBtnType> OnClick;

private:
    void Step(TUDBtnType button);

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
};
