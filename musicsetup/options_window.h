#pragma once
// frmOptions on FLTK: the widgets of the dialog, kept in step with an OptionsForm.
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Radio_Round_Button.H>
#include <FL/Fl_Return_Button.H>

#include <filesystem>
#include <optional>

#include "musicsetup/dialog_ending.h"
#include "musicsetup/dialog_widgets.h"
#include "musicsetup/options_form.h"

namespace zensora {

class OptionsWindow : public Fl_Double_Window {
  public:
    explicit OptionsWindow(OptionsForm& form);

    // Loads the stored entry, shows the dialog and waits until OK or the close box ends it.
    Ending Run(const std::string& stored);

  private:
    static void optMusic_Click(Fl_Widget* element, long index);
    static void Drive1_Change(Fl_Widget* widget, void*);
    static void cmdOK_Click(Fl_Widget* widget, void*);
    static void CloseBox(Fl_Widget* window, void*);

    void Sync();
    void ShowFolders();
    void SetToolWindowHints();

    OptionsForm& form_;
    FramePanel frabgMusic_;
    Fl_Radio_Round_Button optMusic1_;
    Fl_Radio_Round_Button optMusic2_;
    FramePanel fraMusic_;
    DriveChoice Drive1_;
    FolderBrowser Dir1_;
    Fl_Return_Button cmdOK_;
    std::optional<Ending> ending_;
    std::filesystem::path shownFolder_;
};

}  // namespace zensora
