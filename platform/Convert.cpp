/*
 * Trims text and parses signed 32-bit decimals; strToInt does not trim, so a blank around the
 * digits raises EConvertError.
 */
#include "platform/Convert.h"

#include "platform/EConvertError.h"

#include <limits>

QString Convert::trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= u' ')
        ++first;
    while (last > first && text[last - 1].unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

int32_t Convert::strToInt(const QString& text)
{
    const auto invalid = [&text] {
        return EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    };
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text[0] == u'-';
    if (!text.isEmpty() && (text[0] == u'-' || text[0] == u'+'))
        ++i;
    // Catches a lone sign as well as the empty text.
    if (i == text.size())
        throw invalid();
    // Accumulate as a negative number so that the lowest value fits too.
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            throw invalid();
        // "-12" runs through 0, -1 and -12; "12" does the same and is negated at the end.
        value = value * 10 - (c - u'0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value < int64_t(std::numeric_limits<int32_t>::min()))
            throw invalid();
    }
    if (!negative) {
        value = -value;
        // "2147483648" passes the check in the loop as -2147483648 and is refused here.
        if (value > std::numeric_limits<int32_t>::max())
            throw invalid();
    }
    return static_cast<int32_t>(value);
}
