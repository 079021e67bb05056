#include "batch/BatchGenerate.h"

#include "Session.h"
#include "batch/LabelPrinting.h"
#include "batch/LayoutStock.h"
#include "gcode/ProgramFraming.h"
#include "pages/JobList.h"
#include "batch/BatchSettings.h"
#include "pages/PageCheck.h"
#include "pages/Operator.h"
#include "stringers/box/BoxStringer.h"
#include "stringers/miterrise/MiterCut.h"
#include "stringers/miterrise/MiterRiseGeometry.h"
#include "stringers/miterrise/MiterRiseStringer.h"
#include "util/CText.h"
#include "util/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace torvelix {

namespace fs = std::filesystem;

std::string BatchFileName(BatchFile kind, int recordIndex)
{
    static constexpr const char* kPatterns[kBatchFileKinds] = {"str%d.tap",  "bcut%d.tap", "bcutb%d.tap",
                                                               "tcut%d.tap", "acut%d.tap", "mcut%d.tap"};
    return cformat(kPatterns[kind], recordIndex);
}

namespace {

// One generator run of a box stringer's steps.
struct BoxStep {
    bool outline = false; // else the cut-offs
    int whichCutoffs = kBothCutoffs;
    BatchFile file = kStrFile;
    int stringerType = -1; // -1: the record's own
    int bottomEntry = -1;  // the Box page's bottom-cut entry; -1: as it is
    bool secondPart = false;
};

// The Box page's bottom-cut entry of a part of a code (CSFWN 0 ... NONE 4).
int entryOf(int part) { return 1 + part; }

// The steps of a box record by its bottom code; none for a code that names no cut.
std::vector<BoxStep> boxSteps(int code)
{
    std::vector<BoxStep> steps;
    if (code >= 100 && code <= 104) {
        steps.push_back({true, kBothCutoffs, kStrFile, -1, code - 99});
        steps.push_back({false, kBothCutoffs, kAcutFile});
        return steps;
    }
    const int x = (code - 200) / 10;
    const int y = (code - 200) % 10;
    if (code < 200 || x > 4 || y > 4)
        return steps;
    if (x == y) {
        steps.push_back({true, kBothCutoffs, kStrFile, kBoth, entryOf(x)});
        steps.push_back({false, kBothCutoffs, kAcutFile});
        return steps;
    }
    const bool pairOutline = code == 201 || code == 210 || code == 213 || code == 231;
    steps.push_back({true, kBothCutoffs, kStrFile, pairOutline ? kBoth : kLeft, entryOf(x)});
    if (code == 220 || code == 221) {
        steps.push_back({false, kBothCutoffs, kTcutFile});
        steps.push_back({false, kTopCutoffOnly, kBcutFile});
    } else {
        // WINDER/OPEN (223) gets its top cut-off as every other two-part code does: its
        // stringer would otherwise stay joined to the board at its head.
        steps.push_back({false, kTopCutoffOnly, kTcutFile});
        steps.push_back({false, kBottomCutoffOnly, kBcutFile, pairOutline ? kLeft : -1});
    }
    steps.push_back({false, kBottomCutoffOnly, kBcut2File, kRight, entryOf(y), true});
    return steps;
}

// What a joined program file needs in the spindles it drives, so that the files after
// the first can do without a tool change only where the tool they cut with is already
// in those spindles and running.
enum class Tool { None, Route, Cutoff, Miter };
enum HeadSet : int { kNoHead = 0, kZHead = 1, kWHead = 2 };

int headsOf(int headMode) { return headMode == kHeadZ ? kZHead : headMode == kHeadW ? kWHead : kZHead | kWHead; }

struct PlannedFile {
    int record = 0;
    BatchFile kind = kStrFile;
    Tool tool = Tool::None;
    int heads = kNoHead;
    bool startsItsSpindle = false; // starts the spindle itself (the miter-rise stringer)
    bool stopsSpindles = false;    // ends with the spindles stopped
    bool cutsNothing = false;      // writes its tool change (when it has one) and no cut
};

// The files of the records to run in the order they are joined: every miter cut, every
// stringer routing, then per record its cut-offs (both ends, or bottom, second bottom
// and top).
std::vector<PlannedFile> joinOrder(const std::vector<std::vector<PlannedFile>>& filesOf)
{
    std::vector<PlannedFile> order;
    auto take = [&](const std::vector<PlannedFile>& files, BatchFile kind) {
        for (const PlannedFile& file : files)
            if (file.kind == kind) {
                order.push_back(file);
                return true;
            }
        return false;
    };
    for (const auto& files : filesOf)
        take(files, kMcutFile);
    for (const auto& files : filesOf)
        take(files, kStrFile);
    for (const auto& files : filesOf) {
        if (take(files, kAcutFile))
            continue;
        for (BatchFile kind : {kBcutFile, kBcut2File, kTcutFile})
            take(files, kind);
    }
    return order;
}

// The program files a record to run gets, with the tools and spindles they use.
std::vector<PlannedFile> plannedFiles(const Session& session, const BatchRecord& record, int index, int fixture)
{
    const Fixture& f = session.stringer.fixtures.at(static_cast<size_t>(fixture));
    // The heads as the program framing selects them: a box stringer's LEFT on the
    // fixture's left-only spindle, a miter rise stringer's LEFT on its right-only one.
    auto headsForType = [&](int type) {
        return type == kBoth ? headsOf(kHeadBoth) : headsOf(type == kLeft ? f.leftSpindle : f.rightSpindle);
    };
    auto miterHeadsForType = [&](int type) {
        return type == kBoth ? headsOf(kHeadBoth) : headsOf(type == kLeft ? f.rightSpindle : f.leftSpindle);
    };
    std::vector<PlannedFile> files;
    if (record.cutType == kBatchMiterRise) {
        const int heads = miterHeadsForType(record.stringerType);
        files.push_back({index, kStrFile, Tool::Cutoff, heads, true, true});
        // A single rise with a bullnose bottom has no riser to mitre: its miter cut starts
        // no spindle.
        const bool empty = record.steps == 1 && record.bottomCut == kMiterBottomBullnose;
        files.push_back({index, kMcutFile, Tool::Miter, heads, false, false, empty});
        return files;
    }
    if (record.cutType != kBatchBox)
        return files;
    const StringerSettings& settings = session.stringer;
    const StairJob& job = session.pages.box;
    const bool drills = settings.box.drillSwitch == 0 && job.material >= 0
                        && static_cast<size_t>(job.material) < settings.materials.size()
                        && settings.materials[static_cast<size_t>(job.material)].drill == 0;
    int type = record.stringerType;
    for (const BoxStep& step : boxSteps(record.bottomCut)) {
        if (step.stringerType >= 0)
            type = step.stringerType;
        PlannedFile file{index, step.file, step.outline ? Tool::Route : Tool::Cutoff, headsForType(type)};
        if (step.outline) {
            // A drilling stops the spindles; the routing after it starts its own again.
            file.startsItsSpindle = drills;
        } else if (type == kLeft) {
            file.heads = kZHead; // a batch's left part is cut by the Z head
        } else if (type == kRight && step.secondPart) {
            file.heads = kWHead; // a second part by the W head
        }
        files.push_back(file);
    }
    return files;
}

// The generator flags of one program file of a batch. The first stringer's files carry
// the tool change; after them a file changes the tool where its spindles do not hold
// its tool running (a stringer on the other head, a miter cut or routing after
// cut-offs, a spindle stopped by the file before). The end block goes into the file
// joined last.
class FilePlan {
public:
    FilePlan(const Session& session, const std::vector<BatchRecord>& layout, int fixture)
    {
        std::vector<std::vector<PlannedFile>> filesOf;
        int first = -1;
        for (int index = 0; index < static_cast<int>(layout.size()); ++index) {
            const BatchRecord& record = layout[static_cast<size_t>(index)];
            filesOf.push_back(record.runFlag == kRunFlagRun ? plannedFiles(session, record, index, fixture)
                                                            : std::vector<PlannedFile>{});
            if (first < 0 && !filesOf.back().empty())
                first = index;
        }
        m_order = joinOrder(filesOf);
        Tool loaded[2] = {Tool::None, Tool::None};
        bool running[2] = {false, false};
        for (const PlannedFile& file : m_order) {
            bool change = file.record == first;
            for (int head = 0; head < 2; ++head)
                if (file.heads & (1 << head))
                    change = change || loaded[head] != file.tool || (!running[head] && !file.startsItsSpindle);
            m_toolChange.push_back(change);
            for (int head = 0; head < 2; ++head) {
                const bool drives = file.heads & (1 << head);
                if (change) {
                    // The tool change stops every spindle; the file starts its own (unless
                    // it cuts nothing).
                    running[head] = drives && !file.cutsNothing;
                    if (drives)
                        loaded[head] = file.tool;
                } else if (file.startsItsSpindle && drives) {
                    running[head] = true;
                } else if (file.startsItsSpindle) {
                    running[head] = false; // its own stop (a drilling) stopped the others too
                }
                if (file.stopsSpindles)
                    running[head] = false;
            }
        }
    }

    bool toolChange(int record, BatchFile kind) const
    {
        const auto at = find(record, kind);
        return at != m_order.end() && m_toolChange[static_cast<size_t>(at - m_order.begin())];
    }
    bool finish(int record, BatchFile kind) const
    {
        return !m_order.empty() && m_order.back().record == record && m_order.back().kind == kind;
    }

private:
    std::vector<PlannedFile>::const_iterator find(int record, BatchFile kind) const
    {
        return std::find_if(m_order.begin(), m_order.end(),
                            [&](const PlannedFile& f) { return f.record == record && f.kind == kind; });
    }

    std::vector<PlannedFile> m_order;
    std::vector<bool> m_toolChange;
};

struct StringerFlags {
    bool toolChange = false;
    bool finish = false;
};

class LayoutGenerator {
public:
    LayoutGenerator(Session& session, const std::vector<BatchRecord>& layout, int fixture,
                    const std::optional<fs::path>& folder, std::string* labels)
        : m_session(session)
        , m_layout(layout)
        , m_folder(folder)
        , m_labels(labels)
        , m_plan(session, layout, fixture)
    {
        m_files.names.resize(layout.size());
    }

    LayoutFiles run(int fixture)
    {
        Session& s = m_session;
        PageJobs& pages = s.pages;
        pages.box.fixture = fixture;
        pages.miterRise.fixture = fixture;
        // A layout starts at the fixture's own Y, where a cleared page starts: a
        // program placed at Y 0 would start off the fixture.
        const float start = s.stringer.fixtures.at(static_cast<size_t>(fixture)).y;
        float& boxY = FixtureYPosition(pages.boxFixtureY, s.stringer, fixture);
        float& miterY = FixtureYPosition(pages.miterFixtureY, s.stringer, fixture);
        boxY = start;
        miterY = start;
        const bool pageRun = s.pageRun;
        s.pageRun = false; // the joined program switches the vacuum, not each file

        int left = static_cast<int>(std::count_if(m_layout.begin(), m_layout.end(), [](const BatchRecord& r) {
            return r.runFlag == kRunFlagRun;
        }));
        bool noProgramYet = true;
        const int last = static_cast<int>(m_layout.size()) - 1;
        BeginPreview(s);
        for (int index = 0; index <= last; ++index) {
            const BatchRecord& record = m_layout[static_cast<size_t>(index)];
            if (record.runFlag != kRunFlagRun)
                continue;
            boxY = miterY = std::max(boxY, miterY);
            StringerFlags flags{noProgramYet, index == last || left == 1};
            if (!flags.finish)
                --left;
            bool generated = false;
            if (record.cutType == kBatchBox)
                generated = box(index, record, flags);
            else if (record.cutType == kBatchMiterRise)
                generated = miterRise(index, record, flags);
            if (generated) {
                noProgramYet = false;
                ++m_files.stringers;
                m_files.boards += record.stringerType == kBoth ? 2 : 1;
                if (m_folder && m_labels)
                    *m_labels += label(record);
            }
            float& y = record.cutType == kBatchMiterRise ? miterY : boxY;
            if (record.cutType == kBatchBox || record.cutType == kBatchMiterRise)
                y = static_cast<float>(static_cast<double>(y) + record.additionalSpace + record.stringerLength);
        }
        s.pageRun = pageRun;
        return std::move(m_files);
    }

private:
    std::optional<fs::path> fileFor(int index, BatchFile kind)
    {
        if (!m_folder)
            return std::nullopt;
        fs::path path = *m_folder / BatchFileName(kind, index);
        m_files.names[static_cast<size_t>(index)][kind] = path;
        return path;
    }

    bool box(int index, const BatchRecord& record, StringerFlags flags)
    {
        const std::vector<BoxStep> steps = boxSteps(record.bottomCut);
        if (steps.empty())
            return false;
        Session& s = m_session;
        StairJob& job = s.pages.box;
        LoadRecordIntoPage(s, record);
        for (const BoxStep& step : steps) {
            if (step.stringerType >= 0)
                job.stringerType = step.stringerType;
            if (step.bottomEntry >= 0)
                job.bottomCut = step.bottomEntry;
            const bool fileFinish = m_plan.finish(index, step.file);
            const bool fileToolChange = m_plan.toolChange(index, step.file);
            if (step.outline) {
                GenerateBoxOutline(s, job, std::nullopt, flags.toolChange, flags.finish, true);
                if (auto file = fileFor(index, step.file)) {
                    GenerateBoxOutline(s, job, file, fileToolChange, fileFinish, true);
                    checkWritten(*file);
                }
            } else {
                GenerateBoxCutoffs(s, job, std::nullopt, flags.toolChange, flags.finish, step.secondPart,
                                   step.whichCutoffs, true);
                if (auto file = fileFor(index, step.file)) {
                    GenerateBoxCutoffs(s, job, file, fileToolChange, fileFinish, step.secondPart,
                                       step.whichCutoffs, true);
                    checkWritten(*file);
                }
            }
        }
        job.stringerType = record.stringerType;
        job.stringersPerProgram = record.stringerType == kBoth ? 2 : 1;
        return true;
    }

    bool miterRise(int index, const BatchRecord& record, StringerFlags flags)
    {
        Session& s = m_session;
        StairJob& job = s.pages.miterRise;
        LoadRecordIntoPage(s, record);
        GenerateMiterRiseStringer(s, job, std::nullopt, flags.toolChange, false, true);
        if (auto file = fileFor(index, kStrFile)) {
            GenerateMiterRiseStringer(s, job, file, m_plan.toolChange(index, kStrFile),
                                      m_plan.finish(index, kStrFile), true);
            checkWritten(*file);
        }
        // The preview is shown once, after the last stringer's files.
        const bool previewFinish = flags.finish && !(flags.toolChange == false && m_folder);
        GenerateMiterCut(s, job, std::nullopt, false, previewFinish, true);
        if (auto file = fileFor(index, kMcutFile)) {
            GenerateMiterCut(s, job, file, m_plan.toolChange(index, kMcutFile), flags.finish,
                             true);
            checkWritten(*file);
        }
        return true;
    }

    // Each stringer file is closed by its generator: one that could not be written whole
    // keeps the layout from being joined.
    void checkWritten(const fs::path& file)
    {
        if (!m_session.writer.lastFileRunOk() && m_files.unwritten.empty()) {
            m_files.unwritten = file;
            m_files.unwrittenRefusal = m_session.writer.refusal();
        }
    }

    std::string label(const BatchRecord& record) const
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return FormatLabel(record, local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
    }

    Session& m_session;
    const std::vector<BatchRecord>& m_layout;
    std::optional<fs::path> m_folder;
    std::string* m_labels;
    FilePlan m_plan;
    LayoutFiles m_files;
};

// A program file of one stringer is far below this; anything larger is not one of ours.
constexpr std::size_t kMaxProgramFileBytes = 64 * 1024 * 1024;

// Only a regular file is read (a folder in a program file's place is not a program).
bool readWhole(const fs::path& path, std::string& into)
{
    const TextFileRead read = ReadTextFile(path, kMaxProgramFileBytes);
    if (!read.ok())
        return false;
    into += read.text;
    return true;
}

constexpr const char* kZoneNames[4] = {"first", "second", "third", "fourth"};

} // namespace

bool IsBatchFileName(std::string_view name)
{
    if (name.size() < 5 || name.substr(name.size() - 4) != ".tap")
        return false;
    name.remove_suffix(4);
    for (std::string_view prefix : {"bcutb", "bcut", "str", "tcut", "acut", "mcut"}) {
        if (name.substr(0, prefix.size()) != prefix)
            continue;
        const std::string_view number = name.substr(prefix.size());
        return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
    }
    return false;
}

LayoutFiles GenerateLayout(Session& session, const std::vector<BatchRecord>& layout, int fixture,
                           const std::optional<fs::path>& folder, std::string* labels, FileCommit* aside)
{
    if (fixture < 0 || static_cast<size_t>(fixture) >= session.stringer.fixtures.size())
        return {};
    // The program files are kept in memory as they are written, for the join.
    CapturedFiles captured;
    if (folder)
        session.writer.captureFiles(&captured);
    if (folder && aside)
        session.writer.beginFileGroup();
    LayoutFiles files = LayoutGenerator(session, layout, fixture, folder, labels).run(fixture);
    session.writer.closeOutput();
    if (folder && aside)
        for (std::unique_ptr<AtomicFile>& file : session.writer.takeFileGroup())
            aside->adopt(std::move(file));
    session.writer.captureFiles(nullptr);
    files.texts = std::move(captured.texts);
    return files;
}

void PreviewLayout(Session& session, const std::vector<BatchRecord>& layout, int fixture)
{
    // A page's check is not this layout's: the layout is checked when it is run.
    session.check.reset();
    session.simulation.reset();
    const PageJobsKept kept(session);
    GenerateLayout(session, layout, fixture, std::nullopt, nullptr);
    ShowPreview(session);
}

std::optional<CheckResult> CheckLayoutProgram(Session& session, const std::vector<BatchRecord>& layout, int fixture)
{
    // The program files go to a scratch folder of their own, never beside the shop's
    // programs, and the folder goes with them.
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "torvelix-layout-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return std::nullopt;
    const fs::path scratch = pattern;
    std::optional<CheckResult> check;
    {
        const PageJobsKept kept(session);
        const float maxY = session.writer.maxY;
        const LayoutFiles files = GenerateLayout(session, layout, fixture, scratch, nullptr);
        session.writer.maxY = maxY;
        std::string program;
        if (files.unwritten.empty() && files.stringers > 0 && JoinLayoutText(session, layout, files, program).empty())
            check = CheckProgram(program, SessionCheckShop(session));
    }
    fs::remove_all(scratch, error);
    return check;
}

std::string JoinLayoutProgram(const Session& session, const std::vector<BatchRecord>& layout,
                              const LayoutFiles& files, const fs::path& output)
{
    std::string program;
    if (std::string problem = JoinLayoutText(session, layout, files, program); !problem.empty())
        return problem;
    if (!WriteFileAtomically(output, program))
        return "Can't open output file.";
    return {};
}

std::string JoinLayoutText(const Session& session, const std::vector<BatchRecord>& layout, const LayoutFiles& files,
                           std::string& program, std::vector<JoinedSpan>* spans)
{
    const MachineSetup& setup = session.setup;
    const bool vacuum = setup.vac != 0;
    const float board = layout.empty() ? 0.0f : layout.front().boardLength;
    std::string head;
    if (vacuum)
        head += cformat("%s [left vac off]\n%s [right vac off]\n\n\n", setup.leftVacOff.c_str(),
                        setup.rightVacOff.c_str());
    head += cformat("[Load %.3f Foot Material]\n", static_cast<double>(board));
    head += "G4\n";
    if (vacuum) {
        // Zone 1 always; zones 2 to 4 when the board reaches past 5, 10 and 15 feet.
        const int fixture = session.pages.box.fixture;
        const bool left = fixture == 0 || fixture == 2;
        const bool right = fixture == 1 || fixture == 2;
        for (size_t zone = 0; zone < 4; ++zone) {
            if (zone > 0 && !(static_cast<double>(board) > 5.0 * static_cast<double>(zone)))
                break;
            if (left)
                head += cformat("%s [Turn on %s zone left side]\n", setup.vacZoneLeft[zone].c_str(), kZoneNames[zone]);
            if (right)
                head += cformat("%s [Turn on %s zone right side]\n", setup.vacZoneRight[zone].c_str(),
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
    int line = 1 + static_cast<int>(std::count(program.begin(), program.end(), '\n'));
    for (const PlannedFile& file : joinOrder(filesOf)) {
        const fs::path& path = files.names[static_cast<size_t>(file.record)][file.kind];
        const size_t before = program.size();
        if (const auto text = files.texts.find(path.string()); text != files.texts.end()) {
            program += text->second;
        } else if (!readWhole(path, program)) {
            // A program with a stringer missing is not a program to cut: nothing is written.
            return cformat("Can't open input file.\n%s", path.string().c_str());
        }
        const int lines = static_cast<int>(std::count(program.begin() + static_cast<std::ptrdiff_t>(before),
                                                      program.end(), '\n'));
        if (spans)
            spans->push_back({file.record, line, line + lines + 1});
        line += lines;
    }
    if (vacuum)
        program += WithCrLf(cformat("%s [left vac off]\n%s [right vac off]\n", setup.leftVacOff.c_str(),
                                    setup.rightVacOff.c_str()));
    return {};
}

std::string FormatLabel(const BatchRecord& r, int day, int month, int year)
{
    const std::string rule = "300,10," + std::string(80, '-') + "\n";
    std::string label;
    label += "300,10,Job#:\n";
    label += cformat("800,20,%s\n", r.job.c_str());
    label += cformat("3180,10,MFG. DATE: %02d/%02d/%04d\n", month, day, year);
    label += "#\n";
    label += rule;
    label += "#\n";
    label += cformat("300,10,# RISES: %d\n", r.steps);
    label += "#\n#\n";
    label += cformat("300,10,RISE: %.3f\n", static_cast<double>(r.rise));
    label += cformat("3180,10,RUN: %.3f\n", static_cast<double>(r.run));
    label += "#\n";
    label += "300,10,LOT: " + r.lot + "\n";
    label += "#\n";
    label += cformat("300,10,CUST: %s\n", r.customer.c_str());
    label += "#\n";
    label += cformat("300,10,TC: %s\n", r.topCutName.c_str());
    label += cformat("3180,10,BC: %s\n", r.bottomCutName.c_str());
    label += "#\n";
    label += cformat("300,10,TFA: %.3f\n", static_cast<double>(r.topAllowance));
    label += cformat("3180,10,BFA: %.3f\n", static_cast<double>(r.bottomAllowance));
    label += "#\n";
    label += rule;
    label += "#\n";
    label += cformat("300,10,SUBD: %s\n", r.subDiv.c_str());
    label += "#\n";
    label += cformat("300,10,LOCATION: %s\n", r.location.c_str());
    label += "#\n";
    label += cformat("300,10,NOTES1: %s\n", r.notes1.c_str());
    label += "#\n";
    label += cformat("300,10,NOTES2: %s\n", r.notes2.c_str());
    label += "#\n";
    label += "$\n";
    return label;
}

namespace {

// What a layout needs before anything is generated; the message when it cannot run.
std::string refusal(const Session& session, const std::vector<BatchRecord>& layout, int fixture)
{
    const StringerSettings& settings = session.stringer;
    if (fixture < 0 || static_cast<size_t>(fixture) >= settings.fixtures.size())
        return settings.fixtures.empty() ? "Add a fixture in Setup first." : "Select a fixture position first.";
    auto hasMaterial = [&](const StairJob& job) {
        return job.material >= 0 && static_cast<size_t>(job.material) < settings.materials.size();
    };
    for (size_t index = 0; index < layout.size(); ++index) {
        const BatchRecord& record = layout[index];
        if (record.runFlag != kRunFlagRun)
            continue;
        if (settings.materials.empty() && (record.cutType == kBatchBox || record.cutType == kBatchMiterRise))
            return "Add a material in Setup first.";
        if ((record.cutType == kBatchBox && !hasMaterial(session.pages.box))
            || (record.cutType == kBatchMiterRise && !hasMaterial(session.pages.miterRise)))
            return "Select a material first.";
        // A stringer the program cannot cut is not left out of the program unnoticed.
        if (record.cutType == kBatchBox && boxSteps(record.bottomCut).empty())
            return cformat("Layout %d, stringer %d: the bottom cut \"%s\" is not one this program cuts.",
                           record.layout, static_cast<int>(index) + 1, record.bottomCutName.c_str());
        if (record.cutType == kBatchBox || record.cutType == kBatchMiterRise) {
            if (record.steps <= 0 || !(record.rise > 0.0f) || !(record.run > 0.0f))
                return cformat("Layout %d, stringer %d: the rises, rise and run must be positive.", record.layout,
                               static_cast<int>(index) + 1);
        }
    }
    return {};
}

} // namespace

std::string NothingToRunMessage(const std::vector<BatchRecord>& layout, int layoutIndex)
{
    auto cuts = [](const BatchRecord& r) { return r.cutType == kBatchBox || r.cutType == kBatchMiterRise; };
    bool anyFinished = false;
    for (const BatchRecord& record : layout) {
        if (record.runFlag == kRunFlagRun && cuts(record))
            return {};
        anyFinished = anyFinished || (record.runFlag >= kRunFlagFinished && cuts(record));
    }
    const int number = layoutIndex + 1;
    // Every stringer already cut, or some left out by hand: the operator is told which.
    const bool allFinished = anyFinished && std::all_of(layout.begin(), layout.end(), [&](const BatchRecord& r) {
                                 return !cuts(r) || r.runFlag >= kRunFlagFinished;
                             });
    if (allFinished)
        return cformat("Layout %d: every stringer is Finished \u2014 clear their marks to cut them again.", number);
    return cformat("Layout %d: no stringer is marked to run \u2014 check the stringers to cut.", number);
}

std::vector<ShortStringerLength> ShortStringerLengths(Session& session, const std::vector<BatchRecord>& layout,
                                                      int fixture)
{
    std::vector<ShortStringerLength> found;
    const std::vector<Fixture>& fixtures = session.stringer.fixtures;
    if (fixture < 0 || static_cast<size_t>(fixture) >= fixtures.size())
        return found;
    // A length is computed as a lengths file writes it: the largest table Y of the
    // stringer cut from the fixture's own Y, so it counts that Y too. The board the
    // stringer takes along the table is that less the fixture's Y, and the next
    // stringer starts the recorded length further on: a recorded length shorter than
    // the board puts the next stringer over this one. Lengths are written to 0.001.
    const double start = fixtures[static_cast<size_t>(fixture)].y;
    PageJobs& pages = session.pages;
    const int boxFixture = pages.box.fixture;
    const int miterFixture = pages.miterRise.fixture;
    pages.box.fixture = pages.miterRise.fixture = fixture;
    StringerLengths lengths;
    for (size_t index = 0; index < layout.size(); ++index) {
        const BatchRecord& record = layout[index];
        if (record.runFlag != kRunFlagRun || (record.cutType != kBatchBox && record.cutType != kBatchMiterRise))
            continue;
        const float computed = lengths(session, record);
        if (static_cast<double>(record.stringerLength) + 0.0005 < static_cast<double>(computed) - start)
            found.push_back({static_cast<int>(index), record.stringerLength, computed});
    }
    pages.box.fixture = boxFixture;
    pages.miterRise.fixture = miterFixture;
    return found;
}

std::string ShortLengthMessage(const BatchRecord& record, const ShortStringerLength& shortLength)
{
    return cformat("Layout %d, stringer %d (%s): its Stringer Length is %.3f in, but this shop computes %.3f in for "
                   "it, so the next stringer would be cut over it. Create the lengths again (a lengths file of "
                   "the job file, torvelix-cli lengths) and cut from that file.",
                   record.layout, shortLength.recordIndex + 1, record.job.c_str(),
                   static_cast<double>(shortLength.recorded), static_cast<double>(shortLength.computed));
}

std::string LayoutRunRefusal(Session& session, const std::vector<BatchRecord>& layout, int layoutIndex, int fixture)
{
    if (std::string nothing = NothingToRunMessage(layout, layoutIndex); !nothing.empty())
        return nothing;
    if (std::string refused = refusal(session, layout, fixture); !refused.empty())
        return refused;
    const std::vector<ShortStringerLength> found = ShortStringerLengths(session, layout, fixture);
    std::string text;
    for (const ShortStringerLength& shortLength : found)
        text += (text.empty() ? "" : "\n") + ShortLengthMessage(layout[static_cast<size_t>(shortLength.recordIndex)],
                                                                 shortLength);
    return text;
}

std::string BatchFileMessage(const Session& session, const CommitProblem& problem)
{
    const fs::path& file = problem.file;
    std::string first;
    if (file == session.pages.lastProgram)
        first = "Can't open output file.";
    else if (file.filename() == "jobs.tap" && file.parent_path() == fs::path(session.setup.autorunPath))
        first = kJobListFailedMessage;
    else
        first = CannotWriteMessage(file);
    return first + "\n" + FileProblemText(problem) + "\nNothing of this run was put in place.";
}

LayoutRunResult RunLayoutProgram(Session& session, Operator& op, const std::vector<BatchRecord>& layout,
                                 int layoutIndex, int fixture, FileCommit& commit)
{
    LayoutRunResult result;
    // Nothing is generated, written or marked for a layout that would cut nothing or cut
    // its stringers over each other.
    if (const std::string refused = LayoutRunRefusal(session, layout, layoutIndex, fixture); !refused.empty()) {
        op.message(refused);
        result.refusal = refused;
        return result;
    }
    const bool printLabels = session.setup.printLabels != 0;
    const PageJobsKept kept(session);
    std::string labels;
    LayoutFiles files = GenerateLayout(session, layout, fixture, session.startDirectory,
                                       printLabels ? &labels : nullptr, &commit);
    // A stringer missing from the program is not a program to cut.
    if (!files.unwritten.empty()) {
        // A number the writer refused is named with its file; the file itself was fine.
        op.message(files.unwrittenRefusal.empty()
                       ? CannotWriteMessage(files.unwritten) + "\n" + FileProblemText(files.unwritten, 0)
                       : cformat("%s\n(%s)", files.unwrittenRefusal.c_str(), files.unwritten.string().c_str()));
        commit.rollback();
        return result;
    }
    std::string program;
    std::vector<JoinedSpan> spans;
    if (const std::string problem = JoinLayoutText(session, layout, files, program, &spans); !problem.empty()) {
        op.message(problem);
        commit.rollback();
        return result;
    }
    // The joined program is played on the machine, and cut out of the layout's board,
    // before anything is written: with errors, and No to the question, there is no
    // program, no label and no mark.
    const CutStock stock = LayoutStock(session, layout, spans, fixture);
    const CheckResult& checked = SimulateSessionProgram(session, program, stock);
    // A board longer than the table: which stringer, and how it can be cut, before the
    // check's question (a program written anyway is the operator's, as with any error).
    if (const std::string longer = LayoutSettingsRefusal(session, layout, layoutIndex, checked); !longer.empty())
        op.message(longer);
    if (!ConfirmCheckedProgram(op, checked)) {
        result.refusedByCheck = true;
        commit.rollback();
        return result;
    }
    const std::optional<fs::path> output = ChooseProgramFile(session, op);
    if (!output) {
        commit.rollback();
        return result; // the save dialog was cancelled
    }
    // The program files of earlier runs that this run does not write go with the commit:
    // a folder holds the program files of its last run only.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(session.startDirectory, error)) {
        std::error_code ignored;
        if (entry.is_regular_file(ignored) && IsBatchFileName(entry.path().filename().string())
            && !commit.staged(entry.path()))
            commit.remove(entry.path());
    }
    // The labels and the program are written aside; they take their places with the
    // rest of the run's files or not at all.
    if (printLabels && !commit.stage(LabelFilePath(session), WithCrLf(labels))) {
        op.message(BatchFileMessage(session, commit.problem()));
        commit.rollback();
        return result;
    }
    if (!commit.stage(*output, program)) {
        op.message(BatchFileMessage(session, commit.problem()));
        commit.rollback();
        return result;
    }
    result.produced = true;
    result.program = *output;
    result.boards = files.boards;
    result.stringers = files.stringers;
    // A pair gets a label for each board.
    if (printLabels)
        result.labelCopies = session.pages.box.stringerType == kBoth ? 2 : 1;
    return result;
}

} // namespace torvelix
