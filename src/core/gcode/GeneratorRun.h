#pragma once
// What a generator is handed and what it hands back. A generator reads the settings it
// is given and nothing else, writes through the writer, and returns what it made: it
// keeps nothing for the next call to find and changes no setting.

#include "gcode/GcodeWriter.h"
#include "preview/PreviewListener.h"
#include "preview/PreviewRecorder.h"
#include "settings/MachineSetup.h"
#include "settings/StringerSettings.h"

#include <filesystem>
#include <optional>

namespace torvelix {

// The shop a generator writes for, and the machinery it writes through.
struct GeneratorContext {
    const MachineSetup& setup;
    const StringerSettings& stringer;
    GcodeWriter& writer;
    PreviewRecorder& recorder;
    const PreviewListener* listener = nullptr; // none without a window

    // A preview begins: the recorder is emptied and the window clears its drawing.
    void beginPreview() const
    {
        recorder.reset();
        if (listener && listener->begin)
            listener->begin();
    }
    // A preview is complete: its records go to the recorder's file once, and the window
    // draws them.
    void showPreview() const
    {
        recorder.flush();
        if (listener && listener->show)
            listener->show();
    }
};

// Which cut-offs a box cut-off run writes.
enum WhichCutoffs : int { kBothCutoffs = 0, kTopCutoffOnly = 1, kBottomCutoffOnly = 2 };

// One generator call. The defaults are a whole program of its own, for the preview.
struct GeneratorRun {
    // The program file; none: the moves are recorded for the preview.
    std::optional<std::filesystem::path> file;
    // The program's first part: its start command and its change to the generator's tool.
    bool toolChange = true;
    // The program's last part: its end block (and, for a preview, the preview shown).
    bool finish = true;
    // A batch's file of its own (a page's programs share one file).
    bool batch = false;
    // A box cut-off run: the second part of a two-part bottom.
    bool secondPart = false;
    WhichCutoffs cutoffs = kBothCutoffs;
    // A page's own run: the vacuum lines are written only then.
    bool pageRun = false;
    // The page's start Y on the job's fixture (the work offset's Y, and the base of the
    // pin test); none: the fixture's own Y.
    std::optional<float> fixtureY;
};

// What a generator run made.
struct GeneratedProgram {
    // False when the program file could not be opened or written whole.
    bool written = true;
    // The board length the stringer needs (the writer's largest Y; 0 when nothing was
    // generated).
    float length = 0.0f;

    explicit operator bool() const { return written; }
};

// The start Y of a program on fixture: the run's, or the fixture's own.
inline float RunFixtureY(const GeneratorRun& run, const Fixture& fixture)
{
    return run.fixtureY ? *run.fixtureY : fixture.y;
}

// The material's depth passes of a cut-off: at least one.
inline int CutoffPassesOf(const Material& material)
{
    return material.cutoffPasses < 1 ? 1 : material.cutoffPasses;
}

} // namespace torvelix
