/*
 * Puts the shop controller's name from the session to use: it picks the profile, the program's
 * file name and whether a Run's program is translated. TranslateRunProgram leaves its result in
 * session.controllerNote, which WithControllerNote later appends to the status, so the translation
 * has to come first.
 */
#include "shared/ControllerRun.h"

#include "shared/PageSession.h"
#include "shared/Operator.h"
#include "shared/PageCheck.h"
#include "translate/TranslateProof.h"
#include "util/CText.h"

#include <cmath>

namespace torvelix {

namespace {

// Changes A to Z only, whatever the locale, so "Native" and "NATIVE" both compare equal to
// "native".
std::string lowered(std::string name)
{
    for (char& c : name)
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return name;
}

} // namespace

// A shop that names no controller counts as native.
bool RunsWriteNative(const Session& session)
{
    const std::string name = lowered(session.shop.controller);
    return name.empty() || name == "native";
}

std::optional<ControllerProfile> RunController(const Session& session, std::string& problem)
{
    return FindControllerProfile(lowered(session.shop.controller), session.startDirectory, problem);
}

// A profile that cannot be found gives ".tap" and its problem is dropped here; ChooseProgramFile
// reports that problem before it asks for a name.
std::string RunProgramName(const Session& session, bool second)
{
    std::string problem;
    const std::optional<ControllerProfile> profile = RunsWriteNative(session) ? std::nullopt
                                                                              : RunController(session, problem);
    const std::string extension = profile ? profile->extension : std::string(".tap");
    return (second ? "stringer2" : "stringer") + extension;
}

std::string JobListNotWrittenText(const ControllerProfile& profile)
{
    return "The job list (jobs.tap) is the two-head controller's only: not written for " + profile.title + ".";
}

bool TranslateRunProgram(PageSession& session, Operator& op, std::string& program, const CutStock& stock,
                         std::string* refusal)
{
    auto refuse = [&](const std::string& problem) {
        op.message(problem + " Nothing was written.");
        if (refusal)
            *refusal = problem;
        return false;
    };
    // Cleared before anything can return, so a native or refused Run does not show the note of an
    // earlier one.
    session.controllerNote.clear();
    if (RunsWriteNative(session))
        return true;
    std::string problem;
    const std::optional<ControllerProfile> profile = RunController(session, problem);
    if (!profile)
        return refuse(problem);
    // A profile found by another name can itself be marked native; its program also stays as it
    // is.
    if (profile->native)
        return true;
    const Translation t = TranslateProgram(program, SessionCheckShop(session), *profile, &stock);
    if (!t.ok)
        return refuse(t.problem);
    // Replaced only after the translation succeeded, so a refusal leaves the caller's program
    // untouched.
    program = t.program;
    // Rounded before the split into minutes and seconds, so 119.7 gives 2:00 and not 1:60.
    const int seconds = static_cast<int>(std::lround(t.runSeconds));
    // The job list first: what the operator must know before loading the program (the
    // window's status line may not show all of it).
    session.controllerNote =
        JobListNotWrittenText(*profile) +
        CFormat(" Translated and proven equal (%d tool change%s, run time %d:%02d).", t.toolChanges,
                t.toolChanges == 1 ? "" : "s", seconds / 60, seconds % 60);
    return true;
}

// The ". " is added here, so status should come without a final full stop.
std::string WithControllerNote(std::string status, const PageSession& session)
{
    if (!session.controllerNote.empty())
        status += ". " + session.controllerNote;
    return status;
}

} // namespace torvelix
