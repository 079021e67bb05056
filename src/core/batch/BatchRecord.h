#pragma once
// One stringer of a batch job file, as its line gives it.

#include <cstddef>
#include <string>

namespace torvelix {

// A Stringer Length of 1e8 means that no length has been computed.
inline constexpr float kNoStringerLength = 100000000.0f;
inline constexpr int kMaxBatchLayouts = 500;
inline constexpr int kMaxLayoutRecords = 500;
// A job line holds at most this many characters (line end not counted).
inline constexpr std::size_t kMaxJobLineLength = 254;

enum BatchCutType : int { kBatchBox = 0, kBatchMiterRise = 1 };
enum BatchRunFlag : int { kRunFlagSkip = 0, kRunFlagRun = 1, kRunFlagFinished = 2 };

struct BatchRecord {
    std::string job = "*";
    int layout = 1; // 1-based
    std::string route = "*";
    int cutType = kBatchBox;
    float boardLength = 0.0f; // feet
    int stringerType = 0;     // 0 PAIR, 1 LH, 2 RH
    float rise = 0.0f;
    float run = 0.0f;
    int steps = 0;
    int topCut = 0;
    std::string topCutName;
    int bottomCut = 0;
    std::string bottomCutName;
    float stringerLength = kNoStringerLength;
    float topCutLength = 0.0f;    // miter rise: Fixed Top Width
    float bottomCutLength = 0.0f; // box: Offset Amount
    float topAllowance = 0.0f;
    float bottomAllowance = 0.0f;
    int runFlag = kRunFlagRun;
    std::string customer = "*";
    std::string lot = "*";
    std::string subDiv = "*";
    std::string location = "*";
    float additionalSpace = 0.0f; // gap left after this stringer along the table
    std::string notes1 = "*";
    std::string notes2 = "*";
    // The line as it was read (without its line end): a record of a cut type this
    // program does not cut is written back exactly so.
    std::string sourceLine;
};

} // namespace torvelix
