#pragma once
// The key order of the catalogue: AnsiCompareText, that is the user's
// locale-aware comparison with letter case ignored.
//
// This is the collation that Debian's QCollator gives with
// setCaseSensitivity(Qt::CaseInsensitive) (ICU underneath, strength
// "secondary"), taken from ICU directly for one reason: QCollatorSortKey keeps
// its sort-key bytes hidden, so a sort of a million keys has to chase two
// pointers per comparison (measured 0.7-1.6 s for the sort and 0.85 s for the
// keys on a 2-core machine), while ICU's bytes go into one arena and sort as
// plain memory (about 0.2 s for the keys). Tests check that this order and
// equality agree with QCollator's.
//
// One difference on purpose: under the C/POSIX locale QCollator falls back to
// code-point order and its sort keys then stop ignoring case; this class uses
// ICU's root collation instead, the locale-aware order of no particular
// language.

#include <cstdint>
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

    // The one instance for the user's default locale (QLocale()), made on
    // first use and kept for the run.
    static const Collation& forUser();
    // The ICU locale name that the user's default locale maps to.
    static std::string userLocaleName();

    const std::string& locale() const { return locale_; }

    // <0, 0, >0. Both texts are Windows-1252 bytes of at most 255 characters.
    int compare(std::string_view a, std::string_view b) const;
    int compare(const char16_t* a, int32_t aLen, const char16_t* b, int32_t bLen) const;

    // Appends the sort key of `text` (Windows-1252) to `out`, with its
    // terminating zero byte; keys compare as strcmp() in the order of compare().
    void appendSortKey(std::string_view text, std::string& out) const;

private:
    UCollator* collator_ = nullptr;
    std::string locale_;
};

} // namespace catalogue
