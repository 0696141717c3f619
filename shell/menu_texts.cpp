#include "shell/menu_texts.h"

namespace zensora {

std::string SettingsText(const Options& options, int line) {
    switch (line) {
        case 1:
            return "Schießgeschwindigkeit: " + options.Chosen(SlotShootingSpeed).Label;
        case 2:
            return "Startklasse: " + options.Chosen(SlotStartGrade).Label;
        default:
            return "Zurück ";
    }
}

}  // namespace zensora
