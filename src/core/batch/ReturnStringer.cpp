#include "batch/ReturnStringer.h"

#include "batch/BatchSession.h"
#include "batch/WindowCalls.h"
#include "shared/PageSession.h"
#include "batch/JobLine.h"
#include "shared/PageDescription.h"
#include "stringers/box/BoxStringer.h"

namespace torvelix {

void GiveBackOwnJob(PageSession& session, bool box)
{
    std::optional<StairJob>& own = box ? session.batchEdit.boxOwnJob : session.batchEdit.miterOwnJob;
    if (!own)
        return;
    StairJob& job = box ? session.pages.box : session.pages.miterRise;
    own->fixture = job.fixture; // the fixture is the one the batch page and the pages share
    job = *own;
    own.reset();
    if (!box) {
        session.stringer.topCutWidth = session.batchEdit.miterOwnTopCutWidth;
        session.pages.miterFixtureY = session.batchEdit.miterOwnFixtureY;
    }
}

bool ReturnStringerToBatch(PageSession& session, BatchSession& batch, const WindowCalls& window, Operator& op,
                           StairJob& job, float stringerLength)
{
    const bool box = &job == &session.pages.box;
    if (box && job.topCut == kBoxTopNone) {
        // A box record's top cuts are POINTS, WINDER, FLUSH and NONE (the page's REG ...
        // NO NOSE): the page's own NONE has no code to be kept under.
        op.message("The top cut NONE cannot be kept in a batch record. Choose another top cut.");
        return false;
    }
    std::vector<BatchRecord>& layout = batch.store.layout(job.batchLayout);
    if (job.batchRecord < 0 || static_cast<size_t>(job.batchRecord) >= layout.size()) {
        // Another job file was opened since the Edit: the record is not there to take
        // the job back.
        op.message("The batch record this stringer came from is no longer in the list.");
    } else {
        BatchRecord& r = layout[static_cast<size_t>(job.batchRecord)];
        r.stringerType = job.stringerType;
        r.rise = job.riseHeight;
        r.run = job.run;
        r.steps = job.rises;
        r.topCut = job.topCut;
        r.additionalSpace = job.additionalSpace;
        r.topAllowance = job.topAllowance;
        r.bottomAllowance = job.bottomAllowance;
        r.stringerLength = stringerLength;
        if (box) {
            r.bottomCut = job.bottomCode; // the code as loaded
            r.bottomCutLength = job.offsetAmount;
        } else {
            r.bottomCut = job.bottomCut;
            // The length was computed with the page's Fixed Top Width: the record keeps
            // the width it was cut with.
            r.topCutLength = session.stringer.topCutWidth;
        }
        RefreshCutNames(r);
    }
    job.fromBatch = false;
    GiveBackOwnJob(session, box);
    (box ? batch.boxReturn : batch.miterReturn) = BatchReturn::Returned;
    if (window.switchPage)
        window.switchPage(kBatchPage);
    return true;
}

} // namespace torvelix
