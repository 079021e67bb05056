#pragma once
// Stringer lengths: a record's length computed by its kind's generators, and the lengths
// file that gives every record of a job file its length.

#include "batch/BatchRecord.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace torvelix {

struct Session;

// The record's Stringer Length computed by its kind's generators, measure-only (the
// same geometry, placement and pin avoidance, nothing recorded for the preview).
// Leaves the page's job set to the record.
float ComputeStringerLength(Session& session, const BatchRecord& record);

// Stringer lengths over one pass of a file (a lengths file, a save): a stringer that
// comes again (the same kind, type, rises, rise, run, cuts, cut lengths, allowances
// and space) has the same length while the settings, materials and fixture stay as
// they are, so each distinct one is computed once.
class StringerLengths {
public:
    float operator()(Session& session, const BatchRecord& record);

private:
    using Key = std::array<std::uint32_t, 12>;
    std::map<Key, float> m_lengths;
};
// The lengths file of a job file: the name split at its last "." into a_Lengths.csv.
// Empty when the name has no "." or nothing after it.
std::filesystem::path LengthsFilePath(const std::filesystem::path& jobFile);

struct LengthsFileResult {
    bool written = false;
    std::filesystem::path path;
    std::string message; // "Created %s.", "Can't open input file." or "Can't open output file."
    std::string formatError; // "Incorrect File Format." and its line, when a line was bad
    // Records left without a length for a value beyond its range (copied as they were).
    std::vector<std::string> refused;
};
// Copies jobFile into its lengths file with every record's length computed.
// progress, when set, is told after each line how many of the file's lines are done.
LengthsFileResult WriteLengthsFile(Session& session, const std::filesystem::path& jobFile,
                                   const std::function<void(int done, int total)>& progress = {});

} // namespace torvelix
