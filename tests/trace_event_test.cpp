/*
 * Checks how JsonString quotes and escapes text, and how TraceEvent assembles one JSON object from
 * chained calls. The string tests compare exact output for chosen inputs, then feed in large sets
 * of byte combinations and ask only that the result is well-formed UTF-8. That second check relies
 * on a small decoder defined here, which rebuilds each code point and judges its value. The event
 * tests pin field order, escaping of keys and values, and number formatting.
 */
#include "media/trace/trace_event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace zensora {
namespace {

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF),
// decoded here by value so that it does not share the escaper's reasoning.
bool WellFormedUtf8(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t value = lead;
        if (lead >= 0x80) {
            // Counts the continuation bytes the lead promises. A byte from 0x80 to 0xBF gives -1,
            // since it cannot start a character; 0xF8 and above land in the 3 group and need the
            // separate test below.
            extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
            if (extra < 0 || lead >= 0xF8)
                return false;
            // Keeps only the payload bits of the lead: the mask is 0x1F, 0x0F or 0x07 for one, two
            // or three further bytes.
            value = lead & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k) {
                if (i + k >= text.size())
                    return false;
                const auto next = static_cast<unsigned char>(text[i + k]);
                if ((next & 0xC0) != 0x80)
                    return false;
                value = (value << 6) | (next & 0x3F);
            }
            // Indexed by the number of extra bytes, this holds the least value that needs that
            // length. C0 AF decodes to 0x2F, below 0x80, so it is rejected as overlong.
            const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
            if (value < smallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
                return false;
        }
        i += 1 + extra;
    }
    return true;
}

TEST(JsonString, EscapesQuotesBackslashesAndControlCharacters) {
    struct Case {
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"Spiel starten", R"("Spiel starten")"},
        {"a\"b", R"("a\"b")"},
        {"C:\\Musik", R"("C:\\Musik")"},
        {"Zeile\nzwei\tund\r", R"("Zeile\u000azwei\u0009und\u000d")"},
        {std::string("\0\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x7f/", "\"\x7f/\""},  // DEL and the slash need no escape
        {"Grüße, Ärger", "\"Grüße, Ärger\""},
        {"\xF0\x9F\x8E\xB5 \xE2\x82\xAC",
         "\"\xF0\x9F\x8E\xB5 \xE2\x82\xAC\""},         // four and three bytes
        {"\xF4\x8F\xBF\xBF", "\"\xF4\x8F\xBF\xBF\""},  // U+10FFFF, the last code point
    };
    for (const Case& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.text;
}

TEST(JsonString, InvalidUtf8BecomesReplacementCharacters) {
    struct Case {
        const char* name;
        std::string text;
        std::string json;
    };
    const Case cases[] = {
        {"stray continuation", "a\x80z", R"("a\ufffdz")"},
        {"byte FF", "\xFF", R"("\ufffd")"},
        {"lead at the end", "ok\xC3", R"("ok\ufffd")"},
        {"lead before ASCII", "\xC3(", R"("\ufffd(")"},
        {"overlong slash", "\xC0\xAF", R"("\ufffd\ufffd")"},
        {"overlong three bytes", "\xE0\x80\xAF", R"("\ufffd\ufffd\ufffd")"},
        {"overlong four bytes", "\xF0\x80\x80\xAF", R"("\ufffd\ufffd\ufffd\ufffd")"},
        {"surrogate", "\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
        {"lead F5", "\xF5\x80\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
    };
    for (const Case& c : cases) {
        const std::string json = JsonString(c.text);
        EXPECT_EQ(json, c.json) << c.name;
        EXPECT_TRUE(WellFormedUtf8(json)) << c.name;
    }
}

TEST(JsonString, NoByteSequenceLeavesInvalidUtf8) {
    // Every two-byte string, and every lead byte followed by three bytes from a sample
    // that holds each boundary of the continuation ranges.
    const unsigned char samples[] = {0x00, 0x22, 0x41, 0x5C, 0x7F, 0x80, 0x8F, 0x90,
                                     0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0,
                                     0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    // The counters are int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // Brace initialisation builds the string from the listed bytes, so zero bytes are
            // kept.
            const std::string text{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_TRUE(WellFormedUtf8(JsonString(text))) << a << " " << b;
        }
        // Only bytes from 0xC0 up go on to the four-byte strings: 64 leads times 22 cubed, about
        // 680,000 inputs.
        if (a < 0xC0)
            continue;
        for (const unsigned char b : samples) {
            for (const unsigned char c : samples) {
                for (const unsigned char d : samples) {
                    const std::string text{static_cast<char>(a), static_cast<char>(b),
                                           static_cast<char>(c), static_cast<char>(d)};
                    // ASSERT stops at the first failure instead of flooding the log; the unary
                    // plus prints the bytes as numbers rather than characters.
                    ASSERT_TRUE(WellFormedUtf8(JsonString(text)))
                        << a << " " << +b << " " << +c << " " << +d;
                }
            }
        }
    }
}

TEST(TraceEvent, WritesOneJsonLineWithEscapedNamesAndValues) {
    // The lowest 64-bit value is written as a subtraction because 9223372036854775808 does not fit
    // in a signed 64-bit literal.
    const std::string line = TraceEvent("sc\"reen")
                                 .Add("name", "Hilfe\n")
                                 .Add("k\\", "\xFFx")
                                 .Add("n", -3)
                                 .Add("big", std::int64_t{-9223372036854775807 - 1})
                                 .Add("half", 0.5)
                                 .Add("nan", std::nan(""))
                                 .Add("on", true)
                                 .AddJson("list", "[1,2]")
                                 .ToJson(1234);
    // Fields appear in the order they were added, after the time and event name. JSON has no NaN,
    // so null stands in, and the AddJson text goes in unquoted.
    EXPECT_EQ(line, R"({"t":1234,"ev":"sc\"reen","name":"Hilfe\u000a","k\\":"\ufffdx","n":-3,)"
                    R"("big":-9223372036854775808,"half":0.5,"nan":null,"on":true,"list":[1,2]})");
}

TEST(TraceEvent, FloatsAreTheShortestTextThatReadsBack) {
    // As a double, 0.1f is about 0.10000000149, so formatting it at double precision would print
    // extra digits and fail here.
    EXPECT_EQ(TraceEvent::Number(0.1f), "0.1");
    EXPECT_EQ(TraceEvent::Number(49.5f), "49.5");
    EXPECT_EQ(TraceEvent::Number(-2.0f), "-2");
    EXPECT_EQ(TraceEvent::Number(std::nanf("")), "null");
    EXPECT_EQ(TraceEvent::Number(INFINITY), "null");
}

}  // namespace
}  // namespace zensora
