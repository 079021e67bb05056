#include "pages/PageCheck.h"

#include "Session.h"
#include "check/CheckReport.h"
#include "pages/Operator.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace torvelix {

namespace fs = std::filesystem;

CheckShop SessionCheckShop(const Session& session)
{
    return MakeCheckShop(session.setup, session.stringer, session.shop.rapidRate, session.shop.toolChangeTime);
}

std::optional<std::string> GenerateIntoMemory(const std::function<bool(const fs::path&)>& generate)
{
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "torvelix-check-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    const fs::path path = pattern;
    std::optional<std::string> text;
    if (generate(path)) {
        std::ifstream in(path, std::ios::binary);
        if (in)
            text = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fs::remove(path, error);
    return text;
}

const CheckResult& CheckSessionProgram(Session& session, std::string_view program)
{
    session.check = CheckProgram(program, SessionCheckShop(session));
    session.simulation.reset();
    return *session.check;
}

const CheckResult& SimulateSessionProgram(Session& session, std::string_view program, const CutStock& stock)
{
    if (stock.boards.empty())
        return CheckSessionProgram(session, program);
    const CheckedProgram checked = CheckProgramMoves(program, SessionCheckShop(session));
    session.simulation = SimulateCut(checked, stock);
    session.check = WithSimulation(checked.check, *session.simulation);
    return *session.check;
}

bool ConfirmCheckedProgram(Operator& op, const CheckResult& result)
{
    return result.ok() || op.askWriteAnyway(CheckRunQuestion(result));
}

} // namespace torvelix
