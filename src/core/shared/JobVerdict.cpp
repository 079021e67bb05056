#include "shared/JobVerdict.h"

#include "shared/PageSession.h"
#include "job/StairJob.h"
#include "shared/PageDescription.h"

namespace torvelix {

const ProfilesLoad& SessionProfiles(PageSession& session)
{
    if (!session.profiles)
        session.profiles = LoadProfiles(session.startDirectory);
    return *session.profiles;
}

const std::string& ChosenProfileName(const PageSession& session)
{
    return session.chosenProfile.empty() ? session.shop.codeProfile : session.chosenProfile;
}

const CodeProfile* ChosenProfile(PageSession& session)
{
    return FindProfile(SessionProfiles(session).table, ChosenProfileName(session));
}

JobVerdict FactsVerdict(PageSession& session, const StairFacts& facts)
{
    JobVerdict verdict;
    if (facts.figures.rises <= 0 || facts.figures.rise <= 0.0)
        return verdict;
    const CodeProfile* profile = ChosenProfile(session);
    if (!profile) {
        verdict.state = JobVerdict::State::Fails;
        verdict.text = "No code profile named \"" + ChosenProfileName(session) + "\"";
        return verdict;
    }
    const StairVerdict checked = CheckStair(*profile, facts);
    verdict.text = VerdictLine(*profile, checked);
    verdict.state = profile->limitsNothing() ? JobVerdict::State::None
                    : checked.passes()       ? JobVerdict::State::Meets
                                             : JobVerdict::State::Fails;
    return verdict;
}

JobVerdict PageJobVerdict(PageSession& session, int pageIndex, const StairJob& job)
{
    StairFacts facts;
    facts.figures = ComputeStairFigures(job.rises, job.riseHeight, job.run);
    const StringerSettings& settings = session.stringer;
    switch (pageIndex) {
    case kBoxPage:
        // Housed treads stand out over the riser face by the configured nose overhang.
        facts.nosing = settings.box.noseOverhang;
        break;
    case kOpenPage:
        // An open stringer carries its treads on the sawtooth; whether risers close the
        // steps is not the program's to know, so only a profile that forbids open risers
        // outright has something to say.
        facts.openRisers = true;
        break;
    case kOpenRisePage:
        facts.openRisers = true;
        facts.nosing = settings.openRisePage.noseLength;
        facts.riserOpening = job.riseHeight - settings.openRisePage.treadThickness;
        break;
    default:
        break;
    }
    return FactsVerdict(session, facts);
}

} // namespace torvelix
