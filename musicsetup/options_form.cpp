#include "musicsetup/options_form.h"

#include <utility>

namespace zensora {

namespace fs = std::filesystem;

OptionsForm::OptionsForm(VolumeList volumes, const fs::path& startFolder)
    : volumes_(std::move(volumes)), folders_(startFolder) {
    drive_ = VolumeIndexOf(volumes_, folders_.Path());
    RememberShownFolder();
}

void OptionsForm::Load(const std::string& stored) {
    if (stored.empty() || stored == "none") {
        ClickOption(1);
        return;
    }
    ClickOption(2);
    if (const auto volume = VolumeIndexOf(volumes_, stored))
        ChangeDrive(*volume);
    ShowFolder(stored);  // a folder that cannot be shown leaves the list where it is
}

void OptionsForm::ClickOption(int element) {
    chosen_ = element;
    musicFrameEnabled_ = chosen_ == 2;
    option1Colour_ = chosen_ == 1 ? kWhite : kGrey;
    option2Colour_ = chosen_ == 2 ? kWhite : kGrey;
    listColour_ = musicFrameEnabled_ ? kWhite : kGrey;
}

void OptionsForm::ChangeDrive(std::size_t volume) {
    if (volume >= volumes_.size())
        return;
    drive_ = volume;
    // The volume's current folder: the one last shown on it, else its top. A volume that
    // cannot be listed is not ready: the folder list keeps its folder, without a message.
    const auto last = lastFolderOnVolume_.find(volume);
    if (last != lastFolderOnVolume_.end() && ShowFolder(last->second))
        return;
    ShowFolder(volumes_[volume]);
}

bool OptionsForm::OpenFolder(std::size_t row) {
    if (row >= folders_.Rows().size())
        return false;
    return ShowFolder(folders_.Rows()[row].path);
}

std::string OptionsForm::OkValue() const {
    if (chosen_ == 1)
        return {};
    return folders_.Path().string();
}

bool OptionsForm::ShowFolder(const fs::path& folder) {
    if (!folders_.SetPath(folder))
        return false;
    RememberShownFolder();
    return true;
}

void OptionsForm::RememberShownFolder() {
    if (const auto volume = VolumeIndexOf(volumes_, folders_.Path())) {
        lastFolderOnVolume_[*volume] = folders_.Path();
    }
}

}  // namespace zensora
