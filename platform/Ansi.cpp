// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Ansi.h"

#include <QList>

#include <array>

namespace ansi {
namespace {

// 0x80 - 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

// Bytes outside 0x80 to 0x9F equal their Unicode value; the others index the table, so 0x93 reads
// entry 19 and gives 0x201C.
char16_t toUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHigh[byte - 0x80];
    return char16_t(byte);
}

size_t decode(std::string_view text, char16_t* out)
{
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = toUnicode(static_cast<unsigned char>(text[i]));
    return text.size();
}

char fromUnicode(char32_t ch)
{
    // The range 0x80 to 0x9F is left to the table: U+0081 is found there at index 1 and gives byte
    // 0x81, while U+0080 is not in it and becomes '?'.
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<char>(ch);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == ch)
            return static_cast<char>(0x80 + i);
    return '?';
}

QString toQString(std::string_view text)
{
    // Each byte becomes exactly one UTF-16 unit, so the size is known beforehand and decode fills
    // all of it.
    QString s(qsizetype(text.size()), Qt::Uninitialized);
    decode(text, reinterpret_cast<char16_t*>(s.data()));
    return s;
}

std::string fromQString(const QString& text)
{
    const QString composed = text.normalized(QString::NormalizationForm_C);
    std::string out;
    out.reserve(size_t(composed.size()));
    // Going by code points makes a surrogate pair one '?' rather than two.
    for (char32_t ch : composed.toUcs4())
        out.push_back(fromUnicode(ch));
    return out;
}

QString unencodable(const QString& text)
{
    QList<char32_t> found;
    // A real question mark also encodes as '?', so it is excepted here.
    for (char32_t ch : text.normalized(QString::NormalizationForm_C).toUcs4())
        if (fromUnicode(ch) == '?' && ch != U'?' && !found.contains(ch))
            found.append(ch);
    return QString::fromUcs4(found.constData(), found.size());
}

} // namespace ansi
