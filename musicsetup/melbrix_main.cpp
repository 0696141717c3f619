// Melbrix: the dialog that chooses the music folder of Zensora, or no music.
#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Window.H>

#include <filesystem>
#include <iostream>
#include <system_error>
#include <vector>

#include "cli/command_line.h"
#include "musicsetup/dialog_ending.h"
#include "musicsetup/dialog_widgets.h"
#include "musicsetup/options_form.h"
#include "musicsetup/options_window.h"
#include "musicsetup/volumes.h"
#include "resources/window_icon.h"

namespace {

struct MelbrixOptions {};

constexpr zensora::ProgramText kMelbrixProgram{
    "melbrix", "Melbrix chooses the folder whose music Zensora plays, or no music."};

// The desktop groups Melbrix's window under its own name and shows the game's icon.
void NameWindowsAndIcon() {
    Fl_Window::default_xclass("Melbrix");
    const zensora::IconPicture icon = zensora::WindowIcon();
    if (icon.side == 0)
        return;
    const Fl_RGB_Image picture(icon.rgba.data(), icon.side, icon.side, 4);
    Fl_Window::default_icon(&picture);  // keeps a copy
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zensora;
    MelbrixOptions options;
    const std::vector<OptionRow<MelbrixOptions>> table;
    if (const auto status =
            HandleCommandLine<MelbrixOptions>(kMelbrixProgram, table, argc, argv, options))
        return *status;
    NameWindowsAndIcon();
    UseDialogFont();
    // Radio buttons and lists take these for their insides: black, with white marks.
    Fl::background2(0, 0, 0);
    Fl::foreground(255, 255, 255);

    std::error_code error;
    std::filesystem::path start = std::filesystem::current_path(error);
    if (error)
        start = "/";

    const SettingsStore store;
    OptionsForm form(SystemVolumes(), start);
    OptionsWindow window(form);
    const Ending ending = window.Run(store.Read());
    return FinishDialog(ending, form, store, std::cerr);
}
