#include "CheckCommand.h"

#include "Session.h"
#include "check/CheckReport.h"
#include "pages/PageCheck.h"
#include "settings/SettingsLifecycle.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <ostream>

namespace torvelix {

namespace fs = std::filesystem;

namespace {
// Findings listed under the check line; the rest are counted.
constexpr size_t kListedFindings = 10;
} // namespace

void PrintCheckLine(std::ostream& out, const CheckResult& result)
{
    out << CheckStatusLine(result) << "\n";
    // A stringer too long for the table: said in the board's terms before the lines.
    if (!result.summary.empty())
        out << result.summary << "\n";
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
    for (const std::string& option : options) {
        if (option == "--json") {
            json = true;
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
    Session session;
    const SettingsLoad load = ReadSettings(session, dir);
    if (!load.ok) {
        err << load.message << "\n" << load.detail << "\n";
        return 2;
    }
    // Never blocks on a FIFO, never reads a device or a huge file without end.
    const TextFileRead read = ReadTextFile(*file, kMaxCheckedProgramBytes);
    if (!read.ok()) {
        err << "torvelix-cli: cannot read " << FileErrorText(*file, TextFileProblem(read, kMaxCheckedProgramBytes))
            << "\n";
        return 2;
    }
    const std::string& program = read.text;
    const CheckResult& result = CheckSessionProgram(session, program);
    if (json) {
        out << CheckJson(result, file->string());
    } else {
        out << FormatFindings(result, result.findings.size());
        const CheckFigures& f = result.figures;
        for (int head = 0; head < 2; ++head) {
            const HeadFigures& h = f.heads[static_cast<size_t>(head)];
            out << cformat("%s head: cut %.3f in, rapid %.3f in, %d plunges, %d holes, %d tool changes\n",
                           head == 0 ? "Z" : "W", h.cutLength, h.rapidLength, h.plunges, h.holes, h.toolChanges);
        }
        if (f.anyTableY)
            out << cformat("Largest table Y: %.3f\n", f.maxTableY);
        out << CheckStatusLine(result) << "\n";
    }
    return result.ok() ? 0 : 1;
}

} // namespace torvelix
