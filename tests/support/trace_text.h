#pragma once
// Reading fields back out of a trace line.
#include <string>

namespace zensora::testing {

// The text value of a field in a trace line; empty when there is none.
inline std::string TraceText(const std::string& line, const std::string& key) {
    const std::string start = "\"" + key + "\":\"";
    const size_t at = line.find(start);
    if (at == std::string::npos)
        return {};
    const size_t from = at + start.size();
    return line.substr(from, line.find('"', from) - from);
}

}  // namespace zensora::testing
