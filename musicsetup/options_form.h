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
    // lists on `startFolder` and its volume.
    OptionsForm(VolumeList volumes, const std::filesystem::path& startFolder);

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
    bool MusicFrameEnabled() const { return musicFrameEnabled_; }
    PackedColor OptionColour(int element) const {
        return element == 1 ? option1Colour_ : option2Colour_;
    }
    PackedColor ListColour() const { return listColour_; }
    const VolumeList& Volumes() const { return volumes_; }
    std::optional<std::size_t> Drive() const { return drive_; }
    const FolderList& Folders() const { return folders_; }

  private:
    bool ShowFolder(const std::filesystem::path& folder);
    void RememberShownFolder();

    VolumeList volumes_;
    FolderList folders_;
    std::optional<std::size_t> drive_;
    std::map<std::size_t, std::filesystem::path> lastFolderOnVolume_;
    int chosen_ = 0;
    bool musicFrameEnabled_ = true;
    PackedColor option1Colour_ = kWhite;
    PackedColor option2Colour_ = kWhite;
    PackedColor listColour_ = kWhite;
};

}  // namespace zensora
