#include "commands/BoardRecord.h"

#include <QTest>

class TestBoardRecord : public QObject {
    Q_OBJECT

private slots:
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
        QCOMPARE(int(b[21]), 5);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b + 22), 5), QByteArray("first"));
        QCOMPARE(int(b[144]), 4);
        QCOMPARE(int(b[148]), 0xE9); // Windows-1252, one byte a character
        const uint8_t positions[] = {1,    0,    0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x2C, 1,    0,   0, 0x38, 0xFF,
                                     0xFF, 0xFF, 5, 0, 0,    0,    0xC4, 0xFF, 0xFF, 0xFF, 100, 0, 0,    0};
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(b + 188), 28),
                 QByteArray(reinterpret_cast<const char*>(positions), 28));
        for (int i : {185, 186, 187})
            QCOMPARE(int(b[i]), 0);
        for (int i = 216; i < 268; ++i)
            QCOMPARE(int(b[i]), 0);

        QCOMPARE(r.Name(), QString("Board nr 7"));
        QCOMPARE(r.Description(3), QString::fromUtf8("caf\u00e9"));
        QCOMPARE(r.Positions(), (Sliders{1, -2, 300, -200, 5, -60, 100}));
    }

    void textsAreCutToTheirFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("short") << "abc"
                               << "abc"
                               << "abc";
        QTest::newRow("41 characters") << QString(41, 'x') << QString(20, 'x') << QString(40, 'x');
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

QTEST_APPLESS_MAIN(TestBoardRecord)
#include "test_board_record.moc"
