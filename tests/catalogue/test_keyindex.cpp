// SPDX-License-Identifier: GPL-3.0-or-later
// The key order (Collation), the key index, the code page and the byte layout.
#include "catalogue/Collation.h"
#include "catalogue/KeyIndex.h"
#include "catalogue/StoreFormat.h"
#include "platform/Ansi.h"

#include <QCollator>
#include <QLocale>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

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

// The order straight from ICU, set up as QCollator sets up a case-insensitive
// collator, ties broken by ICU's case folds in code-point order: what
// Collation must agree with, fast path or not.
class IcuOrder {
public:
    explicit IcuOrder(const char* locale)
    {
        UErrorCode status = U_ZERO_ERROR;
        collator_ = ucol_open(locale, &status);
        ucol_setAttribute(collator_, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(collator_, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(collator_, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        ucol_setAttribute(collator_, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        if (U_FAILURE(status))
            qFatal("no ICU collator for %s", locale);
    }
    ~IcuOrder() { ucol_close(collator_); }
    IcuOrder(const IcuOrder&) = delete;
    IcuOrder& operator=(const IcuOrder&) = delete;

    // ICU's collation alone: what QCollator says.
    int collate(std::string_view a, std::string_view b) const
    {
        const std::u16string ua = utf16(a), ub = utf16(b);
        return sign(ucol_strcoll(collator_, reinterpret_cast<const UChar*>(ua.data()), int32_t(ua.size()),
                                 reinterpret_cast<const UChar*>(ub.data()), int32_t(ub.size())));
    }
    int compare(std::string_view a, std::string_view b) const
    {
        if (const int c = collate(a, b))
            return c;
        const std::u16string fa = fold(a), fb = fold(b);
        return sign(u_strCompare(reinterpret_cast<const UChar*>(fa.data()), int32_t(fa.size()),
                                 reinterpret_cast<const UChar*>(fb.data()), int32_t(fb.size()), true));
    }

private:
    static std::u16string utf16(std::string_view a)
    {
        std::u16string u(a.size(), u' ');
        ansi::decode(a, u.data());
        return u;
    }
    static std::u16string fold(std::string_view a)
    {
        const std::u16string u = utf16(a);
        std::u16string out(3 * u.size() + 1, u' ');
        UErrorCode status = U_ZERO_ERROR;
        const int32_t n =
            u_strFoldCase(reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                          reinterpret_cast<const UChar*>(u.data()), int32_t(u.size()), U_FOLD_CASE_DEFAULT, &status);
        out.resize(U_SUCCESS(status) ? size_t(n) : 0);
        return out;
    }

    UCollator* collator_ = nullptr;
};

// Characters that make contractions, contexts, expansions and case pairs in
// the locales tested: Danish "aa", Czech and Slovak "ch", Spanish "ll", "l"
// and a middle dot, Hungarian "cs", "dz", "dzs", "sz", "ss" and "\xdf", the
// Turkish dotted and dotless i, Scandinavian letters, an ignorable control.
const std::string kTricky = std::string("aAcChHlLsSzZdDiIyY -'1") + "\xb7\xdf\xe5\xc5\xe4\xf6\xfc\xe9\x01";

// Random keys, half of them of bytes on `collation`'s fast path only and
// half mixed from the tricky characters and any byte.
std::string mixedKey(std::mt19937& rng, const Collation& collation, size_t maxLen)
{
    std::string fast;
    for (int b = 0; b < 256; ++b)
        if (collation.ranks()[b])
            fast.push_back(char(b));
    std::uniform_int_distribution<size_t> len(1, maxLen);
    std::string s(len(rng), ' ');
    if (rng() % 2 == 0 && !fast.empty()) {
        for (auto& c : s)
            c = fast[rng() % fast.size()];
    } else {
        for (auto& c : s)
            c = rng() % 4 == 0 ? char(rng() % 256) : kTricky[rng() % kTricky.size()];
    }
    return s;
}

// A key next to `key`: one character shorter, one longer, or its last
// character another, so that it shares all but its end with a held key.
void nearMiss(std::string& key, std::mt19937& rng)
{
    switch (rng() % 3) {
    case 0:
        if (key.size() > 1)
            key.pop_back();
        break;
    case 1:
        key.push_back("ab 0"[rng() % 4]);
        break;
    default:
        key.back() = "ab 0z"[rng() % 5];
        break;
    }
}

// Key sets for the bulk build: each stresses another part of the sort.
std::vector<std::string> makeKeys(const QString& kind, const Collation& collation, std::mt19937& rng)
{
    std::vector<std::string> keys;
    auto caseMix = [&](std::string k) {
        for (auto& c : k)
            if (rng() % 3 == 0)
                c = char(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(static_cast<unsigned char>(c))
                                                                     : std::toupper(static_cast<unsigned char>(c)));
        return k;
    };
    if (kind == "board numbers") { // the Add command's keys, some twice in other case
        for (int i = 0; i < 12000; ++i)
            keys.push_back(caseMix("Board nr " + std::to_string(rng() % 9000)));
    } else if (kind == "long shared prefix") { // ranks beyond the first 8, 16, 24, in large groups
        const char* middles[] = {"", "", "model 2019 no. ", "model 2020 no. ", "prototype, batch "};
        for (int i = 0; i < 8000; ++i) {
            std::string k = std::string("Catalogue of shapes, ") + middles[rng() % 5];
            for (size_t n = 1 + rng() % 30; n > 0; --n)
                k.push_back("ab "[rng() % 3]);
            keys.push_back(caseMix(k));
        }
    } else if (kind == "shared ranks shrink late") { // the keys' common start shortens after many keys
        for (int i = 0; i < 3000; ++i) {
            const std::string start = i < 100    ? "Catalogue of shapes, model 2019 no. "
                                      : i < 2000 ? "Catalogue of shapes, "
                                                 : "Cat";
            keys.push_back(caseMix(start + std::to_string(rng() % 700)));
        }
    } else if (kind == "enough for two threads") { // a sort that shares its groups with a second thread
        for (int i = 0; i < 140000; ++i)
            keys.push_back(caseMix("Board nr " + std::to_string(rng() % 100000)));
    } else if (kind == "many equal keys") { // large groups of equal keys
        for (int i = 0; i < 6000; ++i)
            keys.push_back(caseMix(std::string("Same ") + "xyz"[rng() % 3] + (rng() % 2 ? "" : " again")));
    } else { // "mixed": fast keys and others, equal across the two kinds too
        for (int i = 0; i < 6000; ++i)
            keys.push_back(i % 10 == 0   ? caseMix("Stra\xdf"
                                                     "e " +
                                                   std::to_string(rng() % 5))
                           : i % 10 == 1 ? caseMix("Strasse " + std::to_string(rng() % 5))
                                         : mixedKey(rng, collation, 6));
    }
    return keys;
}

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
        const Collation& c = Collation::catalogue();
        QCOMPARE(c.compare("Board nr 1", "BOARD NR 1"), 0);
        std::string a, b;
        c.appendSortKey("Board nr 1", a);
        c.appendSortKey("BOARD NR 1", b);
        QCOMPARE(a, b);
    }

    // One name or two, in the order of the file and never of the locale in
    // force (each row's default locale is checked to be in force, and to
    // hold the pair the other way): equal only where the case folds are.
    void theCataloguesNamesAreTheSameInEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("localeSaysEqual"); // QCollator of the locale, case ignored
        QTest::newRow("kim, KIM (tr_TR)") << "tr_TR" << QByteArray("kim") << QByteArray("KIM") << true << false;
        QTest::newRow("H a-ring s, Haas (da_DK)")
            << "da_DK" << QByteArray("H\xe5s") << QByteArray("Haas") << false << true;
        QTest::newRow("soft hyphen (en_US)")
            << "en_US" << QByteArray("Al\xadpha") << QByteArray("Alpha") << false << true;
        QTest::newRow("feminine ordinal, a (en_US)")
            << "en_US" << QByteArray("\xaa") << QByteArray("a") << false << true;
        QTest::newRow("kim, KIM (C)") << "C" << QByteArray("kim") << QByteArray("KIM") << true << true;
    }
    void theCataloguesNamesAreTheSameInEveryLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(bool, equal);
        QFETCH(bool, localeSaysEqual);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        QCOMPARE(QLocale().name(), locale);
        QCollator theirs;
        theirs.setCaseSensitivity(Qt::CaseInsensitive);
        QCOMPARE(theirs.compare(ansi::toQString(a.toStdString()), ansi::toQString(b.toStdString())) == 0,
                 localeSaysEqual);

        const Collation& c = Collation::catalogue();
        const std::string x = a.toStdString(), y = b.toStdString();
        QCOMPARE(c.compare(x, y) == 0, equal);
        QCOMPARE(sign(c.compare(y, x)), -sign(c.compare(x, y)));
        std::string kx, ky;
        c.appendSortKey(x, kx);
        c.appendSortKey(y, ky);
        QCOMPARE(sign(std::strcmp(kx.c_str(), ky.c_str())), sign(c.compare(x, y)));
        KeyIndex index(c);
        index.insertAt(0, x, 0);
        QCOMPARE(index.find(y) == 0, equal);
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

    // Every byte of plain keys has a rank where the locale has no
    // contraction among them, so that their keys never need ICU.
    void plainKeysTakeTheFastPath_data()
    {
        QTest::addColumn<QString>("locale");
        for (const char* l : {"", "en_US", "de", "sv", "fr_CA", "tr", "en_US_POSIX"})
            QTest::newRow(*l ? l : "root") << QString::fromLatin1(l);
    }
    void plainKeysTakeTheFastPath()
    {
        QFETCH(QString, locale);
        const Collation c(locale.toStdString());
        for (int b = 0x20; b < 0x7f; ++b)
            QVERIFY2(c.ranks()[b] != 0, qPrintable(QString("byte %1").arg(b, 2, 16)));
        QVERIFY(c.isFast("Board nr 10"));
        QVERIFY(!c.isFast("Board nr 10\xe9")); // an accent needs the secondary level
    }

    // Fast keys against fast keys, fast against others and others against
    // others, in languages with contractions, contexts and expansions: the
    // order is ICU's, and QCollator's where Qt names the locale. All keys of
    // one and two tricky characters against each other, then random keys.
    void mixedKeysAgreeWithIcu_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("qtLocale"); // empty: no QCollator for it
        QTest::newRow("root") << ""
                              << "";
        QTest::newRow("en_US") << "en_US"
                               << "en_US";
        QTest::newRow("de") << "de"
                            << "de_DE";
        QTest::newRow("sv") << "sv"
                            << "sv_SE";
        QTest::newRow("da") << "da"
                            << "da_DK";
        QTest::newRow("nb") << "nb"
                            << "nb_NO";
        QTest::newRow("tr") << "tr"
                            << "tr_TR";
        QTest::newRow("cs") << "cs"
                            << "cs_CZ";
        QTest::newRow("sk") << "sk"
                            << "sk_SK";
        QTest::newRow("hu") << "hu"
                            << "hu_HU";
        QTest::newRow("fr_CA") << "fr_CA"
                               << "fr_CA";
        QTest::newRow("traditional Spanish") << "es@collation=traditional"
                                             << "";
        QTest::newRow("POSIX") << "en_US_POSIX"
                               << "";
    }
    void mixedKeysAgreeWithIcu()
    {
        QFETCH(QString, locale);
        QFETCH(QString, qtLocale);
        const std::string name = locale.toStdString();
        const Collation c(name);
        const IcuOrder icu(name.c_str());
        std::unique_ptr<QCollator> q;
        if (!qtLocale.isEmpty()) {
            q = std::make_unique<QCollator>(QLocale(qtLocale));
            q->setCaseSensitivity(Qt::CaseInsensitive);
        }
        int fastPairs = 0, otherPairs = 0;
        auto check = [&](const std::string& a, const std::string& b) {
            const int theirs = icu.compare(a, b);
            const int mine = sign(c.compare(a, b));
            if (mine != theirs || sign(c.compare(b, a)) != -theirs)
                return false;
            // QCollator ties what the folds then tell apart
            if (q && sign(q->compare(ansi::toQString(a), ansi::toQString(b))) != icu.collate(a, b))
                return false;
            (c.isFast(a) && c.isFast(b) ? fastPairs : otherPairs)++;
            return true;
        };
        // the characters of two-character contractions, contexts and
        // expansions, with neighbours
        const std::string pairs = std::string("aAcChHlLsSzZ ") + "\xb7\xdf\x01";
        std::vector<std::string> shortKeys;
        for (char x : pairs) {
            shortKeys.emplace_back(1, x);
            for (char y : pairs)
                shortKeys.push_back(std::string{x, y});
        }
        for (const auto& a : shortKeys)
            for (const auto& b : shortKeys)
                QVERIFY2(check(a, b), qPrintable(ansi::toQString(a) + " <> " + ansi::toQString(b)));
        std::mt19937 rng(17);
        for (int i = 0; i < 10000; ++i) {
            const std::string a = mixedKey(rng, c, 12);
            std::string b =
                i % 3 == 0 ? a.substr(0, rng() % (a.size() + 1)) + mixedKey(rng, c, 4) : mixedKey(rng, c, 12);
            QVERIFY2(check(a, b), qPrintable(ansi::toQString(a) + " <> " + ansi::toQString(b)));
        }
        QVERIFY(fastPairs > 1000 && otherPairs > 1000);
    }

    // The bulk build against a model that knows nothing of ranks: the keys in
    // slot order, stable-sorted by ICU, equal keys reduced to the lowest slot
    // (dupError, dupIgnore) or turned highest slot first (dupAccept).
    void bulkBuildOrdersAsIcu_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("kind");
        for (const char* l : {"en_US", "da", "cs", "hu"})
            for (const char* k :
                 {"board numbers", "long shared prefix", "shared ranks shrink late", "many equal keys", "mixed"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(l, k))) << QString(l) << QString(k);
        QTest::newRow("en_US, enough for two threads") << QString("en_US") << QString("enough for two threads");
    }
    void bulkBuildOrdersAsIcu()
    {
        QFETCH(QString, locale);
        QFETCH(QString, kind);
        const std::string name = locale.toStdString();
        const Collation c(name);
        const IcuOrder icu(name.c_str());
        std::mt19937 rng(5);
        const std::vector<std::string> keys = makeKeys(kind, c, rng);
        std::vector<Item> sorted;
        for (int32_t s = 0; s < int32_t(keys.size()); ++s)
            sorted.push_back({keys[size_t(s)], s * 3 + 1}); // slots with gaps
        std::stable_sort(sorted.begin(), sorted.end(),
                         [&](const Item& a, const Item& b) { return icu.compare(a.key, b.key) < 0; });
        for (TDuplicates handling : {dupError, dupIgnore, dupAccept}) {
            std::vector<Item> model;
            std::vector<int32_t> modelSkipped;
            for (size_t i = 0; i < sorted.size();) {
                size_t j = i + 1;
                while (j < sorted.size() && icu.compare(sorted[i].key, sorted[j].key) == 0)
                    ++j;
                if (handling == dupAccept) {
                    model.insert(model.end(), sorted.rbegin() + ptrdiff_t(sorted.size() - j),
                                 sorted.rbegin() + ptrdiff_t(sorted.size() - i));
                } else {
                    model.push_back(sorted[i]);
                    for (size_t k = i + 1; k < j; ++k)
                        modelSkipped.push_back(sorted[k].slot);
                }
                i = j;
            }
            std::sort(modelSkipped.begin(), modelSkipped.end());

            KeyIndex index(c);
            KeyIndex::Keys b(c), left(c);
            for (int32_t s = 0; s < int32_t(keys.size()); ++s)
                b.add(s * 3 + 1, keys[size_t(s)]);
            QCOMPARE(index.assign(std::move(b), handling, &left), modelSkipped);
            QCOMPARE(left.size(), modelSkipped.size());
            QCOMPARE(contents(index), model);

            // lookups, of held keys in other case and of random keys
            for (int n = 0; n < 3000; ++n) {
                std::string probe = n % 2 ? keys[rng() % keys.size()] : mixedKey(rng, c, 8);
                if (n % 4 == 1)
                    for (auto& ch : probe)
                        ch = char(std::toupper(static_cast<unsigned char>(ch)));
                if (n % 6 == 3) // a held key that ends sooner, goes on or differs at its end
                    nearMiss(probe, rng);
                const auto at = std::partition_point(model.begin(), model.end(),
                                                     [&](const Item& m) { return icu.compare(m.key, probe) < 0; });
                const auto expect = int32_t(at - model.begin());
                const bool found = at != model.end() && icu.compare(at->key, probe) == 0;
                const KeyIndex::Position p = index.lowerBound(probe);
                QCOMPARE(p.index, expect);
                QCOMPARE(p.found, found);
                QCOMPARE(index.find(probe), found ? expect : -1);
            }
        }
    }

    // Inserts and removals after a bulk build: keys that break the ranks a
    // block's keys share, keys that are not fast, keys in front of a block,
    // blocks that split and empty. Positions and lookups follow ICU's order.
    void editsAfterBulkBuildKeepTheOrder_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("kind");
        for (const char* l : {"en_US", "da", "hu"})
            for (const char* k : {"board numbers", "long shared prefix", "mixed"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(l, k))) << QString(l) << QString(k);
    }
    void editsAfterBulkBuildKeepTheOrder()
    {
        QFETCH(QString, locale);
        QFETCH(QString, kind);
        const std::string name = locale.toStdString();
        const Collation c(name);
        const IcuOrder icu(name.c_str());
        std::mt19937 rng(23);
        const std::vector<std::string> keys = makeKeys(kind, c, rng);
        KeyIndex index(c);
        KeyIndex::Keys b(c);
        std::vector<Item> model;
        for (int32_t s = 0; s < int32_t(keys.size()); ++s) {
            b.add(s, keys[size_t(s)]);
            model.push_back({keys[size_t(s)], s});
        }
        std::stable_sort(model.begin(), model.end(),
                         [&](const Item& x, const Item& y) { return icu.compare(x.key, y.key) < 0; });
        for (size_t i = 0; i < model.size();) { // equal keys highest slot first
            size_t j = i + 1;
            while (j < model.size() && icu.compare(model[i].key, model[j].key) == 0)
                ++j;
            std::reverse(model.begin() + ptrdiff_t(i), model.begin() + ptrdiff_t(j));
            i = j;
        }
        index.assign(std::move(b), dupAccept);
        QCOMPARE(contents(index), model);

        auto lowerInModel = [&](const std::string& key) {
            return int32_t(std::partition_point(model.begin(), model.end(),
                                                [&](const Item& m) { return icu.compare(m.key, key) < 0; }) -
                           model.begin());
        };
        const std::vector<std::string> others = {"A", "zzz", "Board", "Boa", "Longboard 1", "\xe9t\xe9", "aa", "ch"};
        int32_t slot = int32_t(keys.size());
        for (int round = 0; round < 4; ++round) {
            for (int n = 0; n < 1000; ++n) {
                std::string key;
                switch (rng() % 4) {
                case 0:
                    key = others[rng() % others.size()];
                    break;
                case 1:
                    key = mixedKey(rng, c, 10);
                    break;
                default:
                    key = keys[rng() % keys.size()].substr(0, 1 + rng() % 20);
                    break;
                }
                const KeyIndex::Position p = index.lowerBound(key);
                const int32_t expect = lowerInModel(key);
                QCOMPARE(p.index, expect);
                // another lookup just before the change; its position read after it
                const KeyIndex::Position seen = index.lowerBound(model[rng() % model.size()].key);
                index.insertAt(p.index, key, slot); // in front of equal keys, as dupAccept
                model.insert(model.begin() + expect, Item{key, slot});
                ++slot;
                QCOMPARE(std::string(index.keyAt(seen.index)), model[size_t(seen.index)].key);
                QCOMPARE(index.slotAt(seen.index), model[size_t(seen.index)].slot);
            }
            for (int n = 0; n < (round % 2 ? 2000 : 400) && model.size() > 1; ++n) {
                // runs of removals empty whole blocks and change their first keys
                const KeyIndex::Position seen = index.lowerBound(model[rng() % model.size()].key);
                const auto i = int32_t(n % 3 == 0 ? 0 : rng() % model.size());
                index.eraseAt(i);
                model.erase(model.begin() + i);
                if (seen.index < int32_t(model.size())) {
                    QCOMPARE(std::string(index.keyAt(seen.index)), model[size_t(seen.index)].key);
                    QCOMPARE(index.slotAt(seen.index), model[size_t(seen.index)].slot);
                }
            }
            QCOMPARE(contents(index), model);
            for (int n = 0; n < 600; ++n) {
                std::string probe = n % 2 ? model[rng() % model.size()].key : mixedKey(rng, c, 8);
                if (n % 6 == 3)
                    nearMiss(probe, rng);
                const int32_t expect = lowerInModel(probe);
                const KeyIndex::Position p = index.lowerBound(probe);
                QCOMPARE(p.index, expect);
                QCOMPARE(p.found, expect < int32_t(model.size()) && icu.compare(model[size_t(expect)].key, probe) == 0);
            }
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
            KeyIndex::Keys b(en());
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
    // Every field at its own offset, each with a value of its own, the
    // expected block written byte by byte.
    void headerEncoding()
    {
        const store::StoreHeader h{5, 6, 7, 268, 21, 9, 10, -1, "Board nr 3"};
        store::HeaderBlock expected{};
        const int32_t fields[] = {5, 6, 7, 268, 21, 9, 10, -1}; // at 0, 4, ... 28
        for (int f = 0; f < 8; ++f)
            for (int i = 0; i < 4; ++i)
                expected[size_t(4 * f + i)] = uint8_t(uint32_t(fields[f]) >> (8 * i));
        expected[32] = 10;
        for (int i = 0; i < 10; ++i)
            expected[size_t(33 + i)] = uint8_t("Board nr 3"[i]);
        QCOMPARE(store::encodeHeader(h), expected);
        QCOMPARE(store::decodeHeader(expected.data()), h);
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
