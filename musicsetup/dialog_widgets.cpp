/*
 * Draws and steers the dialog's frame, folder list and drive list on top of FLTK's own widgets,
 * which still do the hit-testing and menu handling. Both lists keep copies of their texts and draw
 * from those, matched to FLTK's entries by position, so copies and entries have to be filled
 * together, as SetRows and SetVolumes do. The frame goes out of use through a flag of its own and
 * paints its children itself, to control which one ends up on top.
 */
#include "musicsetup/dialog_widgets.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

namespace zensora {
namespace {

constexpr Fl_Color kShadow = 0x80808000;  // the 3D edges of the classic look
constexpr Fl_Color kHighlight = 0xFFFFFF00;
constexpr Fl_Color kButtonFace = 0xD4D0C800;
constexpr Fl_Color kFolderYellow = 0xFFE08000;
constexpr Fl_Color kFolderEdge = 0x80600000;
constexpr int kRowHeight = 16;
constexpr int kIndent = 8;

// FLTK menus read '&' as an underline mark and a leading '@' as a symbol.
std::string MenuLabel(const std::string& text) {
    // Doubling a mark makes FLTK show it once as text: "@a&b" becomes "@@a&&b".
    std::string label = text.starts_with("@") ? "@" : "";
    for (const char c : text) {
        label += c;
        if (c == '&')
            label += '&';
    }
    return label;
}

// The closed icon is 15 wide and 12 high, the height item_draw centres by; the open flap reaches
// to x + 16, still short of the text at 20.
void DrawFolderIcon(int x, int y, bool open) {
    fl_color(kFolderYellow);
    fl_rectf(x + 1, y + 1, 5, 2);
    fl_rectf(x + 1, y + 3, 13, 8);
    fl_color(kFolderEdge);
    fl_rect(x, y + 2, 15, 10);
    fl_line(x + 1, y, x + 6, y);
    if (!open)
        return;
    fl_color(0xFFF8C000);
    fl_polygon(x + 3, y + 6, x + 16, y + 6, x + 13, y + 11, x, y + 11);
    fl_color(kFolderEdge);
    fl_loop(x + 3, y + 6, x + 16, y + 6, x + 13, y + 11, x, y + 11);
}

}  // namespace

void UseDialogFont() {
    Fl::set_font(kDialogFont, "BLiberation Sans");
}

bool IsEnterKey() {
    return Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter;
}

FramePanel::FramePanel(int x, int y, int w, int h, const char* caption)
    : Fl_Group(x, y, w, h, caption) {
    box(FL_FLAT_BOX);
    color(FL_BLACK);
    labelcolor(FL_WHITE);
    labelfont(kDialogFont);
    labelsize(kDialogFontSize);
    align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);  // drawn by the frame itself
}

// FLTK still counts the children as active, since deactivating them would change their look. They
// lose keyboard navigation here and their events in handle(). A child holding the focus passes it
// to the window, because FLTK sends keys straight to the focused widget.
void FramePanel::SetInUse(bool inUse) {
    inUse_ = inUse;
    for (int i = 0; i < children(); ++i) {
        Fl_Widget& widget = *child(i);
        inUse ? widget.set_visible_focus() : widget.clear_visible_focus();
        if (!inUse && Fl::focus() == &widget)
            Fl::focus(window());
    }
}

int FramePanel::handle(int event) {
    if (!inUse_ && event != FL_SHOW && event != FL_HIDE)
        return 0;
    // Fl_Group turns an unused Enter into focus navigation; here it belongs to the OK button.
    if (event == FL_SHORTCUT && IsEnterKey())
        return 0;
    return Fl_Group::handle(event);
}

void FramePanel::DrawFrame() {
    fl_font(labelfont(), labelsize());
    fl_rectf(x(), y(), w(), h(), color());
    const int edge = y() + fl_height() / 2;
    const int height = h() - (edge - y());
    fl_color(kHighlight);
    // The light rectangle goes first, one pixel right and down; the dark one over it leaves a
    // double line that looks engraved.
    fl_rect(x() + 1, edge + 1, w() - 1, height - 1);
    fl_color(kShadow);
    fl_rect(x(), edge, w() - 1, height - 1);
    if (!label() || !*label())
        return;
    const int textWidth = static_cast<int>(fl_width(label()));
    fl_color(color());
    // Wipes the top edge behind the caption, with 2 pixels to spare on either side.
    fl_rectf(x() + 6, y(), textWidth + 4, fl_height());
    fl_color(labelcolor());
    fl_draw(label(), x() + 8, y() + fl_height() - fl_descent());
}

void FramePanel::draw() {
    // Damage to children alone redraws just those that ask for it; any other bit means the frame's
    // background is repainted, and every child with it.
    const bool all = (damage() & ~FL_DAMAGE_CHILD) != 0;
    if (all)
        DrawFrame();
    bool drawnBelow = false;
    for (int i = 0; i < children(); ++i) {
        Fl_Widget& widget = *child(i);
        if (&widget == onTop_)
            continue;
        // Once anything below has been painted it may have covered the top child, which then needs
        // a full draw even if it has no damage itself.
        drawnBelow = drawnBelow || all || widget.damage() != 0;
        all ? draw_child(widget) : update_child(widget);
    }
    if (!onTop_)
        return;
    drawnBelow ? draw_child(*onTop_) : update_child(*onTop_);
}

FolderBrowser::FolderBrowser(int x, int y, int w, int h) : Fl_Hold_Browser(x, y, w, h) {
    box(FL_DOWN_BOX);
    color(FL_BLACK);
    selection_color(fl_rgb_color(0, 0, 128));
    textfont(kDialogFont);
    textsize(kDialogFontSize);
    has_scrollbar(VERTICAL);
}

void FolderBrowser::SetRows(const std::vector<FolderRow>& rows, std::size_t current) {
    rows_ = rows;
    clear();
    for (const auto& row : rows_) add(row.name.c_str());
    const int line = static_cast<int>(current) + 1;
    value(line);
    topline(1);
    // A short path keeps the root in sight; the list scrolls only when the current folder would be
    // out of view.
    if (!displayed(line))
        middleline(line);
}

int FolderBrowser::handle(int event) {
    if (event == FL_KEYBOARD && IsEnterKey())
        return 0;  // Enter belongs to the OK button
    // The press notes the line and the release opens it. Opening refills the list through SetRows,
    // so it waits until the base class is done with the click. A single click, another button or a
    // press below the last row sets 0 and opens nothing.
    if (event == FL_PUSH) {
        const bool twice = Fl::event_clicks() > 0 && Fl::event_button() == FL_LEFT_MOUSE;
        void* item = twice ? find_item(Fl::event_y()) : nullptr;
        doubleClickedLine_ = item ? lineno(item) : 0;
    }
    const int handled = Fl_Hold_Browser::handle(event);
    if (event == FL_RELEASE && doubleClickedLine_ > 0) {
        const int line = doubleClickedLine_;
        doubleClickedLine_ = 0;
        if (open_)
            open_(static_cast<std::size_t>(line - 1));
    }
    return handled;
}

void FolderBrowser::item_draw(void* item, int x, int y, int, int h) const {
    const int line = lineno(item);
    if (line < 1 || line > static_cast<int>(rows_.size()))
        return;
    const FolderRow& row = rows_[line - 1];
    // A row of depth 2 has its icon at x + 18 and its text at x + 38.
    const int iconX = x + 2 + row.depth * kIndent;
    DrawFolderIcon(iconX, y + (h - 12) / 2, row.open);
    fl_font(textfont(), textsize());
    fl_color(item_selected(item) ? FL_WHITE : textcolor());
    fl_draw(row.name.c_str(), iconX + 20, y + (h + fl_height()) / 2 - fl_descent());
}

int FolderBrowser::item_height(void*) const {
    return kRowHeight;
}

int FolderBrowser::item_width(void* item) const {
    const int line = lineno(item);
    if (line < 1 || line > static_cast<int>(rows_.size()))
        return 0;
    const FolderRow& row = rows_[line - 1];
    fl_font(textfont(), textsize());
    // Uses the same offsets as item_draw plus 4 pixels at the right; change both together.
    return 2 + row.depth * kIndent + 20 + static_cast<int>(fl_width(row.name.c_str())) + 4;
}

DriveChoice::DriveChoice(int x, int y, int w, int h) : Fl_Choice(x, y, w, h) {
    box(FL_DOWN_BOX);
    color(FL_BLACK);
    selection_color(fl_rgb_color(0, 0, 128));
    textfont(kDialogFont);
    textsize(kDialogFontSize);
}

void DriveChoice::SetVolumes(const VolumeList& volumes) {
    clear();
    labels_.clear();
    for (const auto& volume : volumes) {
        labels_.push_back(volume.string());
        // add() would split a path at '/' into submenus and reuse an entry of the same name. The
        // placeholder is therefore renamed at once, which also keeps menu index and volume index
        // equal.
        const int index = add("x");
        replace(index, MenuLabel(labels_.back()).c_str());  // replace() keeps '/' as it is
    }
}

void DriveChoice::draw() {
    draw_box(box(), color());
    const int inset = Fl::box_dx(box());
    // The button is square: a list 21 high with an inset of 2 gets one of 17.
    const int button = h() - 2 * inset;
    const int buttonX = x() + w() - inset - button;
    draw_box(FL_UP_BOX, buttonX, y() + inset, button, button, kButtonFace);
    const int cx = buttonX + button / 2;
    const int cy = y() + h() / 2;
    fl_color(active_r() ? FL_BLACK : kShadow);
    fl_polygon(cx - 4, cy - 2, cx + 4, cy - 2, cx, cy + 2);
    // The value is -1 while no volume is selected; the text area then stays empty.
    if (value() >= 0 && value() < static_cast<int>(labels_.size())) {
        fl_font(textfont(), textsize());
        fl_color(textcolor());
        fl_push_clip(x() + inset, y() + inset, buttonX - x() - inset, h() - 2 * inset);
        // Draws the plain label, not the menu's escaped one, with symbols turned off so that '@'
        // stays text.
        fl_draw(labels_[value()].c_str(), x() + inset + 3, y(), buttonX - x() - inset - 3, h(),
                FL_ALIGN_LEFT, nullptr, 0);
        fl_pop_clip();
    }
    if (Fl::focus() == this)
        draw_focus(box(), x(), y(), buttonX - x() + 1, h());
}

}  // namespace zensora
