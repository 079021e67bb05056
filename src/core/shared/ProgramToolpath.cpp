/*
 * Rebuilds a preview from a program's played moves. RecordedOutlines copies the outlines out of a
 * recorder, so they outlast its records, and RecordToolpath appends them again, shifted, ahead of
 * the cutting moves.
 */
#include "shared/ProgramToolpath.h"

namespace torvelix {

std::vector<PreviewRecord> RecordedOutlines(PreviewRecorder& recorder)
{
    std::vector<PreviewRecord> outlines;
    PreviewRecord record;
    recorder.setReposition();
    for (size_t i = 0; recorder.read(record, i); ++i)
        if (record.kind == kPreviewOutline || record.kind == kPreviewOutlineSingle)
            outlines.push_back(record);
    recorder.setReposition();
    return outlines;
}

void RecordToolpath(PreviewRecorder& recorder, const std::vector<PreviewRecord>& outlines, double shiftY,
                    const std::vector<PlayedMove>& moves)
{
    // Only the outlines are shifted: a shiftY of -48 puts a side at Y 60 on Y 12. The moves are
    // already in table coordinates.
    const auto y = [shiftY](float at) { return static_cast<float>(static_cast<double>(at) + shiftY); };
    for (const PreviewRecord& r : outlines)
        recorder.append(r.kind, {r.startX, y(r.startY), r.startU, r.centreX}, {r.endX, y(r.endY), r.endU, y(r.centreY)},
                        r.stringerType);
    for (const PlayedMove& move : moves) {
        if (!move.feed || move.machine || !move.knownY)
            continue;
        // Bit 0 of heads is the first head and bit 1 the second, so a value of 3 can give two
        // records.
        for (int head = 0; head < 2; ++head) {
            if (!(move.heads & (1 << head)) || !move.cuts[head] || !move.knownX[head])
                continue;
            // The fourth value of each point holds the centre's X or Y; a straight move puts its
            // end point there.
            const PreviewPoint from{static_cast<float>(move.x0[head]), static_cast<float>(move.y0), 0.0f,
                                    static_cast<float>(move.x1[head])};
            const PreviewPoint to{static_cast<float>(move.x1[head]), static_cast<float>(move.y1), 0.0f,
                                  static_cast<float>(move.y1)};
            // Recorded as a single board's move: each head's line is its own record.
            recorder.append(kPreviewFeed, from, to, head == 0 ? 1 : 2);
        }
    }
}

} // namespace torvelix
