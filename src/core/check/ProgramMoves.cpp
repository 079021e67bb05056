/*
 * Turns the motion lines of a program into head positions, path lengths and times, and checks
 * cutting moves against the loaded tools and the table. A G0, G1 or G53 line is first gathered
 * into a Target, whose flags tell which axes were given. The checks read it, record() copies it
 * for the cut simulation, and travel() comes last and stores the new position. That order matters,
 * because the checks and the record take the start of the move from the state that travel()
 * overwrites. G53 moves skip the checks, and moves made with the offsets cleared skip the table
 * check.
 */
#include "check/ProgramPlayer.h"

#include "util/CText.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace torvelix::play {

// G53: positions in machine coordinates (the home and park positions, which may lie
// off the table; only their numbers are checked). A bare Z or W retracts the head to
// the top of its travel, a height the check does not know.
void ProgramPlayer::machineMove(const ProgramLine& line)
{
    // No work offset is added here, even while one is set. m_lastHeads, m_anyMotion and m_endMove
    // stay as they were, so a G53 line does not count as an end move in finish().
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
                // With the height forgotten, the next Z move adds no vertical length in travel().
                // No setZ flag is raised either, so a line with nothing but a bare Z moves no
                // head; m_retracted alone tells the observer of it.
                head.knownZ = false;
                m_retracted |= w.letter == 'Z' ? kZ : kW;
            }
            break;
        }
        default: break;
        }
    }
    // X or Z selects kZ, U or W selects kW. A Y word alone names no head, so the move goes to the
    // heads that the last G0 or G1 move used.
    const int heads = (target.setX[0] || target.setZ[0] ? kZ : 0) | (target.setX[1] || target.setZ[1] ? kW : 0);
    m_moveHeads = heads != 0 ? heads : (target.setY ? m_lastHeads : 0);
    m_moved = target;
    if (m_moves)
        record(target, heads != 0 ? heads : (target.setY ? m_lastHeads : 0), false, true);
    travel(target, heads != 0 ? heads : (target.setY ? m_lastHeads : 0), false);
}

// The move about to be made, in table coordinates, for the cut simulation.
void ProgramPlayer::record(const Target& target, int heads, bool feed, bool machine)
{
    PlayedMove m;
    m.line = m_lineNumber;
    m.heads = heads;
    m.feed = feed;
    m.machine = machine;
    // A start that is not known is taken to be the target, which gives the record no length on
    // that axis; the known flags tell such a start from a real one. An axis the line does not give
    // ends where it began.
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
        // This tells that a tool is turning, also on a rapid move. The tool number is not
        // compared, so a wrong tool is still recorded with the radius of the section.
        m.cuts[head] = h.hasTool && h.running && !h.drilling;
        m.radius[head] = radius;
        // The record gets the flag as it stood before this move: whether the head's last X was
        // given in a G53 line or with the offsets cleared. The copy must come before the update
        // below.
        m.machineX[head] = m_machineX[head];
        if (target.setX[head])
            m_machineX[head] = machine;
    }
    m_moves->push_back(m);
}

void ProgramPlayer::move(const ProgramLine& line, bool feed)
{
    // The rate is stored before the motion, so travel() already times this line with it, and a G1
    // that brings its own F raises no missing feed warning.
    if (const ProgramWord* f = line.word('F'))
        setFeed(f->value);
    const bool work = m_work;
    Target target;
    for (size_t i = 0; i < line.wordCount; ++i) {
        const ProgramWord& w = line.words[i];
        switch (w.letter) {
        // The offset turns the program's word into a table position: with an X offset of 10,
        // X-1.25 goes to 8.75. After a G92 the word is taken as it stands.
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
    // Kept for a later line with Y alone. m_endMove follows the latest move, so a work move after
    // an end move makes it false again and finish() will warn.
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

// Builds the path shown with a finding, in X and Y. It must run before travel(), while the head
// still holds its start. An unknown start falls back to the target, and to 0 when the line does
// not give that axis.
CheckMove ProgramPlayer::moveOf(int head, const Target& target) const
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
void ProgramPlayer::checkCutting(int heads, const Target& target)
{
    // needed stays 0 in a section without a tool of its own, and needsTool then keeps it from
    // being compared.
    int needed = 0;
    const bool needsTool = requiredTool(needed);
    for (int head = 0; head < 2; ++head) {
        if (!(heads & (1 << head)))
            continue;
        const Head& h = m_heads[head];
        if (h.drilling)
            continue;
        const CheckHead which = head == 0 ? CheckHead::Z : CheckHead::W;
        // The first failure hides the others: a head with no tool is not also reported for a
        // stopped spindle or a wrong tool number.
        if (!h.hasTool)
            error(which, [&] { return CFormat("The %s feeds with no tool loaded.", headName(head)); },
                  moveOf(head, target));
        else if (!h.running)
            error(which, [&] { return CFormat("The %s feeds with its spindle stopped.", headName(head)); },
                  moveOf(head, target));
        else if (needsTool && h.tool != needed)
            error(which,
                  [&] {
                      return CFormat("The %s holds tool %d, but %s cuts with tool %d.", headName(head), h.tool,
                                     sectionName(m_section), needed);
                  },
                  moveOf(head, target));
    }
}

void ProgramPlayer::checkTable(int heads, const Target& target)
{
    for (int head = 0; head < 2; ++head) {
        if (!(heads & (1 << head)))
            continue;
        // Only what the move goes to: a plunge of a head parked off the table, or a
        // move along Y of one standing off it, takes it nowhere new.
        const double x = target.x[head];
        const double y = target.y;
        // A position up to t beyond an edge still passes, at both ends of both axes. When X and Y
        // are both off, the finding names Y.
        const double t = kTableTolerance;
        const bool offX = target.setX[head] && (x < m_shop.minX - t || x > m_shop.maxX + t);
        const bool offY = target.setY && (y < m_shop.minY - t || y > m_shop.maxY + t);
        if (!offX && !offY)
            continue;
        // The count tells whether error() kept a new finding, since add() stops keeping them at
        // kMaxKeptFindings. Without this test the numbers below could be written into an older
        // finding.
        const size_t kept = m_result.findings.size();
        error(head == 0 ? CheckHead::Z : CheckHead::W,
              [&] {
                  const std::string where =
                      offY ? CFormat("Y %.3f", y) : CFormat("%s %.3f", head == 0 ? "X" : "U", x);
                  const std::string range = offY ? CFormat("%.3f to %.3f", m_shop.minY, m_shop.maxY)
                                                 : CFormat("%.3f to %.3f", m_shop.minX, m_shop.maxX);
                  return CFormat("The %s leaves the table: %s on the table, which runs from %s.", headName(head),
                                 where.c_str(), range.c_str());
              },
              moveOf(head, target));
        if (m_result.findings.size() > kept && m_work) {
            // The program's own word beside the table position it comes to, where the
            // work offset parts them.
            const char* letter = offY ? "Y" : head == 0 ? "X" : "U";
            // The offset is taken off again to get the program's word: table position 130 with an
            // offset of 10 was written as 120. Comparing the printed texts leaves the note out
            // when both would read the same to three decimals.
            const double table = offY ? y : x;
            const double word = table - (offY ? m_offset.y : head == 0 ? m_offset.x : m_offset.u);
            if (CFormat("%.3f", word) != CFormat("%.3f", table))
                m_result.findings.back().numbers =
                    CFormat("program %s %.3f, on the table %.3f", letter, word, table);
        }
    }
    // Positions off the table count too. anyTableY lets the first Y in even when it is below the
    // figure's starting value.
    if (target.setY && (!m_result.figures.anyTableY || target.y > m_result.figures.maxTableY)) {
        m_result.figures.maxTableY = target.y;
        m_result.figures.anyTableY = true;
    }
}

// Moves the heads, adding the lengths and times (a move of both heads takes as long
// as the longer of the two).
void ProgramPlayer::travel(const Target& target, int heads, bool feed)
{
    double longest = 0.0;
    // Worked out once, before m_y changes, so both heads get the same Y distance. An axis with an
    // unknown start adds no length.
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
            // A plunge is a feed to a lower Z, or to a given Z from an unknown height, as after a
            // retract. Drill cycles are left out here; drill() counts those as holes.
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
        // Rates are per minute, hence the 60: a length of 50 at a rate of 100 takes 30 seconds. A
        // rate of 0 or less adds no time, which also keeps the division from a zero.
        if (m_haveFeed && m_feed > 0.0)
            m_feedSeconds += longest / m_feed * 60.0;
    } else if (m_shop.rapidRate > 0.0) {
        m_rapidSeconds += longest / m_shop.rapidRate * 60.0;
    }
}

} // namespace torvelix::play
