/*
 * Joins a fixed German caption to the label of the option entry now chosen, looked up anew at each
 * call; a failed lookup is passed on instead of a text.
 */
#include "shell/menu_texts.h"

#include <string_view>

namespace zensora {
namespace {

Result<std::string> Labelled(std::string_view name, const Result<OptionEntry>& entry) {
    if (!entry)
        return entry.GetError();
    return std::string(name) + entry.Value().Label;
}

}  // namespace

Result<std::string> SettingsText(const Options& options, int line) {
    switch (line) {
        case 1:
            return Labelled("Schießgeschwindigkeit: ", options.Chosen(SlotShootingSpeed));
        case 2:
            return Labelled("Startklasse: ", options.Chosen(SlotStartGrade));
        default:
            return std::string("Zurück ");
    }
}

}  // namespace zensora
