#include "check/ProgramCheck.h"

#include "check/PlayedLine.h"
#include "check/CutSimulation.h"
#include "check/ProgramLine.h"
#include "settings/MachineSetup.h"
#include "settings/StringerSettings.h"
#include "util/CText.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace torvelix {

namespace {

std::string trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

CheckShop MakeCheckShop(const MachineSetup& setup, const StringerSettings& stringer, double rapidRate,
                        double toolChangeTime)
{
    CheckShop shop;
    shop.minX = setup.tableX;
    shop.minY = setup.tableY;
    shop.maxX = setup.tableW;
    shop.maxY = setup.tableH;
    const Bits& bits = stringer.bits;
    shop.tools.boxRoute = bits.boxRouteTool;
    shop.tools.boxCutoff = bits.cutoffTool;
    shop.tools.miterCut = stringer.miterRisePage.routerTool;
    shop.tools.miterRiseStringer = stringer.miterRisePage.cutoffTool;
    shop.tools.open = stringer.openPage.tool;
    shop.tools.openRiseStep = bits.openRiseStepTool;
    shop.tools.openRiseCutoff = bits.openRiseCutoffTool;
    shop.radii.boxRoute = bits.boxRouteRadius;
    shop.radii.boxCutoff = bits.cutoffRadius;
    shop.radii.miterCut = stringer.miterRisePage.routerRadius;
    shop.radii.miterRiseStringer = stringer.miterRisePage.cutoffRadius;
    shop.radii.open = stringer.openPage.bitRadius;
    shop.radii.openRiseStep = bits.openRiseStepRadius;
    shop.radii.openRiseCutoff = bits.openRiseCutoffRadius;
    auto add = [&](const std::string& command) {
        std::string text = trimmed(command);
        if (!text.empty())
            shop.commands.push_back(std::move(text));
    };
    add(setup.startCommand);
    add(setup.endCommand);
    for (const std::string& zone : setup.vacZoneLeft)
        add(zone);
    for (const std::string& zone : setup.vacZoneRight)
        add(zone);
    add(setup.leftVacOff);
    add(setup.rightVacOff);
    shop.rapidRate = rapidRate;
    shop.toolChangeTime = toolChangeTime;
    return shop;
}

const CheckFinding* CheckResult::firstError() const
{
    for (const CheckFinding& finding : findings)
        if (finding.severity == CheckSeverity::Error)
            return &finding;
    return nullptr;
}

namespace {

// The program a section header opens, and the section a feed move belongs to.
enum class ProgramKind { None, Box, Open, MiterRise, MiterCut, OpenRise };
enum class Section { None, BoxRoute, BoxCutoff, MiterCut, MiterRiseStringer, Open, OpenRiseStep, OpenRiseCutoff, Drills };

const char* sectionName(Section section)
{
    switch (section) {
    case Section::BoxRoute: return "the box routing";
    case Section::BoxCutoff: return "the cut-off";
    case Section::MiterCut: return "the miter cut";
    case Section::MiterRiseStringer: return "the miter-rise stringer";
    case Section::Open: return "the open stringer";
    case Section::OpenRiseStep: return "the open rise housings";
    case Section::OpenRiseCutoff: return "the open rise cut-off";
    case Section::Drills: return "the drilling";
    case Section::None: break;
    }
    return "this part of the program";
}

enum HeadBits : int { kZ = 1, kW = 2 };
const char* headName(int head) { return head == 0 ? "Z head" : "W head"; }

struct Head {
    double x = 0.0; // table X (the W head's U)
    double z = 0.0;
    bool knownX = false;
    bool knownZ = false;
    bool hasTool = false;
    int tool = 0;
    bool running = false;
    bool drilling = false;
};

class Player {
public:
    Player(const CheckShop& shop, std::vector<PlayedMove>* moves, const PlayedLineObserver* observer = nullptr)
        : m_shop(shop), m_observer(observer), m_moves(moves)
    {
    }

    void play(std::string_view program)
    {
        size_t pos = 0;
        while (pos < program.size()) {
            size_t end = program.find('\n', pos);
            if (end == std::string_view::npos)
                end = program.size();
            const std::string_view text = program.substr(pos, end - pos);
            ++m_lineNumber;
            m_text = text;
            if (!m_text.empty() && m_text.back() == '\r')
                m_text.remove_suffix(1);
            const ProgramLine line = ReadProgramLine(text);
            m_moveHeads = 0;
            m_retracted = 0;
            playLine(line);
            if (m_observer)
                observe(line);
            if (m_text.find_first_not_of(" \t") != std::string_view::npos) {
                m_lastLine = m_lineNumber;
                m_lastText = m_text;
            }
            pos = end + 1;
        }
        finish();
    }

    CheckResult result()
    {
        CheckFigures& f = m_result.figures;
        f.lines = m_lineNumber;
        f.runSeconds = m_feedSeconds + m_rapidSeconds + f.toolChanges * m_shop.toolChangeTime + f.dwellSeconds;
        return std::move(m_result);
    }

private:
    // Tells the observer what the line was and where it left the machine.
    void observe(const ProgramLine& line)
    {
        PlayedLine p;
        p.line = m_lineNumber;
        p.kind = line.kind;
        p.text = m_text;
        p.comment = line.comment;
        p.shopCommand = line.kind == LineKind::Unknown && isShopCommand(line.code);
        p.work = m_work;
        p.heads = m_moveHeads;
        for (int head = 0; head < 2; ++head) {
            const Head& h = m_heads[head];
            p.setX[head] = m_moved.setX[head];
            p.setZ[head] = m_moved.setZ[head];
            p.retracted[head] = (m_retracted & (1 << head)) != 0;
            p.x[head] = h.x;
            p.z[head] = h.z;
            p.knownX[head] = h.knownX;
            p.knownZ[head] = h.knownZ;
            p.hasTool[head] = h.hasTool;
            p.tool[head] = h.tool;
            p.running[head] = h.running;
            p.drilling[head] = h.drilling;
        }
        p.offsetX[0] = m_offset.x;
        p.offsetX[1] = m_offset.u;
        p.setY = m_moved.setY;
        p.y = m_y;
        p.knownY = m_knownY;
        p.feed = m_feed;
        p.haveFeed = m_haveFeed;
        if (line.kind == LineKind::Dwell) {
            const ProgramWord* w = line.word('P');
            p.dwell = w ? std::max(0.0, w->value) : 0.0;
        }
        (*m_observer)(p);
        m_moved = {};
    }

    void add(CheckSeverity severity, CheckHead head, std::string message, CheckMove move = {}, int line = 0,
             std::string_view text = {})
    {
        if (severity == CheckSeverity::Error) {
            ++m_result.errors;
            m_lineHasError = true;
        } else {
            ++m_result.warnings;
        }
        if (m_result.findings.size() >= kMaxKeptFindings)
            return;
        m_result.findings.push_back({severity, line > 0 ? line : m_lineNumber, head,
                                     std::string(line > 0 ? text : m_text), std::move(message), move, {}});
    }
    // One error a line: the first thing that goes wrong on it. message is the sentence,
    // or what makes it: a sentence is only formatted for a finding that is kept.
    template <class Message>
    void error(CheckHead head, Message&& message, CheckMove move = {})
    {
        if (m_lineHasError)
            return;
        if (m_result.findings.size() >= kMaxKeptFindings) {
            add(CheckSeverity::Error, head, std::string(), move);
        } else if constexpr (std::is_invocable_v<Message>) {
            add(CheckSeverity::Error, head, message(), move);
        } else {
            add(CheckSeverity::Error, head, std::string(std::forward<Message>(message)), move);
        }
    }

    bool isShopCommand(std::string_view code) const
    {
        return std::any_of(m_shop.commands.begin(), m_shop.commands.end(),
                           [&](const std::string& command) { return command == code; });
    }

    // Every number of a line this system writes is finite and within the shop's reach.
    bool numbersSound(const ProgramLine& line)
    {
        for (size_t i = 0; i < line.wordCount; ++i) {
            const ProgramWord& w = line.words[i];
            if (!w.hasValue)
                continue;
            if (!std::isfinite(w.value)) {
                error(CheckHead::None, [&] {
                    return cformat("The number %.*s is not a number the machine can go to.",
                                   static_cast<int>(w.text.size()), w.text.data());
                });
                return false;
            }
            if (std::fabs(w.value) > kLargestNumber) {
                error(CheckHead::None, [&] {
                    return cformat("The number %.*s is beyond the \xC2\xB1" "10,000 any program of this shop reaches.",
                                   static_cast<int>(w.text.size()), w.text.data());
                });
                return false;
            }
        }
        return true;
    }

    void playLine(const ProgramLine& line)
    {
        m_lineHasError = false;
        if (line.kind == LineKind::Unknown) {
            if (isShopCommand(line.code))
                return;
            if (line.badWord.empty())
                error(CheckHead::None, "Unknown line: not a line of this controller's programs.");
            else
                error(CheckHead::None, [&] {
                    return cformat("Unknown word %.*s: the check does not guess what it does.",
                                   static_cast<int>(line.badWord.size()), line.badWord.data());
                });
            return;
        }
        if (!numbersSound(line))
            return;
        switch (line.kind) {
        case LineKind::Comment:
            section(line.comment);
            break;
        case LineKind::Rapid:
        case LineKind::Feed:
            move(line, line.kind == LineKind::Feed);
            break;
        case LineKind::Dwell:
            if (const ProgramWord* p = line.word('P'))
                m_result.figures.dwellSeconds += std::max(0.0, p->value);
            break;
        case LineKind::Machine:
            machineMove(line);
            break;
        case LineKind::ClearOffsets:
            m_work = false;
            break;
        case LineKind::SetOffsets:
            setOffsets(line);
            break;
        case LineKind::SpindleBoth:
            m_heads[0].running = m_heads[1].running = true;
            break;
        case LineKind::SpindleZ:
            m_heads[0].running = true;
            break;
        case LineKind::SpindleW:
            m_heads[1].running = true;
            break;
        case LineKind::SpindleStop:
            m_heads[0].running = m_heads[1].running = false;
            break;
        case LineKind::DrillBoth:
            drill(kZ | kW);
            break;
        case LineKind::DrillZ:
            drill(kZ);
            break;
        case LineKind::DrillW:
            drill(kW);
            break;
        case LineKind::DrillEnd:
            m_heads[0].drilling = m_heads[1].drilling = false;
            break;
        case LineKind::FeedRate:
            setFeed(line.words[0].value);
            break;
        case LineKind::Tool:
            tool(line.words[0]);
            break;
        // The work system (G54, and G55/G56 of the drills, whose small offset from the
        // spindle is the controller's own: the check drills where the spindle stands) and
        // absolute mode change nothing the check follows.
        case LineKind::WorkSystem:
        case LineKind::Absolute:
        case LineKind::Blank:
        case LineKind::Unknown:
            break;
        }
    }

    void section(std::string_view name)
    {
        auto starts = [&](std::string_view key) { return name.substr(0, key.size()) == key; };
        if (starts("Box Stringer")) {
            m_kind = ProgramKind::Box;
            m_section = Section::BoxRoute;
        } else if (starts("Open Stringer")) {
            m_kind = ProgramKind::Open;
            m_section = Section::Open;
        } else if (starts("MiterRise Stringer")) {
            m_kind = ProgramKind::MiterRise;
            m_section = Section::MiterRiseStringer;
        } else if (starts("Miter Cut")) {
            m_kind = ProgramKind::MiterCut;
            m_section = Section::MiterCut;
        } else if (starts("Open Rise Stringer")) {
            m_kind = ProgramKind::OpenRise;
            m_section = Section::OpenRiseCutoff;
        } else if (name == "Step") {
            switch (m_kind) {
            case ProgramKind::Box: m_section = Section::BoxRoute; break;
            case ProgramKind::Open: m_section = Section::Open; break;
            case ProgramKind::MiterRise: m_section = Section::MiterRiseStringer; break;
            case ProgramKind::MiterCut: m_section = Section::MiterCut; break;
            case ProgramKind::OpenRise: m_section = Section::OpenRiseStep; break;
            case ProgramKind::None: break;
            }
        } else if (name == "Top Cutoff" || name == "Bottom Cutoff") {
            // A box stringer's cut-off files follow it without a header of their own.
            m_section = m_kind == ProgramKind::OpenRise ? Section::OpenRiseCutoff : Section::BoxCutoff;
        } else if (name == "Drills") {
            m_section = Section::Drills;
        }
    }

    bool requiredTool(int& tool) const
    {
        const SectionTools& t = m_shop.tools;
        switch (m_section) {
        case Section::BoxRoute: tool = t.boxRoute; return true;
        case Section::BoxCutoff: tool = t.boxCutoff; return true;
        case Section::MiterCut: tool = t.miterCut; return true;
        case Section::MiterRiseStringer: tool = t.miterRiseStringer; return true;
        case Section::Open: tool = t.open; return true;
        case Section::OpenRiseStep: tool = t.openRiseStep; return true;
        case Section::OpenRiseCutoff: tool = t.openRiseCutoff; return true;
        case Section::Drills:
        case Section::None: break;
        }
        return false;
    }

    double sectionRadius() const
    {
        const SectionRadii& r = m_shop.radii;
        switch (m_section) {
        case Section::BoxRoute: return r.boxRoute;
        case Section::BoxCutoff: return r.boxCutoff;
        case Section::MiterCut: return r.miterCut;
        case Section::MiterRiseStringer: return r.miterRiseStringer;
        case Section::Open: return r.open;
        case Section::OpenRiseStep: return r.openRiseStep;
        case Section::OpenRiseCutoff: return r.openRiseCutoff;
        case Section::Drills:
        case Section::None: break;
        }
        return 0.0;
    }

    void setFeed(double rate)
    {
        m_feed = rate;
        m_haveFeed = true;
    }

    void tool(const ProgramWord& word)
    {
        // A tool is addressed by its number for both heads, + 10 in the Z head and + 20 in
        // the W head: T0 ... T29.
        const double value = word.value;
        if (value < 0.0 || value >= 30.0 || value != std::floor(value)) {
            error(CheckHead::None, [&] {
                return cformat("Unknown word %.*s: tool words run from T0 to T29.", static_cast<int>(word.text.size()),
                               word.text.data());
            });
            return;
        }
        const int n = static_cast<int>(value);
        const int heads = n < 10 ? (kZ | kW) : n < 20 ? kZ : kW;
        for (int head = 0; head < 2; ++head) {
            if (!(heads & (1 << head)))
                continue;
            m_heads[head].hasTool = true;
            m_heads[head].tool = n % 10;
            ++m_result.figures.heads[head].toolChanges;
        }
        ++m_result.figures.toolChanges;
    }

    void drill(int heads)
    {
        for (int head = 0; head < 2; ++head) {
            if (heads & (1 << head)) {
                m_heads[head].drilling = true;
                ++m_result.figures.heads[head].holes;
            }
        }
    }

    void setOffsets(const ProgramLine& line)
    {
        // After the G92 of an end move the offsets start again from 0.
        if (!m_work)
            m_offset = {};
        for (size_t i = 0; i < line.wordCount; ++i) {
            const ProgramWord& w = line.words[i];
            switch (w.letter) {
            case 'X': m_offset.x = w.value; break;
            case 'U': m_offset.u = w.value; break;
            case 'Y': m_offset.y = w.value; break;
            case 'Z': m_offset.z = w.value; break;
            case 'W': m_offset.w = w.value; break;
            default: break;
            }
        }
        m_work = true;
    }

    // G53: positions in machine coordinates (the home and park positions, which may lie
    // off the table; only their numbers are checked). A bare Z or W retracts the head to
    // the top of its travel, a height the check does not know.
    void machineMove(const ProgramLine& line)
    {
        Target target;
        for (size_t i = 0; i < line.wordCount; ++i) {
            const ProgramWord& w = line.words[i];
            switch (w.letter) {
            case 'X': target.x[0] = w.value; target.setX[0] = true; break;
            case 'U': target.x[1] = w.value; target.setX[1] = true; break;
            case 'Y': target.y = w.value; target.setY = true; break;
            case 'Z':
            case 'W': {
                Head& head = m_heads[w.letter == 'Z' ? 0 : 1];
                if (w.hasValue) {
                    target.z[w.letter == 'Z' ? 0 : 1] = w.value;
                    target.setZ[w.letter == 'Z' ? 0 : 1] = true;
                } else {
                    head.knownZ = false;
                    m_retracted |= w.letter == 'Z' ? kZ : kW;
                }
                break;
            }
            default: break;
            }
        }
        const int heads = (target.setX[0] || target.setZ[0] ? kZ : 0) | (target.setX[1] || target.setZ[1] ? kW : 0);
        m_moveHeads = heads != 0 ? heads : (target.setY ? m_lastHeads : 0);
        m_moved = target;
        if (m_moves)
            record(target, heads != 0 ? heads : (target.setY ? m_lastHeads : 0), false, true);
        travel(target, heads != 0 ? heads : (target.setY ? m_lastHeads : 0), false);
    }

    struct Target {
        double x[2] = {0.0, 0.0};
        double z[2] = {0.0, 0.0};
        double y = 0.0;
        bool setX[2] = {false, false};
        bool setZ[2] = {false, false};
        bool setY = false;
    };

    // The move about to be made, in table coordinates, for the cut simulation.
    void record(const Target& target, int heads, bool feed, bool machine)
    {
        PlayedMove m;
        m.line = m_lineNumber;
        m.heads = heads;
        m.feed = feed;
        m.machine = machine;
        m.knownY = m_knownY;
        m.y0 = m_knownY ? m_y : target.y;
        m.y1 = target.setY ? target.y : m.y0;
        const double radius = sectionRadius();
        for (int head = 0; head < 2; ++head) {
            const Head& h = m_heads[head];
            m.knownX[head] = h.knownX;
            m.knownZ[head] = h.knownZ;
            m.x0[head] = h.knownX ? h.x : target.x[head];
            m.x1[head] = target.setX[head] ? target.x[head] : m.x0[head];
            m.z0[head] = h.knownZ ? h.z : target.z[head];
            m.z1[head] = target.setZ[head] ? target.z[head] : m.z0[head];
            m.knownZAfter[head] = target.setZ[head] || h.knownZ;
            m.knownXAfter[head] = target.setX[head] || h.knownX;
            m.drilling[head] = h.drilling;
            m.cuts[head] = h.hasTool && h.running && !h.drilling;
            m.radius[head] = radius;
            m.machineX[head] = m_machineX[head];
            if (target.setX[head])
                m_machineX[head] = machine;
        }
        m_moves->push_back(m);
    }

    void move(const ProgramLine& line, bool feed)
    {
        if (const ProgramWord* f = line.word('F'))
            setFeed(f->value);
        const bool work = m_work;
        Target target;
        for (size_t i = 0; i < line.wordCount; ++i) {
            const ProgramWord& w = line.words[i];
            switch (w.letter) {
            case 'X': target.x[0] = w.value + (work ? m_offset.x : 0.0); target.setX[0] = true; break;
            case 'U': target.x[1] = w.value + (work ? m_offset.u : 0.0); target.setX[1] = true; break;
            case 'Y': target.y = w.value + (work ? m_offset.y : 0.0); target.setY = true; break;
            case 'Z': target.z[0] = w.value + (work ? m_offset.z : 0.0); target.setZ[0] = true; break;
            case 'W': target.z[1] = w.value + (work ? m_offset.w : 0.0); target.setZ[1] = true; break;
            default: break;
            }
        }
        int heads = (target.setX[0] || target.setZ[0] ? kZ : 0) | (target.setX[1] || target.setZ[1] ? kW : 0);
        if (heads == 0) {
            if (!target.setY)
                return; // a feed rate alone
            heads = m_lastHeads;
        }
        m_lastHeads = heads;
        m_anyMotion = true;
        m_endMove = !work;

        if (feed) {
            if (!m_haveFeed && !m_warnedFeed) {
                m_warnedFeed = true;
                add(CheckSeverity::Warning, CheckHead::None,
                    "A feed move before any feed rate: the controller cuts it at the last feed rate it had.");
            }
            checkCutting(heads, target);
        }
        if (work)
            checkTable(heads, target);
        m_moveHeads = heads;
        m_moved = target;
        if (m_moves)
            record(target, heads, feed, !work);
        travel(target, heads, feed);
    }

    CheckMove moveOf(int head, const Target& target) const
    {
        const Head& h = m_heads[head];
        CheckMove move;
        move.present = true;
        move.fromX = h.knownX ? h.x : (target.setX[head] ? target.x[head] : 0.0);
        move.fromY = m_knownY ? m_y : (target.setY ? target.y : 0.0);
        move.toX = target.setX[head] ? target.x[head] : move.fromX;
        move.toY = target.setY ? target.y : move.fromY;
        return move;
    }

    // A feed move cuts: every head it moves holds its section's tool in a running spindle
    // (a head in a drill cycle drills with the drill instead).
    void checkCutting(int heads, const Target& target)
    {
        int needed = 0;
        const bool needsTool = requiredTool(needed);
        for (int head = 0; head < 2; ++head) {
            if (!(heads & (1 << head)))
                continue;
            const Head& h = m_heads[head];
            if (h.drilling)
                continue;
            const CheckHead which = head == 0 ? CheckHead::Z : CheckHead::W;
            if (!h.hasTool)
                error(which, [&] { return cformat("The %s feeds with no tool loaded.", headName(head)); },
                      moveOf(head, target));
            else if (!h.running)
                error(which, [&] { return cformat("The %s feeds with its spindle stopped.", headName(head)); },
                      moveOf(head, target));
            else if (needsTool && h.tool != needed)
                error(which,
                      [&] {
                          return cformat("The %s holds tool %d, but %s cuts with tool %d.", headName(head), h.tool,
                                         sectionName(m_section), needed);
                      },
                      moveOf(head, target));
        }
    }

    void checkTable(int heads, const Target& target)
    {
        for (int head = 0; head < 2; ++head) {
            if (!(heads & (1 << head)))
                continue;
            // Only what the move goes to: a plunge of a head parked off the table, or a
            // move along Y of one standing off it, takes it nowhere new.
            const double x = target.x[head];
            const double y = target.y;
            const double t = kTableTolerance;
            const bool offX = target.setX[head] && (x < m_shop.minX - t || x > m_shop.maxX + t);
            const bool offY = target.setY && (y < m_shop.minY - t || y > m_shop.maxY + t);
            if (!offX && !offY)
                continue;
            const size_t kept = m_result.findings.size();
            error(head == 0 ? CheckHead::Z : CheckHead::W,
                  [&] {
                      const std::string where =
                          offY ? cformat("Y %.3f", y) : cformat("%s %.3f", head == 0 ? "X" : "U", x);
                      const std::string range = offY ? cformat("%.3f to %.3f", m_shop.minY, m_shop.maxY)
                                                     : cformat("%.3f to %.3f", m_shop.minX, m_shop.maxX);
                      return cformat("The %s leaves the table: %s on the table, which runs from %s.", headName(head),
                                     where.c_str(), range.c_str());
                  },
                  moveOf(head, target));
            if (m_result.findings.size() > kept && m_work) {
                // The program's own word beside the table position it comes to, where the
                // work offset parts them.
                const char* letter = offY ? "Y" : head == 0 ? "X" : "U";
                const double table = offY ? y : x;
                const double word = table - (offY ? m_offset.y : head == 0 ? m_offset.x : m_offset.u);
                if (cformat("%.3f", word) != cformat("%.3f", table))
                    m_result.findings.back().numbers =
                        cformat("program %s %.3f, on the table %.3f", letter, word, table);
            }
        }
        if (target.setY && (!m_result.figures.anyTableY || target.y > m_result.figures.maxTableY)) {
            m_result.figures.maxTableY = target.y;
            m_result.figures.anyTableY = true;
        }
    }

    // Moves the heads, adding the lengths and times (a move of both heads takes as long
    // as the longer of the two).
    void travel(const Target& target, int heads, bool feed)
    {
        double longest = 0.0;
        const double dy = target.setY && m_knownY ? target.y - m_y : 0.0;
        for (int head = 0; head < 2; ++head) {
            Head& h = m_heads[head];
            const bool moves = heads & (1 << head);
            const double dx = target.setX[head] && h.knownX ? target.x[head] - h.x : 0.0;
            const double dz = target.setZ[head] && h.knownZ ? target.z[head] - h.z : 0.0;
            if (moves) {
                const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
                longest = std::max(longest, length);
                HeadFigures& f = m_result.figures.heads[head];
                (feed ? f.cutLength : f.rapidLength) += length;
                if (feed && !h.drilling && target.setZ[head] && (!h.knownZ || target.z[head] < h.z))
                    ++f.plunges;
            }
            if (target.setX[head]) {
                h.x = target.x[head];
                h.knownX = true;
            }
            if (target.setZ[head]) {
                h.z = target.z[head];
                h.knownZ = true;
            }
        }
        if (target.setY) {
            m_y = target.y;
            m_knownY = true;
        }
        if (feed) {
            if (m_haveFeed && m_feed > 0.0)
                m_feedSeconds += longest / m_feed * 60.0;
        } else if (m_shop.rapidRate > 0.0) {
            m_rapidSeconds += longest / m_shop.rapidRate * 60.0;
        }
    }

    void finish()
    {
        for (int head = 0; head < 2; ++head) {
            if (m_heads[head].running) {
                add(CheckSeverity::Warning, head == 0 ? CheckHead::Z : CheckHead::W,
                    cformat("The program ends with the %s's spindle running.", headName(head)), {}, m_lastLine,
                    m_lastText);
            }
        }
        if (m_anyMotion && !m_endMove)
            add(CheckSeverity::Warning, CheckHead::None,
                "The program ends without its end move: the heads stay where the last cut left them.", {},
                m_lastLine, m_lastText);
    }

    struct Offsets {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double w = 0.0;
        double u = 0.0;
    };

    const CheckShop& m_shop;
    const PlayedLineObserver* m_observer = nullptr;
    int m_moveHeads = 0;  // the heads the line being played moved
    int m_retracted = 0;  // the heads a bare G53 Z or W of that line retracted
    Target m_moved;       // what that line's move gave
    std::vector<PlayedMove>* m_moves = nullptr;
    bool m_machineX[2] = {false, false}; // each head's X was last set in machine coordinates
    CheckResult m_result;
    int m_lineNumber = 0;
    std::string_view m_text;
    bool m_lineHasError = false;
    int m_lastLine = 0;
    std::string_view m_lastText;

    Head m_heads[2];
    double m_y = 0.0;
    bool m_knownY = false;
    Offsets m_offset;
    bool m_work = true; // work coordinates (G92.1); false after a G92: machine coordinates
    int m_lastHeads = kZ;
    bool m_anyMotion = false;
    bool m_endMove = false;

    ProgramKind m_kind = ProgramKind::None;
    Section m_section = Section::None;
    double m_feed = 0.0;
    bool m_haveFeed = false;
    bool m_warnedFeed = false;
    double m_feedSeconds = 0.0;
    double m_rapidSeconds = 0.0;
};

} // namespace

CheckResult CheckProgram(std::string_view program, const CheckShop& shop, std::vector<PlayedMove>* moves)
{
    Player player(shop, moves);
    player.play(program);
    return player.result();
}

CheckResult CheckProgram(std::string_view program, const CheckShop& shop, const PlayedLineObserver& observer)
{
    Player player(shop, nullptr, &observer);
    player.play(program);
    return player.result();
}

} // namespace torvelix
