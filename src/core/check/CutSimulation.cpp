/*
 * Runs a checked program's moves against the stock and gathers what it finds. SimulateCut builds
 * one simulator, whose constructor prepares the board, pin and stringer tables, and run then plays
 * the moves in order, so a move is judged only against cuts made before it. Findings go through
 * add into one shared result, and finish turns the recorded cuts into boards once the last move is
 * played. The free functions merge or query the results.
 */
#include "check/CutSimulator.h"

#include "util/CText.h"

#include <algorithm>
#include <string_view>

namespace torvelix {

// Shoelace sum: counter-clockwise rings add and clockwise holes subtract, so ring direction
// matters here. The ring (0,0), (2,0), (2,1), (0,1) sums to 4 and gives 2.
double RegionArea(const SimRegion& region)
{
    double area = 0.0;
    for (const SimRing& ring : region) {
        for (size_t i = 0, n = ring.size(); i < n; ++i) {
            const SimPoint& a = ring[i];
            // The modulo joins the last point back to the first, since a ring does not repeat it.
            const SimPoint& b = ring[(i + 1) % n];
            area += a.x * b.y - b.x * a.y;
        }
    }
    return area / 2.0;
}

CheckedProgram CheckProgramMoves(std::string_view program, const CheckShop& shop)
{
    CheckedProgram checked;
    checked.program = program;
    checked.check = CheckProgram(program, shop, &checked.moves);
    return checked;
}

CheckResult WithSimulation(const CheckResult& check, const SimulationResult& simulation)
{
    CheckResult merged = check;
    merged.errors += simulation.errors;
    merged.warnings += simulation.warnings;
    merged.findings.insert(merged.findings.end(), simulation.findings.begin(), simulation.findings.end());
    // Stable, so on one line the check's findings stay ahead of the simulation's. Sorting before
    // the cut below means the findings dropped are those latest in the program; the counts still
    // include them.
    std::stable_sort(merged.findings.begin(), merged.findings.end(),
                     [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
    if (merged.findings.size() > kMaxKeptFindings)
        merged.findings.resize(kMaxKeptFindings);
    return merged;
}

// The pointer refers into result.findings, so it is valid only while that result lives unchanged.
const CheckFinding* FirstSimulationError(const SimulationResult& result)
{
    for (const CheckFinding& finding : result.findings)
        if (finding.severity == CheckSeverity::Error)
            return &finding;
    return nullptr;
}

SimulationResult SimulateCut(const CheckedProgram& checked, const CutStock& stock)
{
    if (stock.boards.empty()) {
        SimulationResult result;
        result.skippedReason = "No boards are known: the cut was not simulated.";
        return result;
    }
    sim::CutSimulator simulator(checked, stock);
    return simulator.run();
}

} // namespace torvelix

namespace torvelix::sim {

CutSimulator::CutSimulator(const CheckedProgram& checked, const CutStock& stock)
    : m_checked(checked), m_stock(stock)
{
    // m_boardRects keeps the order of stock.boards, because both are read with the same board
    // index.
    for (const StockBoard& board : stock.boards) {
        m_boardRects.push_back(rectangle(board.x, board.y, board.x + board.width, board.y + board.length));
        m_maxTop = std::max(m_maxTop, board.surface + board.thickness);
    }
    // Each head takes its table height from the first board it may cut, and keeps 0 when there is
    // none. With surface 0 and skin -0.02 the height is -0.02, while a positive skin leaves it at
    // 0.
    for (int head = 0; head < 2; ++head) {
        m_surface[head] = 0.0;
        for (const StockBoard& board : stock.boards)
            if (board.head == headOf(head) || board.head == CheckHead::None) {
                // A skin below 0 cuts into the spoil board on purpose: the table
                // begins below it.
                m_surface[head] = board.surface + std::min(0.0, board.skin);
                break;
            }
    }
    // Indices are sorted, not the pins themselves. A pin reaching a given Y has its minY no more
    // than m_pinSpan before it, which bounds a search in this order.
    for (size_t k = 0; k < stock.pins.size(); ++k) {
        m_pinsByY.push_back(k);
        m_pinSpan = std::max(m_pinSpan, stock.pins[k].maxY - stock.pins[k].minY);
        m_pinTop = std::max(m_pinTop, stock.pins[k].top);
    }
    std::stable_sort(m_pinsByY.begin(), m_pinsByY.end(),
                     [&](size_t a, size_t b) { return stock.pins[a].minY < stock.pins[b].minY; });
    // Without stringers, each board gets one whose range, 1 to 0, holds every program line.
    if (stock.stringers.empty()) {
        for (size_t i = 0; i < stock.boards.size(); ++i)
            m_stringers.push_back({static_cast<int>(i), 1, 0, std::string(), {}, CheckHead::None});
    } else {
        // Entries with a board index out of range are dropped, which lets stringerOf index the
        // boards unchecked.
        for (const StockStringer& s : stock.stringers)
            if (s.board >= 0 && static_cast<size_t>(s.board) < stock.boards.size())
                m_stringers.push_back({s.board, s.firstLine, s.endLine, s.name, s.lines, s.head});
    }
}

SimulationResult CutSimulator::run()
{
    m_result.simulated = true;
    m_result.pins = m_stock.pins;
    for (const PlayedMove& move : m_checked.moves) {
        // Cleared for each move and shared by both heads, so the first check to fail takes the
        // move's single error.
        m_lineHasError = false;
        if (move.machine)
            continue;
        checkHeads(move);
        for (int head = 0; head < 2; ++head)
            playHead(move, head);
    }
    finish();
    std::stable_sort(m_result.findings.begin(), m_result.findings.end(),
                     [](const CheckFinding& a, const CheckFinding& b) { return a.line < b.line; });
    // Moves the result out, and the recorded cuts are not cleared, so each run needs a new
    // simulator.
    return std::move(m_result);
}

std::string CutSimulator::lineText(int line)
{
    if (m_lineStarts.empty()) {
        const std::string_view text = m_checked.program;
        m_lineStarts.push_back(0);
        for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n')
                m_lineStarts.push_back(i + 1);
    }
    if (line < 1 || static_cast<size_t>(line) > m_lineStarts.size())
        return std::string();
    const std::string_view text = m_checked.program;
    const size_t begin = m_lineStarts[static_cast<size_t>(line) - 1];
    size_t end = text.find('\n', begin);
    if (end == std::string_view::npos)
        end = text.size();
    std::string_view found = text.substr(begin, end - begin);
    while (!found.empty() && (found.back() == '\r' || found.back() == ' '))
        found.remove_suffix(1);
    return std::string(found);
}

void CutSimulator::add(CheckSeverity severity, int line, CheckHead head, std::string message, CheckMove move)
{
    // Counted before the limit below, so the totals stay complete when the list of findings is
    // full.
    if (severity == CheckSeverity::Error)
        ++m_result.errors;
    else
        ++m_result.warnings;
    if (m_result.findings.size() >= kMaxKeptFindings)
        return;
    m_result.findings.push_back({severity, line, head, lineText(line), std::move(message), move});
}

// Gives the head's path in this move, or false when its X afterwards is unknown or it stays
// retracted throughout. A head not named in the move still gets a leg, as the gantry's Y carries
// it along at its old X.
bool CutSimulator::legOf(const PlayedMove& m, int head, Leg& leg) const
{
    const bool moves = m.heads & (1 << head);
    if (!m.knownXAfter[head])
        return false;
    leg.x1 = moves ? m.x1[head] : m.x0[head];
    // With no known start, the leg begins at its end X rather than at a made-up position.
    leg.x0 = m.knownX[head] ? m.x0[head] : leg.x1;
    leg.y0 = m.y0;
    leg.y1 = m.y1;
    // An unknown height counts as infinitely high, so a descent from there to 0.25 has 0.25 as its
    // lowest point.
    leg.z0 = m.knownZ[head] ? m.z0[head] : kInfinity;
    leg.z1 = m.knownZAfter[head] ? m.z1[head] : kInfinity;
    return !(std::isinf(leg.z0) && std::isinf(leg.z1));
}

int CutSimulator::stringerOf(int line, int head) const
{
    for (size_t i = 0; i < m_stringers.size(); ++i) {
        const StringerInfo& s = m_stringers[i];
        // A stringer's own head overrides its board's; None on both accepts either head. The first
        // match in stock order wins.
        const CheckHead cuts =
            s.head != CheckHead::None ? s.head : m_stock.boards[static_cast<size_t>(s.board)].head;
        if (cuts != headOf(head) && cuts != CheckHead::None)
            continue;
        if (s.holds(line))
            return static_cast<int>(i);
    }
    return -1;
}

void CutSimulator::playHead(const PlayedMove& m, int head)
{
    Leg leg{};
    if (!legOf(m, head, leg))
        return;
    const double low = std::min(leg.z0, leg.z1);
    // A drill goes as deep as the shop's drill depth sends it, through the board by
    // design: only router bits are held to the table.
    if (!m.drilling[head] && low < m_surface[head] - kTableCutTolerance) {
        // The text is built inside error, and only if this move has no error yet. With the surface
        // at 0, a low of -0.008 passes and -0.020 is reported.
        error(m.line, headOf(head), [&] {
            return CFormat("The %s goes down to %s %.3f, %.3f in below the table surface: it cuts the table.",
                           headName(head), head == 0 ? "Z" : "W", low, m_surface[head] - low);
        }, moveOf(leg));
    }
    const double radius = m.radius[head];
    // A feed without a running bit removes no wood, so it falls through to the rapid check below.
    const bool cutting = m.feed && m.cuts[head] && radius > 0.0;
    // Pins are checked for every leg, drilling included, and before the wood, so a pin error takes
    // precedence over a rapid's.
    checkPins(m, head, leg, cutting ? radius : std::max(radius, 0.0));
    if (cutting)
        addCut(m, head, leg, radius);
    else if (!m.drilling[head])
        checkRapid(m, head, leg, radius);
}

CheckMove CutSimulator::moveOf(const Leg& leg)
{
    CheckMove move;
    move.present = true;
    move.fromX = leg.x0;
    move.fromY = leg.y0;
    move.toX = leg.x1;
    move.toY = leg.y1;
    return move;
}

} // namespace torvelix::sim
