// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The key order of the catalogue, and its idea of two names being one: the
// file's, never the environment's, so that the same two names are one
// design or two in every locale (a Turkish "kim" and "KIM", a Danish "Haas"
// and "H\xe5s" would otherwise be one in some and two in others).
// Collation::catalogue() is that order: ICU's root collation at strength
// "secondary" (letter case ignored, accents not), ties broken by the names'
// case folds (u_strFoldCase, default options) in code-point order. Two names
// are equal only when their folds are identical: "kim" and "KIM" are one
// name, while "Alpha" with a soft hyphen inside, which the collation
// ignores, is another name than "Alpha". FORMAT.md documents it.
//
// Other locales can be given, for tests of the machinery; the tie-break is
// the same for all.
//
// It is taken from ICU directly: QCollatorSortKey keeps its sort-key bytes
// hidden, so a sort of a million keys has to chase two pointers per
// comparison (measured 0.7-1.6 s for the sort and 0.85 s for the keys on a
// 2-core machine), and the fast path below needs ICU's own weights of single
// characters.
//
// The fast path. Nearly every key is plain letters, digits, spaces and
// punctuation, and each of those characters is a single collation element at
// this strength: one primary weight and the common secondary weight. Two keys
// made only of such characters compare as the sequences of their primary
// weights, and so as the strings of their weights' ranks, one byte per
// character. When the collator is made, the rank of every Windows-1252 byte
// is taken from ICU's own sort key of that one character; a byte whose
// character is not a single such element (accented letters in most
// languages, expansions such as "\xdf", ignorable controls) gets none, and
// neither does one that shares its weight with a byte of another case fold
// ("\xaa" beside "a"), so that fast keys of equal ranks are equal names. Where
// the locale has a contraction or context made of ranked characters only
// ("aa" in Danish, "ch" in Czech, "ll" in traditional Spanish, "l" and a
// middle dot everywhere), its first two characters are a pair that no fast
// key holds. Before the ranks are used they are checked against ICU on every
// fast key of one and two characters and on random longer ones; should one
// disagree, the fast path stays off. Other keys always go to ICU, also when
// compared with fast keys. Making the ranks takes about 10 ms, most of it
// ICU listing the locale's contractions; a program makes one collator.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct UCollator;

namespace catalogue {

class Collation {
public:
    // `locale` is an ICU locale name ("en_US", "de", "" for the root).
    explicit Collation(const std::string& locale);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    // The catalogue's own order, the same in every locale: made on first
    // use and kept for the run.
    static const Collation& catalogue();

    const std::string& locale() const { return locale_; }

    // <0, 0, >0. Both texts are Windows-1252 bytes of at most 255 characters.
    int compare(std::string_view a, std::string_view b) const;
    int compare(const char16_t* a, int32_t aLen, const char16_t* b, int32_t bLen) const;

    // Appends the sort key of `text` (Windows-1252) to `out`, with its
    // terminating zero byte; keys compare as strcmp() in the order of compare():
    // ICU's key, a 01 byte, then the case fold, each code unit in three bytes
    // of 1-128.
    void appendSortKey(std::string_view text, std::string& out) const;

    // The fast path: the rank (1-255) of each byte, 0 for a byte that is not
    // on it. A key is fast when every byte has a rank and no two neighbours
    // open a contraction.
    const uint8_t* ranks() const { return ranks_; }
    bool isFast(std::string_view text) const
    {
        if (plainAscii(text))
            return true;
        // Most keys hold no byte that opens a contraction: one pass of table
        // lookups decides.
        unsigned all = kRanked, any = 0;
        for (unsigned char c : text) {
            all &= class_[c];
            any |= class_[c];
        }
        if (!(all & kRanked))
            return false;
        if (!(any & kOpener))
            return true;
        for (size_t i = 1; i < text.size(); ++i)
            if ((class_[static_cast<unsigned char>(text[i - 1])] & kOpener) &&
                opensContraction(static_cast<unsigned char>(text[i - 1]), static_cast<unsigned char>(text[i])))
                return false;
        return true;
    }
    // Two fast keys in the order of compare(): their rank strings, shorter
    // first where one is the start of the other.
    int compareFast(std::string_view a, std::string_view b) const
    {
        const size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            const unsigned ra = ranks_[static_cast<unsigned char>(a[i])];
            const unsigned rb = ranks_[static_cast<unsigned char>(b[i])];
            if (ra != rb)
                return ra < rb ? -1 : 1;
        }
        return (a.size() > n) - (b.size() > n);
    }

private:
    void makeRanks();
    // The order of two names ICU's collation holds equal: their case folds'.
    static int compareFolds(const char16_t* a, int32_t aLen, const char16_t* b, int32_t bLen);
    bool ranksAgreeWithIcu() const;
    // Printable ASCII without a byte that opens a contraction, eight bytes
    // at a time, where the locale ranks all of printable ASCII and few of its
    // bytes open contractions: a fast key. False says nothing.
    bool plainAscii(std::string_view text) const
    {
        if (!asciiWords_)
            return false;
        constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
        auto plain = [&](uint64_t w) {
            const uint64_t low = (w - 0x20 * kOnes) & ~w; // a byte below 0x20
            const uint64_t high = (w + 0x01 * kOnes) | w; // a byte above 0x7e
            uint64_t opener = 0; // a byte equal to an opener (unused ones are 0, never printable)
            for (int k = 0; k < kMaxAsciiOpeners; ++k) {
                const uint64_t x = w ^ asciiOpener_[k];
                opener |= (x - kOnes) & ~x;
            }
            return ((low | high | opener) & kHighs) == 0;
        };
        const size_t n = text.size();
        const char* p = text.data();
        uint64_t w;
        if (n < 8) {
            w = 0x20 * kOnes; // spaces after the end
            for (size_t i = 0; i < n; ++i)
                w = (w & ~(uint64_t(0xff) << (8 * i))) | uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
            return plain(w);
        }
        for (size_t i = 0; i + 8 <= n; i += 8) {
            std::memcpy(&w, p + i, 8);
            if (!plain(w))
                return false;
        }
        std::memcpy(&w, p + n - 8, 8); // the last bytes, overlapping those seen
        return plain(w);
    }
    // `second` after `first` opens a contraction.
    bool opensContraction(unsigned first, unsigned second) const
    {
        const unsigned pair = first << 8 | second;
        return (pairs_[pair >> 6] >> (pair & 63)) & 1;
    }

    UCollator* collator_ = nullptr;
    std::string locale_;
    uint8_t ranks_[256] = {};
    static constexpr uint8_t kRanked = 1; // the byte has a rank
    static constexpr uint8_t kOpener = 2; // ... and is the first of such a pair
    uint8_t class_[256] = {};
    static constexpr int kMaxAsciiOpeners = 4;
    bool asciiWords_ = false;                     // plainAscii() can decide
    int asciiOpeners_ = 0;                        // printable ASCII bytes that open a contraction
    uint64_t asciiOpener_[kMaxAsciiOpeners] = {}; // each in every byte of a word
    uint64_t pairs_[256 * 256 / 64] = {};
};

} // namespace catalogue
