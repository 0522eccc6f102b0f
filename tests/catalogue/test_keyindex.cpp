// The key order (Collation), the key index, the code page and the byte layout.
#include "catalogue/Ansi.h"
#include "catalogue/Collation.h"
#include "catalogue/KeyIndex.h"
#include "catalogue/StoreFormat.h"

#include <QCollator>
#include <QLocale>
#include <QtTest>

#include <random>

using catalogue::Collation;
using catalogue::KeyIndex;

namespace {

const Collation& en()
{
    static const Collation c("en_US");
    return c;
}

int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Random Windows-1252 keys from an alphabet that makes case twins, accents,
// punctuation and the 0x80-0x9F characters common.
std::string randomKey(std::mt19937& rng, size_t maxLen = 12)
{
    static const std::string alphabet = std::string("aAbBzZ09 _-.,eE") + "\xe9\xc9\xdf\xe6\xf8\x80\x8a\x9a\x91\xa0\x01";
    std::uniform_int_distribution<size_t> len(1, maxLen), pick(0, alphabet.size() - 1);
    std::string s(len(rng), ' ');
    for (auto& c : s)
        c = alphabet[pick(rng)];
    return s;
}

struct Item {
    std::string key;
    int32_t slot;
    bool operator==(const Item&) const = default;
};

std::vector<Item> contents(const KeyIndex& k)
{
    std::vector<Item> v;
    for (int32_t i = 0; i < k.size(); ++i)
        v.push_back({std::string(k.keyAt(i)), k.slotAt(i)});
    return v;
}

} // namespace

class TestKeyIndex : public QObject {
    Q_OBJECT

private slots:
    void orderOfTheDesignNotes()
    {
        const Collation& c = en();
        QCOMPARE(c.compare("Board nr 1", "board NR 1"), 0);
        QVERIFY(c.compare("Board nr 10", "Board nr 2") < 0);
        QVERIFY(c.compare("Board nr 9", "Board nr 10") > 0);
        QVERIFY(c.compare("e", "\xe9") < 0); // e before é ...
        QVERIFY(c.compare("\xe9", "f") < 0); // ... before f
        QVERIFY(c.compare("\xc9", "\xe9") == 0);
        const Collation root("");
        QCOMPARE(root.compare("Board nr 1", "board NR 1"), 0);
        QVERIFY(root.compare("Board nr 10", "Board nr 2") < 0);
    }

    void userCollationIgnoresCase()
    {
        // whatever the environment's locale, C included
        const Collation& c = Collation::forUser();
        QCOMPARE(c.compare("Board nr 1", "BOARD NR 1"), 0);
        std::string a, b;
        c.appendSortKey("Board nr 1", a);
        c.appendSortKey("BOARD NR 1", b);
        QCOMPARE(a, b);
    }

    void agreesWithQCollator()
    {
        QCollator q(QLocale(QLocale::English, QLocale::UnitedStates));
        q.setCaseSensitivity(Qt::CaseInsensitive);
        std::mt19937 rng(7);
        for (int i = 0; i < 5000; ++i) {
            std::string a = randomKey(rng), b = randomKey(rng);
            if (i % 5 == 0) { // a case twin
                b = a;
                for (auto& ch : b)
                    ch = char(std::toupper(static_cast<unsigned char>(ch)));
            }
            const int mine = sign(en().compare(a, b));
            const int theirs = sign(q.compare(ansi::toQString(a), ansi::toQString(b)));
            QCOMPARE(mine, theirs);
            std::string ka, kb;
            en().appendSortKey(a, ka);
            en().appendSortKey(b, kb);
            QCOMPARE(sign(std::strcmp(ka.c_str(), kb.c_str())), mine);
        }
    }

    void bulkBuildEqualsInsertingInSlotOrder()
    {
        for (TDuplicates handling : {dupError, dupIgnore, dupAccept}) {
            std::mt19937 rng(11 + int(handling));
            std::vector<std::string> keys;
            for (int i = 0; i < 3000; ++i)
                keys.push_back(randomKey(rng, 3));
            KeyIndex one(en()), bulk(en());
            std::vector<int32_t> notTaken;
            KeyIndex::Builder b(en());
            for (int32_t s = 0; s < int32_t(keys.size()); ++s) {
                auto p = one.lowerBound(keys[size_t(s)]);
                if (p.found && handling != dupAccept)
                    notTaken.push_back(s);
                else
                    one.insertAt(p.index, keys[size_t(s)], s);
                b.add(s, keys[size_t(s)]);
            }
            QCOMPARE(bulk.assign(std::move(b), handling), notTaken);
            QCOMPARE(contents(bulk), contents(one));
            QVERIFY(one.size() > 50);
        }
    }

    void insertAndEraseAcrossBlocks()
    {
        std::mt19937 rng(3);
        KeyIndex k(en());
        std::vector<Item> model;
        auto less = [](const Item& a, const Item& b) { return en().compare(a.key, b.key) < 0; };
        for (int32_t s = 0; s < 6000; ++s) {
            Item it{"K" + std::to_string(rng() % 100000), s};
            auto p = k.lowerBound(it.key);
            auto m = std::lower_bound(model.begin(), model.end(), it, less);
            QCOMPARE(p.index, int32_t(m - model.begin()));
            k.insertAt(p.index, it.key, s); // equal keys accepted, in front
            model.insert(m, it);
        }
        QCOMPARE(contents(k), model);
        for (int n = 0; n < 5500; ++n) {
            int32_t i = int32_t(rng() % model.size());
            k.eraseAt(i);
            model.erase(model.begin() + i);
        }
        QCOMPARE(contents(k), model);
        for (auto& it : model)
            QVERIFY(k.find(it.key) >= 0);
        QCOMPARE(k.find("nope"), -1);
        while (k.size() > 0)
            k.eraseAt(0);
        QCOMPARE(k.lowerBound("K").index, 0);
        k.insertAt(0, "again", 1);
        QCOMPARE(std::string(k.keyAt(0)), std::string("again"));
    }

    void firstOfEqualKeys()
    {
        KeyIndex k(en());
        k.insertAt(0, "b", 0);
        k.insertAt(0, "a", 1);
        k.insertAt(1, "B", 2);
        k.insertAt(1, "b", 3);
        QCOMPARE(k.find("B"), 1);
        QCOMPARE(k.slotAt(1), 3);
    }

    // --- Windows-1252 ---------------------------------------------------------
    void ansiRoundTripsEveryByte()
    {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all.push_back(char(b));
        QCOMPARE(ansi::fromQString(ansi::toQString(all)), all);
        QCOMPARE(ansi::toQString("\x80"), QString(QChar(0x20AC)));
        QCOMPARE(ansi::toQString("\xe9"), QString(QChar(0xE9)));
    }

    void ansiUnmappableBecomesQuestionMark()
    {
        QCOMPARE(ansi::fromQString(QString::fromUtf8("a\xe4\xb8\xad"
                                                     "b")),
                 std::string("a?b"));                                                         // CJK
        QCOMPARE(ansi::fromQString(QString::fromUtf8("\xf0\x9f\x98\x80")), std::string("?")); // one emoji, one '?'
        QCOMPARE(ansi::fromQString(QString::fromUtf8("\xe2\x82\xac")), std::string("\x80"));  // euro
        QCOMPARE(ansi::fromQString(QString::fromUtf8("e\xcc\x81")), std::string("\xe9"));     // e + combining acute
    }

    // --- byte layout ------------------------------------------------------------
    void headerEncoding()
    {
        store::StoreHeader h{5, 6, 7, 268, 21, 9, 10, -1, "Board nr 3"};
        auto b = store::encodeHeader(h);
        QCOMPARE(int(b[0]), 5);
        QCOMPARE(int(b[12]), 268 & 0xff);
        QCOMPARE(int(b[13]), 268 >> 8);
        QCOMPARE(int(b[28]), 0xff);
        QCOMPARE(int(b[31]), 0xff);
        QCOMPARE(int(b[32]), 10);
        QCOMPARE(char(b[33]), 'B');
        QCOMPARE(int(b[43]), 0);
        QCOMPARE(store::decodeHeader(b.data()), h);
        auto m = store::encodeFreeMark(0x01020304);
        QCOMPARE(int(m[0]), 0);
        QCOMPARE(int(m[4]), 4);
        QCOMPARE(int(m[7]), 1);
        QCOMPARE(store::freeMarkNext(m.data()), 0x01020304);
    }

    void slotArithmetic()
    {
        QCOMPARE(store::slotOffset(2, 268), int64_t(1036));
        QCOMPARE(store::wholeSlots(499, 268), int64_t(0));
        QCOMPARE(store::wholeSlots(500 + 2 * 268 + 10, 268), int64_t(2));
        QVERIFY(store::layoutUsable(268, 21, 0));
        QVERIFY(store::layoutUsable(8, 1, 0));
        QVERIFY(!store::layoutUsable(7, 1, 0));      // no room for the mark
        QVERIFY(!store::layoutUsable(1000, 257, 0)); // key buffer
        QVERIFY(!store::layoutUsable(268, 21, 248)); // key past the end
        QVERIFY(!store::layoutUsable(268, 21, -1));
        uint8_t field[4] = {30, 'a', 'b', 'c'};
        QCOMPARE(store::loadedKeyText(field, 4), std::string_view("abc"));
    }
};

QTEST_GUILESS_MAIN(TestKeyIndex)
#include "test_keyindex.moc"
