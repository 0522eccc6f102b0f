#pragma once
#include "platform/Event.h"
#include "platform/WinControl.h"

// A horizontal slider with a tick mark at every unit. Its position always
// lies within its range, and OnChange runs only when the position really
// changes, whether the user or code moves it.
class TTrackBar : public TControl {
public:
    enum class TickMarks { Below, BothSides };

    TTrackBar(TWinControl& parent, const QString& name);

    // Set the range and position before wiring OnChange, so that building
    // a window runs no handler.
    void SetRange(int min, int max);
    int Min() const;
    int Max() const;
    int Position() const;
    void SetPosition(int position);
    void SetTickMarks(TickMarks marks);

    TEvent<TObject*> OnChange;
};
