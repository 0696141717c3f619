#include "play/career.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
    EXPECT_NEAR(2.0 * tallies.ClassTestSum / tallies.ClassTestCount, 2 * 63.0 / 11, 1e-12);
    EXPECT_FALSE(YearPassed(tallies.YearAverage(), 5));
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

TEST(NumberFormat, SeparatorFollowsThePlayersLocale) {
    const char* saved = std::getenv("LC_ALL");
    const std::string keep = saved ? saved : "";
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(LocaleDecimalSeparator(), ',');
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(LocaleDecimalSeparator(), '.');
    if (saved) {
        setenv("LC_ALL", keep.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}

}  // namespace
}  // namespace zensora
