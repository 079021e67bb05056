/*
 * Joins the program files of one layout's records into a single program, with a heading before
 * them and, on a vacuum table, switch-off commands after them. JoinLayoutText builds it in memory,
 * taking the files in the order joinOrder gives. JoinLayoutProgram writes the output only after
 * that join has succeeded. Both return an empty string on success and a message on failure.
 */
#include "batch/BatchGenerate.h"

#include "shared/PageSession.h"
#include "batch/BatchPlan.h"
#include "util/CText.h"
#include "util/FileCommit.h"
#include "util/TextFile.h"

#include <algorithm>

namespace torvelix {

namespace fs = std::filesystem;

using namespace batchplan;

namespace {

// A program file of one stringer is far below this; anything larger is not one of ours.
constexpr std::size_t kMaxProgramFileBytes = 64 * 1024 * 1024;

// Only a regular file is read (a folder in a program file's place is not a program).
bool readWhole(const fs::path& path, std::string& into)
{
    // Text is appended only after a good read, so a failure leaves into as it was.
    const TextFileRead read = ReadTextFile(path, kMaxProgramFileBytes);
    if (!read.ok())
        return false;
    into += read.text;
    return true;
}

constexpr const char* kZoneNames[4] = {"first", "second", "third", "fourth"};

} // namespace

std::string JoinLayoutProgram(const PageSession& session, const std::vector<BatchRecord>& layout,
                              const LayoutFiles& files, const fs::path& output)
{
    std::string program;
    if (std::string problem = JoinLayoutText(session, layout, files, program); !problem.empty())
        return problem;
    if (!WriteFileAtomically(output, program))
        return "Can't open output file.";
    return {};
}

// After a failure program still holds the part joined so far, so the result must be checked before
// program is used. spans is optional and gets one entry for each joined file, in join order.
std::string JoinLayoutText(const PageSession& session, const std::vector<BatchRecord>& layout, const LayoutFiles& files,
                           std::string& program, std::vector<JoinedSpan>* spans)
{
    const MachineSetup& setup = session.setup;
    const bool vacuum = setup.vac != 0;
    const float board = layout.empty() ? 0.0f : layout.front().boardLength;
    std::string head;
    if (vacuum)
        head += CFormat("%s [left vac off]\n%s [right vac off]\n\n\n", setup.leftVacOff.c_str(),
                        setup.rightVacOff.c_str());
    head += CFormat("[Load %.3f Foot Material]\n", static_cast<double>(board));
    head += "G4\n";
    if (vacuum) {
        // Zone 1 always; zones 2 to 4 when the board reaches past 5, 10 and 15 feet.
        const int fixture = session.pages.box.fixture;
        // Fixture 0 holds on the left, 1 on the right and 2 on both sides; another number turns on
        // no zone.
        const bool left = fixture == 0 || fixture == 2;
        const bool right = fixture == 1 || fixture == 2;
        for (size_t zone = 0; zone < 4; ++zone) {
            // The comparison is strict: a 12 foot board passes 5 and 10 but not 15 and gets three
            // zones, while one of exactly 10 feet gets two.
            if (zone > 0 && !(static_cast<double>(board) > 5.0 * static_cast<double>(zone)))
                break;
            if (left)
                head += CFormat("%s [Turn on %s zone left side]\n", setup.vacZoneLeft[zone].c_str(), kZoneNames[zone]);
            if (right)
                head += CFormat("%s [Turn on %s zone right side]\n", setup.vacZoneRight[zone].c_str(),
                                kZoneNames[zone]);
        }
    }
    program = WithCrLf(head);

    std::vector<std::vector<PlannedFile>> filesOf;
    for (size_t record = 0; record < files.names.size(); ++record) {
        filesOf.emplace_back();
        for (int kind = 0; kind < kBatchFileKinds; ++kind)
            if (!files.names[record][static_cast<size_t>(kind)].empty())
                filesOf.back().push_back({static_cast<int>(record), static_cast<BatchFile>(kind)});
    }
    // Lines count from 1, so this is the line on which the first file's text begins.
    int line = 1 + static_cast<int>(std::count(program.begin(), program.end(), '\n'));
    for (const PlannedFile& file : joinOrder(filesOf)) {
        const fs::path& path = files.names[static_cast<size_t>(file.record)][file.kind];
        const size_t before = program.size();
        // A text already held in memory under this path is used before the disk is tried.
        if (const auto text = files.texts.find(path.string()); text != files.texts.end()) {
            program += text->second;
        } else if (!readWhole(path, program)) {
            // A program with a stringer missing is not a program to cut: nothing is written.
            return CFormat("Can't open input file.\n%s", path.string().c_str());
        }
        const int lines = static_cast<int>(std::count(program.begin() + static_cast<std::ptrdiff_t>(before),
                                                      program.end(), '\n'));
        // The end lies one past the line after the last newline, so a last line without a newline
        // is still inside the span.
        if (spans)
            spans->push_back({file.record, line, line + lines + 1});
        line += lines;
    }
    if (vacuum)
        program += WithCrLf(CFormat("%s [left vac off]\n%s [right vac off]\n", setup.leftVacOff.c_str(),
                                    setup.rightVacOff.c_str()));
    return {};
}

} // namespace torvelix
