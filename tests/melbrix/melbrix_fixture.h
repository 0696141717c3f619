/*
 * Gives each test a new, uniquely named folder and deletes it with its contents afterwards. The
 * helpers take paths relative to that root, so SetUp must have run before they are used.
 */
#pragma once
// Temporary folders standing in for the volumes of a machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zensora {

class TemporaryTree : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards
        // holds the real name.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "melbrix-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path Folder(const std::string& relative) const {
        std::filesystem::create_directories(root_ / relative);
        return root_ / relative;
    }
    void File(const std::string& relative, const std::string& text = "x") const {
        // An ofstream creates no folders, so the parents come first. An existing file is replaced.
        std::filesystem::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    static std::string Slurp(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path root_;
};

}  // namespace zensora
