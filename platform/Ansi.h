// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows-1252, the single-byte code page of the catalogue file's texts
// ("the system's ANSI code page"), to and from Unicode.

#include <QString>

#include <string>
#include <string_view>

namespace ansi {

// The Unicode character of a Windows-1252 byte. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of
// the same value, as Windows does, so every byte survives a round trip.
char16_t toUnicode(unsigned char byte);

// Decodes `text` into `out`, which has room for text.size() characters;
// returns the number of characters written (always text.size()).
size_t decode(std::string_view text, char16_t* out);

// The byte for a Unicode character, or '?' when Windows-1252 cannot hold it.
char fromUnicode(char32_t ch);

QString toQString(std::string_view text);

// The text in Windows-1252, composed first (NFC) so that a letter and its
// combining accent become one byte where the code page has it; every
// character that the code page cannot hold (one per code point) becomes '?'.
std::string fromQString(const QString& text);

// The characters of `text` (composed as fromQString composes it) that
// Windows-1252 cannot hold, each once, in the order they first come; empty
// when the whole text can be stored as it is.
QString unencodable(const QString& text);

} // namespace ansi
