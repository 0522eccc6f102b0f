#pragma once
#include "printing/CalibrationBoxes.h"

// The main window's boxes as fixed texts, counting how often each calibration
// box is read.
class FakeBoxes : public CalibrationBoxes {
public:
    FakeBoxes(const QString& width, const QString& height, bool portrait = true)
        : width_(width), height_(height), portrait_(portrait)
    {
    }

    bool PortraitChecked() const override { return portrait_; }
    QString WidthText() const override
    {
        ++widthReads;
        return width_;
    }
    QString HeightText() const override
    {
        ++heightReads;
        return height_;
    }

    mutable int widthReads = 0;
    mutable int heightReads = 0;

private:
    QString width_;
    QString height_;
    bool portrait_;
};
