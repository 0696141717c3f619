#pragma once
// How Melbrix ends: OK stores the choice in the settings entry, the close box stores nothing.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "base/result.h"
#include "musicsetup/options_form.h"

namespace zensora {

// The settings entry: the user's own file, or another one for tests.
class SettingsStore {
  public:
    SettingsStore() = default;
    explicit SettingsStore(std::filesystem::path file) : file_(std::move(file)) {}

    std::string Read() const;
    Result<void> Write(const std::string& path) const;

  private:
    std::optional<std::filesystem::path> file_;
};

enum class Ending { Ok, CloseBox };

// The program's exit status. A choice that cannot be stored is reported on `errors`, and the
// status is 1, so that nobody takes it for stored.
int FinishDialog(Ending ending, const OptionsForm& form, const SettingsStore& store,
                 std::ostream& errors);

}  // namespace zensora
