/*
 * Checks that LeaveOutComposeTable sets XCOMPOSEFILE to /dev/null when the variable is unset and
 * keeps a value already there, even an empty one. Each case arranges the environment, makes the
 * call and reads the variable back, while a guard object restores it afterwards.
 */
#include "media/sdl/compose_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zensora {
namespace {

// Puts XCOMPOSEFILE back as the test found it.
class ComposeFileVariable {
  public:
    ComposeFileVariable() {
        if (const char* value = std::getenv(kName))
            saved_ = value;
    }
    ~ComposeFileVariable() {
        if (saved_)
            setenv(kName, saved_->c_str(), 1);
        else
            unsetenv(kName);
    }
    ComposeFileVariable(const ComposeFileVariable&) = delete;
    ComposeFileVariable& operator=(const ComposeFileVariable&) = delete;

    static constexpr const char* kName = "XCOMPOSEFILE";

  private:
    // Empty when the variable was unset, which the destructor must tell apart from set but empty.
    std::optional<std::string> saved_;
};

TEST(ComposeTable, IsLeftOutUnlessThePlayerChoseOne) {
    struct Case {
        const char* name;
        std::optional<std::string> before;
        std::string after;
    };
    const Case cases[] = {
        {"none chosen", std::nullopt, "/dev/null"},
        {"a file of the player's", "/home/player/.XCompose", "/home/player/.XCompose"},
        {"chosen empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one round of the loop, so the variable is restored before the next case, also
        // when ASSERT_NE leaves early.
        const ComposeFileVariable restore;
        if (c.before)
            setenv(ComposeFileVariable::kName, c.before->c_str(), 1);
        else
            unsetenv(ComposeFileVariable::kName);

        LeaveOutComposeTable();

        const char* value = std::getenv(ComposeFileVariable::kName);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(std::string(value), c.after);
    }
}

}  // namespace
}  // namespace zensora
