#pragma once
// A batch record's stringer back from its page: the page's job handed back to the record
// it was loaded from, and the page's own job put back in its place.

#include "shared/Operator.h"
#include "job/StairJob.h"

namespace torvelix {

struct BatchSession;
struct PageSession;
struct WindowCalls;

// The page's own job back in place of a batch record it was editing (box: the Box page,
// else the Miter Rise page); nothing when none was kept.
void GiveBackOwnJob(PageSession& session, bool box);

// Hands the page's job back to the batch record it was loaded from (Return Stringer on
// the Box and Miter Rise pages) with the length of the page's last program, and shows
// the batch page (batch: the batch page's list). False, with a message, when the job cannot be kept in a record.
bool ReturnStringerToBatch(PageSession& session, BatchSession& batch, const WindowCalls& window, Operator& op,
                           StairJob& job, float stringerLength);

} // namespace torvelix
