/*
 * Resolves the game's text fonts to file paths, and turns such a list back into a resolver that
 * prefers those paths.
 */
#include "media/codecs/font_choice.h"

#include <utility>

namespace zensora {

std::vector<FontFile> ResolveTextFonts() {
    std::vector<FontFile> files;
    for (const FontSpec& font : {FontSpec(kMenuFont), FontSpec(kStatusLineFont)}) {
        // A font with no file is left out, so ChosenFontsFirst looks it up afresh.
        if (const std::optional<std::string> path = ResolveFontFile(font))
            files.push_back(FontFile{font.name, font.bold, *path});
    }
    return files;
}

FontResolver ChosenFontsFirst(std::vector<FontFile> chosen) {
    // The resolver owns the list, so it can outlive this call.
    return [chosen = std::move(chosen)](const FontSpec& font) -> std::optional<std::string> {
        for (const FontFile& file : chosen) {
            // Name and weight must both match exactly; the first match wins.
            if (file.family == font.name && file.bold == font.bold)
                return file.path;
        }
        return ResolveFontFile(font);
    };
}

}  // namespace zensora
