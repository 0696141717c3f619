/*
 * Cuts a line into words without copying: the views returned point into the caller's text, which
 * must outlive them.
 */
#include "media/recording/script_words.h"

namespace zensora {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

std::vector<std::string_view> ScriptWords(std::string_view line) {
    line = line.substr(0, line.find('#'));
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        // Trailing blanks leave i equal to start, so they add no empty word.
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace zensora
