#pragma once
// What the menu screens write and where: the main menu's entries, the settings screen's
// lines and the help text. Text places are in the menu buffer; the cursor bands, in
// which a line is selected while the cursor's screen y lies strictly inside, are on the
// screen.
#include <array>
#include <string>

#include "shell/options.h"

namespace zensora {

struct MenuEntry {
    const char* text;
    int y;  // x is kEntryTextX
    int bandTop;
    int bandBottom;
};
inline constexpr int kEntryCount = 4;
inline constexpr int kEntryTextX = 50;
// The entries by their selection number, 1 to kEntryCount.
inline constexpr std::array<MenuEntry, kEntryCount> kMenuEntries{{
    {"Spiel starten", 250, 229, 270},
    {"Einstellungen", 300, 279, 320},
    {"Hilfe", 350, 329, 370},
    {"Ende", 400, 379, 420},
}};

struct SettingsLine {
    int y;  // x is kSettingsTextX
    int bandTop;
    int bandBottom;
};
inline constexpr int kSettingsLineCount = 3;
inline constexpr int kSettingsTextX = 50;
inline constexpr std::array<SettingsLine, kSettingsLineCount> kSettingsLines{
    {{250, 229, 270}, {300, 279, 320}, {350, 329, 370}}};
// The text of settings line 1 to kSettingsLineCount with the current choices; an Error
// when a choice lies outside its table.
Result<std::string> SettingsText(const Options& options, int line);

struct HelpLine {
    int y;  // x is kHelpTextX
    const char* text;
};
inline constexpr int kHelpTextX = 20;
inline constexpr std::array<HelpLine, 10> kHelpLines{{
    {20, "Zensora"},
    {50, "Hierbei geht es darum, eine ganze Schul-"},
    {80, "laufbahn zu überstehen. Dazu sind (mit "},
    {110, "der Maus) die entgegenkommenden Exen "},
    {140, "(weiß) und Schulaufgaben (schwarz) ab-"},
    {170, "zuschießen, bis sie eine akzeptable Note"},
    {200, "zeigen. Verweise wegen Lehrerbeleidigung"},
    {230, "sind dabei möglichst zu vermeiden."},
    {300, "Viel Erfolg."},
    {400, "Weiter mit <ESC>"},
}};

}  // namespace zensora
