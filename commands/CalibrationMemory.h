// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

class QSettings;

// The calibration boxes as they stood when a job was last printed, kept
// between runs for each printer, so that a printer is calibrated once. The
// texts are kept as typed, tenths and all, for portrait: the boxes show
// portrait at start-up, and a job printed in landscape had them exchanged.
class CalibrationMemory {
public:
    // The texts of `pw` and `ph`.
    struct Texts {
        QString width;
        QString height;
    };

    // Kept in `settings`, which must outlive this.
    explicit CalibrationMemory(QSettings& settings);

    // A job was printed on `printer` (empty: the PDF output) with these
    // boxes, `portrait` as `por` stood.
    void remember(const QString& printer, const Texts& boxes, bool portrait);

    // The boxes for `printer` in portrait, if a job was ever printed on it.
    std::optional<Texts> recall(const QString& printer) const;

private:
    static QString group(const QString& printer);

    QSettings& settings_;
};
