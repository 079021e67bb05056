/*
 * Plays the native program through the checker and turns the played lines into steps sorted by
 * board. An observer first gathers the steps in one flat list in program order, splitting a line
 * that moves both heads into one step for each head. The list is then divided at its first and
 * last move into prologue, board steps and epilogue. That has to wait for the complete list,
 * because only then is it known where the moves end and which board's move follows a pause.
 */
#include "translate/NativeMoves.h"

#include "check/PlayedLine.h"

#include <array>

namespace torvelix {

namespace {

struct Pending {
    MoveStep step;
    bool headless = true; // not of a board yet
    int board = 0;
};

} // namespace

NativeMoves ReadNativeMoves(std::string_view program, const CheckShop& shop)
{
    NativeMoves result;
    std::vector<Pending> all;
    std::array<double, 2> boardOffset = {0.0, 0.0}; // each head's X (U) offset of the last full G92.1
    std::array<bool, 2> knownZ = {false, false};
    std::array<double, 2> z = {0.0, 0.0};
    std::string lastComment;

    // A head works on the other board when its X offset equals that board's offset and differs
    // from its own. With board offsets 0 and 48, head 1 played at offset 0 counts for board 0.
    // When both offsets are equal, a head stays with its own board.
    auto boardOf = [&](int head, const PlayedLine& p) {
        const double offset = p.offsetX[head];
        const int other = 1 - head;
        if (offset == boardOffset[other] && offset != boardOffset[head])
            return other;
        return head;
    };

    const PlayedLineObserver observer = [&](const PlayedLine& p) {
        Pending pending;
        MoveStep& s = pending.step;
        s.line = p.line;
        switch (p.kind) {
        case LineKind::Comment:
            s.kind = StepKind::Comment;
            s.text = std::string(p.comment);
            lastComment = s.text;
            all.push_back(pending);
            break;
        case LineKind::SetOffsets:
            // A job's own offsets name both heads' boards (the drill lines give only U).
            if (p.setY || p.text.find('Y') != std::string_view::npos) {
                boardOffset[0] = p.offsetX[0];
                boardOffset[1] = p.offsetX[1];
            }
            break;
        case LineKind::Dwell:
            s.kind = StepKind::Pause;
            s.seconds = p.dwell;
            // The comment may stand several lines back and is not cleared, so two pauses after one
            // comment both carry its text.
            s.text = lastComment;
            all.push_back(pending);
            break;
        case LineKind::Unknown:
            if (p.shopCommand) {
                s.kind = StepKind::ShopCommand;
                s.text = std::string(p.text);
                all.push_back(pending);
            }
            break;
        case LineKind::Machine:
            for (int head = 0; head < 2; ++head) {
                if (!p.retracted[head])
                    continue;
                // The head's next move then has knownZBefore false, which NativeCuts replaces by
                // the profile's safe height.
                knownZ[head] = false;
                Pending r = pending;
                r.step.kind = StepKind::Retract;
                r.headless = false;
                r.board = boardOf(head, p);
                all.push_back(r);
            }
            break;
        case LineKind::Rapid:
        case LineKind::Feed:
            if (!p.work)
                break; // the end move, in machine coordinates: the one head parks by the postamble
            for (int head = 0; head < 2; ++head) {
                // heads is a bit mask, 1 for head 0 and 2 for head 1. A value of 3 gives two steps
                // with the same line number.
                if (!(p.heads & (1 << head)))
                    continue;
                Pending m = pending;
                MoveStep& step = m.step;
                step.kind = StepKind::Move;
                step.feed = p.kind == LineKind::Feed;
                step.setX = p.setX[head];
                step.setY = p.setY;
                step.setZ = p.setZ[head];
                step.x = p.x[head];
                step.y = p.y;
                step.z = p.z[head];
                step.knownX = p.knownX[head];
                step.knownY = p.knownY;
                step.knownZBefore = knownZ[head];
                step.zBefore = z[head];
                step.head = head;
                step.bit = p.drilling[head] ? kDrillBit : p.hasTool[head] ? p.tool[head] : kNoBit;
                step.running = p.drilling[head] || p.running[head];
                step.feedRate = p.haveFeed ? p.feed : 0.0;
                m.headless = false;
                m.board = boardOf(head, p);
                all.push_back(m);
                // p holds the state after its line, so the height before the next move must be
                // remembered here, once zBefore has taken the old value.
                knownZ[head] = p.knownZ[head];
                z[head] = p.z[head];
            }
            break;
        default:
            break;
        }
    };
    result.check = CheckProgram(program, shop, observer);
    // Played a second time for its moves, which the cut simulation of the proof cuts.
    result.program = std::string(program);
    CheckProgram(result.program, shop, &result.played);

    // Without a single move, first stays at the list's size and every step falls to the prologue.
    size_t first = all.size();
    size_t last = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].step.kind == StepKind::Move) {
            first = std::min(first, i);
            last = i;
        }
    }
    std::array<BoardSteps, 2> boards;
    boards[0].board = 0;
    boards[1].board = 1;
    for (size_t i = 0; i < all.size(); ++i) {
        Pending& p = all[i];
        if (i < first) {
            if (p.step.kind != StepKind::Retract)
                result.prologue.push_back(std::move(p.step));
            continue;
        }
        if (i > last) {
            if (p.step.kind != StepKind::Retract)
                result.epilogue.push_back(std::move(p.step));
            continue;
        }
        if (!p.headless) {
            boards[static_cast<size_t>(p.board)].steps.push_back(std::move(p.step));
            continue;
        }
        // A section's name stands in each board's steps; a pause or a shop command with the
        // board whose move comes next.
        if (p.step.kind == StepKind::Comment) {
            boards[0].steps.push_back(p.step);
            boards[1].steps.push_back(p.step);
            continue;
        }
        // This step lies before the last move, so the search always finds one and the 0 is only a
        // starting value.
        int next = 0;
        for (size_t k = i + 1; k < all.size(); ++k) {
            if (all[k].step.kind == StepKind::Move) {
                next = all[k].board;
                break;
            }
        }
        boards[static_cast<size_t>(next)].steps.push_back(std::move(p.step));
    }
    // Comments were copied to both boards, so a board that is never cut can still have steps;
    // without a move it is dropped.
    for (BoardSteps& b : boards) {
        bool moves = false;
        for (const MoveStep& s : b.steps)
            moves = moves || s.kind == StepKind::Move;
        if (moves)
            result.boards.push_back(std::move(b));
    }
    return result;
}

} // namespace torvelix
