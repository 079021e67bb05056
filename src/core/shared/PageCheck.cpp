/*
 * Plays a generated program against the session's settings before it is written.
 * GenerateIntoMemory supplies the program text; CheckSessionProgram or SimulateSessionProgram
 * judges it and leaves the result in the session, and ConfirmCheckedProgram turns that result into
 * a yes or no.
 */
#include "shared/PageCheck.h"

#include "shared/PageSession.h"
#include "check/CheckReport.h"
#include "shared/Operator.h"
#include "util/CText.h"

namespace torvelix {

namespace fs = std::filesystem;

CheckShop SessionCheckShop(const Session& session)
{
    return MakeCheckShop(session.setup, session.stringer, session.shop.rapidRate, session.shop.toolChangeTime);
}

std::optional<std::string> GenerateIntoMemory(GcodeWriter& writer,
                                              const std::function<bool(const fs::path&)>& generate)
{
    // The writer is given a pointer to this local, so the capture is ended below before the
    // function returns, even when generate failed.
    CapturedFiles files;
    writer.captureFiles(&files, CaptureMode::MemoryOnly);
    const fs::path name = "program.tap"; // names the text only
    const bool generated = generate(name);
    writer.closeOutput();
    writer.captureFiles(nullptr);
    // The text is filed under the name generate was handed, so both must use the same path.
    const auto text = files.texts.find(name.string());
    if (!generated || text == files.texts.end() || text->second.size() > kMaxCheckedProgramBytes)
        return std::nullopt;
    return std::move(text->second);
}

const CheckResult& CheckSessionProgram(PageSession& session, std::string_view program)
{
    session.check = CheckProgram(program, SessionCheckShop(session));
    // A simulation kept from an earlier program would not match the new check.
    session.simulation.reset();
    return *session.check;
}

const CheckResult& SimulateSessionProgram(PageSession& session, std::string_view program, const CutStock& stock)
{
    if (stock.boards.empty())
        return CheckSessionProgram(session, program);
    const CheckedProgram checked = CheckProgramMoves(program, SessionCheckShop(session));
    session.simulation = SimulateCut(checked, stock);
    // Replaces session.check, so a reference returned earlier now shows this result.
    session.check = WithSimulation(checked.check, *session.simulation);
    return *session.check;
}

std::string BoardTooLongSentence(const Session& session, const CheckResult& result, double boardLength,
                                 double startY)
{
    const CheckShop shop = SessionCheckShop(session);
    // With shop.maxY 192 and startY 2 this is 190: a 189 in board gives no sentence, even if the
    // program runs past 192.
    const double holds = shop.maxY - startY;
    if (result.ok() || !result.figures.anyTableY || !(result.figures.maxTableY > shop.maxY + kTableTolerance)
        || !(boardLength > holds + kTableTolerance))
        return {};
    return CFormat("This stringer needs %.3f in of board; the table holds %.3f in above the fixture (Y %.3f to %.3f).",
                   boardLength, holds, startY, shop.maxY);
}

bool ConfirmCheckedProgram(Operator& op, const CheckResult& result)
{
    return result.ok() || op.askWriteAnyway(CheckRunQuestion(result));
}

} // namespace torvelix
