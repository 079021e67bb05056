/*
 * Plays a page's program on the session's shop before it is written for real. GenerateIntoMemory
 * obtains the text through a scratch file, CheckSessionProgram or SimulateSessionProgram checks it
 * and keeps the result in the session, and ConfirmCheckedProgram decides whether the write goes
 * ahead. The returned results are references into the session, so the next check replaces what
 * they refer to.
 */
#include "pages/PageCheck.h"

#include "Session.h"
#include "check/CheckReport.h"
#include "pages/Operator.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace torvelix {

namespace fs = std::filesystem;

CheckShop SessionCheckShop(const Session& session)
{
    return MakeCheckShop(session.setup, session.stringer, session.shop.rapidRate, session.shop.toolChangeTime);
}

std::optional<std::string> GenerateIntoMemory(const std::function<bool(const fs::path&)>& generate,
                                              const fs::path& folder)
{
    // Beside the shop's own files (a killed run's scratch file is swept there at the
    // next start), or in the temporary folder when the shop's folder takes none: the
    // check of a program depends on no one folder. Named as every temporary file of
    // this program is.
    const std::string name = ".torvelix-check.XXXXXX" + std::string(kTemporarySuffix);
    // mkostemps needs the length of what follows the XXXXXX to find the part it must replace.
    const int suffix = static_cast<int>(kTemporarySuffix.size());
    std::string pattern = (folder / name).string();
    int fd = folder.empty() ? -1 : mkostemps(pattern.data(), suffix, O_CLOEXEC);
    std::error_code error;
    if (fd < 0) {
        const fs::path temporary = fs::temp_directory_path(error);
        // The pattern is built afresh because the first attempt may have altered it.
        pattern = (temporary / name).string();
        fd = error ? -1 : mkostemps(pattern.data(), suffix, O_CLOEXEC);
    }
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    const fs::path path = pattern;
    std::optional<std::string> text;
    // The descriptor is closed by now, since generate opens the file by its path. A file that
    // cannot be read back gives no text, just like a failed generate.
    if (generate(path)) {
        const TextFileRead read = ReadTextFile(path, kMaxCheckedProgramBytes);
        if (read.ok())
            text = read.text;
    }
    fs::remove(path, error);
    return text;
}

const CheckResult& CheckSessionProgram(Session& session, std::string_view program)
{
    session.check = CheckProgram(program, SessionCheckShop(session));
    // An older simulation would belong to another program, so it must not stay beside the new
    // check.
    session.simulation.reset();
    return *session.check;
}

const CheckResult& SimulateSessionProgram(Session& session, std::string_view program, const CutStock& stock)
{
    if (stock.boards.empty())
        return CheckSessionProgram(session, program);
    const CheckedProgram checked = CheckProgramMoves(program, SessionCheckShop(session));
    session.simulation = SimulateCut(checked, stock);
    // The simulation's findings are merged into the check, so result.ok() covers both.
    session.check = WithSimulation(checked.check, *session.simulation);
    return *session.check;
}

std::string BoardTooLongSentence(const Session& session, const CheckResult& result, double boardLength,
                                 double startY)
{
    const CheckShop shop = SessionCheckShop(session);
    const double holds = shop.maxY - startY;
    // Both conditions must hold: the program passes the table's end, and the board is too long for
    // the room left. With maxY 192 and startY 2 the room is 190, so a 150 in board gives no
    // sentence even when the program runs past Y 192.
    if (result.ok() || !result.figures.anyTableY || !(result.figures.maxTableY > shop.maxY + kTableTolerance)
        || !(boardLength > holds + kTableTolerance))
        return {};
    return cformat("This stringer needs %.3f in of board; the table holds %.3f in above the fixture (Y %.3f to %.3f).",
                   boardLength, holds, startY, shop.maxY);
}

bool ConfirmCheckedProgram(Operator& op, const CheckResult& result)
{
    // The operator is asked only when the check found errors.
    return result.ok() || op.askWriteAnyway(CheckRunQuestion(result));
}

} // namespace torvelix
