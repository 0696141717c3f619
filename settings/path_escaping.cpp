/*
 * Turns a path into text a keyfile can hold and back again. IsValidUtf8 decides whether a path can
 * go in as it stands; if not, PercentEncodeInvalid gives a form that PercentDecode turns back into
 * the same bytes. UnescapeLeniently undoes backslash escapes and has no failure result. The
 * functions share no state.
 */
#include "settings/path_escaping.h"

#include <glib.h>

#include <cstddef>

#include "base/hex_digit.h"

namespace zensora {
namespace {

void AppendPercent(std::string& out, unsigned char byte) {
    constexpr const char* kDigits = "0123456789ABCDEF";
    out += '%';
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

std::string UnescapeLeniently(std::string_view raw) {
    std::string result;
    for (size_t i = 0; i < raw.size(); ++i) {
        // A backslash at the very end has no partner and is kept.
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            result += raw[i];
            continue;
        }
        switch (raw[i + 1]) {
            case 's':
                result += ' ';
                break;
            case 'n':
                result += '\n';
                break;
            case 't':
                result += '\t';
                break;
            case 'r':
                result += '\r';
                break;
            case '\\':
                result += '\\';
                break;
            default:
                result += raw.substr(i, 2);
                break;
        }
        // Steps over the escape's second character, so that in `\\s` the two backslashes give one
        // and the `s` stays a letter.
        ++i;
    }
    return result;
}

std::string PercentEncodeInvalid(std::string_view text) {
    std::string result;
    size_t i = 0;
    while (i < text.size()) {
        const char* at = text.data() + i;
        const auto left = static_cast<gssize>(text.size() - i);
        const gunichar c = g_utf8_get_char_validated(at, left);
        const bool valid =
            c != 0 && c != static_cast<gunichar>(-1) && c != static_cast<gunichar>(-2);
        // `%` is encoded although it is valid: a folder really named `a%20` is stored as `a%2520`
        // and must not come back with a blank.
        if (!valid || *at == '%') {
            AppendPercent(result, static_cast<unsigned char>(*at));
            ++i;
            continue;
        }
        const auto length =
            static_cast<unsigned char>(g_utf8_skip[static_cast<unsigned char>(*at)]);
        result.append(at, length);
        i += length;
    }
    return result;
}

std::string PercentDecode(std::string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        // `%FC` gives 15 * 16 + 12 = 252; a cut-off `%F` has no room for two digits and stays as
        // text.
        const bool room = i + 2 < text.size();
        const int high = room ? HexDigitValue(text[i + 1]) : -1;
        const int low = room ? HexDigitValue(text[i + 2]) : -1;
        if (text[i] == '%' && high >= 0 && low >= 0) {
            result += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace zensora
