#pragma once
// The shop's code profile applied to the stringer a page or a batch record describes:
// the verdict line each stringer page shows beside its figures, the command line prints
// as a warning and the batch list marks. Advice only: nothing here refuses a Run.

#include "stair/ProfileFile.h"
#include "stair/StairCheck.h"

#include <string>

namespace torvelix {

struct PageSession;
struct StairJob;

// The session's profiles: the built-in ones and the start folder's profiles.ini, read at
// first use.
const ProfilesLoad& SessionProfiles(PageSession& session);

// The profile the pages judge by: the one chosen in the calculator in this run, else the
// one shop.ini names. nullptr when no profile has that name.
const std::string& ChosenProfileName(const PageSession& session);
const CodeProfile* ChosenProfile(PageSession& session);

struct JobVerdict {
    enum class State { None, Meets, Fails };
    State state = State::None; // None: no stair to judge yet, or no profile
    std::string text;          // "Meets US residential", "Riser 8.250 in exceeds 7.750 in (IRC R311.7.5.1)"
};

// The verdict of the page's job (page index as in PageIndex). A job without rises or a
// rise gives State::None with an empty text.
JobVerdict PageJobVerdict(PageSession& session, int pageIndex, const StairJob& job);
// The verdict of a stair given by its facts under the shop's profile.
JobVerdict FactsVerdict(PageSession& session, const StairFacts& facts);

} // namespace torvelix
