#pragma once
// The dialog's own FLTK widgets: an etched frame with its caption on the line, a classic
// folder list and a drive list. Enter is left to the window's default button in all three.
#include <FL/Enumerations.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "musicsetup/folder_list.h"
#include "musicsetup/volumes.h"

namespace zensora {

// The bold sans font of the dialog (Liberation Sans Bold), registered by UseDialogFont.
inline constexpr Fl_Font kDialogFont = FL_FREE_FONT;
inline constexpr Fl_Fontsize kDialogFontSize = 11;  // 8.25 pt at 96 dpi
void UseDialogFont();

bool IsEnterKey();

// A frame: an etched rectangle whose top edge runs through the middle of the caption line.
// A child given to DrawOnTop is drawn after the others, so it can stand on the frame's edge.
// A frame out of use takes its children out of use without changing how they look: the
// dialog greys their texts itself.
class FramePanel : public Fl_Group {
  public:
    FramePanel(int x, int y, int w, int h, const char* caption = nullptr);
    void DrawOnTop(Fl_Widget* child) { onTop_ = child; }
    void SetInUse(bool inUse);
    int handle(int event) override;

  protected:
    void draw() override;

  private:
    void DrawFrame();
    Fl_Widget* onTop_ = nullptr;
    bool inUse_ = true;
};

// The folder list: one row per folder, indented by depth, open folders for the current path
// and closed ones for its subfolders. A double-click opens a row.
class FolderBrowser : public Fl_Hold_Browser {
  public:
    FolderBrowser(int x, int y, int w, int h);
    void SetRows(const std::vector<FolderRow>& rows, std::size_t current);
    void OnOpen(std::function<void(std::size_t row)> open) { open_ = std::move(open); }
    int handle(int event) override;

  protected:
    void item_draw(void* item, int x, int y, int w, int h) const override;
    int item_height(void* item) const override;
    int item_width(void* item) const override;

  private:
    std::vector<FolderRow> rows_;
    std::function<void(std::size_t)> open_;
    int doubleClickedLine_ = 0;
};

// The drive list: a drop-down of the volumes. Its text keeps the colour it is given also while
// its frame is disabled, as the dialog sets white or grey itself.
class DriveChoice : public Fl_Choice {
  public:
    DriveChoice(int x, int y, int w, int h);
    void SetVolumes(const VolumeList& volumes);

  protected:
    void draw() override;

  private:
    std::vector<std::string> labels_;
};

}  // namespace zensora
