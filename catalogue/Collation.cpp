#include "catalogue/Collation.h"

#include "catalogue/Ansi.h"

#include <QLocale>

#include <stdexcept>
#include <unicode/ucol.h>

namespace catalogue {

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
}

Collation::~Collation()
{
    ucol_close(collator_);
}

std::string Collation::userLocaleName()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        return "";
    QString name = locale.bcp47Name();
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return name.toStdString();
}

const Collation& Collation::forUser()
{
    static const Collation instance(userLocaleName());
    return instance;
}

int Collation::compare(const char16_t* a, int32_t aLen, const char16_t* b, int32_t bLen) const
{
    return ucol_strcoll(collator_, reinterpret_cast<const UChar*>(a), aLen, reinterpret_cast<const UChar*>(b), bLen);
}

int Collation::compare(std::string_view a, std::string_view b) const
{
    char16_t ua[256], ub[256];
    if (a.size() > 255)
        a = a.substr(0, 255);
    if (b.size() > 255)
        b = b.substr(0, 255);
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
        out.append(reinterpret_cast<const char*>(buf), size_t(n));
        return;
    }
    size_t at = out.size();
    out.resize(at + size_t(n));
    ucol_getSortKey(collator_, src, len, reinterpret_cast<uint8_t*>(out.data() + at), n);
}

} // namespace catalogue
