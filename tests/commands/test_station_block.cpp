// SPDX-License-Identifier: GPL-3.0-or-later
// A station outline in the record's reserved bytes: it comes back as the
// record holds it, rounded to its steps and still meeting its figures; a
// program that changes the sliders, or damage, leaves the slider design;
// what the record cannot hold is refused in words; and it travels through
// the real catalogue commands.
#include "CatalogueFixture.h"
#include "commands/BoardRecord.h"
#include "commands/CatalogueCommands.h"
#include "commands/StationBlock.h"
#include "commands/TailBlock.h"
#include "design/Measurements.h"
#include "design/NearestSliders.h"
#include "design/SliderStations.h"
#include "design/StationFigures.h"
#include "design/Units.h"
#include "tests/design/ShaperBoards.h"
#include "tests/support/MemoryView.h"

#include <QTest>
#include <QtEndian>
#include <cmath>

Q_DECLARE_METATYPE(StationDesign)
Q_DECLARE_METATYPE(BoardFigures)
Q_DECLARE_METATYPE(Sliders)

namespace {

constexpr double FigureMm = 0.1;
// FromSliders's promise: its outline within this of the slider outline.
constexpr double FollowsMm = 1.5;
// The stations a record holds with the ends FromSliders makes (the nose's
// corners and a sharp square tail, both bowed and tapered).
constexpr int SliderEndsStations = 8;

double inches(double in)
{
    return in * MmPerInch;
}

StationDesign Figured(BoardFigures f)
{
    const StationResult made = FromFigures(f);
    if (!made)
        qFatal("%s", qPrintable(made.refusal));
    return made.outline->design();
}

const std::array<BoardFigures, 5> FiveBoards{{
    {.length = inches(32), .width = inches(8.25)},
    {.length = inches(72),
     .width = inches(19.5),
     .noseWidth12In = inches(11.5),
     .tailWidth12In = inches(14.25),
     .tailKind = TailKind::Squash},
    {.length = inches(66),
     .width = inches(21),
     .noseWidth12In = inches(16),
     .tailWidth12In = inches(15.5),
     .tailKind = TailKind::Swallow},
    {.length = inches(109), .width = inches(22.5), .noseWidth12In = inches(17.5), .tailWidth12In = inches(14.5)},
    {.length = inches(126), .width = inches(31)},
}};
const char* const FiveNames[] = {"street deck", "shortboard", "fish", "longboard", "paddleboard"};

constexpr std::array<TailKind, 5> Kinds{TailKind::Round, TailKind::Pin, TailKind::Square, TailKind::Squash,
                                        TailKind::Swallow};
const char* const KindNames[] = {"round", "pin", "square", "squash", "swallow"};
constexpr std::array<double, 5> Lengths{300, 609, 1500, 2800, 4000};

// A board by hand: `count` stations evenly along 2000 mm, a sharp square
// tail 300 mm across and the nose's corners 200 mm apart.
StationDesign Cornered(int count, EndBow tailAcross = {})
{
    StationDesign d;
    d.length = 2000;
    for (int i = 1; i <= count; ++i) {
        const double at = d.length * i / (count + 1);
        d.stations.push_back({at, 150 + 100 * std::sin(M_PI * at / d.length)});
    }
    d.tail = {.kind = TailKind::Square, .width = 300, .across = tailAcross};
    d.noseWidth = 200;
    return d;
}

// The record of `design`, its sliders the nearest shape.
BoardRecord Stored(const StationDesign& design)
{
    BoardRecord r;
    r.SetPositions(WithStations(Sliders{}, design));
    return r;
}

void Rechecked(uint8_t* record)
{
    qToLittleEndian<uint32_t>(TailBlock::crc32(record + 188, 76), record + 264);
}

// Bit `bit` of the packed design, which starts at byte 218.
void SetBits(uint8_t* record, int bit, int count, uint32_t value)
{
    for (int i = 0; i < count; ++i, ++bit) {
        uint8_t& byte = record[218 + bit / 8];
        byte = uint8_t((byte & ~(1 << bit % 8)) | ((value >> i & 1) << bit % 8));
    }
}

// The farthest a point of `a` lies from the outline `b`, both as dense
// polylines, `a` moved `shift` along the board.
double Farthest(const CurveChain& a, double shift, const CurveChain& b)
{
    const auto points = [](const CurveChain& c, double by) {
        std::vector<QPointF> p;
        for (const Cubic& s : c.segments())
            for (int i = 0; i < 200; ++i)
                p.push_back(s.at(i / 200.0) + QPointF(by, 0));
        return p;
    };
    const std::vector<QPointF> from = points(a, shift), to = points(b, 0);
    double most = 0;
    for (const QPointF& p : from) {
        double nearest = INFINITY;
        for (size_t i = 0; i < to.size(); ++i)
            nearest = std::min(nearest, DistanceToSegment(p, to[i], to[(i + 1) % to.size()]));
        most = std::max(most, nearest);
    }
    return most;
}

struct Session {
    WorkingDirectory dir;
    Tdata data;
    BoardRecord current;
    MemoryView controls;
    CatalogueCommands commands{data, current, controls};
    Session()
    {
        SetUpCatalogue(data);
        commands.startUp();
    }
    std::optional<BoardRecord> stored(const QString& name)
    {
        BoardRecord naming;
        naming.SetName(name);
        BoardRecord r;
        if (!data.Get(data.Find(naming.Key()), r.data()))
            return std::nullopt;
        return r;
    }
};

} // namespace

class TestStationBlock : public QObject {
    Q_OBJECT

private slots:
    void comesBackAsStored_data()
    {
        QTest::addColumn<StationDesign>("design");
        for (size_t k = 0; k < Kinds.size(); ++k)
            for (double length : Lengths)
                QTest::addRow("%s tail, %g mm", KindNames[k], length)
                    << Figured({.length = length, .tailKind = Kinds[k]});
        QTest::newRow("sharp square tail, bowed") << Cornered(7, {-20.5, 12.3});
        QTest::newRow("the nose's corners, tapered") << [] {
            StationDesign d = Cornered(6);
            d.noseCornerTaper = 0.37;
            d.tail.cornerTaper = -0.2;
            return d;
        }();
        QTest::newRow("pointed nose") << Figured({.length = 2400, .noseRoundness = 0, .tailKind = TailKind::Pin});
        QTest::newRow("slider shortboard drawn again")
            << FromSliders(Shortboard(), SliderEndsStations).result.outline->design();
    }
    void comesBackAsStored()
    {
        QFETCH(StationDesign, design);
        QCOMPARE(StationBlock::refusal(design), QString());
        const StationDesign stored = StationBlock::stored(design);
        const BoardRecord r = Stored(design);
        QCOMPARE(r.Positions().Stations, stored);
        // What comes back stores the same block again, and the same design
        // the same record.
        QCOMPARE(StationBlock::stored(stored), stored);
        const BoardRecord again = Stored(stored);
        QVERIFY(std::equal(r.data() + 216, r.data() + 264, again.data() + 216));
        QCOMPARE(Stored(design), r);

        // Every figure within half a step of what was given.
        QCOMPARE(stored.stations.size(), design.stations.size());
        QVERIFY(std::abs(stored.length - design.length) <= 0.05 + 1e-9);
        for (size_t i = 0; i < design.stations.size(); ++i) {
            QVERIFY(std::abs(stored.stations[i].at - design.stations[i].at) <= 0.05 + 1e-9);
            QVERIFY(std::abs(stored.stations[i].halfWidth - design.stations[i].halfWidth) <= 0.025 + 1e-9);
        }
        QCOMPARE(stored.tail.kind, design.tail.kind);
        QVERIFY(std::abs(stored.tail.width - design.tail.width) <= 0.05 + 1e-9);
        QVERIFY(std::abs(stored.noseWidth - design.noseWidth) <= 0.05 + 1e-9);
        QCOMPARE(stored.tail.cornerTaper.has_value(), design.tail.cornerTaper.has_value());
        QCOMPARE(stored.noseCornerTaper.has_value(), design.noseCornerTaper.has_value());

        // The sliders a program that knows no stations reads are in range.
        const Sliders fields = [&] {
            BoardRecord plain = r;
            TailBlock::clear(plain.data());
            return plain.Positions();
        }();
        QVERIFY(!fields.Stations);
        for (int control = 1; control <= 7; ++control) {
            const SliderRange range = ControlRange(control);
            QVERIFY(ControlPosition(fields, control) >= range.minimum &&
                    ControlPosition(fields, control) <= range.maximum);
        }
    }

    void figuresSurviveTheRecord_data()
    {
        QTest::addColumn<BoardFigures>("figures");
        for (size_t i = 0; i < FiveBoards.size(); ++i)
            QTest::newRow(FiveNames[i]) << FiveBoards[i];
        for (double length : Lengths) {
            QTest::addRow("%g mm, width only", length) << BoardFigures{.length = length, .width = length / 4};
            if (length >= ShortestWith12InWidthsMm)
                QTest::addRow("%g mm, swallow with 12 in widths", length) << BoardFigures{.length = length,
                                                                                          .width = 500,
                                                                                          .noseWidth12In = 380,
                                                                                          .tailWidth12In = 400,
                                                                                          .tailKind = TailKind::Swallow,
                                                                                          .tailWidth = 250};
        }
    }
    void figuresSurviveTheRecord()
    {
        QFETCH(BoardFigures, figures);
        const StationDesign design = Figured(figures);
        QCOMPARE(StationBlock::refusal(design), QString());
        const StationResult made = StationOutline::make(StationBlock::stored(design));
        QVERIFY(made);
        const Measurements m = Measure(made.outline->curve());
        const auto near = [](std::optional<double> typed, double measured) {
            return !typed || std::abs(*typed - measured) <= FigureMm;
        };
        QVERIFY2(near(figures.length, m.length), qPrintable(QString::number(m.length)));
        QVERIFY2(near(figures.width, m.width), qPrintable(QString::number(m.width)));
        QVERIFY2(near(figures.noseWidth12In, m.noseWidth12In()), qPrintable(QString::number(m.noseWidth12In())));
        QVERIFY2(near(figures.tailWidth12In, m.tailWidth12In()), qPrintable(QString::number(m.tailWidth12In())));
        QVERIFY2(near(figures.tailWidth, m.leftCornerWidth), qPrintable(QString::number(m.leftCornerWidth)));
    }

    void slidersDrawnAgainFit_data()
    {
        QTest::addColumn<Sliders>("sliders");
        QTest::newRow("shortboard") << Shortboard();
        QTest::newRow("inward sides") << InwardSides();
        QTest::newRow("square and full") << Shape(0, 100, 200, 0, 0, 20);
        QTest::newRow("long and round") << Shape(150, 60, 350, 40, 30, 0);
        QTest::newRow("ends apart") << ShortboardWithSquareTail();
    }
    void slidersDrawnAgainFit()
    {
        QFETCH(Sliders, sliders);
        const SliderStations drawn = FromSliders(sliders, SliderEndsStations);
        QVERIFY(drawn.result);
        const StationDesign design = drawn.result.outline->design();
        QCOMPARE(StationBlock::refusal(design), QString());
        QCOMPARE(StationBlock::capacity(design), SliderEndsStations);
        const StationResult stored = StationOutline::make(StationBlock::stored(design));
        QVERIFY(stored);
        const BoardCurve slider(ComputeOutline(sliders));
        const double shift = -slider.extent().left;
        const double apart = std::max(Farthest(slider, shift, stored.outline->curve()),
                                      Farthest(stored.outline->curve(), -shift, slider));
        QVERIFY2(apart <= FollowsMm, qPrintable(QStringLiteral("%1 mm apart").arg(apart)));
    }

    // A program that knows no station outline, or damage, leaves a block
    // that no longer checks: the design is the slider design its fields hold.
    void voidedBlockReadsAsTheSliders_data()
    {
        QTest::addColumn<int>("change");
        QTest::newRow("a slider saved by a program that knows no stations") << 0;
        QTest::newRow("the zoom saved by such a program") << 1;
        QTest::newRow("a bit flipped in the tag") << 2;
        QTest::newRow("a bit flipped in the design") << 3;
        QTest::newRow("a bit flipped in the checksum") << 4;
        QTest::newRow("a later version, checksum right") << 5;
        QTest::newRow("eleven stations, checksum right") << 6;
        QTest::newRow("no stations, checksum right") << 7;
        QTest::newRow("a tail kind not known, checksum right") << 8;
        QTest::newRow("a bit past the design, checksum right") << 9;
        QTest::newRow("a half-width of 0, checksum right") << 10;
        QTest::newRow("roundness above 1, checksum right") << 11;
        QTest::newRow("the tail's tag, checksum right") << 12;
    }
    void voidedBlockReadsAsTheSliders()
    {
        QFETCH(int, change);
        const StationDesign design = Figured({.length = 2400, .width = 560, .tailKind = TailKind::Round});
        QCOMPARE(design.noseWidth, 0.0);                        // the nose round, in 8 bits
        const int ends = 24 + 30 * int(design.stations.size()); // where the nose starts
        BoardRecord r = Stored(design);
        QVERIFY(r.Positions().Stations);
        uint8_t* b = r.data();
        switch (change) {
        case 0:
            qToLittleEndian<int32_t>(qFromLittleEndian<int32_t>(b + 188) + 1, b + 188);
            break;
        case 1:
            qToLittleEndian<int32_t>(qFromLittleEndian<int32_t>(b + 200) + 1, b + 200);
            break;
        case 2:
            b[217] ^= 0x10;
            break;
        case 3:
            b[230] ^= 0x04;
            break;
        case 4:
            b[266] ^= 0x80;
            break;
        case 5:
            SetBits(b, 0, 4, 2);
            break;
        case 6:
            SetBits(b, 4, 4, 11);
            break;
        case 7:
            SetBits(b, 4, 4, 0);
            break;
        case 8:
            SetBits(b, ends + 8, 3, 7);
            break;
        case 9:
            SetBits(b, 367, 1, 1);
            break;
        case 10:
            SetBits(b, 24 + 16, 14, 0);
            break;
        case 11:
            SetBits(b, ends + 1, 7, 101);
            break;
        case 12:
            b[216] = 'T', b[217] = 'A';
            break;
        }
        if (change >= 5)
            Rechecked(b);
        const Sliders read = r.Positions();
        QVERIFY(!read.Stations);
        QCOMPARE(read.Tail, TailEnd{});
        const std::array<int32_t, 7> fields = TrackBarOrder(read);
        for (int i = 0; i < 7; ++i)
            QCOMPARE(fields[i], qFromLittleEndian<int32_t>(b + 188 + 4 * i));
    }

    void refusesWhatTheRecordCannotHold_data()
    {
        QTest::addColumn<StationDesign>("design");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("nine stations with corners at both ends")
            << Cornered(9) << "With these ends the record holds at most 8 stations.";
        QTest::newRow("a bow beyond its bits")
            << Cornered(4, {-150, 0}) << "The bow of -150.0 mm is below the -102.3 mm the record holds.";
        QTest::newRow("a shoulder beyond its bits")
            << Cornered(4, {0, 220}) << "The shoulder of 220.0 mm is beyond the 204.7 mm the record holds.";
        StationDesign none = Cornered(3);
        none.stations.clear();
        QTest::newRow("what no outline can be") << none << StationOutline::make(none).refusal;
    }
    void refusesWhatTheRecordCannotHold()
    {
        QFETCH(StationDesign, design);
        QFETCH(QString, refusal);
        QVERIFY(!refusal.isEmpty());
        QCOMPARE(StationBlock::refusal(design), refusal);
        BoardRecord r;
        r.SetPositions(Shortboard());
        const BoardRecord before = r;
        QVERIFY(!StationBlock::write(r.data(), design));
        QCOMPARE(r, before);
    }

    void holdsTenStationsWithRoundEnds()
    {
        StationDesign d = Cornered(10);
        d.tail = {};
        d.noseWidth = 0;
        QCOMPARE(StationBlock::capacity(d), MaxStations);
        QCOMPARE(StationBlock::refusal(d), QString());
        QCOMPARE(Stored(d).Positions().Stations, StationBlock::stored(d));
    }

    // Stored, saved over, renamed and browsed to: the
    // catalogue keeps the station outline every time.
    void travelsThroughTheCatalogue_data()
    {
        QTest::addColumn<StationDesign>("design");
        QTest::newRow("fish") << Figured(FiveBoards[2]);
        QTest::newRow("slider shortboard drawn again")
            << FromSliders(Shortboard(), SliderEndsStations).result.outline->design();
    }
    void travelsThroughTheCatalogue()
    {
        QFETCH(StationDesign, design);
        const StationDesign stored = StationBlock::stored(design);
        Session s;
        s.controls.sliders = Shortboard();
        QVERIFY(s.commands.save()); // Board nr 0, a slider design
        const Sliders stations = WithStations(Sliders{}, design);
        s.controls.sliders = stations;
        QVERIFY(s.commands.add()); // Board nr 1
        QCOMPARE(s.stored("Board nr 1")->Positions().Stations, stored);
        // Saved over as a slider design and back.
        s.controls.sliders = Shortboard();
        QVERIFY(s.commands.save());
        QCOMPARE(s.stored("Board nr 1")->Positions(), Shortboard());
        s.controls.sliders = stations;
        QVERIFY(s.commands.save());
        QCOMPARE(s.stored("Board nr 1")->Positions().Stations, stored);
        s.controls.namesTyped = QStringList{"Station fish"};
        QVERIFY(s.commands.addAs());
        QCOMPARE(s.stored("Station fish")->Positions().Stations, stored);
        s.controls.namesTyped = QStringList{"Renamed fish"};
        QVERIFY(s.commands.rename());
        QVERIFY(!s.stored("Station fish"));
        QCOMPARE(s.stored("Renamed fish")->Positions().Stations, stored);
        QCOMPARE(s.stored("Board nr 0")->Positions().Stations, std::nullopt);

        s.controls.sliders = Sliders{};
        BoardRecord first;
        first.SetName("Board nr 0");
        QVERIFY(s.commands.browseTo(s.data.Find(first.Key())));
        QVERIFY(!s.current.Positions().Stations);
        // On with the arrow, past the slider design.
        for (int i = 0; i < 2 && s.current.Name() != "Board nr 1"; ++i)
            QVERIFY(s.commands.browse(0));
        QCOMPARE(s.current.Name(), QString("Board nr 1"));
        QCOMPARE(s.current.Positions().Stations, stored);
        const Sliders nearest = WithStations(Sliders{}, design);
        QCOMPARE(TrackBarOrder(s.controls.sliders), TrackBarOrder(nearest));
    }
};

QTEST_MAIN(TestStationBlock)
#include "test_station_block.moc"
