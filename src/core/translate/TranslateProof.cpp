/*
 * Translates a native program for a one-head controller and hands the result out only when it is
 * proved to cut the same. TranslateProgram reads the native moves, has the translation written,
 * and passes its text to ProveTranslation. There the text is read back line by line into played
 * moves, swept cuts and a run time. The played moves go through the cut simulation against the
 * native ones, and then the two lists of cuts are compared one by one in order. Both lists are
 * built by addCut, so plunges are merged by the same rule on each side.
 */
#include "translate/TranslateProof.h"

#include "translate/TranslateWriter.h"
#include "util/CText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <cstdio>

namespace torvelix {

namespace {

// Other bit numbers pass through unchanged, kNoBit too, so the caller has to sort that one out
// first.
int toolNumber(int bit, const ControllerProfile& profile) { return bit == kDrillBit ? profile.drillTool : bit; }

// Straight-down moves and the moves back up the same hole are one plunge at its deepest;
// a move straight up that no plunge went down is in the air the bit already cleared.
void addCut(std::vector<SweptCut>& cuts, SweptCut cut, bool& openPlunge)
{
    // The test is exact: a feed with the slightest sideways travel is a cut of its own, and it
    // closes the open plunge.
    const bool vertical = cut.x0 == cut.x1 && cut.y0 == cut.y1;
    if (!vertical) {
        cuts.push_back(cut);
        openPlunge = false;
        return;
    }
    // An open plunge means the last cut in the list is that plunge. Going down to Z 0.5, up to 0.8
    // and down to 0.2 in one place leaves a single plunge at 0.2, as the smaller Z is kept each
    // time.
    if (openPlunge && !cuts.empty()) {
        SweptCut& last = cuts.back();
        if (last.tool == cut.tool && std::fabs(last.x1 - cut.x1) <= kProofTolerance &&
            std::fabs(last.y1 - cut.y1) <= kProofTolerance) {
            last.z1 = std::min(last.z1, cut.z1);
            last.z0 = last.z1;
            return;
        }
    }
    // This also catches a feed that goes nowhere, which would otherwise be listed as a plunge.
    if (cut.z1 >= cut.z0) {
        openPlunge = false;
        return;
    }
    // The start is folded into the end point, so the height a plunge began from plays no part in
    // same(). The two programs may approach a hole from different heights.
    cut.plunge = true;
    cut.x0 = cut.x1;
    cut.y0 = cut.y1;
    cut.z0 = cut.z1;
    cuts.push_back(cut);
    openPlunge = true;
}

std::string describe(const SweptCut& c)
{
    if (c.plunge)
        return CFormat("a plunge of tool %d to Z %.4f at X %.4f Y %.4f", c.tool, c.z1, c.x1, c.y1);
    return CFormat("a cut of tool %d from X %.4f Y %.4f Z %.4f to X %.4f Y %.4f Z %.4f", c.tool, c.x0, c.y0, c.z0,
                   c.x1, c.y1, c.z1);
}

// The line numbers are left out of the comparison, since the same cut stands on different lines in
// the two programs.
bool same(const SweptCut& a, const SweptCut& b)
{
    auto near = [](double u, double v) { return std::fabs(u - v) <= kProofTolerance; };
    return a.plunge == b.plunge && a.tool == b.tool && near(a.x0, b.x0) && near(a.y0, b.y0) && near(a.z0, b.z0) &&
           near(a.x1, b.x1) && near(a.y1, b.y1) && near(a.z1, b.z1);
}

struct Word {
    char letter = 0;
    double value = 0.0;
    std::string_view text;
};

// A number as RS274NGC writes them: a sign, digits and one point.
std::optional<double> readNumber(std::string_view text, size_t& pos)
{
    // pos is left just behind the number, where the next word begins. In "X1.5Y2" the reading from
    // 1 stops at Y. A second point ends the number too, so "1.2.3" gives 1.2 and the caller then
    // refuses the point as a word's letter.
    const size_t start = pos;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+'))
        ++pos;
    bool digits = false;
    bool point = false;
    while (pos < text.size() && (std::isdigit(static_cast<unsigned char>(text[pos])) || (text[pos] == '.' && !point))) {
        digits = digits || text[pos] != '.';
        point = point || text[pos] == '.';
        ++pos;
    }
    // A lone sign or point has no digits and is no number.
    if (!digits || pos - start > 20)
        return std::nullopt;
    const std::string number(text.substr(start, pos - start));
    return CStrtod(number.c_str());
}

// Both programs cut out of the same boards: the finished boards, and the moves the
// simulation finds wrong, compared. Empty when they agree.
std::string simulatedDifference(const NativeMoves& moves, std::string_view translated, TranslationProof& proof,
                                const CheckShop& shop, const CutStock* given)
{
    const CutStock stock = ProofStock(moves, shop, given);
    // With no boards there is nothing to simulate. The empty answer then does not mean that the
    // boards agreed: proof.simulated is not set, and only the comparison of the cut lists remains.
    if (stock.boards.empty())
        return {};
    CheckedProgram native;
    native.program = moves.program;
    native.check = moves.check;
    // Each head's part of a move of both on its own: the simulation says one fault a move,
    // and the one head of the translation makes each part on a line of its own.
    for (const PlayedMove& m : moves.played) {
        if (m.heads != 3) {
            native.moves.push_back(m);
            continue;
        }
        for (int head = 0; head < 2; ++head) {
            PlayedMove part = m;
            const int other = 1 - head;
            part.heads = 1 << head;
            // The other head's places are marked unknown, so that each part speaks for its own
            // head alone.
            part.knownX[other] = part.knownXAfter[other] = false;
            part.knownZ[other] = part.knownZAfter[other] = false;
            native.moves.push_back(part);
        }
    }
    const SimulationResult nativeCut = SimulateCut(native, stock);
    CheckedProgram mine;
    mine.program = translated;
    // The moves are lent to the simulation without a copy and put back afterwards, so
    // readBack.moves is empty until then.
    mine.moves = std::move(proof.readBack.moves);
    const SimulationResult translatedCut = SimulateCut(mine, OneHeadStock(stock));
    proof.readBack.moves = std::move(mine.moves);
    proof.simulated = true;
    // A wrong move is reported before a difference of the boards, as it names the place in the
    // program that is at fault.
    if (std::string wrong = NewSimulationError(nativeCut, translatedCut); !wrong.empty())
        return "The cut simulation finds a move wrong in " + wrong;
    return FinishedBoardsDifference(nativeCut, translatedCut);
}

} // namespace

std::vector<SweptCut> NativeCuts(const NativeMoves& moves, const ControllerProfile& profile)
{
    // Cuts are listed board by board, not in the native program's line order. The translation has
    // to cut its boards in the same sequence, since ProveTranslation compares the lists index by
    // index.
    std::vector<SweptCut> cuts;
    for (const BoardSteps& board : moves.boards) {
        bool open = false;
        bool known = false;
        double x = 0.0, y = 0.0;
        for (const MoveStep& s : board.steps) {
            if (s.kind != StepKind::Move)
                continue;
            if (s.feed && s.running && s.bit != kNoBit) {
                SweptCut c;
                c.tool = toolNumber(s.bit, profile);
                // A board's first move has no earlier place on that board, so it is taken to start
                // where it ends in X and Y.
                c.x0 = known ? x : s.x;
                c.y0 = known ? y : s.y;
                // A head retracted to the top of its travel stands at the safe height on
                // the one-head machine.
                c.z0 = s.knownZBefore ? s.zBefore : profile.safeHeight;
                c.x1 = s.x;
                c.y1 = s.y;
                c.z1 = s.z;
                c.line = s.line;
                addCut(cuts, c, open);
            } else if (s.x != x || s.y != y || !known) {
                open = false;
            }
            x = s.x;
            y = s.y;
            known = true;
        }
    }
    return cuts;
}

ReadBack ReadTranslatedProgram(std::string_view program, const ControllerProfile& profile, const CheckShop& shop,
                               const ToolRadii& radii)
{
    ReadBack r;
    const double scale = 1.0 / 25.4;
    // Units, motion, tool, spindle, feed and cycle settings are modal: they carry over from line
    // to line until a word changes them. Lengths are kept in inches throughout.
    bool mm = false;
    bool unitsSet = false;
    double x = 0.0, y = 0.0, z = 0.0;
    bool knownX = false, knownY = false, knownZ = false;
    int motion = -1;
    int selected = -1;
    int loaded = -1;
    bool running = false;
    double feed = 0.0;
    double feedSeconds = 0.0, rapidSeconds = 0.0, dwellSeconds = 0.0;
    bool open = false;
    bool ended = false;
    bool retractToR = false;
    double cycleR = 0.0;
    int number = 0;
    // Reading stops at the first problem. The copy returned still holds the cuts and moves
    // gathered up to that line.
    auto fail = [&](std::string problem) {
        r.ok = false;
        r.line = number;
        r.problem = CFormat("Line %d of the translation: ", number) + problem;
        return r;
    };
    // One move of the one head as the simulation plays it, from where the head stands.
    auto played = [&](bool isFeed, double tx, double ty, double tz, bool setX, bool setY, bool setZ, bool drilling) {
        // The start is taken from x, y and z as they stand, so a move must be played before the
        // position is updated.
        PlayedMove m;
        m.line = number;
        m.heads = 1;
        m.feed = isFeed;
        m.y0 = y;
        m.y1 = ty;
        m.knownY = knownY;
        m.x0[0] = x;
        m.x1[0] = tx;
        m.z0[0] = z;
        m.z1[0] = tz;
        m.knownX[0] = knownX;
        m.knownZ[0] = knownZ;
        m.knownXAfter[0] = knownX || setX;
        m.knownZAfter[0] = knownZ || setZ;
        (void)setY;
        m.drilling[0] = drilling;
        m.cuts[0] = running && loaded >= 0 && !drilling;
        const auto radius = radii.find(loaded);
        // A tool the native program never cut with has no radius in the map and is played with
        // radius 0.
        m.radius[0] = radius == radii.end() ? 0.0 : radius->second;
        r.moves.push_back(m);
    };
    size_t pos = 0;
    while (pos < program.size()) {
        size_t end = program.find('\n', pos);
        if (end == std::string_view::npos)
            end = program.size();
        std::string_view text = program.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        // The carriage return goes before the length is checked, so it does not count against the
        // controller's limit. Comments and blanks do count, and a limit of 0 means none.
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        if (profile.maxLineLength > 0 && text.size() > profile.maxLineLength)
            return fail(CFormat("longer than the %zu characters the controller reads.", profile.maxLineLength));
        // The comment: in parentheses, or after a semicolon.
        std::string code;
        std::string comment;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (profile.comments == CommentStyle::Paren && c == '(') {
                // The first closing parenthesis ends the comment, so nested ones are refused: in
                // "(a (b))" the last parenthesis is left over and fails below.
                const size_t close = text.find(')', i);
                if (close == std::string_view::npos)
                    return fail("a comment without its closing parenthesis.");
                comment += std::string(text.substr(i + 1, close - i - 1));
                i = close;
            } else if (profile.comments == CommentStyle::Semicolon && c == ';') {
                comment += std::string(text.substr(i + 1));
                break;
            } else if (c == '(' || c == ')' || c == '[' || c == ']' || c == ';') {
                return fail(CFormat("the character %c is not one this controller reads here.", c));
            } else if (c != ' ' && c != '\t') {
                // Blanks are dropped and letters raised, so "g1 x 2" is read as "G1X2".
                code += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        }
        // Blank and comment lines are passed over even after the program's end; only a line with
        // code is refused there.
        if (code.empty())
            continue;
        if (ended)
            return fail("a line after the program's end.");
        std::vector<Word> words;
        for (size_t i = 0; i < code.size();) {
            Word w;
            w.letter = code[i++];
            const size_t start = i;
            const std::optional<double> v = readNumber(code, i);
            // The message shows up to eight characters, starting at the letter of the word that
            // failed.
            if (w.letter < 'A' || w.letter > 'Z' || !v || !std::isfinite(*v))
                return fail("a word the controller does not read: " + code.substr(start - 1, 8));
            w.value = *v;
            w.text = std::string_view(code).substr(start - 1, i - start + 1);
            words.push_back(w);
        }
        // Optional values keep a word that is absent apart from one that is 0: X0 is a move to 0,
        // no X means stay.
        std::optional<double> nx, ny, nz, nf, np, nr;
        bool dwell = false, toolChange = false, pause = false;
        for (size_t k = 0; k < words.size(); ++k) {
            const Word& w = words[k];
            const double v = w.value;
            const bool whole = v == std::floor(v);
            switch (w.letter) {
            case 'N':
                if (k != 0)
                    return fail("a line number not at the start of its line.");
                break;
            case 'G':
                if (v == 0 || v == 1 || v == 81 || v == 83) {
                    motion = static_cast<int>(v);
                } else if (v == 80) {
                    // After G80 a line with coordinates has to name its motion again, or it is
                    // refused below.
                    motion = -1;
                } else if (v == 98 || v == 99) {
                    retractToR = v == 99;
                } else if (v == 4) {
                    dwell = true;
                } else if (v == 20 || v == 21) {
                    mm = v == 21;
                    unitsSet = true;
                } else if (v == 17 || v == 40 || v == 49 || v == 54 || v == 64 || v == 80 || v == 90 ||
                           v == 94 || v == 43) {
                    // The plane, no cutter or length compensation (G43 takes the tool
                    // table's length: heights stay on the table surface), the work system,
                    // path blending, absolute distances, feed per minute.
                } else {
                    return fail(CFormat("G%g is not a code of this profile.", v));
                }
                break;
            case 'M':
                // The whole line is read before its motion is made, so M3 or M5 counts for the
                // move on its own line wherever it stands.
                if (v == 3) running = true;
                else if (v == 5) running = false;
                else if (v == 6) toolChange = true;
                else if (v == 0) pause = true;
                else if (v == 30 || v == 2) ended = true;
                else return fail(CFormat("M%g is not a code of this profile.", v));
                break;
            case 'T':
                // T only selects. The bit changes at M6 or at a loading pause, and cuts go on
                // being charged to the loaded one until then.
                if (!whole || v < 0 || v > 99)
                    return fail("a tool word out of the tool table's range.");
                selected = static_cast<int>(v);
                break;
            case 'H':
            case 'S':
                break;
            case 'P':
                np = v;
                break;
            case 'R': nr = v; break;
            case 'Q':
                // The peck depth is checked but not kept, because a pecked hole is compared by its
                // deepest point alone.
                if (v <= 0)
                    return fail("a peck Q that is not above 0.");
                break;
            case 'F': nf = v; break;
            case 'X': nx = v; break;
            case 'Y': ny = v; break;
            case 'Z': nz = v; break;
            default:
                return fail(CFormat("the word %c is not one of this profile.", w.letter));
            }
        }
        // The units word may stand on the same line as the first coordinate, since all words have
        // been read by now.
        if (!unitsSet && (nx || ny || nz || nf))
            return fail("a move before the units word (G20 or G21).");
        // In millimetres X50.8 becomes 2.0 inches. The factor is applied line by line, so a change
        // of units leaves the stored position valid.
        const double unit = mm ? scale : 1.0;
        // This is done after all words are read, so T3 M6 and M6 T3 both load tool 3.
        if (toolChange) {
            if (profile.toolChange != ToolChangeStyle::M6)
                return fail("M6: this controller changes no tools.");
            if (selected < 0)
                return fail("M6 with no tool selected.");
            loaded = selected;
            ++r.toolChanges;
        }
        if (pause && profile.toolChange == ToolChangeStyle::Pause) {
            // The operator loads the bit the pause names.
            const size_t at = comment.find("bit ");
            // The text must stand on the pause's own line, as comment is new for each line. "Load
            // bit 5" loads tool 5; a pause with other text leaves the tool as it is.
            if (comment.rfind("Load ", 0) == 0 && at != std::string::npos) {
                loaded = std::atoi(comment.c_str() + at + 4);
                ++r.toolChanges;
            }
        }
        if (dwell && np)
            dwellSeconds += std::max(0.0, *np);
        if (nf)
            feed = *nf * unit;
        // Lines that only set modes end here. A dwell makes no move even when axis words stand
        // beside it.
        if (dwell || !(nx || ny || nz))
            continue;
        if (motion < 0)
            return fail("a move before any G0 or G1.");
        if (motion == 81 || motion == 83) {
            // A canned drill cycle: over X Y at the height it stands, down to R, a feed to
            // Z (pecking or not: the hole is its deepest point), back to R (G99) or to the
            // height it started at (G98).
            if (nr)
                cycleR = *nr * unit;
            else if (!nr && !knownZ)
                return fail("a drill cycle with no R.");
            if (!nz || !knownZ || !(nr || cycleR != 0.0))
                return fail("a drill cycle needs its Z and R from a known height.");
            if (feed <= 0.0)
                return fail("a drill cycle before any feed rate.");
            const double hx = nx ? *nx * unit : x, hy = ny ? *ny * unit : y, bottom = *nz * unit;
            // Kept for the travel time below, because x and y are moved over the hole before it is
            // worked out.
            const double moveFromX = x, moveFromY = y;
            if (!running || loaded < 0)
                return fail(running ? "a drill cycle with no tool loaded." : "a drill cycle with the spindle stopped.");
            if (bottom >= cycleR)
                return fail("a drill cycle whose Z is not below its R.");
            const double start = z;
            // Over the hole at the height it stands, down to R and the hole's bottom, and
            // back up: the drill's moves, which the simulation does not cut.
            if (hx != x || hy != y)
                played(false, hx, hy, z, true, true, false, false);
            // The position advances between the three played moves, so that each begins where the
            // one before it ended.
            x = hx;
            y = hy;
            knownX = knownY = true;
            played(true, hx, hy, bottom, true, true, true, true);
            z = bottom;
            knownZ = true;
            // Starting at Z 2 with R 0.85, the drill returns to 0.85 under G99 and to 2 under G98.
            // The maximum keeps a drill that started below R from ending under it.
            played(false, hx, hy, retractToR ? cycleR : std::max(start, cycleR), true, true, true, true);
            if (shop.rapidRate > 0.0)
                rapidSeconds += (std::hypot(hx - moveFromX, hy - moveFromY) + std::fabs(start - cycleR) + (cycleR - bottom)) /
                                shop.rapidRate * 60.0;
            // From R 0.85 to Z 0.05 at 40 inches a minute is 0.8 / 40 * 60 = 1.2 seconds.
            feedSeconds += (cycleR - bottom) / feed * 60.0;
            SweptCut c;
            c.tool = loaded;
            c.x0 = hx; c.y0 = hy; c.z0 = cycleR;
            c.x1 = hx; c.y1 = hy; c.z1 = bottom;
            c.line = number;
            // Clearing open before and after keeps the cycle a plunge of its own; addCut sets it
            // again in between, and a later feed at the same place would otherwise be merged into
            // this hole.
            open = false;
            addCut(r.cuts, c, open);
            open = false;
            x = hx; y = hy;
            z = retractToR ? cycleR : std::max(start, cycleR);
            knownX = knownY = true;
            continue;
        }
        const double tx = nx ? *nx * unit : x, ty = ny ? *ny * unit : y, tz = nz ? *nz * unit : z;
        // An axis neither named on this line nor reached before has no value to go by. A rapid may
        // leave it unknown, as the first approach often does; a feed may not.
        if ((!nx && !knownX) || (!ny && !knownY) || (!nz && !knownZ)) {
            if (motion == 1)
                return fail("a feed move from a place the program never went to.");
        }
        const double length = std::sqrt((tx - x) * (tx - x) + (ty - y) * (ty - y) + (tz - z) * (tz - z));
        // The drill's moves up and down a hole are its drilling (the simulation cuts no hole).
        const bool drillMove = loaded >= 0 && loaded == profile.drillTool && tx == x && ty == y && knownX && knownY;
        // Rapids are played with or without a tool. A feed that cannot cut is not played, and is
        // refused just below.
        if (motion != 1 || (running && loaded >= 0))
            played(motion == 1, tx, ty, tz, nx.has_value(), ny.has_value(), nz.has_value(), drillMove);
        if (motion == 1) {
            if (feed <= 0.0)
                return fail("a feed move before any feed rate.");
            feedSeconds += length / feed * 60.0;
            if (running && loaded >= 0) {
                SweptCut c;
                c.tool = loaded;
                c.x0 = x; c.y0 = y; c.z0 = z;
                c.x1 = tx; c.y1 = ty; c.z1 = tz;
                c.line = number;
                addCut(r.cuts, c, open);
            } else {
                return fail(running ? "a feed move with no tool loaded." : "a feed move with the spindle stopped.");
            }
        } else {
            // The way from an unknown place has no length to count, so the first approach adds no
            // time.
            if (knownX && knownY && knownZ && shop.rapidRate > 0.0)
                rapidSeconds += length / shop.rapidRate * 60.0;
            // The same rule as in NativeCuts: a rapid up and down one hole keeps its plunge open,
            // and a rapid to another place closes it.
            if (tx != x || ty != y)
                open = false;
        }
        x = tx; y = ty; z = tz;
        knownX = knownX || nx.has_value();
        knownY = knownY || ny.has_value();
        knownZ = knownZ || nz.has_value();
    }
    // A translation cut short could agree in every line it still has, so the end word is required.
    if (!ended)
        return fail("the program has no end (M30).");
    r.ok = true;
    r.line = 0;
    r.runSeconds = feedSeconds + rapidSeconds + dwellSeconds + r.toolChanges * shop.toolChangeTime;
    return r;
}

TranslationProof ProveTranslation(const NativeMoves& moves, std::string_view translated,
                                  const ControllerProfile& profile, const CheckShop& shop, const CutStock* stock)
{
    TranslationProof proof;
    // The read-back stays in the proof even when it fails, and its problem becomes the reason for
    // the refusal.
    proof.readBack = ReadTranslatedProgram(translated, profile, shop, NativeToolRadii(moves, profile));
    if (!proof.readBack.ok) {
        proof.difference = proof.readBack.problem;
        return proof;
    }
    if (std::string difference = simulatedDifference(moves, translated, proof, shop, stock); !difference.empty()) {
        proof.difference = std::move(difference);
        return proof;
    }
    const std::vector<SweptCut> native = NativeCuts(moves, profile);
    const std::vector<SweptCut>& mine = proof.readBack.cuts;
    // The shared part of the lists is compared first. If it agrees, n is the index of the first
    // surplus cut in the longer list: with 12 native cuts against 10, native[10] is the first one
    // left out.
    const size_t n = std::min(native.size(), mine.size());
    for (size_t i = 0; i < n; ++i) {
        if (!same(native[i], mine[i])) {
            proof.difference = CFormat("The translation differs from the program at cut %zu: the program's line %d "
                                       "makes %s, the translation's line %d %s.",
                                       i + 1, native[i].line, describe(native[i]).c_str(), mine[i].line,
                                       describe(mine[i]).c_str());
            return proof;
        }
    }
    if (native.size() != mine.size()) {
        if (native.size() > mine.size())
            proof.difference = CFormat("The translation leaves out cuts of the program from its line %d on (%s): "
                                       "%zu cuts where the program makes %zu.",
                                       native[n].line, describe(native[n]).c_str(), mine.size(), native.size());
        else
            proof.difference = CFormat("The translation cuts more than the program from its line %d on (%s): "
                                       "%zu cuts where the program makes %zu.",
                                       mine[n].line, describe(mine[n]).c_str(), mine.size(), native.size());
        return proof;
    }
    // Set only here, after the read-back, the simulation and the cut lists have all passed.
    proof.equal = true;
    return proof;
}

Translation TranslateProgram(std::string_view program, const CheckShop& shop, const ControllerProfile& profile,
                             const CutStock* stock)
{
    Translation t;
    // A machine that runs the native dialect gets the text unchanged, with neither check nor
    // proof, and no run time or tool count is filled in.
    if (profile.native) {
        t.ok = true;
        t.program = std::string(program);
        return t;
    }
    const NativeMoves moves = ReadNativeMoves(program, shop);
    // Moves of a program with errors are no sound basis for a translation, so nothing is written
    // from them.
    if (!moves.check.ok()) {
        const CheckFinding* e = moves.check.firstError();
        t.problem = CFormat("The program check found errors, so it is not translated: line %d: %s", e ? e->line : 0,
                            e ? e->message.c_str() : "");
        return t;
    }
    WrittenTranslation written = WriteTranslation(moves, profile);
    if (!written.ok) {
        t.problem = written.problem;
        return t;
    }
    const TranslationProof proof = ProveTranslation(moves, written.program, profile, shop, stock);
    if (!proof.equal) {
        t.problem = "The translation for " + profile.title + " is refused: " + proof.difference;
        return t;
    }
    t.ok = true;
    // The text is moved out only now, because the proof reads it through a view. The time and tool
    // changes come from that read-back, so they describe the translation and not the native
    // program.
    t.program = std::move(written.program);
    t.runSeconds = proof.readBack.runSeconds;
    t.toolChanges = proof.readBack.toolChanges;
    t.boards = moves.boards.size();
    t.simulated = proof.simulated;
    return t;
}

} // namespace torvelix
