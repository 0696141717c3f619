#include "settings/settings_lines.h"

#include <glib.h>

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace zensora {
namespace {

constexpr std::string_view kLineFeed = "\n";

struct Line {
    std::string text;    // without its line break
    std::string ending;  // "\n", "\r\n", or empty for a last line without a break
    std::string asRead;
};

enum class Kind { Other, Group, Key };

struct Meaning {
    Kind kind = Kind::Other;
    std::string name;  // of the group or key
};

std::string_view TrimmedLeft(std::string_view text) {
    while (!text.empty() && g_ascii_isspace(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view TrimmedRight(std::string_view text) {
    while (!text.empty() && g_ascii_isspace(text.back())) text.remove_suffix(1);
    return text;
}

// What GKeyFile takes the line for, by its own rules: blanks before a line are skipped; a
// group is named up to its first `]`; a key up to its first `=`, less the blanks before it.
// GKeyFile sees a line only up to a NUL byte.
Meaning MeaningOf(std::string_view asRead) {
    const std::string_view seen = TrimmedLeft(asRead.substr(0, asRead.find('\0')));
    if (seen.empty() || seen.front() == '#')
        return {};
    if (seen.front() == '[') {
        const std::size_t close = seen.find(']');
        if (close == std::string_view::npos)
            return {};
        return {Kind::Group, std::string(seen.substr(1, close - 1))};
    }
    const std::size_t equals = seen.find('=');
    if (equals == std::string_view::npos)
        return {};
    return {Kind::Key, std::string(TrimmedRight(seen.substr(0, equals)))};
}

std::vector<std::pair<std::string, std::string>> SplitWithEndings(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> lines;
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        if (feed == std::string_view::npos) {
            lines.emplace_back(std::string(text), std::string());
            break;
        }
        const bool crlf = feed > 0 && text[feed - 1] == '\r';
        const std::size_t end = crlf ? feed - 1 : feed;
        lines.emplace_back(std::string(text.substr(0, end)),
                           std::string(text.substr(end, feed + 1 - end)));
        text.remove_prefix(feed + 1);
    }
    return lines;
}

std::vector<Line> Lines(std::string_view text, std::string_view asRead) {
    const auto raw = SplitWithEndings(text);
    const auto read = SplitWithEndings(asRead);
    std::vector<Line> lines;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const std::string seen = i < read.size() ? read[i].first : std::string("#");
        lines.push_back({raw[i].first, raw[i].second, seen});
    }
    return lines;
}

// The line break the file uses: that of its first line, a line feed when it has none.
std::string FileEnding(const std::vector<Line>& lines) {
    for (const Line& line : lines) {
        if (!line.ending.empty())
            return line.ending;
    }
    return std::string(kLineFeed);
}

// Where a group's key stands in the lines, and where a new one would go.
struct Place {
    std::vector<std::size_t> keys;           // the key's lines; readers take the last
    std::optional<std::size_t> insertAfter;  // last key, or header, of the group's last part
};

Place Find(const std::vector<Line>& lines, const std::string& group, const std::string& key) {
    Place place;
    bool inside = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Meaning meaning = MeaningOf(lines[i].asRead);
        if (meaning.kind == Kind::Group) {
            inside = meaning.name == group;
            if (inside)
                place.insertAfter = i;
        } else if (meaning.kind == Kind::Key && inside) {
            place.insertAfter = i;
            if (meaning.name == key)
                place.keys.push_back(i);
        }
    }
    return place;
}

Line MadeLine(std::string text, const std::string& ending) {
    std::string asRead = text;
    return {std::move(text), ending, std::move(asRead)};
}

// Gives the last line a break, so that lines can follow it.
void EndLastLine(std::vector<Line>& lines, const std::string& ending) {
    if (!lines.empty() && lines.back().ending.empty())
        lines.back().ending = ending;
}

void ReplaceValue(Line& line, const std::string& value) {
    std::size_t start = line.text.find('=') + 1;
    while (start < line.text.size() && g_ascii_isspace(line.text[start])) ++start;
    line.text = line.text.substr(0, start) + value;
    line.asRead = line.text;
}

void InsertAfter(std::vector<Line>& lines, std::size_t after, std::string text,
                 const std::string& fileEnding) {
    if (lines[after].ending.empty())
        lines[after].ending = fileEnding;
    const std::string ending = lines[after].ending;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after) + 1,
                 MadeLine(std::move(text), ending));
}

void AppendGroup(std::vector<Line>& lines, const KeyEdit& edit, const std::string& ending) {
    EndLastLine(lines, ending);
    if (!lines.empty() && !TrimmedLeft(lines.back().text).empty())
        lines.push_back(MadeLine("", ending));
    lines.push_back(MadeLine("[" + edit.group + "]", ending));
    lines.push_back(MadeLine(edit.key + "=" + *edit.value, ending));
}

void Apply(std::vector<Line>& lines, const KeyEdit& edit, const std::string& fileEnding) {
    const Place place = Find(lines, edit.group, edit.key);
    if (!edit.value) {
        for (auto at = place.keys.rbegin(); at != place.keys.rend(); ++at)
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*at));
        return;
    }
    if (!place.keys.empty()) {
        ReplaceValue(lines[place.keys.back()], *edit.value);
    } else if (place.insertAfter) {
        InsertAfter(lines, *place.insertAfter, edit.key + "=" + *edit.value, fileEnding);
    } else {
        AppendGroup(lines, edit, fileEnding);
    }
}

}  // namespace

std::string EditKeyFileLines(std::string_view text, std::string_view asRead,
                             std::span<const KeyEdit> edits) {
    std::vector<Line> lines = Lines(text, asRead);
    const std::string fileEnding = FileEnding(lines);
    for (const KeyEdit& edit : edits) Apply(lines, edit, fileEnding);
    std::string result;
    for (const Line& line : lines) {
        result += line.text;
        result += line.ending;
    }
    return result;
}

}  // namespace zensora
