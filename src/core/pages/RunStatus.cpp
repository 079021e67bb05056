/*
 * Builds the status line of a Run from the program's bare file name and its counts, adding the
 * check's verdict only when there is one.
 */
#include "pages/RunStatus.h"

#include "util/CText.h"

namespace torvelix {

namespace {

std::string withVerdict(std::string text, std::string_view checkVerdict)
{
    // A string_view need not end in a null, so its length goes along as the precision.
    if (!checkVerdict.empty())
        text += CFormat(", check %.*s", static_cast<int>(checkVerdict.size()), checkVerdict.data());
    return text;
}

} // namespace

std::string PageRunStatus(const std::filesystem::path& program, int rises, double materialLength,
                          std::string_view checkVerdict)
{
    // filename() makes a temporary that lasts until this statement ends, so its c_str() must not
    // be kept longer.
    return withVerdict(CFormat("Wrote %s \u2014 %d %s, %.3f in", program.filename().c_str(), rises,
                               rises == 1 ? "rise" : "rises", materialLength),
                       checkVerdict);
}

std::string BatchRunStatus(const std::filesystem::path& program, int layout, int stringers, int boards,
                           std::string_view checkVerdict)
{
    // Only a count of 1 takes the singular: "4 stringers, 1 board", but "0 boards".
    return withVerdict(CFormat("Wrote %s \u2014 layout %d, %d %s, %d %s", program.filename().c_str(), layout,
                               stringers, stringers == 1 ? "stringer" : "stringers", boards,
                               boards == 1 ? "board" : "boards"),
                       checkVerdict);
}

} // namespace torvelix
