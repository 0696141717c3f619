#pragma once
// Numbers as the player reads them: two decimals with the locale's separator.
#include <string>

namespace zensora {

// The decimal separator of the player's locale (LC_ALL, LC_NUMERIC, LANG), found without
// changing the process's own locale.
char LocaleDecimalSeparator();

// The value rounded to two decimals, halves away from zero ("0.00").
std::string FormatTwoDecimals(double value, char decimalSeparator);

}  // namespace zensora
