#pragma once
// The state and decisions of the dialog frmOptions, apart from any widget: which option is
// chosen, what is enabled, which colours the texts have, which volume and folder the lists show.
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "base/color.h"
#include "musicsetup/folder_list.h"
#include "musicsetup/volumes.h"

namespace zensora {

class OptionsForm {
  public:
    // Before the load: no option chosen, the folder frame enabled, everything white, the
    // lists on `start_folder` and its volume.
    OptionsForm(VolumeList volumes, const std::filesystem::path& start_folder);

    // Sets the controls from the stored entry.
    void Load(const std::string& stored);
    // Chooses option element 1 ("Keine Musik verwenden") or 2 (the folder) and runs the
    // shared click handler.
    void ClickOption(int element);
    // The drive list moved to another volume.
    void ChangeDrive(std::size_t volume);
    // A double-click on a row of the folder list. False when that folder cannot be listed.
    bool OpenFolder(std::size_t row);
    // What OK stores.
    std::string OkValue() const;

    int ChosenOption() const { return chosen_; }
    bool MusicFrameEnabled() const { return music_frame_enabled_; }
    PackedColor OptionColour(int element) const {
        return element == 1 ? option1_colour_ : option2_colour_;
    }
    PackedColor ListColour() const { return list_colour_; }
    const VolumeList& Volumes() const { return volumes_; }
    std::optional<std::size_t> Drive() const { return drive_; }
    const FolderList& Folders() const { return folders_; }

  private:
    bool ShowFolder(const std::filesystem::path& folder);
    void RememberShownFolder();

    VolumeList volumes_;
    FolderList folders_;
    std::optional<std::size_t> drive_;
    std::map<std::size_t, std::filesystem::path> last_folder_on_volume_;
    int chosen_ = 0;
    bool music_frame_enabled_ = true;
    PackedColor option1_colour_ = kWhite;
    PackedColor option2_colour_ = kWhite;
    PackedColor list_colour_ = kWhite;
};

}  // namespace zensora
