#pragma once
// The help screen's text as the player must see it, line by line with its y in the menu
// buffer (x is 20). Kept here, apart from the game's own table, so that a test comparing
// the screen with it fails when the game's text changes.
#include <array>
#include <utility>

namespace zensora::testing {

inline constexpr int kHelpX = 20;
inline constexpr std::array<std::pair<int, const char*>, 10> kExpectedHelpLines{{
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

}  // namespace zensora::testing
