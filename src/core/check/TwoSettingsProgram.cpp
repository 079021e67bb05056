#include "check/TwoSettingsProgram.h"

#include "check/ProgramCheck.h"
#include "util/CText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace torvelix::twosettings {

std::vector<Line> splitLines(std::string_view program)
{
    std::vector<Line> lines;
    size_t at = 0;
    while (at < program.size()) {
        size_t next = program.find('\n', at);
        const bool last = next == std::string_view::npos;
        if (last)
            next = program.size();
        std::string_view text = program.substr(at, next - at);
        std::string_view end = last ? std::string_view() : program.substr(next, 1);
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
            end = last ? program.substr(next - 1, 1) : program.substr(next - 1, 2);
        }
        lines.push_back({text, end});
        at = last ? program.size() : next + 1;
    }
    return lines;
}

namespace {

// Notes the axes a move names and adds its X and U words to the piece's sums.
void countWords(Piece& piece, const ProgramLine& line)
{
    for (size_t w = 0; w < line.wordCount; ++w) {
        const int axis = axisOf(line.words[w].letter);
        if (axis >= 0)
            piece.used[axis] = true;
        if (line.words[w].letter == 'X')
            piece.signX += line.words[w].value;
        if (line.words[w].letter == 'U')
            piece.signU += line.words[w].value;
    }
}

} // namespace

Parsed parse(std::string_view program, double clearance)
{
    Parsed p;
    p.lines = splitLines(program);
    for (const Line& line : p.lines)
        if (!line.end.empty()) {
            p.lineEnd = std::string(line.end);
            break;
        }
    p.pieceOf.assign(p.lines.size(), -1);
    Heads heads;
    int open = -1;
    bool drilling = false; // a drill cycle has begun and not ended
    bool parting = false;  // a step has begun while a cut runs on at depth
    auto openPiece = [&](bool continues) {
        Piece piece;
        std::copy(std::begin(heads.pos), std::end(heads.pos), piece.start);
        piece.continues = continues;
        if (continues) {
            // Its first point is where the head stands.
            piece.lo = piece.hi = heads.pos[AY] + heads.offset[AY];
        }
        p.pieces.push_back(piece);
        open = static_cast<int>(p.pieces.size()) - 1;
    };
    for (size_t i = 0; i < p.lines.size(); ++i) {
        const ProgramLine line = ReadProgramLine(p.lines[i].text);
        p.read.push_back(line);
        if (heads.cleared) {
            heads.apply(line);
            continue;
        }
        if (isMove(line.kind) || isDrillBegin(line.kind)) {
            if (parting && !(line.kind == LineKind::Rapid && !line.word('Z') && !line.word('W'))) {
                // The step's own cut begins here: the rapids at depth that led to it stay
                // with the step before, and the other setting enters it here.
                parting = false;
                openPiece(true);
            }
            if (open < 0)
                openPiece(false);
            Piece& piece = p.pieces[static_cast<size_t>(open)];
            piece.lines.push_back(i);
            if (isDrillBegin(line.kind))
                drilling = piece.drill = true;
            piece.offset[0] = heads.offset[AX];
            piece.offset[1] = heads.offset[AU];
            p.pieceOf[i] = open;
            heads.apply(line);
            if (isMove(line.kind)) {
                countWords(piece, line);
                // Where the heads go along the table; a move up or down stays where the
                // move before it went, which counted there.
                if (line.word('X') || line.word('U') || line.word('Y')) {
                    const double y = heads.pos[AY] + heads.offset[AY];
                    piece.lo = std::min(piece.lo, y);
                    piece.hi = std::max(piece.hi, y);
                }
            }
            if (isMove(line.kind) && (heads.pos[AZ] <= 0.0005 || heads.pos[AW] <= 0.0005))
                piece.through = true;
            if (!heads.up(clearance))
                piece.down = true;
            else if (piece.down) {
                open = -1; // back at clearance: the cut is whole
                parting = false;
            }
            continue;
        }
        if (line.kind == LineKind::DrillEnd) {
            // The drill cycle's end goes with the hole it ends (an end without a cycle
            // stands in both settings, as it stands in the program).
            const int last = open >= 0 ? open : static_cast<int>(p.pieces.size()) - 1;
            if (std::exchange(drilling, false) && last >= 0) {
                p.pieces[static_cast<size_t>(last)].lines.push_back(i);
                p.pieceOf[i] = last;
            }
            continue;
        }
        if (line.kind == LineKind::Comment && open >= 0 && p.pieces[static_cast<size_t>(open)].down
            && !heads.up(clearance)) {
            // A step begins while a cut runs on at depth: the cut may part where the step's
            // own cut begins, its first move that is not a rapid along the table.
            parting = true;
            continue;
        }
        heads.apply(line);
        if ((line.kind == LineKind::Machine && heads.up(clearance) && open >= 0
             && p.pieces[static_cast<size_t>(open)].down)
            || line.kind == LineKind::SetOffsets || line.kind == LineKind::ClearOffsets) {
            open = -1;
            parting = false;
        }
    }
    return p;
}

bool partReturnPass(Parsed& p, size_t pieceIndex, double maxY, double nearY, double clearance)
{
    const Piece& whole = p.pieces[pieceIndex];
    // The heads after each line, as the program plays.
    std::vector<Heads> after;
    after.reserve(p.lines.size());
    Heads heads;
    for (const ProgramLine& line : p.read) {
        heads.apply(line);
        after.push_back(heads);
    }
    auto tableY = [&](size_t line) { return after[line].pos[AY] + after[line].offset[AY]; };
    auto level = [&](size_t line) {
        const ProgramLine& read = p.read[line];
        return read.kind == LineKind::Feed && !read.word('Z') && !read.word('W')
            && (read.word('X') || read.word('U') || read.word('Y')) && !after[line].up(clearance);
    };
    // The return pass: the cut's last moves (but the heads' rise from it where it ends),
    // each level at depth and none farther from the foot than the one before it.
    const std::vector<size_t>& lines = whole.lines;
    size_t end = lines.size();
    while (end > 0 && isMove(p.read[lines[end - 1]].kind) && !p.read[lines[end - 1]].word('X')
           && !p.read[lines[end - 1]].word('U') && !p.read[lines[end - 1]].word('Y'))
        --end;
    size_t first = lines.size(); // the pass's first move
    for (size_t k = end; k-- > 0;) {
        if (!level(lines[k]) || (k + 1 < end && tableY(lines[k + 1]) > tableY(lines[k]) + kHeightTolerance))
            break;
        first = k;
    }
    // A corner: the end of one of its moves (not its last), on the table with the rest of
    // the pass after it.
    size_t corner = lines.size();
    for (size_t k = first; k + 1 < end; ++k) {
        if (tableY(lines[k]) > maxY)
            continue;
        if (corner == lines.size() || std::abs(tableY(lines[k]) - nearY) < std::abs(tableY(lines[corner]) - nearY))
            corner = k;
    }
    if (first >= lines.size() || corner == lines.size())
        return false;
    Piece rest;
    rest.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(corner) + 1, lines.end());
    std::copy(std::begin(after[lines[corner]].pos), std::end(after[lines[corner]].pos), rest.start);
    rest.continues = true;
    rest.parted = true;
    rest.down = true;
    rest.offset[0] = whole.offset[0];
    rest.offset[1] = whole.offset[1];
    rest.setting = whole.setting;
    Piece kept = whole;
    kept.lines.resize(corner + 1);
    // Each part's extent along the table, the axes it names, its X and U words' sums and
    // whether it cuts through, from its own moves (a part that goes on from the one
    // before it begins where that one stopped).
    auto measure = [&](Piece& part) {
        part.lo = part.hi = std::numeric_limits<double>::infinity();
        part.hi = -part.hi;
        if (part.continues)
            part.lo = part.hi = part.start[AY] + after[part.lines.front()].offset[AY];
        part.through = false;
        part.signX = part.signU = 0.0;
        std::fill(std::begin(part.used), std::end(part.used), false);
        for (const size_t i : part.lines) {
            const ProgramLine& line = p.read[i];
            if (!isMove(line.kind))
                continue;
            countWords(part, line);
            if (line.word('X') || line.word('U') || line.word('Y')) {
                part.lo = std::min(part.lo, tableY(i));
                part.hi = std::max(part.hi, tableY(i));
            }
            if (after[i].pos[AZ] <= 0.0005 || after[i].pos[AW] <= 0.0005)
                part.through = true;
        }
    };
    measure(kept);
    measure(rest);
    p.pieces[pieceIndex] = std::move(kept);
    p.pieces.insert(p.pieces.begin() + static_cast<std::ptrdiff_t>(pieceIndex) + 1, std::move(rest));
    for (int& of : p.pieceOf)
        if (of > static_cast<int>(pieceIndex))
            ++of;
    for (const size_t i : p.pieces[pieceIndex + 1].lines)
        p.pieceOf[i] = static_cast<int>(pieceIndex) + 1;
    return true;
}

std::string words(const double* values, const bool* used, std::initializer_list<int> axes)
{
    std::string text;
    for (int axis : axes)
        if (used[axis])
            text += CFormat("%c%.3f ", kLetters[axis], values[axis]);
    return text;
}

// The registration holes, one a board, drilled through with the program's drill cycle by
// the heads that cut (z, w), the X words' directions signX and signU.
std::string dowelHoles(bool z, bool w, double signX, double signU, const TwoSettingsShop& shop, double slide,
                       double offsetY, double clearance, const std::string& end)
{
    const char* drill = z && w ? "M65" : (w ? "M65.2" : "M65.1");
    std::string text = "[Dowel Hole]" + end;
    std::string move = "G0 ";
    if (z)
        move += CFormat("X%.3f ", signX < 0.0 ? -shop.dowelX : shop.dowelX);
    if (w)
        move += CFormat("U%.3f ", signU < 0.0 ? -shop.dowelX : shop.dowelX);
    move += CFormat("Y%.3f ", shop.dowelY + slide - offsetY);
    text += move + end;
    text += std::string(drill) + end;
    auto heights = [&](double h) {
        std::string t;
        if (z)
            t += CFormat("Z%.3f ", h);
        if (w)
            t += CFormat("W%.3f ", h);
        return t;
    };
    text += "G1 " + heights(0.0) + end;
    text += "G0 " + heights(clearance) + end;
    text += "M66" + end;
    return text;
}

// The G92.1 line with its Y moved by -slide.
std::string shiftedOffsets(const ProgramLine& line, std::string_view text, double slide)
{
    const ProgramWord* y = line.word('Y');
    if (!y || !y->hasValue)
        return std::string(text);
    const size_t at = text.find(y->text);
    std::string shifted(text);
    shifted.replace(at, y->text.size(), CFormat("Y%.3f", y->value - slide));
    return shifted;
}

// Leaving the other setting's moves out leaves feed rates that no move uses before the
// next one is set: each such line is left out too.
std::string withoutUnusedFeedRates(const std::string& program)
{
    const std::vector<Line> lines = splitLines(program);
    std::vector<bool> keep(lines.size(), true);
    size_t pending = lines.size(); // the last feed-rate line no move has used yet
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineKind kind = ReadProgramLine(lines[i].text).kind;
        if (kind == LineKind::FeedRate) {
            if (pending < lines.size())
                keep[pending] = false;
            pending = i;
        } else if (isMove(kind) || kind == LineKind::Dwell) {
            pending = lines.size();
        }
    }
    std::string kept;
    for (size_t i = 0; i < lines.size(); ++i)
        if (keep[i])
            kept += std::string(lines[i].text) + std::string(lines[i].end);
    return kept;
}

} // namespace torvelix::twosettings
