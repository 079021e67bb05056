/*
 * Decides what becomes of a batch layout whose checked program runs past the table's far end, and
 * words it for the operator. The three public functions share one test, the check's largest table
 * Y against the shop's limit, and leave a layout that passes it alone. Past the limit, the records
 * marked to run are counted: exactly one can be cut in two settings, several are refused with one
 * stringer named. Where a stringer's own length is needed, it is computed with the box and
 * miter-rise pages set to the run's fixture. The result is an index, a changed check summary or a
 * message; no file is written here.
 */
#include "batch/BatchSettings.h"

#include "Session.h"
#include "shared/PageSession.h"
#include "batch/BatchJobFile.h"
#include "batch/PageJobsKept.h"
#include "batch/StringerLengths.h"
#include "shared/PageCheck.h"
#include "util/CText.h"

namespace torvelix {

namespace {

// Without any table Y in the check the largest one is not looked at. A program that ends exactly
// at the limit plus the tolerance still counts as on the table.
bool leavesTheTable(const Session& session, const CheckResult& check)
{
    const CheckShop shop = SessionCheckShop(session);
    return check.figures.anyTableY && check.figures.maxTableY > shop.maxY + kTableTolerance;
}

// The stringers the layout cuts, in the order they lie along the board.
std::vector<size_t> cutRecords(const std::vector<BatchRecord>& layout)
{
    // Holds indices into the layout, not copies, so that a message can give the stringer's place
    // in the layout with the skipped and finished ones counted.
    std::vector<size_t> cut;
    for (size_t i = 0; i < layout.size(); ++i) {
        const BatchRecord& r = layout[i];
        if (r.runFlag == kRunFlagRun && (r.cutType == kBatchBox || r.cutType == kBatchMiterRise))
            cut.push_back(i);
    }
    return cut;
}

} // namespace

std::optional<int> TwoSettingsRecord(const Session& session, const std::vector<BatchRecord>& layout,
                                     const CheckResult& check)
{
    if (!leavesTheTable(session, check))
        return std::nullopt;
    const std::vector<size_t> cut = cutRecords(layout);
    if (cut.size() != 1)
        return std::nullopt;
    // An index into the whole layout: with records skip, run, skip the result is 1, not 0.
    return static_cast<int>(cut.front());
}

void NoteLayoutTooLong(PageSession& session, const std::vector<BatchRecord>& layout, int fixture, CheckResult& check)
{
    const std::optional<int> record = TwoSettingsRecord(session, layout, check);
    // The fixture is tested before it is used as an index; on an early return the summary stays as
    // the check wrote it.
    if (!record || fixture < 0 || static_cast<size_t>(fixture) >= session.stringer.fixtures.size())
        return;
    const double start = session.stringer.fixtures[static_cast<size_t>(fixture)].y;
    double board = 0.0;
    {
        // Both pages get the fixture, as the record may be of either cut type. The block ends the
        // life of kept before the sentence is made.
        const PageJobsKept kept(session);
        session.pages.box.fixture = session.pages.miterRise.fixture = fixture;
        board = static_cast<double>(ComputeStringerLength(session, layout[static_cast<size_t>(*record)]));
    }
    // An empty sentence means there is nothing to say in board terms, so the offer is not added to
    // a summary it would not fit.
    const std::string sentence = BoardTooLongSentence(session, check, board, start);
    if (!sentence.empty())
        check.summary = sentence + " It can be cut in two settings.";
}

std::string LayoutSettingsRefusal(PageSession& session, const std::vector<BatchRecord>& layout, int layoutIndex,
                                  int fixture, const CheckResult& check)
{
    if (!leavesTheTable(session, check))
        return {};
    const CheckShop shop = SessionCheckShop(session);
    const std::vector<size_t> cut = cutRecords(layout);
    // Guards the calls of front and back below, which need at least one record.
    if (cut.empty())
        return {};
    const BatchRecord& last = layout[cut.back()];
    if (cut.size() == 1) {
        // One stringer (or one pair): its Run cuts it in two settings, the slide
        // registered and proven before anything is written.
        return CFormat("Layout %d, stringer %d (%s) reaches Y %.3f, past the table's end at Y %.3f: cut it in two "
                       "settings (the Run offers them; the command line's batch takes --setting 1, then --setting "
                       "2).",
                       layoutIndex + 1, static_cast<int>(cut.back()) + 1, last.job.c_str(), check.figures.maxTableY,
                       shop.maxY);
    }
    // A stringer that is longer than the table by itself is the one to name: no plan of
    // the layouts puts it on this table with others.
    if (fixture >= 0 && static_cast<size_t>(fixture) < session.stringer.fixtures.size()) {
        const double start = session.stringer.fixtures[static_cast<size_t>(fixture)].y;
        // Used in the message only; the test below goes by the table's end itself.
        const double holds = shop.maxY - start;
        const PageJobsKept kept(session);
        PageJobs& pages = session.pages;
        pages.box.fixture = pages.miterRise.fixture = fixture;
        StringerLengths lengths;
        for (const size_t index : cut) {
            const BatchRecord& record = layout[index];
            // A length counts the fixture's Y as the pages' board sentence does.
            const double needs = static_cast<double>(lengths(session, record));
            // The length counts from the table's zero, so it is held against the end and not
            // against holds: with the fixture at Y 2 and the end at Y 192, a length of 191 passes
            // although holds is 190.
            if (needs > shop.maxY + kTableTolerance)
                return CFormat("Layout %d, stringer %d (%s) needs %.3f in of board; the table holds %.3f in above "
                               "the fixture, and the layout holds %d stringers: a layout cut in two settings must be "
                               "that one stringer (or one pair). Give this stringer a layout of its own.",
                               layoutIndex + 1, static_cast<int>(index) + 1, record.job.c_str(), needs, holds,
                               static_cast<int>(cut.size()));
        }
    }
    // Reached when no stringer is too long by itself, or when the fixture is out of range and no
    // length could be computed.
    return CFormat("Layout %d, stringer %d (%s) reaches Y %.3f, past the table's end at Y %.3f, and the layout holds "
                   "%d stringers: two settings cut a layout of one stringer (or one pair) only. Plan the layouts "
                   "again so that this stringer has a board of its own.",
                   layoutIndex + 1, static_cast<int>(cut.back()) + 1, last.job.c_str(), check.figures.maxTableY,
                   shop.maxY, static_cast<int>(cut.size()));
}

} // namespace torvelix
