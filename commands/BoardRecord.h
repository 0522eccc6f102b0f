// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "design/Outline.h"

#include <QString>
#include <array>
#include <cstdint>
#include <string>

// One stored design, 268 bytes exactly as it lies in the catalogue file:
//   0  name, short string of up to 20 characters (the record's key)
//  21  four description lines, short strings of up to 40 characters
// 185  3 alignment bytes, never written here
// 188  the seven slider positions, int32 little-endian, TrackBar1..TrackBar7
// 216  52 reserved bytes: the station outline when the design is one
//      (StationBlock), the tail's own shape when the ends are apart
//      (TailBlock), else never written here
// Writing a text sets its length byte and characters only, so every byte a
// design was read with travels on into the records written from it; the
// reserved bytes are written only to store a station outline or the tail
// apart, or zeroed to take either away.
class BoardRecord {
public:
    static constexpr int Size = 268;
    static constexpr int NameCapacity = 20;
    static constexpr int DescriptionCapacity = 40;
    static constexpr int DescriptionLines = 4;

    QString Name() const;
    void SetName(const QString& name);
    std::string Key() const; // the name's characters as the catalogue holds them

    QString Description(int line) const; // line 0..3
    void SetDescription(int line, const QString& text);
    std::array<QString, DescriptionLines> Descriptions() const;

    // The seven sliders, the tail when it is stored apart, and the station
    // outline when the design is one.
    Sliders Positions() const;
    void SetPositions(const Sliders& positions);

    uint8_t* data() { return bytes_.data(); }
    const uint8_t* data() const { return bytes_.data(); }

    friend bool operator==(const BoardRecord&, const BoardRecord&) = default;

private:
    std::array<uint8_t, Size> bytes_{};
};
