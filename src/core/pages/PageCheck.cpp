#include "pages/PageCheck.h"

#include "Session.h"
#include "check/CheckReport.h"
#include "pages/Operator.h"
#include "util/CText.h"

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
    return *session.check;
}

std::string BoardTooLongSentence(const Session& session, const CheckResult& result, double boardLength,
                                 double startY)
{
    const CheckShop shop = SessionCheckShop(session);
    const double holds = shop.maxY - startY;
    if (result.ok() || !result.figures.anyTableY || !(result.figures.maxTableY > shop.maxY + kTableTolerance)
        || !(boardLength > holds + kTableTolerance))
        return {};
    return cformat("This stringer needs %.3f in of board; the table holds %.3f in above the fixture (Y %.3f to %.3f).",
                   boardLength, holds, startY, shop.maxY);
}

bool ConfirmCheckedProgram(Operator& op, const CheckResult& result)
{
    return result.ok() || op.askWriteAnyway(CheckRunQuestion(result));
}

} // namespace torvelix
