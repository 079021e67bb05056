/*
 * Plays a program line by line on a model of the machine, gathering findings and figures on the
 * way. play() reads each line into words, playLine() changes the state of heads, offsets, feed
 * rate and section, and the observer, when there is one, then gets the state the line left behind.
 * The bracketed section names decide which tool and which cutter radius the motion code expects.
 * Findings go through add(), which counts them and keeps a limited number. result() closes the
 * figures and gives the whole result away, so it belongs after play().
 */
#include "check/ProgramPlayer.h"

#include "settings/MachineSetup.h"
#include "util/CText.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>

namespace torvelix::play {

// Splits the text at '\n'. A last line without a line end is still played, and a line end at the
// very end adds no empty line: "M5\n" is one line.
void ProgramPlayer::play(std::string_view program)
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
        // Reset for each line, because lines that move nothing do not touch them and the observer
        // would otherwise see the heads of an earlier move.
        m_moveHeads = 0;
        m_retracted = 0;
        playLine(line);
        if (m_observer)
            observe(line);
        // Remembers the last line that is not blank, so that the findings of finish() point at
        // real text and not at empty lines at the end.
        if (m_text.find_first_not_of(" \t") != std::string_view::npos) {
            m_lastLine = m_lineNumber;
            m_lastText = m_text;
        }
        pos = end + 1;
    }
    finish();
}

// Moves the result out, so a second call would not get the findings again. A tool word for both
// heads costs one change time, since the total counts words and not heads.
CheckResult ProgramPlayer::result()
{
    CheckFigures& f = m_result.figures;
    f.lines = m_lineNumber;
    f.runSeconds = m_feedSeconds + m_rapidSeconds + f.toolChanges * m_shop.toolChangeTime + f.dwellSeconds;
    return std::move(m_result);
}

// Tells the observer what the line was and where it left the machine.
void ProgramPlayer::observe(const ProgramLine& line)
{
    // Runs after playLine(), so positions, tools and spindles are those after the line. x, z and y
    // hold the last stored numbers even when their known flag is false; a reader must look at the
    // flag first.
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
    // Without this, a later line that moves nothing would report the axes set by this one.
    m_moved = {};
}

void ProgramPlayer::add(CheckSeverity severity, CheckHead head, std::string message, CheckMove move, int line,
         std::string_view text)
{
    // Counting comes before the limit below, so errors and warnings stay right when there are more
    // than kMaxKeptFindings of them.
    if (severity == CheckSeverity::Error) {
        ++m_result.errors;
        m_lineHasError = true;
    } else {
        ++m_result.warnings;
    }
    if (m_result.findings.size() >= kMaxKeptFindings)
        return;
    // A line above 0 places the finding on that line with the text passed along, as finish() does;
    // otherwise it belongs to the line now being played.
    m_result.findings.push_back({severity, line > 0 ? line : m_lineNumber, head,
                                 std::string(line > 0 ? text : m_text), std::move(message), move, {}});
}

bool ProgramPlayer::isShopCommand(std::string_view code) const
{
    // The whole code of the line must match, letter for letter; a command with one more word is
    // not recognised.
    return std::any_of(m_shop.commands.begin(), m_shop.commands.end(),
                       [&](const std::string& command) { return command == code; });
}

// Every number of a line this system writes is finite and within the shop's reach.
bool ProgramPlayer::numbersSound(const ProgramLine& line)
{
    // Stops at the first bad number. playLine() then drops the whole line, so no position, offset
    // or feed rate takes a value from it.
    for (size_t i = 0; i < line.wordCount; ++i) {
        const ProgramWord& w = line.words[i];
        if (!w.hasValue)
            continue;
        // This test must come first: a NaN compares false with the limit below and would pass it.
        if (!std::isfinite(w.value)) {
            error(CheckHead::None, [&] {
                return CFormat("The number %.*s is not a number the machine can go to.",
                               static_cast<int>(w.text.size()), w.text.data());
            });
            return false;
        }
        if (std::fabs(w.value) > kLargestNumber) {
            error(CheckHead::None, [&] {
                // The literal is split because a hex escape takes in all hex digits that follow:
                // joined, the 10 would become part of \xB1.
                return CFormat("The number %.*s is beyond the \xC2\xB1" "10,000 any program of this shop reaches.",
                               static_cast<int>(w.text.size()), w.text.data());
            });
            return false;
        }
    }
    return true;
}

void ProgramPlayer::playLine(const ProgramLine& line)
{
    m_lineHasError = false;
    if (line.kind == LineKind::Unknown) {
        // A command of the shop is accepted without a finding and changes nothing in the played
        // state.
        if (isShopCommand(line.code))
            return;
        if (line.badWord.empty())
            error(CheckHead::None, "Unknown line: not a line of this controller's programs.");
        else
            error(CheckHead::None, [&] {
                return CFormat("Unknown word %.*s: the check does not guess what it does.",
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
        // A dwell without P waits for the operator and adds no time; a negative P counts as 0.
        if (const ProgramWord* p = line.word('P'))
            m_result.figures.dwellSeconds += std::max(0.0, p->value);
        break;
    case LineKind::Machine:
        machineMove(line);
        break;
    case LineKind::ClearOffsets:
        // The offset values stay stored, but move() no longer adds them. setOffsets() relies on
        // m_work being false to know that it must start from 0.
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
        // On F and T lines the reader puts the word itself in words[0], so no search by letter is
        // needed.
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

// Headers are matched by their beginning, so more text may follow the name, while "Step", the
// cut-offs and "Drills" must match whole. A name that fits none of them is a plain note and leaves
// kind and section alone.
void ProgramPlayer::section(std::string_view name)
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
        // "Step" has no meaning of its own and takes its section from the last header. In an open
        // rise program the header selects the cut-off section and "Step" moves on to the step
        // section; before any header it changes nothing.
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
        // m_kind is kept, so a "Step" after the drills finds its way back to the section of its
        // program.
        m_section = Section::Drills;
    }
}

// Returns false for drills and before any section, and then leaves tool untouched. checkCutting()
// skips the comparison of tool numbers in that case.
bool ProgramPlayer::requiredTool(int& tool) const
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

// Gives record() the cutter radius by section, not by the tool a head really holds. Drills and
// lines before any section get 0.
double ProgramPlayer::sectionRadius() const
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

// Any rate sets m_haveFeed, even 0, so the warning in move() asks whether a rate was given and
// travel() checks that it is above 0.
void ProgramPlayer::setFeed(double rate)
{
    m_feed = rate;
    m_haveFeed = true;
}

void ProgramPlayer::tool(const ProgramWord& word)
{
    // A tool is addressed by its number for both heads, + 10 in the Z head and + 20 in
    // the W head: T0 ... T29.
    const double value = word.value;
    // Fractions are refused as well, so the cast below is exact. A refused word leaves the tools
    // of both heads as they were.
    if (value < 0.0 || value >= 30.0 || value != std::floor(value)) {
        error(CheckHead::None, [&] {
            return CFormat("Unknown word %.*s: tool words run from T0 to T29.", static_cast<int>(word.text.size()),
                           word.text.data());
        });
        return;
    }
    const int n = static_cast<int>(value);
    // T7 loads tool 7 in both heads, T12 tool 2 in the Z head and T25 tool 5 in the W head. T7
    // adds one change to each head but one to the total, so the heads' counts can add up to more
    // than the total.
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

// Each drill line counts one hole for each head it names. The drilling flag stays until the M66
// line clears it, and until then feeds of that head need no section tool and are not plunges.
void ProgramPlayer::drill(int heads)
{
    for (int head = 0; head < 2; ++head) {
        if (heads & (1 << head)) {
            m_heads[head].drilling = true;
            ++m_result.figures.heads[head].holes;
        }
    }
}

void ProgramPlayer::setOffsets(const ProgramLine& line)
{
    // After the G92 of an end move the offsets start again from 0.
    if (!m_work)
        m_offset = {};
    // Letters not given keep their offset while work offsets are on. With X10 Y5 set, a line with
    // Y8 alone leaves X10 Y8; after a G92 the same line gives X0 Y8.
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

// Runs once all lines are played, and gives warnings where the machine is left in a state a
// finished program should not leave. They are placed on the last line that is not blank.
void ProgramPlayer::finish()
{
    for (int head = 0; head < 2; ++head) {
        if (m_heads[head].running) {
            add(CheckSeverity::Warning, head == 0 ? CheckHead::Z : CheckHead::W,
                CFormat("The program ends with the %s's spindle running.", headName(head)), {}, m_lastLine,
                m_lastText);
        }
    }
    // A program without G0 or G1 motion needs no end move. Otherwise the last such move must have
    // been made with the offsets cleared by G92.
    if (m_anyMotion && !m_endMove)
        add(CheckSeverity::Warning, CheckHead::None,
            "The program ends without its end move: the heads stay where the last cut left them.", {},
            m_lastLine, m_lastText);
}

} // namespace torvelix::play
