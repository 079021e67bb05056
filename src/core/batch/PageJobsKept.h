#pragma once
// A batch record's stringer cut through its page: the record loaded into the Box or
// Miter Rise page's job, the pages' own jobs kept aside meanwhile.

#include "batch/BatchRecord.h"
#include "job/StairJob.h"

#include <vector>

namespace torvelix {

struct PageSession;

// Sets the Box page's job (Cut Type 0) or the Miter Rise page's job (Cut Type 1) from
// the record; other cut types change nothing.
void LoadRecordIntoPage(PageSession& session, const BatchRecord& record);

// The Box and Miter Rise pages' own jobs (and the Fixed Top Width a miter rise record
// sets, and their start Y on each fixture) while the batch cuts its records through
// them: taken when made, put back when gone. The fixture stays as the batch page chose
// it, which the pages share with it.
class PageJobsKept {
public:
    explicit PageJobsKept(PageSession& session);
    ~PageJobsKept();
    PageJobsKept(const PageJobsKept&) = delete;
    PageJobsKept& operator=(const PageJobsKept&) = delete;

private:
    PageSession& m_session;
    StairJob m_box;
    StairJob m_miterRise;
    float m_topCutWidth;
    // The pages' start Y on each fixture: a layout generated through the pages moves
    // them along the table, and the pages' own jobs start where the operator left them.
    std::vector<float> m_boxFixtureY;
    std::vector<float> m_miterFixtureY;
};

} // namespace torvelix
