#pragma once
// The marks of one school year and what they decide.
#include <cstdint>
#include <string>

namespace zensora {

// Every year starts as if one short test and one class test with mark 3 were written.
struct YearTallies {
    std::int32_t ShortTestSum = 3;
    std::int32_t ShortTestCount = 1;
    std::int32_t ClassTestSum = 3;
    std::int32_t ClassTestCount = 1;

    // Class tests weigh twice as much as short tests.
    double YearAverage() const {
        return (2.0 * ClassTestSum / ClassTestCount +
                static_cast<double>(ShortTestSum) / ShortTestCount) /
               3.0;
    }
    // The year is complete once the tenth class test has been counted.
    bool YearComplete() const { return ClassTestCount > 10; }
};

// The last grade: passing its year (the Abitur) ends the game.
inline constexpr std::int32_t kFinalGrade = 13;

// The verdict on a year: the average cut (not rounded) to two decimals must be at most
// 4.90, and in grades 12 and 13 at most 4.00.
bool YearPassed(double yearAverage, std::int32_t grade);

// The texts shown between the phases of a game.
std::string YearStartText(std::int32_t grade);
std::string MoveUpText(std::int32_t nextGrade);
std::string FinalExamText(double yearAverage, char decimalSeparator);
inline constexpr char kFailedText[] = "Sie sind durchgefallen!";
inline constexpr char kReprimandText[] = "Lehrer soll man nicht beleidigen!";

}  // namespace zensora
