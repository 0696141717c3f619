/*
 * Finds the decimal separator and writes numbers with two decimals. A temporary locale object
 * answers first; when the system cannot build one, the language in the locale's name is looked up
 * in a table of comma languages. The formatter takes the separator as a parameter, so one lookup
 * can serve many numbers.
 */
#include "play/number_format.h"

#include <langinfo.h>
#include <locale.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace zensora {

namespace {

// The locale name that numbers follow, by the usual precedence of the variables.
std::string_view NumericLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty text counts as unset, so the next one is asked.
        if (value && *value)
            return value;
    }
    return "C";
}

// When the locale's data is not installed, its language still tells the separator.
char SeparatorByLanguage(std::string_view name) {
    static constexpr std::string_view kCommaLanguages[] = {
        "de", "fr", "es", "it", "nl", "pt", "ru", "pl", "cs", "sk", "da", "sv", "nb", "nn", "no",
        "fi", "tr", "el", "hu", "ro", "bg", "uk", "hr", "sl", "sr", "lt", "lv", "et", "id", "ca"};
    // "de_DE.UTF-8" gives "de"; a name without any of these marks, such as "C", is compared whole.
    const std::string_view language = name.substr(0, name.find_first_of("_.@"));
    for (const std::string_view comma : kCommaLanguages) {
        if (language == comma)
            return ',';
    }
    return '.';
}

}  // namespace

char LocaleDecimalSeparator() {
    const locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (locale == static_cast<locale_t>(0))
        return SeparatorByLanguage(NumericLocaleName());
    const char* radix = nl_langinfo_l(RADIXCHAR, locale);
    // The result is a single char, so a longer radix gives way to a point. It is copied before
    // freelocale, since radix points into the locale's data.
    const char separator = (radix && std::strlen(radix) == 1) ? radix[0] : '.';
    freelocale(locale);
    return separator;
}

std::string FormatTwoDecimals(double value, char decimalSeparator) {
    // Rounding to whole hundredths first lets carries work: 1.999 becomes 200 and prints "2.00",
    // while -0.001 becomes 0 and gets no minus sign.
    const long long hundredths = std::llround(value * 100);
    const long long whole = std::llabs(hundredths) / 100;
    const long long fraction = std::llabs(hundredths) % 100;
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(whole);
    text += decimalSeparator;
    if (fraction < 10)
        text += '0';
    text += std::to_string(fraction);
    return text;
}

}  // namespace zensora
