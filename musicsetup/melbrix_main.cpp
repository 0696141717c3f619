// Melbrix: the dialog that chooses the music folder of Zensora, or no music.
#include <FL/Fl.H>

#include <filesystem>
#include <iostream>
#include <system_error>

#include "musicsetup/dialog_ending.h"
#include "musicsetup/dialog_widgets.h"
#include "musicsetup/options_form.h"
#include "musicsetup/options_window.h"
#include "musicsetup/volumes.h"

int main() {
    using namespace zensora;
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
