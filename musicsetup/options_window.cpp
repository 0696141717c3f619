/*
 * Lays out the dialog and connects its widgets to the form, which holds the state. Each callback
 * passes the user's action to the form and then calls Sync, which copies the form's whole state
 * back to the widgets; no widget decides anything itself. Run loads the stored entry, shows the
 * window and waits until OK or the close box hides it, with the ending noted beforehand. The
 * window keeps a reference to the form, so the form must outlive it.
 */
#include "musicsetup/options_window.h"

#include <FL/Fl.H>
#include <FL/x.H>
#include <X11/Xatom.h>

namespace zensora {
namespace {

// Places and sizes in pixels: the dialog's twips divided by 15.
constexpr int kClientWidth = 417;
constexpr int kClientHeight = 257;

Fl_Color ToFl(PackedColor colour) {
    return fl_rgb_color(static_cast<uchar>(RedOf(colour)), static_cast<uchar>(GreenOf(colour)),
                        static_cast<uchar>(BlueOf(colour)));
}

void StyleOption(Fl_Radio_Round_Button& option) {
    option.box(FL_FLAT_BOX);
    option.color(FL_BLACK);
    option.down_box(FL_ROUND_DOWN_BOX);
    option.selection_color(FL_WHITE);
    option.labelfont(kDialogFont);
    option.labelsize(kDialogFontSize);
}

Atom InternAtom(const char* name) {
    return XInternAtom(fl_display, name, False);
}

}  // namespace

OptionsWindow::OptionsWindow(OptionsForm& form)
    : Fl_Double_Window(kClientWidth, kClientHeight, "Einstellungen"),
      form_(form),
      frabgMusic_(8, 8, 401, 209, "Hintergrundmusikeinstellungen"),
      optMusic1_(24, 24, 369, 17, "Keine Musik verwenden"),
      optMusic2_(24, 40, 281, 17, "Musikdateien aus diesem Verzeichnis spielen"),
      fraMusic_(16, 40, 377, 161),
      Drive1_(32, 160, 345, 21),
      Dir1_(32, 64, 345, 96),
      cmdOK_(304, 224, 105, 25, "OK") {
    // The members joined whichever group was open when they were made; add() moves each to
    // its container, in tab order: frabgMusic, element 1, element 2, fraMusic, Drive1, Dir1,
    // cmdOK.
    fraMusic_.add(Drive1_);
    fraMusic_.add(Dir1_);
    frabgMusic_.add(optMusic1_);
    frabgMusic_.add(optMusic2_);
    frabgMusic_.add(fraMusic_);
    frabgMusic_.DrawOnTop(&optMusic2_);  // element 2 is the caption of fraMusic
    add(frabgMusic_);
    add(cmdOK_);
    // Closes the window's group, so that widgets made later do not join it.
    end();

    color(FL_BLACK);
    StyleOption(optMusic1_);
    StyleOption(optMusic2_);
    // The number handed to the callback is the form's option element, 1 or 2.
    optMusic1_.callback(optMusic_Click, 1);
    optMusic2_.callback(optMusic_Click, 2);
    Drive1_.SetVolumes(form_.Volumes());
    Drive1_.callback(Drive1_Change);
    // The result can be ignored: a folder that cannot be listed leaves the form unchanged, and
    // Sync then shows the same rows.
    Dir1_.OnOpen([this](std::size_t row) {
        form_.OpenFolder(row);
        Sync();
    });
    cmdOK_.color(fl_rgb_color(212, 208, 200));
    cmdOK_.labelcolor(FL_BLACK);
    cmdOK_.labelfont(kDialogFont);
    cmdOK_.labelsize(kDialogFontSize);
    cmdOK_.callback(cmdOK_Click);
    callback(CloseBox);

    // Equal minimum and maximum sizes make the window fixed.
    size_range(kClientWidth, kClientHeight, kClientWidth, kClientHeight);
    int screenX = 0, screenY = 0, screenW = 0, screenH = 0;
    Fl::screen_work_area(screenX, screenY, screenW, screenH);
    // Centres within the work area, which leaves out panels: one 1920 wide starting at 0 gives x =
    // 751.
    position(screenX + (screenW - kClientWidth) / 2, screenY + (screenH - kClientHeight) / 2);
}

Ending OptionsWindow::Run(const std::string& stored) {
    form_.Load(stored);
    Sync();
    show();
    // Needs the X window, which exists only after show().
    SetToolWindowHints();
    // The chosen option has the focus first, as in a classic option group.
    (form_.ChosenOption() == 2 ? optMusic2_ : optMusic1_).take_focus();
    while (shown()) Fl::wait();
    // Without a recorded ending the dialog counts as closed, so nothing is stored.
    return ending_.value_or(Ending::CloseBox);
}

// window() climbs past the frames, which are plain groups, to the enclosing window, so the cast
// holds only while the buttons sit in an OptionsWindow.
void OptionsWindow::optMusic_Click(Fl_Widget* element, long index) {
    auto* window = static_cast<OptionsWindow*>(element->window());
    window->form_.ClickOption(static_cast<int>(index));
    window->Sync();
}

void OptionsWindow::Drive1_Change(Fl_Widget* widget, void*) {
    auto* window = static_cast<OptionsWindow*>(widget->window());
    // A value of -1 would turn into a huge index here, which ChangeDrive ignores.
    window->form_.ChangeDrive(static_cast<std::size_t>(window->Drive1_.value()));
    window->Sync();
}

void OptionsWindow::cmdOK_Click(Fl_Widget* widget, void*) {
    auto* window = static_cast<OptionsWindow*>(widget->window());
    window->ending_ = Ending::Ok;
    // Hiding the window ends the loop in Run.
    window->hide();
}

void OptionsWindow::CloseBox(Fl_Widget* widget, void*) {
    // FLTK also calls this for Escape; the dialog has no cancel button, so Escape does nothing.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape)
        return;
    // Here the widget is the window itself, so it is cast directly; window() would look for a
    // parent.
    auto* window = static_cast<OptionsWindow*>(widget);
    window->ending_ = Ending::CloseBox;
    window->hide();
}

// Setting values from code does not run the widgets' callbacks, so this cannot loop back into the
// form. Both radio buttons are set explicitly because value() does not clear the other one of the
// group.
void OptionsWindow::Sync() {
    optMusic1_.value(form_.ChosenOption() == 1);
    optMusic2_.value(form_.ChosenOption() == 2);
    optMusic1_.labelcolor(ToFl(form_.OptionColour(1)));
    optMusic2_.labelcolor(ToFl(form_.OptionColour(2)));
    fraMusic_.SetInUse(form_.MusicFrameEnabled());
    Drive1_.textcolor(ToFl(form_.ListColour()));
    Dir1_.textcolor(ToFl(form_.ListColour()));
    // When the folder lies on no listed volume, -1 leaves the drive text blank.
    Drive1_.value(form_.Drive() ? static_cast<int>(*form_.Drive()) : -1);
    ShowFolders();
    redraw();
}

void OptionsWindow::ShowFolders() {
    const auto& folders = form_.Folders();
    // Clicking an option also ends up here; skipping an unchanged path keeps the list's scroll
    // position and selected row. The size test makes sure that an empty list is filled.
    if (folders.Path() == shownFolder_ && Dir1_.size() > 0)
        return;
    shownFolder_ = folders.Path();
    Dir1_.SetRows(folders.Rows(), folders.CurrentRow());
}

// A tool window: not resizable, only a close box, not in the task bar. Window managers read
// these hints when they take a window on, so the window is withdrawn and shown again with them.
void OptionsWindow::SetToolWindowHints() {
    const Window xid = fl_xid(this);
    XWithdrawWindow(fl_display, xid, fl_screen);
    // Waits until the X server has handled the withdrawal before the hints change.
    XSync(fl_display, False);

    // Xlib takes properties of format 32 as arrays of long, even where long has 64 bits. The
    // fields are therefore longs, and the count passed below is 5 items, not bytes.
    struct MotifHints {
        unsigned long flags, functions, decorations;
        long input_mode;
        unsigned long status;
    };
    constexpr unsigned long kFunctionsAndDecorations = 1 | 2;
    constexpr unsigned long kMove = 4, kClose = 32;
    constexpr unsigned long kBorder = 2, kTitle = 8, kMenu = 16;
    // Only moving and closing are allowed; resize, minimise and maximise are absent from the
    // functions and the decorations alike.
    const MotifHints motif = {kFunctionsAndDecorations, kMove | kClose, kBorder | kTitle | kMenu, 0,
                              0};
    const Atom motifAtom = InternAtom("_MOTIF_WM_HINTS");
    XChangeProperty(fl_display, xid, motifAtom, motifAtom, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&motif), 5);

    const Atom dialog = InternAtom("_NET_WM_WINDOW_TYPE_DIALOG");
    XChangeProperty(fl_display, xid, InternAtom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);

    const Atom states[] = {InternAtom("_NET_WM_STATE_SKIP_TASKBAR"),
                           InternAtom("_NET_WM_STATE_SKIP_PAGER")};
    // The state can be written directly because the window is withdrawn; for a mapped one, the
    // window manager expects a client message instead.
    XChangeProperty(fl_display, xid, InternAtom("_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states), 2);

    // FLTK already regards the window as shown, so it is mapped through Xlib, and the flush sends
    // the requests without waiting for the event loop.
    XMapWindow(fl_display, xid);
    XFlush(fl_display);
}

}  // namespace zensora
