#pragma once
// The one writer every toolpath generator writes through. It turns stair-frame points
// (laid out one step at a time) into work coordinates, writes motion lines in the
// controller's dialect, or, in a preview run, hands each move to the preview recorder.
// It keeps the largest work Y reached: the board length the stringer needs.

#include "util/ProgramNumbers.h"
#include "util/TextFile.h"

#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvelix {

class PreviewRecorder;

// A coordinate of -9999 (or less) is absent: its word is not written.
inline constexpr float kAbsent = -9999.0f;
inline bool IsAbsent(double value) { return value <= kAbsent; }

// The generator families differ in a few visible ways; one writer serves all four.
enum class WriterFamily { Open, Box, OpenRise, MiterRise };

// Which head(s) a program drives.
enum HeadMode : int { kHeadZ = 0, kHeadW = 1, kHeadBoth = 2 };

struct StairPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// The program files of file runs made while a capture is set: each file's text by its
// path, as it was written (or, generated into memory, would be written) to the file.
struct CapturedFiles {
    std::map<std::string, std::string> texts;
};

// How a capture keeps the file runs' programs.
enum class CaptureMode {
    // In memory, and each file written whole when its run closes (a batch's files, which
    // its join reads back from memory).
    AlsoWriteFiles,
    // In memory only: no file is made, opened or changed; a path only names its text (a
    // page's program generated for its check).
    MemoryOnly,
};

class GcodeWriter {
public:
    explicit GcodeWriter(WriterFamily family = WriterFamily::Open) : m_family(family) {}
    GcodeWriter(const GcodeWriter&) = delete;
    GcodeWriter& operator=(const GcodeWriter&) = delete;
    ~GcodeWriter();

    // --- a run -----------------------------------------------------------------------
    // Starts a run of the given family: for a file (written new, or added to its end
    // when append is set: a page's second program into the same file; when it cannot be
    // opened the run writes nothing) or, with no path, for the preview into recorder.
    // maxY becomes 0. Returns false when the file could not be opened.
    // A file run writes to a temporary file beside its target, which takes the target's
    // place when the run is closed complete (or, inside a file group, when the group is
    // committed): the old file stays until the new one is whole.
    bool beginFileRun(WriterFamily family, const std::string& path, bool append = false);
    // A program that several generators write (a page's Run): until commitFileGroup the
    // files closed are kept aside, and they all take their targets' places together, or
    // none does.
    void beginFileGroup();
    // Ends the group: with keep set and every file of the group written whole, each takes
    // its target's place. Returns false when any file could not be written or put in
    // place (then no target of the group is changed).
    bool commitFileGroup(bool keep = true);
    // Ends the group and hands its files over as they stand (written aside, closed, not
    // in place): the caller puts them in place with files of its own.
    std::vector<std::unique_ptr<AtomicFile>> takeFileGroup();
    void beginPreviewRun(WriterFamily family, PreviewRecorder* recorder, int stringerType);
    // Goes on with the run in progress (its file or its preview recording, and its maxY)
    // for the next generator of the same program.
    void continueRun(WriterFamily family) { m_family = family; }
    // Goes on with the preview recording (its maxY kept), also after a file run came
    // between: a batch records each generator's preview run before writing its file.
    void continuePreviewRun(WriterFamily family, PreviewRecorder* recorder, int stringerType);
    // Closes the output file, if any (putting it in place outside a file group). Returns
    // false when writing it failed.
    bool closeOutput();
    // While set, a file run keeps its text in captured (a text that could not be written
    // whole is not kept). AlsoWriteFiles: a run that adds to a file keeps no text, and
    // every other writes its file whole when it closes, renamed over the old one without
    // waiting for the disk. MemoryOnly: no file is touched, and a run that adds to a file
    // adds to its text.
    void captureFiles(CapturedFiles* captured, CaptureMode mode = CaptureMode::AlsoWriteFiles)
    {
        m_captured = captured;
        m_memoryOnly = captured && mode == CaptureMode::MemoryOnly;
    }

    // After closeOutput: false when the last file run's file could not be opened or
    // written whole.
    bool lastFileRunOk() const { return m_lastFileRunOk; }

    // A number no router should receive (not finite, or beyond +-kLargestNumber) stops the
    // run: nothing more is written or recorded, closeOutput fails and the file run is not
    // ok. The refusal names the number and where it came from; it lasts until the next
    // run begins (a run that adds to a file keeps it) or clearRefusal.
    const std::string& refusal() const { return m_refusal; }
    void clearRefusal() { m_refusal.clear(); }
    // Checks a number that is written outside the motion lines (a position from the
    // settings): false, and the run refused, when it is not fit for a program.
    bool checkNumber(double value, std::string_view source);
    // The same for each word of a line written outside the motion lines (work offsets,
    // parked heads, the end position: "work offsets" names the line in the refusal).
    bool checkWords(std::string_view line, std::initializer_list<std::pair<char, double>> words);

    WriterFamily family() const { return m_family; }
    bool preview() const { return m_preview; }
    bool hasOutput() const { return m_output != nullptr || m_capture != nullptr; }

    // --- transform -------------------------------------------------------------------
    // The pitch: angle = atan2(rise, run), rot = quarter turn - angle; and the step size
    // SetStep moves by.
    void SetPitch(float rise, float run);
    void SetStep(int k);
    void SetBase(StairPoint point, float extra);
    double RotatedY(float x, float y) const;
    // Slides the base along the pitch line by t (pin avoidance).
    void ShiftBase(double t);
    // Raises the frame of the step just set by dy (the open rise landing housing sits the
    // top allowance higher); the next SetStep drops it again.
    void RaiseStep(float dy) { m_offY = static_cast<float>(static_cast<double>(m_offY) + dy); }

    // --- output ----------------------------------------------------------------------
    void MoveRapid(float x, float y, float z) { move("G0 ", x, y, z, true); }
    void MoveFeed(float x, float y, float z) { move("G1 ", x, y, z, false); }
    void MoveRapid(StairPoint p) { MoveRapid(p.x, p.y, kAbsent); }
    void MoveFeed(StairPoint p) { MoveFeed(p.x, p.y, kAbsent); }
    void RapidZ(float z) { MoveRapid(kAbsent, kAbsent, z); }
    void FeedZ(float z) { MoveFeed(kAbsent, kAbsent, z); }
    // A counter-clockwise arc in chords no farther than 0.002 from the circle.
    void ArcByChords(float startX, float startY, float endX, float endY, float centreDX,
                     float centreDY);
    void WriteText(std::string_view text);

    // Records one move given in work coordinates (the board outline of a preview).
    void RecordWorkMove(int kind, float startX, float startY, float endX, float endY);

    // While set, a preview run records nothing: the generators run for the largest Y
    // alone (a stringer's length), with the same geometry, placement and pin avoidance.
    bool measureOnly = false;

    // --- notes for the shop drawings (preview runs only; nothing is written) --------
    // The frame the moves from here on are recorded in, with the step corner when the
    // generator set one (it is then cleared: a second program of the same stringer, its
    // cut-off, notes a frame without one). The work offsets call it.
    void NotePreviewFrame();
    // A hole drilled where the last move ended; diameter 0 when the drill's size is not
    // known.
    void NoteDrillHole(float diameter = 0.0f);

    // --- state the framing and generators set ----------------------------------------
    int xSign = 1;
    int headMode = kHeadBoth;
    float g92X = 0.0f;
    float g92U = 0.0f;
    float g92Y = 0.0f;
    float maxY = 0.0f;
    // How far the last placement slid the stringer up its pitch line to keep its
    // reference points clear of the fixture pins (inches; 0: the pins moved nothing).
    double pinSlide = 0.0;
    float curX = kAbsent;
    float curY = kAbsent;
    // Box and open rise: feed moves while set are cut-off moves in the preview.
    bool inCut = false;
    // Miter rise: feed moves while set are miter moves in the preview; the first depth
    // feed after feedWritten is cleared carries the vertical feed rate.
    bool miterCut = false;
    bool feedWritten = true;
    int verticalFeed = 0;
    // Where the first step's tread meets its riser as the finished stair has them, in
    // the generator's stair frame of step 1; set by a generator before its work offsets.
    std::optional<StairPoint> stepCorner;
    // Box: the feed rates written around an arc (the box material's nose and routing).
    int arcNoseFeed = 0;
    int arcRoutingFeed = 0;

    float angle() const { return m_angle; }
    float rot() const { return m_rot; }
    float offX() const { return m_offX; }
    float offY() const { return m_offY; }
    float baseX() const { return m_baseX; }
    float baseY() const { return m_baseY; }

private:
    void move(const char* code, float x, float y, float z, bool rapid);
    void transform(float x, float y, float& outX, float& outY) const;
    void record(int kind, float endX, float endY, float centreI, float centreJ);

    WriterFamily m_family;
    std::string m_refusal;
    int m_linesWritten = 0;
    std::FILE* m_output = nullptr;
    std::unique_ptr<AtomicFile> m_file;              // the file run's output
    std::vector<std::unique_ptr<AtomicFile>> m_held; // closed inside the file group
    bool m_inFileGroup = false;
    bool m_fileGroupFailed = false;
    CapturedFiles* m_captured = nullptr;
    bool m_memoryOnly = false;        // the capture writes no file
    std::string m_capturePath;        // the name of the memory-only run's text
    std::string* m_capture = nullptr; // the text of the file run in progress
    bool m_writeFailed = false;
    bool m_lastFileRunOk = true;
    bool m_preview = false;
    PreviewRecorder* m_recorder = nullptr;
    int m_stringerType = 0;
    float m_lastX = 0.0f; // end of the last recorded move, work coordinates
    float m_lastY = 0.0f;

    float m_rise = 0.0f;
    float m_run = 0.0f;
    float m_angle = 0.0f;
    float m_rot = 0.0f;
    float m_offX = 0.0f;
    float m_offY = 0.0f;
    float m_baseX = 0.0f;
    float m_baseY = 0.0f;
    std::string m_line;
};

} // namespace torvelix
