/*
 * Builds one trace line as JSON text. Each Add turns its value into JSON and hands it to AddJson,
 * which appends it to fields_ in call order; ToJson then puts the time and name in front. Nothing
 * checks for repeated keys, and AddJson takes its value as it is, so the caller must pass
 * well-formed JSON.
 */
#include "media/trace/trace_event.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zensora {

namespace {

// Length of the valid UTF-8 sequence at the start of text, or 0. Overlong forms,
// surrogates and code points past U+10FFFF are not valid.
size_t Utf8Length(std::string_view text) {
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    // Leads C0 and C1 could only begin overlong forms, and those above F4 only code points past
    // the limit; 80 to BF are continuation bytes.
    const size_t length = lead < 0x80                    ? 1
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    if (length == 0 || length > text.size())
        return 0;
    // The second byte's range is narrower after these leads.
    const unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    // ED stops at 9F to keep out the surrogates, F4 at 8F to end at U+10FFFF.
    const unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    if (length > 1 && (byte(1) < low || byte(1) > high))
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

}  // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    while (!text.empty()) {
        const size_t length = Utf8Length(text);
        if (length == 0) {
            out += "\\ufffd";
            // Only one byte is dropped, so reading resumes at the next: E2 followed by an opening
            // bracket gives one replacement and keeps the bracket.
            text.remove_prefix(1);
            continue;
        }
        const char c = text[0];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out + "\"";
}

TraceEvent::TraceEvent(std::string_view name) : name_(name) {}

TraceEvent& TraceEvent::AddJson(std::string_view key, std::string_view json) {
    // The leading comma is always right because the time and name come before all fields.
    fields_ += ',';
    fields_ += JsonString(key);
    fields_ += ':';
    fields_.append(json);
    return *this;
}

TraceEvent& TraceEvent::Add(std::string_view key, std::int64_t value) {
    return AddJson(key, std::to_string(value));
}

TraceEvent& TraceEvent::Add(std::string_view key, double value) {
    // JSON has no infinity or NaN.
    if (!std::isfinite(value))
        return AddJson(key, "null");
    char text[32];
    // 17 significant digits are enough for any double to read back unchanged.
    std::snprintf(text, sizeof text, "%.17g", value);
    return AddJson(key, text);
}

TraceEvent& TraceEvent::Add(std::string_view key, bool value) {
    return AddJson(key, value ? "true" : "false");
}

TraceEvent& TraceEvent::Add(std::string_view key, std::string_view value) {
    return AddJson(key, JsonString(value));
}

std::string TraceEvent::Number(float value) {
    if (!std::isfinite(value))
        return "null";
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating zero, so the end comes from its result.
    return std::string(text, result.ptr);
}

// Event year with grade 3 at time 120 gives {"t":120,"ev":"year","grade":3}.
std::string TraceEvent::ToJson(std::int64_t t) const {
    return "{\"t\":" + std::to_string(t) + ",\"ev\":" + JsonString(name_) + fields_ + "}";
}

}  // namespace zensora
