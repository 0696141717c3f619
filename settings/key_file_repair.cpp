#include "settings/key_file_repair.h"

#include <glib.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "settings/key_file_unref.h"

namespace zensora {
namespace {

// Skips a UTF-8 byte order mark and turns `;` comment lines into `#` ones: both are common in
// INI files that other tools write, and GKeyFile rejects the whole file for either.
std::string Lenient(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::string result(text);
    bool line_start = true;
    for (char& c : result) {
        if (line_start && c == ';')
            c = '#';
        if (c == '\n') {
            line_start = true;
        } else if (c != ' ' && c != '\t') {
            line_start = false;
        }
    }
    return result;
}

bool Loads(GKeyFile* keys, std::string_view text) {
    const auto flags =
        static_cast<GKeyFileFlags>(G_KEY_FILE_KEEP_COMMENTS | G_KEY_FILE_KEEP_TRANSLATIONS);
    return g_key_file_load_from_data(keys, text.data(), text.size(), flags, nullptr);
}

bool LoadsAlone(const std::string& text) {
    const KeyFilePtr probe(g_key_file_new());
    return Loads(probe.get(), text);
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
    while (!line.empty() && g_ascii_isspace(line.front())) line.remove_prefix(1);
    return line;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        lines.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return lines;
}

// A key line needs a key before its `=`; without one GKeyFile refuses it, no need to ask.
bool MayBeKey(std::string_view start) {
    const std::size_t equals = start.find('=');
    return equals != std::string_view::npos && equals > 0;
}

// Marks which of the key lines `keys` (indexes into `lines`) GKeyFile reads under `header`:
// the whole run is tried at once and halved only where it fails, so that a file with a few
// stray lines costs a few loads, not one per line.
void MarkReadableKeys(const std::string& header, const std::vector<std::string_view>& lines,
                      std::span<const std::size_t> keys, std::vector<bool>& readable) {
    if (keys.empty())
        return;
    std::string text = header + "\n";
    for (const std::size_t key : keys) {
        text += lines[key];
        text += '\n';
    }
    if (LoadsAlone(text))
        return;
    if (keys.size() == 1) {
        readable[keys.front()] = false;
        return;
    }
    const std::size_t half = keys.size() / 2;
    MarkReadableKeys(header, lines, keys.first(half), readable);
    MarkReadableKeys(header, lines, keys.subspan(half), readable);
}

// The text with every line that GKeyFile would refuse turned into a `#` comment: a stray line,
// a key before the first group, and a group whose header cannot be read together with all its
// keys (they must not fall into the group before it). GKeyFile itself judges the lines, under
// their group's header.
std::string CommentOutUnreadableLines(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    std::vector<bool> readable(lines.size(), true);
    std::string header;             // of the current readable group; empty when there is none
    std::vector<std::size_t> keys;  // the current group's key lines
    const auto mark_keys = [&] {
        if (header.empty()) {
            for (const std::size_t key : keys) readable[key] = false;
        } else {
            MarkReadableKeys(header, lines, keys, readable);
        }
        keys.clear();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view start = WithoutLeadingBlanks(lines[i]);
        if (start.empty() || start.starts_with('#'))
            continue;
        if (start.starts_with('[')) {
            mark_keys();
            header = std::string(lines[i]);
            readable[i] = LoadsAlone(header + "\n");
            if (!readable[i])
                header.clear();
        } else if (MayBeKey(start)) {
            keys.push_back(i);
        } else {
            readable[i] = false;
        }
    }
    mark_keys();
    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!readable[i])
            result += '#';
        result += lines[i];
        result += '\n';
    }
    return result;
}

}  // namespace

std::optional<std::string> LoadRepaired(GKeyFile* keys, std::string_view text) {
    std::string asRead = Lenient(text);
    if (Loads(keys, asRead))
        return asRead;
    asRead = CommentOutUnreadableLines(asRead);
    if (Loads(keys, asRead))
        return asRead;
    return std::nullopt;
}

}  // namespace zensora
