#pragma once
// What the shop pulls from the rack and how it cuts it: the pull list (material, board
// length, count) and the cut list (per layout its board, each stringer with its job,
// customer and length in feet, inches and sixteenths, and the waste), as CSV and as the
// lines of a printed sheet.

#include "batch/BoardPlan.h"

#include <string>
#include <vector>

namespace torvelix {

// A length as a tape measure reads it, rounded up to the sixteenth (a stringer cut from
// it is never short): 160.4375 gives "13′ 4 7/16″", 11.97 gives "1′ 0″", 11.875
// gives "0′ 11 7/8″". Feet and inches marks are the prime signs (UTF-8).
std::string FeetInchesSixteenths(double inches);

struct CutStringer {
    std::string job;
    std::string customer;
    std::string type;   // PAIR, LH, RH
    double inches = 0.0; // the stringer's length
    double space = 0.0;  // the space left after it
};

struct CutLayout {
    int layout = 0;      // the number the labels carry
    std::string material;
    double feet = 0.0;
    int boards = 1;
    std::vector<CutStringer> stringers; // in the order they lie along the board
    double waste = 0.0;  // inches of board outside the stringers
    double wastePercent = 0.0;
};

struct CutSheet {
    std::string jobFile;            // the planned job file's name
    std::vector<PlanTotal> pull;    // boards to pull
    std::vector<CutLayout> layouts; // the layouts to cut (kept Finished ones are cut already)
};

CutSheet CutSheetOf(const BoardPlan& plan, const std::string& jobFile);

// Material,Board Feet,Count — one line per material and length ("\r\n" line ends).
std::string PullListCsv(const CutSheet& sheet);
// Layout,Material,Board,Boards,Job,Customer,Type,Length,Inches,Waste — one line per
// stringer, then one waste line per layout ("\r\n" line ends).
std::string CutListCsv(const CutSheet& sheet);

} // namespace torvelix
