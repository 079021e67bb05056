#include "batch/PageJobsKept.h"

#include "shared/PageSession.h"
#include "stringers/box/BoxStringer.h"

namespace torvelix {

void LoadRecordIntoPage(PageSession& session, const BatchRecord& record)
{
    StairJob* job = record.cutType == kBatchBox        ? &session.pages.box
                    : record.cutType == kBatchMiterRise ? &session.pages.miterRise
                                                        : nullptr;
    if (job == nullptr)
        return;
    job->stringerType = record.stringerType;
    job->stringersPerProgram = record.stringerType == 0 ? 2 : 1;
    job->rises = record.steps;
    job->riseHeight = record.rise;
    job->run = record.run;
    job->topCut = record.topCut;
    job->topAllowance = record.topAllowance;
    job->bottomAllowance = record.bottomAllowance;
    job->additionalSpace = record.additionalSpace;
    if (record.cutType == kBatchBox) {
        // A single code selects the entry of its name, a two-part code the entry of its
        // first part. A code 0 (a name that matched nothing) selects "REG", the page's
        // plain bottom, so the stringer is still cut and can be checked on the page.
        const int code = record.bottomCut;
        if (code >= 100 && code <= 104)
            job->bottomCut = code - 99;
        else if (code >= 200 && code <= 244)
            job->bottomCut = 1 + (code - 200) / 10;
        else
            job->bottomCut = kBoxBottomReg;
        job->bottomCode = code;
        job->offsetAmount = record.bottomCutLength;
    } else {
        job->bottomCut = record.bottomCut;
        session.stringer.topCutWidth = record.topCutLength; // the page's Fixed Top Width
    }
}

PageJobsKept::PageJobsKept(PageSession& session)
    : m_session(session)
    , m_box(session.pages.box)
    , m_miterRise(session.pages.miterRise)
    , m_topCutWidth(session.stringer.topCutWidth)
    , m_boxFixtureY(session.pages.boxFixtureY)
    , m_miterFixtureY(session.pages.miterFixtureY)
{
}

PageJobsKept::~PageJobsKept()
{
    PageJobs& pages = m_session.pages;
    m_box.fixture = pages.box.fixture;
    m_miterRise.fixture = pages.miterRise.fixture;
    pages.box = m_box;
    pages.miterRise = m_miterRise;
    m_session.stringer.topCutWidth = m_topCutWidth;
    pages.boxFixtureY = m_boxFixtureY;
    pages.miterFixtureY = m_miterFixtureY;
}

} // namespace torvelix
