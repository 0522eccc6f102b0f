#pragma once
#include <QString>
#include <cstdint>

// Text conversions with the class library's rules.
namespace Convert {

// Removes leading and trailing blanks and control characters (every
// character up to and including the space).
QString trim(const QString& text);

// A signed 32-bit decimal integer: an optional sign, then digits, nothing
// else. Anything other raises EConvertError naming the text.
int32_t strToInt(const QString& text);

} // namespace Convert
