#include "play/career.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "play/number_format.h"

namespace zensora {
namespace {

struct VerdictCase {
    double average;
    int grade;
    bool passed;
};

TEST(Verdict, LimitsOnBothSidesUseTheCutAverage) {
    const VerdictCase cases[] = {
        {4.90, 5, true},   {4.90, 11, true},    {4.91, 11, false},  {4.9099, 11, true},
        {4.00, 12, true},  {4.0101, 12, false}, {4.0099, 13, true}, {4.00, 13, true},
        {4.50, 11, true},  {4.50, 12, false},   {1.0, 13, true},    {63.0 / 11, 8, false},
        {4.8999, 7, true}, {4.95, 5, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YearPassed(c.average, c.grade), c.passed) << c.average << " in grade " << c.grade;
    }
}

TEST(YearTallies, StartAsOneVirtualThreeOfEachKind) {
    const YearTallies fresh;
    EXPECT_DOUBLE_EQ(fresh.YearAverage(), 3.0);
    EXPECT_FALSE(fresh.YearComplete());
}

TEST(YearTallies, YearWithoutHitsFails) {
    YearTallies tallies;
    for (int i = 0; i < 10; ++i) {
        tallies.ClassTestSum += 6;
        tallies.ClassTestCount += 1;
    }
    for (int i = 0; i < 9; ++i) {
        tallies.ShortTestSum += 6;
        tallies.ShortTestCount += 1;
    }
    EXPECT_TRUE(tallies.YearComplete());
    // Class tests 63 / 11 counted twice, short tests 57 / 10 once: 1887 / 330 = 5.718...
    EXPECT_NEAR(tallies.YearAverage(), 1887.0 / 330, 1e-12);
    EXPECT_FALSE(YearPassed(tallies.YearAverage(), 5));
}

TEST(YearTallies, ClassTestsWeighTwiceAsMuchAsShortTests) {
    struct Case {
        YearTallies tallies;
        double average;  // worked out by hand
    };
    const Case cases[] = {
        {{6, 2, 2, 2}, (2 * 1.0 + 3.0) / 3},     // short 3, class 1: 1.67
        {{2, 2, 6, 2}, (2 * 3.0 + 1.0) / 3},     // short 1, class 3: 2.33
        {{13, 11, 13, 11}, 13.0 / 11},           // equal means give that mean
        {{60, 10, 11, 11}, (2 * 1.0 + 6.0) / 3}  // short 6, class 1: 2.67
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.tallies.YearAverage(), c.average, 1e-12)
            << c.tallies.ShortTestSum << "/" << c.tallies.ShortTestCount << " and "
            << c.tallies.ClassTestSum << "/" << c.tallies.ClassTestCount;
    }
}

TEST(CareerTexts, ReadExactly) {
    EXPECT_EQ(YearStartText(7), "Fertigmachen für Klasse 7!");
    EXPECT_EQ(YearStartText(13), "Fertigmachen für Klasse 13!");
    EXPECT_EQ(MoveUpText(8), "Sie rücken in die 8. Klasse vor!");
    EXPECT_EQ(MoveUpText(12), "Sie rücken in die 12. Klasse vor!");
    EXPECT_EQ(FinalExamText(3.996, ','), "Gratulation zu Ihrem Abitur mit 4,00");
    EXPECT_STREQ(kFailedText, "Sie sind durchgefallen!");
    EXPECT_STREQ(kReprimandText, "Lehrer soll man nicht beleidigen!");
}

TEST(NumberFormat, TwoDecimalsRoundedHalvesAwayFromZero) {
    EXPECT_EQ(FormatTwoDecimals(3.0, ','), "3,00");
    EXPECT_EQ(FormatTwoDecimals(3.996, '.'), "4.00");
    EXPECT_EQ(FormatTwoDecimals(2.125, '.'), "2.13");
    EXPECT_EQ(FormatTwoDecimals(63.0 / 11, '.'), "5.73");
    EXPECT_EQ(FormatTwoDecimals(1.005 + 1e-9, '.'), "1.01");
    EXPECT_EQ(FormatTwoDecimals(0.04, ','), "0,04");
}

// Generates the locale (for example "de_DE.UTF-8") under `folder` once, so that the
// separator is read from the locale's own data; gives whether it is there.
bool GenerateLocale(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path target = folder / name;
    if (std::filesystem::exists(target / "LC_NUMERIC"))
        return true;
    const std::string input = name.substr(0, name.find('.'));
    // Built beside the target and renamed, so that a parallel run never sees half a locale.
    const std::filesystem::path partial = folder / (name + ".partial-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string command =
        "localedef -i " + input + " -f UTF-8 '" + partial.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0)
        return false;
    std::error_code ignored;
    std::filesystem::rename(partial, target, ignored);
    std::filesystem::remove_all(partial, ignored);
    return std::filesystem::exists(target / "LC_NUMERIC");
}

// Sets environment variables for one test and puts the old values back afterwards.
class ScopedEnvironment {
  public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(NumberFormat, SeparatorFollowsThePlayersLocale) {
    const std::filesystem::path locales = ZENSORA_TEST_LOCALE_DIR;
    // de_CH writes a point although its language is German: only the locale's own data
    // gives it, not the guess by language used when a locale is not installed.
    for (const char* name : {"de_DE.UTF-8", "de_CH.UTF-8"})
        ASSERT_TRUE(GenerateLocale(locales, name)) << "localedef could not make " << name;

    struct Case {
        const char* lcAll;
        const char* lcNumeric;
        const char* lang;
        char separator;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", nullptr, nullptr, ','}, {"de_CH.UTF-8", nullptr, nullptr, '.'},
        {"C", nullptr, nullptr, '.'},           {nullptr, "de_DE.UTF-8", "C", ','},
        {nullptr, nullptr, "de_CH.UTF-8", '.'}, {"C", "de_DE.UTF-8", nullptr, '.'},  // LC_ALL wins
        {nullptr, nullptr, "fr_FR.UTF-8", ','},  // not installed: by its language
        {nullptr, nullptr, "en_ZZ.UTF-8", '.'},  // not installed: by its language
    };
    for (const Case& c : cases) {
        ScopedEnvironment environment;
        environment.Set("LOCPATH", locales.c_str());
        environment.Set("LC_ALL", c.lcAll);
        environment.Set("LC_NUMERIC", c.lcNumeric);
        environment.Set("LANG", c.lang);
        EXPECT_EQ(LocaleDecimalSeparator(), c.separator)
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "")
            << " LC_NUMERIC=" << (c.lcNumeric ? c.lcNumeric : "")
            << " LANG=" << (c.lang ? c.lang : "");
    }
}

}  // namespace
}  // namespace zensora
