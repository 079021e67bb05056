#pragma once
// The preview's scratch file: every move a generator makes in a preview run is kept as
// one 40-byte record. The records are held in memory while a run appends them and are
// written to the file once, when the run's preview is complete (flush), so a run costs
// no system call per move.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace torvelix {

// One point of a recorded move in table coordinates: X, Y, the U head's X (0 unless the
// stringer is cut by both heads), and one coordinate of an arc centre (the start point
// carries the centre's X, the end point its Y; for a straight move the end's X and Y).
struct PreviewPoint {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float centre = 0.0f;
};

// Kinds of record and the pen each is drawn with.
enum PreviewKind : int32_t {
    kPreviewRapid = 1,          // not drawn
    kPreviewFeed = 2,           // ROUTE
    kPreviewArcClockwise = 3,   // ROUTE
    kPreviewArcCounter = 4,     // ROUTE
    kPreviewOutline = 5,        // MATERIAL, with its second-head line
    kPreviewOutlineSingle = 6,  // MATERIAL, without a second-head line
    kPreviewCutoff = 7,         // CUTOFF
    kPreviewMiter = 8,          // MITER
};

// The 40 bytes of sdraw.tmp, little-endian, in this order.
struct PreviewRecord {
    int32_t kind = 0;
    float startX = 0.0f;
    float startY = 0.0f;
    float startU = 0.0f;
    float endX = 0.0f;
    float endY = 0.0f;
    float endU = 0.0f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    int32_t stringerType = 0; // of the job that recorded the move: 0 BOTH, 1 LEFT, 2 RIGHT
    bool operator==(const PreviewRecord&) const = default;
};

inline constexpr size_t kPreviewRecordSize = 40;

// What the writer knows of a preview run beyond its moves, kept beside the records (a
// few notes a stringer): the frame the moves were made in, the arcs it cut in chords and
// the holes it drilled. The shop drawings read them; the preview pane does not need them.

// From record firstRecord on, the moves were recorded in this frame: work X is
// xSign x (table X - g92X), work Y is table Y - g92Y. hasCorner: the generator told
// where the first step's tread meets its riser (cornerX, cornerY, work coordinates).
struct PreviewFrame {
    size_t firstRecord = 0;
    float g92X = 0.0f;
    float g92Y = 0.0f;
    float g92U = 0.0f; // a pair's second board: its table X is g92U - xSign x
    int xSign = 1;
    int stringerType = 0;
    bool hasCorner = false;
    float cornerX = 0.0f;
    float cornerY = 0.0f;
};

// Records firstRecord up to (not including) endRecord are the chords of one arc about
// (centreX, centreY), table coordinates, turning clockwise on the table when clockwise.
struct PreviewArc {
    size_t firstRecord = 0;
    size_t endRecord = 0;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float radius = 0.0f;
    bool clockwise = false;
};

// A hole drilled at (x, y), table coordinates; diameter 0 when the drill's size is not
// known.
struct PreviewHole {
    size_t record = 0; // the number of records made before it was drilled
    // Where on its board, in the board's own work frame (the X word with the board's
    // sign, the Y word): a pair's second board is drilled in the mirror of the first,
    // under offsets no frame records, and its holes land where the first board's do.
    float workX = 0.0f;
    float workY = 0.0f;
    float diameter = 0.0f;
};

class PreviewRecorder {
public:
    explicit PreviewRecorder(std::filesystem::path file);
    ~PreviewRecorder();
    PreviewRecorder(const PreviewRecorder&) = delete;
    PreviewRecorder& operator=(const PreviewRecorder&) = delete;

    const std::filesystem::path& file() const { return m_path; }
    // Closes the current file and records into another from the next reset on.
    void setFile(std::filesystem::path file);
    // Closes the current file and records in memory only from the next reset on, for
    // a run whose preview nothing outside it reads (the command line).
    void keepInMemory();

    // Empties the records and the file (created when missing). When the file cannot be
    // created, appends and reads do nothing until the next reset.
    bool reset();
    // Appends one record after the others (nothing when the last reset failed).
    void append(int32_t kind, const PreviewPoint& start, const PreviewPoint& end,
                int32_t stringerType);
    // Reads record index into record; false when there is no such record. Reads on
    // sequentially unless a reposition was asked for.
    bool read(PreviewRecord& record, size_t index);
    size_t count() const { return m_records.size(); }
    void setReposition() { m_reposition = true; }
    // Writes the records appended since the last reset or flush to the file.
    void flush();
    // Flushes; the file stays on disk.
    void close();

    // Notes of the recording since the last reset (see PreviewFrame); the records they
    // point at are those read().
    void noteFrame(const PreviewFrame& frame) { m_frames.push_back(frame); }
    void noteArc(const PreviewArc& arc) { m_arcs.push_back(arc); }
    void noteHole(const PreviewHole& hole) { m_holes.push_back(hole); }
    const std::vector<PreviewFrame>& frames() const { return m_frames; }
    const std::vector<PreviewArc>& arcs() const { return m_arcs; }
    const std::vector<PreviewHole>& holes() const { return m_holes; }

    static void Encode(const PreviewRecord& record, unsigned char* bytes);

private:
    std::filesystem::path m_path;
    std::vector<PreviewRecord> m_records;
    bool m_open = false;     // the last reset created the file (or records in memory)
    bool m_memoryOnly = false;
    size_t m_written = 0;    // records already in the file
    size_t m_next = 0;       // the record a plain read gives
    bool m_reposition = true;
    std::vector<PreviewFrame> m_frames;
    std::vector<PreviewArc> m_arcs;
    std::vector<PreviewHole> m_holes;
};

} // namespace torvelix
