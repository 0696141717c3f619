/*
 * Decides whether a school year's average is good enough and builds the German texts shown between
 * phases.
 */
#include "play/career.h"

#include <cmath>

#include "play/number_format.h"

namespace zensora {

bool YearPassed(double yearAverage, std::int32_t grade) {
    // 4.909 is cut to 4.9 and passes below grade 12; 4.009 is cut to 4.0 and passes in grade 13
    // too.
    const double cut = std::floor(yearAverage * 100) / 100;
    return cut <= 4.9 && !(cut > 4.0 && grade > 11);
}

std::string YearStartText(std::int32_t grade) {
    return "Fertigmachen für Klasse " + std::to_string(grade) + "!";
}

std::string MoveUpText(std::int32_t nextGrade) {
    return "Sie rücken in die " + std::to_string(nextGrade) + ". Klasse vor!";
}

std::string FinalExamText(double yearAverage, char decimalSeparator) {
    return "Gratulation zu Ihrem Abitur mit " + FormatTwoDecimals(yearAverage, decimalSeparator);
}

}  // namespace zensora
