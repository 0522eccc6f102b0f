// SPDX-License-Identifier: GPL-3.0-or-later
// The design search: what it finds, typed a character at a time, is what a
// plain loop over the records finds, on a catalogue of random texts; and
// the first screenful is the start of the full result.
#include "commands/DesignSearch.h"

#include "tests/commands/CatalogueFixture.h"
#include "tests/support/CatalogueFile.h"

#include <QtTest>
#include <random>

namespace {

// Letters that fold in the code page (É/é, Ø/ø, A/a) among others, so that
// random texts share many substrings.
const QString Letters = QStringLiteral("aAbBéÉøØ ");

QString RandomText(std::mt19937& random, int capacity)
{
    QString text;
    const int length = int(random() % uint32_t(capacity + 1));
    for (int i = 0; i < length; ++i)
        text += Letters[int(random() % uint32_t(Letters.size()))];
    return text;
}

// Every record's name and description lines, read one by one, and whether
// one of them holds `filter` with letter case ignored.
QList<QString> PlainLoop(Tdata& data, const QString& filter)
{
    QList<QString> found;
    for (int32_t e = 0; e < data.entries(); ++e) {
        BoardRecord record;
        if (!data.read(e, record.data()).ok())
            return {QStringLiteral("read failed")};
        QString texts = record.Name();
        for (const QString& line : record.Descriptions())
            texts += '\n' + line;
        if (texts.contains(filter, Qt::CaseInsensitive))
            found << record.Name();
    }
    return found;
}

QList<QString> Found(const DesignSearch& search)
{
    QList<QString> names;
    for (int32_t row = 0; row < search.matches(); ++row)
        names << search.recordAt(row)->Name();
    return names;
}

} // namespace

class DesignSearchTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        workingDirectory_ = std::make_unique<WorkingDirectory>();
        std::mt19937 random(26);
        const int designs = 2000;
        // Slots beyond the designs are free: their bytes must not be searched.
        QByteArray file = CatalogueHeader(268, designs, designs + 1);
        for (int i = 0; i < designs; ++i) {
            QByteArray slot = DesignSlot(QStringLiteral("D%1 ").arg(i) + RandomText(random, 8), Sliders{});
            for (int line = 0; line < 4; ++line) {
                const QByteArray text = RandomText(random, 12).toLatin1();
                slot[21 + 41 * line] = char(text.size());
                slot.replace(22 + 41 * line, text.size(), text);
            }
            file += slot;
        }
        QByteArray free = CatalogueSlot(268, "bébé", 'b');
        free[0] = 0;
        file += free;
        WriteCatalogue(workingDirectory_->catalogue(), file);
        SetUpCatalogue(data_);
        QVERIFY(data_.Open());
    }
    void cleanup()
    {
        data_.Close();
        workingDirectory_.reset();
    }

    void typedFiltersFindWhatAPlainLoopFinds_data();
    void typedFiltersFindWhatAPlainLoopFinds();
    void aDesignDeletedIsGoneOnceReadAgain();
    void descriptionsAnotherCopyChangedAreFound_data();
    void descriptionsAnotherCopyChangedAreFound();

private:
    std::unique_ptr<WorkingDirectory> workingDirectory_;
    Tdata data_;
};

void DesignSearchTest::typedFiltersFindWhatAPlainLoopFinds_data()
{
    QTest::addColumn<QStringList>("typed"); // the filter after each key
    QTest::newRow("narrowing") << QStringList{"b", "bé", "béa", "béa ", "béa ø"};
    QTest::newRow("letter case") << QStringList{"É", "ÉB", "ÉBø"};
    QTest::newRow("back and on") << QStringList{"aa", "a", "ab", "abé", "ab", "bé"};
    QTest::newRow("a name's number") << QStringList{"d1", "d19", "d199", "d1999"};
    QTest::newRow("a line break finds nothing") << QStringList{"\n"};
    QTest::newRow("cleared") << QStringList{"øø", ""};
}

void DesignSearchTest::typedFiltersFindWhatAPlainLoopFinds()
{
    QFETCH(QStringList, typed);
    DesignSearch search(data_);
    QCOMPARE(search.load(), QString());
    QCOMPARE(search.designs(), 2000);
    for (const QString& filter : typed) {
        search.setFilter(filter);
        search.findFirst(20);
        const QList<QString> first = Found(search);
        while (!search.advance(300)) {
        }
        const QList<QString> all = Found(search);
        const QList<QString> expected = filter == "\n" ? QList<QString>{} : PlainLoop(data_, filter);
        QCOMPARE(all, expected);
        QCOMPARE(first, expected.mid(0, first.size()));
        QVERIFY(first.size() >= std::min<qsizetype>(20, expected.size()));
    }
}

void DesignSearchTest::aDesignDeletedIsGoneOnceReadAgain()
{
    DesignSearch search(data_);
    QCOMPARE(search.load(), QString());
    search.setFilter("D17 ");
    search.findFirst(100);
    QCOMPARE(search.matches(), 1);
    const QString name = search.recordAt(0)->Name();
    QVERIFY(data_.remove(search.entryAt(0)).ok());
    QCOMPARE(search.load(), QString());
    search.setFilter("D17 ");
    search.findFirst(100);
    QCOMPARE(search.matches(), 0);
    QCOMPARE(search.designs(), 1999);
    search.setFilter("D18 ");
    search.findFirst(100);
    QCOMPARE(search.matches(), 1);
    QVERIFY(search.recordAt(0)->Name() != name);
}

void DesignSearchTest::descriptionsAnotherCopyChangedAreFound_data()
{
    QTest::addColumn<QString>("typedBefore"); // the filter when the other copy stores
    QTest::addColumn<bool>("writtenLongAgo"); // the file's times an hour old when first read
    QTest::newRow("nothing typed yet") << QString() << false;
    QTest::newRow("the old text typed") << QStringLiteral("D17 ") << false;
    QTest::newRow("written long ago, told by its times") << QStringLiteral("D17 ") << true;
}

// This copy browses while another copy holds the catalogue and changes a
// description: the filter finds the new text.
void DesignSearchTest::descriptionsAnotherCopyChangedAreFound()
{
    QFETCH(QString, typedBefore);
    QFETCH(bool, writtenLongAgo);
    if (writtenLongAgo) {
        QFile file(workingDirectory_->catalogue());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    Tdata browsing;
    SetUpCatalogue(browsing);
    QVERIFY(browsing.Open());
    QVERIFY(!browsing.writeAccess().ok()); // data_, the other copy, holds it
    DesignSearch search(browsing);
    QCOMPARE(search.load(), QString());
    search.setFilter(typedBefore);
    search.findFirst(2000);

    BoardRecord record;
    QVERIFY(data_.read(17, record.data()).ok());
    record.SetDescription(2, QStringLiteral("Redwood stringer"));
    QVERIFY(data_.replace(17, record.data()).ok());

    auto found = [&search](const QString& filter) {
        search.setFilter(filter);
        while (!search.advance(300)) {
        }
        return Found(search);
    };
    QCOMPARE(found("REDWOOD"), QList<QString>{record.Name()});
    QCOMPARE(found("redwood stringer"), QList<QString>{record.Name()});
    QCOMPARE(search.designs(), 2000);
}

QTEST_MAIN(DesignSearchTest)
#include "test_design_search.moc"
