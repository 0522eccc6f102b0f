// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/BoardRecord.h"
#include "commands/TailBlock.h"

#include <QTest>
#include <QtEndian>

// Writes designs into the fixed 268-byte board record and compares both the raw bytes and the
// values read back. Names and descriptions are length-prefixed text, seven little-endian sliders
// start at byte 188, and a separately shaped tail goes into the 52 bytes from 216 on. That tail
// block ends in a checksum covering the sliders as well, so the tests alter bytes through the
// helpers and see whether SetPositions and Positions still take the block for one of their own.
// The metatype declaration lets a TailEnd be a column of test data.
Q_DECLARE_METATYPE(TailEnd)

namespace {

// Returns a copy of bytes 216 to 267, not a view, so a value taken before SetPositions can be
// compared with the bytes after it.
QByteArray Reserved(const BoardRecord& r)
{
    return QByteArray(reinterpret_cast<const char*>(r.data() + 216), 52);
}

// Writes as many bytes as it is given with no check of its own, so `bytes` must be exactly the 52
// of the reserved area.
void SetReserved(BoardRecord& r, const QByteArray& bytes)
{
    std::copy(bytes.begin(), bytes.end(), r.data() + 216);
}

// 52 bytes that look like nothing in particular, the same on every run.
QByteArray Noise(uint32_t seed)
{
    QByteArray bytes(52, '\0');
    for (char& b : bytes) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform.
        seed = seed * 1664525u + 1013904223u;
        b = char(seed >> 24);
    }
    return bytes;
}

// A record stored with its ends apart, then changed in place by `change`.
BoardRecord Changed(void (*change)(uint8_t* record))
{
    BoardRecord r;
    r.SetName("Fish");
    Sliders s{10, 20, 300, 600, 5, -6, 7};
    s.Tail = TailEnd{true, 30, 40, 50, -60};
    // Stored before `change` runs, so the change meets a complete block with a matching checksum.
    r.SetPositions(s);
    change(r.data());
    return r;
}

// The block's checksum as the record holds it made to agree again, so that
// only the change itself can make the block unreadable.
void Rechecked(uint8_t* record)
{
    // The 76 bytes from 188 are the 28 of the sliders and the first 48 of the block. They end at
    // 264, where the checksum itself lies, so it is not part of its own sum.
    qToLittleEndian<uint32_t>(TailBlock::crc32(record + 188, 76), record + 264);
}

} // namespace

class TestBoardRecord : public QObject {
    Q_OBJECT

private slots:
    // Checks the bytes before the getters, because a setter and getter that shared a wrong offset
    // would still agree with each other.
    void fieldsLieWhereTheFileHasThem()
    {
        BoardRecord r;
        r.SetName("Board nr 7");
        r.SetDescription(0, "first");
        r.SetDescription(3, QString::fromUtf8("caf\u00e9"));
        r.SetPositions(Sliders{1, -2, 300, -200, 5, -60, 100});
        const uint8_t* b = r.data();

        QCOMPARE(int(b[0]), 10);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b + 1), 10), QByteArray("Board nr 7"));
        // The name takes a length byte and 20 characters, so description 0 has its length at 21.
        // Each description takes 1 + 40 bytes, which puts number 3 at 21 + 3 * 41 = 144.
        QCOMPARE(int(b[21]), 5);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b + 22), 5), QByteArray("first"));
        QCOMPARE(int(b[144]), 4);
        QCOMPARE(int(b[148]), 0xE9); // Windows-1252, one byte a character
        // Each slider is a little-endian int32 in two's complement: 300 is 0x12C, stored as 2C 01
        // 00 00, and -200 is stored as 38 FF FF FF.
        const uint8_t positions[] = {1,    0,    0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x2C, 1,    0,   0, 0x38, 0xFF,
                                     0xFF, 0xFF, 5, 0, 0,    0,    0xC4, 0xFF, 0xFF, 0xFF, 100, 0, 0,    0};
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b + 188), 28),
                 QByteArray(reinterpret_cast<const char*>(positions), 28));
        // The last description ends at 144 + 40 = 184. Three bytes of padding bring the sliders to
        // 188, a multiple of four.
        for (int i : {185, 186, 187})
            QCOMPARE(int(b[i]), 0);
        // A design with its ends together writes no tail block, so the reserved area of a new
        // record stays zero.
        for (int i = 216; i < 268; ++i)
            QCOMPARE(int(b[i]), 0);

        QCOMPARE(r.Name(), QString("Board nr 7"));
        QCOMPARE(r.Description(3), QString::fromUtf8("caf\u00e9"));
        QCOMPARE(r.Positions(), (Sliders{1, -2, 300, -200, 5, -60, 100}));
    }

    void crcIsTheCommonOne()
    {
        // The nine digits are the customary check input for CRC-32, and 0xCBF43926 is its
        // published result. No input at all must give 0.
        const QByteArray check("123456789");
        QCOMPARE(TailBlock::crc32(reinterpret_cast<const uint8_t*>(check.data()), 9), 0xCBF43926u);
        QCOMPARE(TailBlock::crc32(nullptr, 0), 0u);
    }

    void tailRoundTrip_data()
    {
        QTest::addColumn<TailEnd>("tail");
        // The tail repeats the 5, -6 and 7 that the round trip gives its last three sliders. Ends
        // that look alike but are marked apart must still come back as apart.
        QTest::newRow("as the nose") << TailEnd{true, 7, -6, 5, 0};
        QTest::newRow("wider, square") << TailEnd{true, 30, -20, 0, -15};
        QTest::newRow("lowest ends") << TailEnd{true, -100, -60, 0, -100};
        QTest::newRow("highest ends") << TailEnd{true, 100, 60, 100, 100};
    }
    void tailRoundTrip()
    {
        QFETCH(TailEnd, tail);
        BoardRecord r;
        r.SetName("Shortboard");
        Sliders s{1, -2, 300, -200, 5, -6, 7};
        s.Tail = tail;
        r.SetPositions(s);
        QCOMPARE(r.Positions(), s);
        QCOMPARE(r.Name(), QString("Shortboard"));

        // The layout as written down for other programs.
        const uint8_t* b = r.data() + 216;
        // Block offsets count from byte 216: the tag at 0, the version at 4, the flags at 6, four
        // int32 values from 8, zero padding from 24 and the checksum at 48.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b), 4), QByteArray("TAIL"));
        QCOMPARE(qFromLittleEndian<uint16_t>(b + 4), uint16_t(1));
        QCOMPARE(qFromLittleEndian<uint16_t>(b + 6), uint16_t(1));
        QCOMPARE(qFromLittleEndian<int32_t>(b + 8), tail.WidthExtra);
        QCOMPARE(qFromLittleEndian<int32_t>(b + 12), tail.EndRadius);
        QCOMPARE(qFromLittleEndian<int32_t>(b + 16), tail.EndBezier);
        QCOMPARE(qFromLittleEndian<int32_t>(b + 20), tail.WidePoint);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b + 24), 24), QByteArray(24, '\0'));
        QCOMPARE(qFromLittleEndian<uint32_t>(b + 48), TailBlock::crc32(r.data() + 188, 76));

        // A copy, as Add makes, keeps it.
        BoardRecord copy = r;
        // The checksum starts at byte 188, behind the texts, so a new name does not invalidate the
        // block. Storing the positions just read must write the same tail again.
        copy.SetName("Board nr 3");
        copy.SetPositions(copy.Positions());
        QCOMPARE(copy.Positions(), s);
    }

    // Anything in the reserved bytes but a block that checks reads as a
    // design with its ends together, and storing such a design with its
    // ends together, sliders moved, leaves those bytes as they were.
    void reservedBytesOfOthersReadAsTogether_data()
    {
        QTest::addColumn<QByteArray>("reserved");
        QTest::addColumn<bool>("changedInPlace");
        QTest::addColumn<int>("change");
        // `change` counts only where `changedInPlace` is true. These rows put `reserved` into the
        // record instead, and their 0 is a filler.
        QTest::newRow("zeros") << QByteArray(52, '\0') << false << 0;
        QTest::newRow("random bytes") << Noise(27) << false << 0;
        // Four bytes of tag and 48 of noise fill the 52 exactly, so the tag alone must not be
        // enough to make a block.
        QTest::newRow("random bytes after the tag") << QByteArray("TAIL").append(Noise(5).left(48)) << false << 0;
        QTest::newRow("damaged checksum") << QByteArray() << true << 0;
        // The first slider goes from 10 to 11 while the checksum stays as it was. Because the sum
        // covers the sliders, the tail no longer belongs to them and is ignored.
        QTest::newRow("sliders saved by a program that knows no tail") << QByteArray() << true << 1;
        QTest::newRow("a value out of its range") << QByteArray() << true << 2;
        QTest::newRow("a later version") << QByteArray() << true << 3;
        QTest::newRow("a flag not known") << QByteArray() << true << 4;
        QTest::newRow("padding not zero") << QByteArray() << true << 5;
    }
    void reservedBytesOfOthersReadAsTogether()
    {
        QFETCH(QByteArray, reserved);
        QFETCH(bool, changedInPlace);
        QFETCH(int, change);
        // The order must match the `change` numbers of the data rows. The first two leave the
        // checksum disagreeing, while the other four repair it so that the altered field alone
        // decides.
        void (*const changes[])(uint8_t*) = {
            [](uint8_t* r) { r[264] ^= 0x01; },
            [](uint8_t* r) { qToLittleEndian<int32_t>(11, r + 188); },
            [](uint8_t* r) {
                // Byte 228 is offset 12 of the block. The checksum agrees again, so only the range
                // check can turn down the 61.
                qToLittleEndian<int32_t>(61, r + 228); // the tail's radius
                Rechecked(r);
            },
            [](uint8_t* r) {
                r[220] = 2;
                Rechecked(r);
            },
            [](uint8_t* r) {
                r[222] = 3;
                Rechecked(r);
            },
            [](uint8_t* r) {
                // Byte 250 is offset 34 of the block, within the padding at 24 to 47 that must be
                // zero.
                r[250] = 1;
                Rechecked(r);
            },
        };
        BoardRecord r;
        if (changedInPlace) {
            r = Changed(changes[change]);
        } else {
            r.SetPositions(Sliders{10, 20, 300, 600, 5, -6, 7});
            SetReserved(r, reserved);
        }
        const QByteArray before = Reserved(r);
        Sliders read = r.Positions();
        QCOMPARE(read.Tail, TailEnd{});

        // Moves one slider so that SetPositions has something new to store. The write must reach
        // the sliders without clearing or repairing the bytes behind them.
        read.LengthExtra = 320;
        r.SetPositions(read);
        QCOMPARE(Reserved(r), before);
        QCOMPARE(r.Positions().LengthExtra, 320);
        QCOMPARE(r.Positions().Tail, TailEnd{});
    }

    // The design's ends put together again: the block goes, so that it
    // cannot check again should the sliders come back to these positions.
    void storingTogetherTakesTheTailAway()
    {
        // The empty change leaves the block just as SetPositions wrote it.
        BoardRecord r = Changed([](uint8_t*) {});
        // Without this the test would also pass if no tail had been stored in the first place.
        QVERIFY(r.Positions().Tail.Apart);
        Sliders together = r.Positions();
        together.Tail.Apart = false;
        r.SetPositions(together);
        QCOMPARE(Reserved(r), QByteArray(52, '\0'));
        // `together` still carries 30, 40, 50 and -60 from the tail, which the cleared record no
        // longer holds, so it is compared in its normalized form.
        QCOMPARE(r.Positions(), Normalized(together));
    }

    void textsAreCutToTheirFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("short") << "abc"
                               << "abc"
                               << "abc";
        // One character more than a description holds and 21 more than a name. An uncut text would
        // run into the length byte of the next field.
        QTest::newRow("41 characters") << QString(41, 'x') << QString(20, 'x') << QString(40, 'x');
        // The euro sign exists in Windows-1252 and survives, while the Chinese character does not
        // and becomes a question mark.
        QTest::newRow("beyond the code page")
            << QString::fromUtf8("\u20ac\u4e2d") << QString::fromUtf8("\u20ac?") << QString::fromUtf8("\u20ac?");
    }
    void textsAreCutToTheirFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, description);
        BoardRecord r;
        r.SetName(text);
        r.SetDescription(1, text);
        QCOMPARE(r.Name(), name);
        QCOMPARE(r.Description(1), description);
        QCOMPARE(int(r.data()[0]), name.size());
        // Description 1 has its length byte at 62 and its characters at 63 to 102, so the next
        // length byte is at 103.
        QCOMPARE(int(r.data()[62]), description.size());
        QCOMPARE(int(r.data()[21]), 0); // the neighbouring lines are untouched
        QCOMPARE(int(r.data()[103]), 0);
    }

    // A shorter text leaves the rest of the field as it was: only the
    // length byte and the characters are written.
    void writingATextKeepsTheRestOfItsField()
    {
        BoardRecord r;
        r.SetDescription(0, "abcdefgh");
        r.SetDescription(0, "xy");
        const uint8_t* field = r.data() + 21;
        QCOMPARE(int(field[0]), 2);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(field + 1), 8), QByteArray("xycdefgh"));
        QCOMPARE(r.Description(0), QString("xy"));
    }
};

// The record needs no application object, so the test runs without one.
QTEST_APPLESS_MAIN(TestBoardRecord)
#include "test_board_record.moc"
