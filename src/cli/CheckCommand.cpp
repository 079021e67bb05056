/*
 * Checks a machine program and prints what the check found, both for the check command and for
 * other commands that have just written a program. The check command goes from options to shop
 * settings, then to the program text and the stock, and hands all of these to one simulation call
 * whose result feeds either the JSON or the text output. The printing functions work nothing out
 * themselves: they read the check and simulation kept in the session, either of which may be
 * absent, so a Run has to fill them first. Program output and findings go to out, while usage and
 * file errors go to err.
 */
#include "CheckCommand.h"

#include "ShopAccess.h"
#include "shared/PageSession.h"
#include "check/CheckReport.h"
#include "check/SimulationReport.h"
#include "shared/PageCheck.h"
#include "shared/PageStock.h"
#include "settings/SettingsLifecycle.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <cmath>
#include <cstdlib>
#include <ostream>

namespace torvelix {

namespace fs = std::filesystem;

namespace {
// Findings listed under the check line; the rest are counted.
constexpr size_t kListedFindings = 10;

// "X,Y,W,L,T": a board's lower-left corner on the table, its width, length and thickness
// (inches); false when it is not five finite numbers with a positive size.
bool readBoard(const std::string& text, StockBoard& board)
{
    // The five numbers are collected here first and copied to the board only after every test has
    // passed, so a refused text leaves the caller's board as it was. "0,0,24,96,0.75" gives a
    // corner at 0,0, width 24, length 96 and thickness 0.75.
    double v[5];
    size_t at = 0;
    for (int i = 0; i < 5; ++i) {
        const size_t comma = text.find(',', at);
        const std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        char* end = nullptr;
        v[i] = std::strtod(part.c_str(), &end);
        // An empty part needs its own test, because strtod reads it as 0 and stops at the
        // terminator as if all were well. Text after the number, as in "12in", leaves end on the
        // "i". The finite test is needed since strtod also accepts "inf" and "nan".
        if (part.empty() || *end != '\0' || !std::isfinite(v[i]) || std::fabs(v[i]) > kLargestNumber)
            return false;
        // Only the fifth part may lack a comma after it. With four numbers the comma is already
        // missing at i = 3, and with six there is still one at i = 4; both are refused.
        if ((comma == std::string::npos) != (i == 4))
            return false;
        // After the fifth part comma is npos and this wraps to 0, which does no harm because the
        // loop ends there.
        at = comma + 1;
    }
    // The corner may be zero or negative; only the three sizes must be above zero.
    if (!(v[2] > 0.0 && v[3] > 0.0 && v[4] > 0.0))
        return false;
    board.x = v[0];
    board.y = v[1];
    board.width = v[2];
    board.length = v[3];
    board.thickness = v[4];
    board.head = CheckHead::None;
    return true;
}
} // namespace

void PrintSimulationLine(std::ostream& out, const PageSession& session)
{
    // A simulation can be present without having cut anything, so its own flag is tested as well
    // as its presence.
    if (!session.simulation || !session.simulation->simulated)
        return;
    const SimulationResult& s = *session.simulation;
    // The status line needs both the stair found by the simulation and the check result; the cut
    // totals below are printed without either.
    if (s.stair && session.check)
        out << SimulationStatusLine(*session.check, &s) << "\n";
    out << CFormat("Cut: %zu board%s, %.3f cu in removed, %.3f sq in cut through\n", s.boards.size(),
                   s.boards.size() == 1 ? "" : "s", s.removedVolume, s.cutThroughArea);
}

bool WriteReport(const std::filesystem::path& file, const PageSession& session, const std::string& program,
                 std::ostream& err)
{
    // The simulation is optional in the report and is passed as a null pointer when there is none.
    // Without a check the text stays empty, which the next test treats as a failure, so no empty
    // report is written.
    const std::string json = session.check ? SimulationReportJson(*session.check,
                                                                  session.simulation ? &*session.simulation : nullptr,
                                                                  program)
                                           : std::string();
    if (json.empty() || !WriteFileAtomically(file, json)) {
        err << "torvelix-cli: cannot write " << file.string() << "\n";
        return false;
    }
    return true;
}

bool PrintWrittenCheck(std::ostream& out, std::ostream& err, const PageSession& session,
                       const std::optional<fs::path>& reportFile, const std::string& program)
{
    if (session.check)
        PrintCheckLine(out, *session.check);
    // The simulation's line is tied to the report: without a report file, only the check line is
    // printed.
    if (reportFile) {
        PrintSimulationLine(out, session);
        if (!WriteReport(*reportFile, session, program, err))
            return false;
    }
    return true;
}

void PrintCheckLine(std::ostream& out, const CheckResult& result)
{
    out << CheckStatusLine(result) << "\n";
    // A stringer too long for the table: said in the board's terms before the lines.
    if (!result.summary.empty())
        out << result.summary << "\n";
    // With errors, at most ten findings follow the status line. The check command does not use
    // this function and lists them all.
    if (!result.ok())
        out << FormatFindings(result, kListedFindings);
}

void PrintCheckRefusal(std::ostream& out, std::ostream& err, const CheckResult& result)
{
    PrintCheckLine(out, result);
    err << "torvelix-cli: the program check found errors: nothing written (--force writes it anyway)\n";
}

int RunCheckCommand(const fs::path& dir, const std::vector<std::string>& options, std::ostream& out,
                    std::ostream& err)
{
    std::optional<fs::path> file;
    bool json = false;
    CutStock stock;
    for (size_t i = 0; i < options.size(); ++i) {
        const std::string& option = options[i];
        if (option == "--json") {
            json = true;
        } else if (option == "--board") {
            StockBoard board;
            // The test for a following word comes first, so a final --board without a value is a
            // usage error and not a read past the end.
            if (i + 1 >= options.size() || !readBoard(options[i + 1], board)) {
                err << "torvelix-cli: --board takes X,Y,W,L,T: the board's corner on the table, its width, "
                       "length and thickness in inches\n";
                return 2;
            }
            // Each --board adds one more board, and the extra step of i keeps its value from being
            // taken as the program file.
            stock.boards.push_back(board);
            // Only the first word without a leading dash is the file. A second one falls through
            // to the unknown argument message.
            ++i;
        } else if (!file && option.rfind("-", 0) != 0) {
            file = option;
        } else {
            err << "torvelix-cli: unknown check argument " << option << "\n";
            return 2;
        }
    }
    if (!file) {
        err << "torvelix-cli: check needs a program file\n";
        return 2;
    }
    PageSession session;
    // Unreadable settings end with 2, because 1 is kept for a program that was checked and has
    // errors.
    if (!ReadShopSettings(session, dir, err, false))
        return 2;
    // Never blocks on a FIFO, never reads a device or a huge file without end.
    const TextFileRead read = ReadTextFile(*file, kMaxCheckedProgramBytes);
    if (!read.ok()) {
        err << "torvelix-cli: cannot read " << FileErrorText(*file, TextFileProblem(read, kMaxCheckedProgramBytes))
            << "\n";
        return 2;
    }
    const std::string& program = read.text;
    // Given boards, the program is cut out of them too (the shop's pins and head
    // distance); without, the check alone, and the report says the cut was not simulated.
    if (!stock.boards.empty())
        AddShopStock(session, stock);
    const CheckResult& result = SimulateSessionProgram(session, program, stock);
    // JSON replaces the whole text output, so out holds nothing but the one document. The exit
    // status is worked out the same way for both.
    if (json) {
        out << (session.simulation ? SimulationReportJson(result, &*session.simulation, file->string())
                                   : CheckJson(result, file->string()));
    } else {
        out << FormatFindings(result, result.findings.size());
        const CheckFigures& f = result.figures;
        for (int head = 0; head < 2; ++head) {
            const HeadFigures& h = f.heads[static_cast<size_t>(head)];
            out << CFormat("%s head: cut %.3f in, rapid %.3f in, %d plunges, %d holes, %d tool changes\n",
                           head == 0 ? "Z" : "W", h.cutLength, h.rapidLength, h.plunges, h.holes, h.toolChanges);
        }
        // The largest table Y is printed only when the check recorded one; otherwise the figure
        // would have no meaning.
        if (f.anyTableY)
            out << CFormat("Largest table Y: %.3f\n", f.maxTableY);
        if (session.simulation)
            PrintSimulationLine(out, session);
        else
            out << "Cut not simulated: no boards given (--board X,Y,W,L,T)\n";
        out << CheckStatusLine(result) << "\n";
    }
    return result.ok() ? 0 : 1;
}

} // namespace torvelix
