#pragma once
#include <QString>

// What the print commands read from the main window: the orientation box
// `por` and the calibration boxes `pw` and `ph`, read only at the moment a
// job needs them.
class CalibrationBoxes {
public:
    virtual ~CalibrationBoxes() = default;

    virtual bool PortraitChecked() const = 0;
    virtual QString WidthText() const = 0;
    virtual QString HeightText() const = 0;
};
