// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Collation.h"

#include "platform/Ansi.h"

#include <algorithm>
#include <array>
#include <random>
#include <stdexcept>
#include <unicode/ucol.h>
#include <unicode/uset.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <vector>

namespace catalogue {

namespace {

// ICU sort-key bytes: the level separator, and the secondary byte of exactly
// one collation element with the common secondary weight.
constexpr uint8_t kLevelSeparator = 0x01;
constexpr uint8_t kOneCommonSecondary = 0x05;

int sign(int v)
{
    return (v > 0) - (v < 0);
}

} // namespace

Collation::Collation(const std::string& locale) : locale_(locale)
{
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open(locale.c_str(), &status);
    if (U_FAILURE(status) || !collator_) {
        status = U_ZERO_ERROR;
        collator_ = ucol_open("", &status); // the root collation
    }
    if (U_FAILURE(status) || !collator_)
        throw std::runtime_error("no ICU collator");
    // The attributes QCollator sets for a case-insensitive collator.
    ucol_setAttribute(collator_, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator_, UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator_, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator_, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    makeRanks();
}

Collation::~Collation()
{
    ucol_close(collator_);
}

const Collation& Collation::catalogue()
{
    static const Collation instance(""); // ICU's root collation
    return instance;
}

namespace {

// The case fold of a key of at most 255 characters (a fold is at most three
// times as long).
int32_t foldCase(const char16_t* text, int32_t length, UChar (&out)[3 * 256])
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = u_strFoldCase(out, int32_t(std::size(out)), reinterpret_cast<const UChar*>(text), length,
                                    U_FOLD_CASE_DEFAULT, &status);
    return U_SUCCESS(status) ? n : 0;
}

} // namespace

int Collation::compareFolds(const char16_t* a, int32_t aLen, const char16_t* b, int32_t bLen)
{
    UChar fa[3 * 256], fb[3 * 256];
    const int32_t na = foldCase(a, aLen, fa), nb = foldCase(b, bLen, fb);
    return sign(u_strCompare(fa, na, fb, nb, true));
}

int Collation::compare(const char16_t* a, int32_t aLen, const char16_t* b, int32_t bLen) const
{
    const int c =
        ucol_strcoll(collator_, reinterpret_cast<const UChar*>(a), aLen, reinterpret_cast<const UChar*>(b), bLen);
    return c != UCOL_EQUAL ? c : compareFolds(a, aLen, b, bLen);
}

int Collation::compare(std::string_view a, std::string_view b) const
{
    if (a.size() > 255)
        a = a.substr(0, 255);
    if (b.size() > 255)
        b = b.substr(0, 255);
    if (isFast(a) && isFast(b))
        return compareFast(a, b);
    char16_t ua[256], ub[256];
    ansi::decode(a, ua);
    ansi::decode(b, ub);
    return compare(ua, int32_t(a.size()), ub, int32_t(b.size()));
}

void Collation::appendSortKey(std::string_view text, std::string& out) const
{
    char16_t u[256];
    if (text.size() > 255)
        text = text.substr(0, 255);
    ansi::decode(text, u);
    const auto* src = reinterpret_cast<const UChar*>(u);
    const int32_t len = int32_t(text.size());
    uint8_t buf[1024];
    int32_t n = ucol_getSortKey(collator_, src, len, buf, int32_t(sizeof buf));
    if (n <= int32_t(sizeof buf)) {
        out.append(reinterpret_cast<const char*>(buf), size_t(n - 1));
    } else {
        const size_t at = out.size();
        out.resize(at + size_t(n));
        ucol_getSortKey(collator_, src, len, reinterpret_cast<uint8_t*>(out.data() + at), n);
        out.pop_back(); // its terminating zero
    }
    // ICU's keys hold no byte below 02 but their level separators, so 01
    // ends this one's part as its zero did; the fold follows, in code-point
    // order (a Windows-1252 text folds to the BMP only), without a zero byte.
    out.push_back(char(kLevelSeparator));
    UChar fold[3 * 256];
    const int32_t folded = foldCase(u, len, fold);
    for (int32_t i = 0; i < folded; ++i) {
        const unsigned c = fold[i];
        out.push_back(char(1 + (c >> 14)));
        out.push_back(char(1 + ((c >> 7) & 0x7f)));
        out.push_back(char(1 + (c & 0x7f)));
    }
    out.push_back('\0');
}

// --- the fast path ------------------------------------------------------------

void Collation::makeRanks()
{
    // The primary weight of each byte whose character is one collation
    // element with the common secondary weight: its one-character sort key
    // is <primary bytes> 01 05 00 (secondary strength, no case level).
    std::array<std::string, 256> primary;
    for (int b = 0; b < 256; ++b) {
        const UChar u = ansi::toUnicode(static_cast<unsigned char>(b));
        uint8_t key[64];
        const int32_t n = ucol_getSortKey(collator_, &u, 1, key, int32_t(sizeof key));
        if (n < 4 || n > int32_t(sizeof key))
            continue;
        const uint8_t* end = key + n;
        const uint8_t* sep = std::find(static_cast<const uint8_t*>(key), end, kLevelSeparator);
        if (sep == key || end - sep != 3 || sep[1] != kOneCommonSecondary || sep[2] != 0)
            continue;
        primary[size_t(b)].assign(reinterpret_cast<const char*>(key), size_t(sep - key));
    }
    // Bytes of one weight are one rank: all of them must fold as the lowest
    // of them does ("A" as "a"), or two names of equal ranks could be two.
    std::array<std::u16string, 256> folds;
    for (int b = 0; b < 256; ++b) {
        const char16_t u = ansi::toUnicode(static_cast<unsigned char>(b));
        UChar fold[3 * 256];
        folds[size_t(b)].assign(reinterpret_cast<const char16_t*>(fold), size_t(foldCase(&u, 1, fold)));
    }
    for (int b = 0; b < 256; ++b)
        for (int a = 0; a < b && !primary[size_t(b)].empty(); ++a)
            if (primary[size_t(a)] == primary[size_t(b)]) {
                if (folds[size_t(a)] != folds[size_t(b)])
                    primary[size_t(b)].clear();
                break;
            }
    // The byte of a character that has a primary weight, or -1.
    auto byteOf = [&](UChar32 c) {
        if (c > 0xFFFF)
            return -1;
        const auto b = static_cast<unsigned char>(ansi::fromUnicode(char32_t(c)));
        return ansi::toUnicode(b) == c && !primary[b].empty() ? int(b) : -1;
    };

    // Contractions and contexts (a prefix, the character, a contraction's
    // rest: in the order they stand in a text) of such characters only: no
    // fast key holds their first two characters.
    UErrorCode status = U_ZERO_ERROR;
    USet* contractions = uset_openEmpty();
    ucol_getContractionsAndExpansions(collator_, contractions, nullptr, true, &status);
    const int32_t items = U_SUCCESS(status) ? uset_getItemCount(contractions) : 0;
    std::vector<UChar> s(64);
    for (int32_t i = 0; i < items && U_SUCCESS(status); ++i) {
        UChar32 start = 0, end = -1;
        int32_t len = uset_getItem(contractions, i, &start, &end, s.data(), int32_t(s.size()), &status);
        if (status == U_BUFFER_OVERFLOW_ERROR) {
            s.resize(size_t(len));
            status = U_ZERO_ERROR;
            len = uset_getItem(contractions, i, &start, &end, s.data(), int32_t(s.size()), &status);
        }
        if (U_FAILURE(status))
            break;
        if (len == 0) {
            // single code points rather than strings: off the path, to be safe
            for (UChar32 c = start; c <= end && c <= 0xFFFF; ++c)
                if (const int b = byteOf(c); b >= 0)
                    primary[size_t(b)].clear();
            continue;
        }
        int bytes[2] = {-1, -1};
        int count = 0;
        bool ranked = true;
        for (int32_t k = 0; k < len && ranked;) {
            UChar32 c;
            U16_NEXT(s.data(), k, len, c);
            const int b = byteOf(c);
            ranked = b >= 0;
            if (count < 2)
                bytes[count] = b;
            ++count;
        }
        if (ranked && count >= 2) {
            const unsigned pair = unsigned(bytes[0]) << 8 | unsigned(bytes[1]);
            pairs_[pair >> 6] |= uint64_t(1) << (pair & 63);
            class_[bytes[0]] |= kOpener;
        }
    }
    uset_close(contractions);
    if (U_FAILURE(status))
        return; // no fast path

    // Ranks in the order of the primary weights; equal weights share a rank.
    std::vector<std::string> weights;
    for (const auto& p : primary)
        if (!p.empty())
            weights.push_back(p);
    std::sort(weights.begin(), weights.end());
    weights.erase(std::unique(weights.begin(), weights.end()), weights.end());
    if (weights.empty() || weights.size() > 255)
        return;
    for (int b = 0; b < 256; ++b) {
        if (primary[size_t(b)].empty())
            continue;
        const auto at = std::lower_bound(weights.begin(), weights.end(), primary[size_t(b)]);
        ranks_[b] = uint8_t(1 + (at - weights.begin()));
    }
    for (int b = 0; b < 256; ++b)
        class_[b] = ranks_[b] ? class_[b] | kRanked : 0;
    if (!ranksAgreeWithIcu()) {
        std::fill(std::begin(ranks_), std::end(ranks_), uint8_t(0));
        std::fill(std::begin(class_), std::end(class_), uint8_t(0));
        return;
    }
    // Printable ASCII eight bytes at a time (see plainAscii), where all of it
    // is ranked, a space opens nothing and few bytes open anything.
    bool ascii = (class_[0x20] & kOpener) == 0; // a space
    for (int b = 0x20; b < 0x7f && ascii; ++b) {
        if (!(class_[b] & kRanked))
            ascii = false;
        else if (class_[b] & kOpener) {
            if (asciiOpeners_ == kMaxAsciiOpeners)
                ascii = false;
            else
                asciiOpener_[asciiOpeners_++] = uint64_t(b) * 0x0101010101010101u;
        }
    }
    asciiWords_ = ascii;
}

// The rank order against ICU on every fast key of one and two characters and
// on random longer ones: in rank order, each key must stand to the next as
// ICU says, which makes the two orders one on all of them.
bool Collation::ranksAgreeWithIcu() const
{
    std::vector<std::string> byRank(256);
    std::string fast;
    for (int b = 0; b < 256; ++b)
        if (ranks_[b] != 0) {
            byRank[ranks_[b]].push_back(char(b));
            fast.push_back(char(b));
        }
    auto agree = [&](std::string_view a, std::string_view b) {
        char16_t ua[64], ub[64];
        ansi::decode(a, ua);
        ansi::decode(b, ub);
        return sign(compare(ua, int32_t(a.size()), ub, int32_t(b.size()))) == sign(compareFast(a, b));
    };
    // One and two characters, generated in rank order.
    char previous[2];
    size_t previousSize = 0;
    auto next = [&](std::string_view key) {
        const bool ok = previousSize == 0 || agree(std::string_view(previous, previousSize), key);
        previousSize = key.size();
        std::copy(key.begin(), key.end(), previous);
        return ok;
    };
    for (const std::string& first : byRank) {
        for (char a : first)
            if (!next(std::string_view(&a, 1)))
                return false;
        for (const std::string& second : byRank)
            for (char a : first)
                for (char b : second)
                    if (const char ab[2] = {a, b}; isFast(std::string_view(ab, 2)) && !next(std::string_view(ab, 2)))
                        return false;
    }
    // Longer keys.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<size_t> length(3, 40), pick(0, fast.size() - 1);
    std::vector<std::string> keys(1000);
    for (auto& k : keys) {
        do {
            k.resize(length(rng));
            for (auto& c : k)
                c = fast[pick(rng)];
        } while (!isFast(k));
    }
    std::sort(keys.begin(), keys.end(),
              [&](const std::string& a, const std::string& b) { return compareFast(a, b) < 0; });
    for (size_t i = 1; i < keys.size(); ++i)
        if (!agree(keys[i - 1], keys[i]))
            return false;
    return true;
}

} // namespace catalogue
