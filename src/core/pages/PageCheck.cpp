#include "pages/PageCheck.h"

#include "Session.h"
#include "check/CheckReport.h"
#include "pages/Operator.h"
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
                                              const fs::path& fallbackFolder)
{
    // In the temporary folder, or where the shop is when there is none: the check of a
    // program must not depend on a folder that may be missing. Named as every temporary
    // file of this program is, so that a sweep knows it.
    std::error_code error;
    const std::string name = ".torvelix-check.XXXXXX" + std::string(kTemporarySuffix);
    std::string pattern = (fs::temp_directory_path(error) / name).string();
    int fd = error ? -1 : mkostemps(pattern.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC);
    if (fd < 0 && !fallbackFolder.empty()) {
        pattern = (fallbackFolder / name).string();
        fd = mkostemps(pattern.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC);
    }
    if (fd < 0)
        return std::nullopt;
    ::close(fd);
    const fs::path path = pattern;
    std::optional<std::string> text;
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
    return *session.check;
}

bool ConfirmCheckedProgram(Operator& op, const CheckResult& result)
{
    return result.ok() || op.askWriteAnyway(CheckRunQuestion(result));
}

} // namespace torvelix
