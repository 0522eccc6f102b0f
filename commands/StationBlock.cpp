// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/StationBlock.h"

#include "commands/TailBlock.h"
#include "design/StationOutline.h"

#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Packs a station design into the record's reserved block and reads it back, bit by bit. Packer
// writes the fields through Bits and keeps the first refusal; Unpacker takes them in the same
// order and remembers the first failure. The two sequences, pack with packEnds and unpack, must
// stay in step, because nothing in the block says which field comes next. refusal() makes the
// whole round trip in memory, and stored() and write() go on only when it finds nothing wrong. The
// checksum also covers the slider fields, so these must be in the record before write() is called.
constexpr uint8_t Tag[2] = {'S', 'T'};
constexpr int BitsAt = 2; // the packed design, up to the checksum
constexpr int ChecksumAt = 48;
// 46 bytes, so 368 bits, lie between the tag and the checksum.
constexpr int BitCount = 8 * (ChecksumAt - BitsAt);
static_assert(TailBlock::Offset + TailBlock::Size == TailBlock::RecordSize);

// One figure: its bits, whether signed (two's complement), its step and
// what it is called in a refusal. Lengths are in mm.
struct Field {
    int bits;
    bool isSigned;
    double step;
    const char* what;
    int64_t most() const { return isSigned ? (int64_t(1) << (bits - 1)) - 1 : (int64_t(1) << bits) - 1; }
    // A signed field gives up its lowest two's complement value so that the range is symmetric: 11
    // bits hold -1023 to 1023, which for a bow is -102.3 to 102.3 mm.
    int64_t least() const { return isSigned ? -most() : 0; }
};
constexpr Field VersionField{4, false, 1, "version"};
constexpr Field CountField{4, false, 1, "station count"};
constexpr Field LengthField{16, false, 0.1, "length"};
constexpr Field GapField{16, false, 0.1, "distance between stations"};
// Half-widths in half steps, so that a width typed to 0.1 mm is held.
constexpr Field HalfWidthField{14, false, 0.05, "half-width at a station"};
constexpr Field FlagField{1, false, 1, "flag"};
constexpr Field RoundnessField{7, false, 0.01, "nose's roundness"};
constexpr Field KindField{3, false, 1, "tail's kind"};
constexpr Field WidthField{14, false, 0.1, "width across the corners"};
constexpr Field RadiusField{13, false, 0.1, "corner radius"};
constexpr Field NotchField{15, false, 0.1, "swallow's depth"};
constexpr Field BowField{11, true, 0.1, "bow"};
constexpr Field ShoulderField{12, true, 0.1, "shoulder"};
// A taper as the angle of its slope: 1023 steps of 90/512 degrees.
constexpr Field TaperField{10, true, 1, "taper"};
// The largest step count, 511, is about 89.8 degrees, so the tangent taken on reading stays
// finite.
constexpr double TaperStep = std::numbers::pi / 2 / 512;

// 30 bits for each station: 16 for its distance from the one before and 14 for its half-width.
constexpr int StationBits = GapField.bits + HalfWidthField.bits;

// The packed bits, least significant first, byte by byte.
class Bits {
public:
    explicit Bits(std::array<uint8_t, BitCount / 8> bytes = {}) : bytes_(bytes) {}

    bool put(const Field& field, int64_t q)
    {
        // Everything is checked before the first bit is set, so a refused value leaves the bytes
        // and the position as they were.
        if (q < field.least() || q > field.most() || used_ + field.bits > BitCount)
            return false;
        // The mask keeps the low bits of the two's complement form: -1 in an 11-bit field becomes
        // 0x7FF. The bits are then only ever set, never cleared, which relies on the bytes
        // starting as zeros.
        const uint64_t raw = uint64_t(q) & ((uint64_t(1) << field.bits) - 1);
        for (int i = 0; i < field.bits; ++i, ++used_)
            if (raw >> i & 1)
                bytes_[used_ / 8] |= uint8_t(1 << used_ % 8);
        return true;
    }
    std::optional<int64_t> take(const Field& field)
    {
        if (used_ + field.bits > BitCount)
            return std::nullopt;
        uint64_t raw = 0;
        for (int i = 0; i < field.bits; ++i, ++used_)
            raw |= uint64_t(bytes_[used_ / 8] >> used_ % 8 & 1) << i;
        // Extends the sign by filling the bits above the field: 0x7FF from 11 bits reads as -1
        // again. 0x400 would read as -1024, a value put() does not write, and is refused below.
        if (field.isSigned && raw >> (field.bits - 1) & 1)
            raw |= ~uint64_t(0) << field.bits;
        const int64_t q = int64_t(raw);
        if (q < field.least())
            return std::nullopt;
        return q;
    }
    // The bits past the last field are all zero.
    bool restIsClear() const
    {
        for (int i = used_; i < BitCount; ++i)
            if (bytes_[i / 8] >> i % 8 & 1)
                return false;
        return true;
    }
    int used() const { return used_; }
    const std::array<uint8_t, BitCount / 8>& bytes() const { return bytes_; }

private:
    std::array<uint8_t, BitCount / 8> bytes_;
    int used_ = 0;
};

// The design packed, or why it cannot be.
struct Packed {
    Bits bits;
    QString refusal;
};

class Packer {
public:
    // Writes `value` at its field's step.
    void length(const Field& field, double value) { whole(field, std::llround(value / field.step), value); }
    void whole(const Field& field, int64_t q, double shown)
    {
        // After a first refusal nothing more is written, so the message names the first figure
        // that failed; the bits are then incomplete and must not be used.
        if (!refusal.isEmpty() || bits.put(field, q))
            return;
        const double most = field.most() * field.step, least = field.least() * field.step;
        refusal = q > field.most() ? QStringLiteral("The %1 of %2 mm is beyond the %3 mm the record holds.")
                                         .arg(QLatin1String(field.what))
                                         .arg(shown, 0, 'f', 1)
                                         .arg(most, 0, 'f', 1)
                                   : QStringLiteral("The %1 of %2 mm is below the %3 mm the record holds.")
                                         .arg(QLatin1String(field.what))
                                         .arg(shown, 0, 'f', 1)
                                         .arg(least, 0, 'f', 1);
    }
    void flag(bool on) { whole(FlagField, on ? 1 : 0, 0); }
    void taper(const std::optional<double>& taper)
    {
        flag(taper.has_value());
        // Storing the angle instead of the slope keeps steep tapers in range. A slope of 1 is 45
        // degrees, or 256 steps; one close to vertical rounds to 512 and is clamped to 511.
        if (taper)
            whole(
                TaperField,
                std::clamp<int64_t>(std::llround(std::atan(*taper) / TaperStep), TaperField.least(), TaperField.most()),
                0);
    }
    void bow(const EndBow& bow)
    {
        length(BowField, bow.bow);
        length(ShoulderField, bow.shoulder);
    }

    Bits bits;
    QString refusal;
};

// Judged on the rounded radius, as the record would hold it: 0.04 mm counts as sharp, 0.06 mm does
// not. A sharp square stores its bow where a rounded one stores its radius.
bool sharpSquare(const StationTail& tail)
{
    return tail.kind == TailKind::Square && std::llround(tail.cornerRadius / RadiusField.step) == 0;
}

// The ends, which take only the bits their kinds need.
void packEnds(Packer& p, const StationDesign& d)
{
    p.flag(d.noseWidth > 0);
    if (d.noseWidth > 0) {
        p.length(WidthField, d.noseWidth);
        p.bow(d.noseAcross);
        p.taper(d.noseCornerTaper);
    } else {
        p.whole(RoundnessField, std::llround(d.noseRoundness / RoundnessField.step), d.noseRoundness);
    }
    const StationTail& t = d.tail;
    p.whole(KindField, int(t.kind), 0);
    // A tail without corners ends here, having taken three bits for its kind.
    if (!HasCorners(t.kind))
        return;
    p.length(WidthField, t.width);
    if (t.kind == TailKind::Square) {
        p.flag(sharpSquare(t));
        if (sharpSquare(t))
            p.bow(t.across);
        else
            p.length(RadiusField, t.cornerRadius);
    } else if (t.kind == TailKind::Squash) {
        p.length(RadiusField, t.cornerRadius);
    } else {
        p.length(NotchField, t.notchDepth);
    }
    p.taper(t.cornerTaper);
}

// The bits the ends take.
int endBits(const StationDesign& d)
{
    Packer p;
    packEnds(p, d);
    return p.bits.used();
}

int headerBits()
{
    return VersionField.bits + CountField.bits + LengthField.bits;
}

Packed pack(const StationDesign& d)
{
    Packer p;
    p.whole(VersionField, StationBlock::Version, 0);
    p.whole(CountField, int64_t(d.stations.size()), 0);
    p.length(LengthField, d.length);
    // Positions rounded where they lie, so that rounding does not add up
    // along the board.
    int64_t previous = 0;
    for (const Station& s : d.stations) {
        // Stations at 100.04, 200.08 and 300.12 mm lie at 1000, 2001 and 3001 steps and are stored
        // as gaps of 1000, 1001 and 1000. Rounding each gap instead would put the last one at
        // 300.0 mm. The first gap counts from zero, and a station before its predecessor gives a
        // negative gap, which the field refuses.
        const int64_t at = std::llround(s.at / GapField.step);
        p.whole(GapField, at - previous, s.at - previous * GapField.step);
        p.length(HalfWidthField, s.halfWidth);
        previous = at;
    }
    packEnds(p, d);
    return {p.bits, p.refusal};
}

// Reads the fields in the order pack writes them; none for a value no
// design has.
class Unpacker {
public:
    // From the first bit, wherever `bits` was written to.
    explicit Unpacker(const Bits& bits) : bits_(bits.bytes()) {}
    std::optional<int64_t> whole(const Field& field)
    {
        // Once a field fails, no later one is read and each gives none, which callers turn into
        // zero. unpack can therefore read straight on and ask ok() once at the end.
        std::optional<int64_t> q = ok_ ? bits_.take(field) : std::nullopt;
        ok_ = q.has_value();
        return q;
    }
    double length(const Field& field) { return double(whole(field).value_or(0)) * field.step; }
    bool flag() { return whole(FlagField).value_or(0) == 1; }
    std::optional<double> taper()
    {
        if (!flag())
            return std::nullopt;
        return std::tan(double(whole(TaperField).value_or(0)) * TaperStep);
    }
    EndBow bow()
    {
        EndBow b;
        b.bow = length(BowField);
        b.shoulder = length(ShoulderField);
        return b;
    }
    bool ok() const { return ok_ && bits_.restIsClear(); }

private:
    Bits bits_;
    bool ok_ = true;
};

std::optional<StationDesign> unpack(const Bits& bits)
{
    Unpacker u(bits);
    // An optional without a value also differs from Version, so a failed read ends here too.
    if (u.whole(VersionField) != StationBlock::Version)
        return std::nullopt;
    const int64_t count = u.whole(CountField).value_or(0);
    // A failed read counts as zero and is refused as well. The check comes before the loop, which
    // trusts the count.
    if (count < 1 || count > MaxStations)
        return std::nullopt;
    StationDesign d;
    d.length = u.length(LengthField);
    int64_t at = 0;
    for (int64_t i = 0; i < count; ++i) {
        at += u.whole(GapField).value_or(0);
        d.stations.push_back({double(at) * GapField.step, u.length(HalfWidthField)});
    }
    if (u.flag()) {
        d.noseWidth = u.length(WidthField);
        d.noseAcross = u.bow();
        d.noseCornerTaper = u.taper();
    } else {
        d.noseRoundness = double(u.whole(RoundnessField).value_or(0)) * RoundnessField.step;
    }
    const int64_t kind = u.whole(KindField).value_or(0);
    // Three bits can hold kinds up to 7, so the number is checked before it becomes a TailKind.
    if (kind > int(TailKind::Swallow))
        return std::nullopt;
    StationTail& t = d.tail;
    t.kind = TailKind(kind);
    if (HasCorners(t.kind)) {
        t.width = u.length(WidthField);
        if (t.kind == TailKind::Square) {
            if (u.flag())
                t.across = u.bow();
            else
                t.cornerRadius = u.length(RadiusField);
        } else if (t.kind == TailKind::Squash) {
            t.cornerRadius = u.length(RadiusField);
        } else {
            t.notchDepth = u.length(NotchField);
        }
        t.cornerTaper = u.taper();
    }
    // Covers failed reads and also set bits past the last field, so a block with anything left
    // over is refused.
    if (!u.ok())
        return std::nullopt;
    return d;
}

// Covers 76 bytes, 188 to 263, and stops just short of the checksum itself at 264.
uint32_t checksum(const uint8_t* record)
{
    return TailBlock::crc32(record + TailBlock::SlidersOffset,
                            TailBlock::Offset + ChecksumAt - TailBlock::SlidersOffset);
}

} // namespace

int StationBlock::capacity(const StationDesign& design)
{
    // The division drops a remainder too small for a station. A round nose takes 8 bits and a tail
    // without corners 3, so 368 - 24 - 11 = 333 bits are left, room for 11 stations, unless
    // MaxStations is lower.
    return std::min(MaxStations, (BitCount - headerBits() - endBits(design)) / StationBits);
}

QString StationBlock::refusal(const StationDesign& design)
{
    if (const StationResult made = StationOutline::make(design); !made)
        return made.refusal;
    // Comes before packing, so that too many stations are reported as such and not as a figure
    // that failed to fit.
    if (int(design.stations.size()) > capacity(design))
        return QStringLiteral("With these ends the record holds at most %1 stations.").arg(capacity(design));
    const Packed packed = pack(design);
    if (!packed.refusal.isEmpty())
        return packed.refusal;
    const std::optional<StationDesign> back = unpack(packed.bits);
    if (!back)
        return QStringLiteral("The design cannot be read back from the record.");
    // Rounding moves the figures slightly, so a design that was accepted as typed has to pass once
    // more as it will be read back.
    if (const StationResult made = StationOutline::make(*back); !made)
        return QStringLiteral("Rounded to the record's steps, the design is refused: %1").arg(made.refusal);
    return {};
}

StationDesign StationBlock::stored(const StationDesign& design)
{
    // A design the record cannot hold comes back unrounded. Past this line unpack is known to give
    // a value, since refusal() has just tried it.
    if (!refusal(design).isEmpty())
        return design;
    return *unpack(pack(design).bits);
}

std::optional<StationDesign> StationBlock::read(const uint8_t* record)
{
    const uint8_t* block = record + TailBlock::Offset;
    // TailBlock uses the same bytes under another tag, so a tail's block stops here.
    if (!std::equal(std::begin(Tag), std::end(Tag), block))
        return std::nullopt;
    if (qFromLittleEndian<uint32_t>(block + ChecksumAt) != checksum(record))
        return std::nullopt;
    std::array<uint8_t, BitCount / 8> bytes;
    std::copy_n(block + BitsAt, bytes.size(), bytes.begin());
    const std::optional<StationDesign> design = unpack(Bits(bytes));
    // A matching checksum shows only that the bytes belong together; the design must still be one
    // that can be drawn.
    if (!design || !StationOutline::make(*design))
        return std::nullopt;
    return design;
}

bool StationBlock::write(uint8_t* record, const StationDesign& design)
{
    if (!refusal(design).isEmpty())
        return false;
    uint8_t* block = record + TailBlock::Offset;
    std::fill_n(block, TailBlock::Size, uint8_t(0));
    std::copy(std::begin(Tag), std::end(Tag), block);
    const Packed packed = pack(design);
    std::copy(packed.bits.bytes().begin(), packed.bits.bytes().end(), block + BitsAt);
    // Comes last because it covers the tag and the packed bits just written.
    qToLittleEndian<uint32_t>(checksum(record), block + ChecksumAt);
    return true;
}

SliderStations StationBlock::fromSliders(const Sliders& shown)
{
    SliderStations made = FromSliders(shown);
    // The ends are known only after a first drawing. If the record refuses that one for whatever
    // reason, the sliders are drawn again with the number of stations its ends leave room for. A
    // failed first drawing is returned as it is.
    if (made.result && !refusal(made.result.outline->design()).isEmpty())
        made = FromSliders(shown, capacity(made.result.outline->design()));
    return made;
}
