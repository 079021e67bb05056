#include "pages/PageCheck.h"

#include "Session.h"
#include "check/CheckReport.h"
#include "pages/Operator.h"
#include "util/TextFile.h"

#include <cstdio>
#include <fcntl.h>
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
    // Named as every temporary file of this program is, so that a sweep knows it.
    std::string pattern =
        (fs::temp_directory_path(error) / (".torvelix-check.XXXXXX" + std::string(kTemporarySuffix))).string();
    const int fd = mkostemps(pattern.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC);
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

bool ConfirmCheckedProgram(Operator& op, const CheckResult& result)
{
    return result.ok() || op.askWriteAnyway(CheckRunQuestion(result));
}

} // namespace torvelix
