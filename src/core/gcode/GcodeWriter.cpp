#include "gcode/GcodeWriter.h"

#include "preview/PreviewRecorder.h"
#include "util/CText.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace torvelix {

// ---------------------------------------------------------------------------- runs

GcodeWriter::~GcodeWriter()
{
    // A run never closed or committed leaves no file behind and changes none.
    commitFileGroup(false);
    closeOutput();
}

bool GcodeWriter::beginFileRun(WriterFamily family, const std::string& path, bool append)
{
    closeOutput();
    m_family = family;
    m_preview = false;
    m_recorder = nullptr;
    if (!append) {
        m_refusal.clear();
        m_linesWritten = 0;
    }
    m_writeFailed = false;
    maxY = 0.0f;
    if (m_memoryOnly) {
        // The program goes to memory alone: a new run starts its text afresh, one that
        // adds to a file adds to the text of that name.
        std::string& text = m_captured->texts[path];
        if (!append)
            text.clear();
        m_capture = &text;
        m_capturePath = path;
        m_lastFileRunOk = true;
        return true;
    }
    // A file of this group written before: added to, or replaced by the new run.
    std::unique_ptr<AtomicFile> file;
    for (auto held = m_held.begin(); held != m_held.end(); ++held) {
        if ((*held)->target() == std::filesystem::path(path)) {
            file = std::move(*held);
            m_held.erase(held);
            break;
        }
    }
    bool opened = false;
    if (file && append) {
        opened = file->reopen();
    } else {
        file = std::make_unique<AtomicFile>();
        opened = file->open(path, append);
    }
    m_file = opened ? std::move(file) : nullptr;
    m_output = opened ? m_file->stream() : nullptr;
    m_lastFileRunOk = opened;
    if (!opened && m_inFileGroup)
        m_fileGroupFailed = true;
    if (m_captured) {
        // A file added to holds more than this run writes: it is read back when joined.
        m_captured->texts.erase(path);
        if (opened && !append) {
            m_capture = &m_captured->texts[path];
            // The file is written whole when the run closes; a batch writes it again next
            // time, so it is not flushed to the disk on its own.
            m_file->flushToDisk(false);
        }
    }
    return opened;
}

void GcodeWriter::beginFileGroup()
{
    commitFileGroup(false);
    m_inFileGroup = true;
    m_fileGroupFailed = false;
}

bool GcodeWriter::commitFileGroup(bool keep)
{
    closeOutput();
    bool ok = keep && !m_fileGroupFailed;
    for (const std::unique_ptr<AtomicFile>& file : m_held)
        ok = ok && file->close();
    for (const std::unique_ptr<AtomicFile>& file : m_held) {
        if (ok)
            ok = file->commit();
        else
            file->discard();
    }
    m_held.clear();
    const bool wasGroup = m_inFileGroup;
    m_inFileGroup = false;
    m_fileGroupFailed = false;
    return ok || (!wasGroup && keep);
}

std::vector<std::unique_ptr<AtomicFile>> GcodeWriter::takeFileGroup()
{
    closeOutput();
    std::vector<std::unique_ptr<AtomicFile>> held = std::move(m_held);
    m_held.clear();
    m_inFileGroup = false;
    m_fileGroupFailed = false;
    return held;
}

void GcodeWriter::beginPreviewRun(WriterFamily family, PreviewRecorder* recorder, int stringerType)
{
    closeOutput();
    m_family = family;
    m_preview = true;
    m_recorder = measureOnly ? nullptr : recorder;
    m_stringerType = stringerType;
    m_refusal.clear();
    m_linesWritten = 0;
    m_lastX = 0.0f;
    m_lastY = 0.0f;
    maxY = 0.0f;
}

void GcodeWriter::continuePreviewRun(WriterFamily family, PreviewRecorder* recorder, int stringerType)
{
    m_family = family;
    // The moves from here on are of this job's type, also when the recording goes on
    // from another job's (a batch's single-head cut-offs after a pair's outline): a pair
    // is drawn with its second head's board, a single stringer without.
    m_stringerType = stringerType;
    if (m_preview)
        return;
    closeOutput();
    m_preview = true;
    m_recorder = measureOnly ? nullptr : recorder;
}

bool GcodeWriter::checkNumber(double value, std::string_view source)
{
    if (!m_refusal.empty())
        return false;
    if (std::isfinite(value) && std::fabs(value) <= kLargestNumber)
        return true;
    m_refusal = CFormat("The program was not written: %.*s is %g, not a number between -10000 and 10000.",
                        static_cast<int>(source.size()), source.data(), value);
    return false;
}

bool GcodeWriter::checkWords(std::string_view line, std::initializer_list<std::pair<char, double>> words)
{
    for (const auto& [letter, value] : words) {
        const std::string source = CFormat("the %c word of the %.*s on line %d of the program", letter,
                                           static_cast<int>(line.size()), line.data(), m_linesWritten + 1);
        if (!checkNumber(value, source))
            return false;
    }
    return true;
}

bool GcodeWriter::closeOutput()
{
    std::string* captured = std::exchange(m_capture, nullptr);
    bool ok = !m_writeFailed && m_refusal.empty();
    std::string target;
    if (m_file) {
        if (captured) {
            target = m_file->target().string();
            ok = m_file->write(*captured) && ok;
        }
        if (!ok)
            m_file->markFailed();
        if (m_inFileGroup) {
            ok = m_file->close() && ok;
            m_held.push_back(std::move(m_file));
        } else {
            ok = m_file->commit();
        }
        m_file.reset();
    } else if (captured && m_memoryOnly) {
        target = m_capturePath;
    }
    if ((m_output || captured) && !ok) {
        m_lastFileRunOk = false;
        if (m_inFileGroup)
            m_fileGroupFailed = true;
        // A file not written whole is not joined from memory either.
        if (captured && m_captured)
            m_captured->texts.erase(target);
    }
    m_output = nullptr;
    m_writeFailed = false;
    return ok;
}

// ----------------------------------------------------------------------- transform

void GcodeWriter::SetPitch(float rise, float run)
{
    m_rise = rise;
    m_run = run;
    m_angle = static_cast<float>(std::atan2(static_cast<double>(rise), static_cast<double>(run)));
    m_rot = static_cast<float>(kQuarterTurn - m_angle);
}

void GcodeWriter::SetStep(int k)
{
    m_offX = static_cast<float>((1.0 - k) * m_run + m_baseX);
    m_offY = static_cast<float>((k - 1.0) * m_rise + m_baseY);
}

// Turns the stair-frame point (after the step offsets) by -rot about the origin.
void GcodeWriter::transform(float x, float y, float& outX, float& outY) const
{
    const double X = static_cast<double>(x) + m_offX;
    const double Y = static_cast<double>(y) + m_offY;
    const double r = std::sqrt(X * X + Y * Y);
    if (r == 0.0) {
        outX = 0.0f;
        outY = 0.0f;
        return;
    }
    double phi = std::acos(std::clamp(X / r, -1.0, 1.0));
    if (Y < 0.0)
        phi = kFullTurn - phi;
    phi = phi - m_rot;
    outX = static_cast<float>(r * std::cos(phi));
    outY = static_cast<float>(r * std::sin(phi));
}

double GcodeWriter::RotatedY(float x, float y) const
{
    float outX = 0.0f;
    float outY = 0.0f;
    transform(x, y, outX, outY);
    return outY;
}

void GcodeWriter::SetBase(StairPoint point, float extra)
{
    pinSlide = 0.0;
    m_offX = m_offY = m_baseX = m_baseY = 0.0f;
    // Slide the stair along its pitch line until the point lands at work Y = 1 + extra.
    const double d = 1.0 - RotatedY(point.x, point.y) + extra;
    m_baseX = static_cast<float>(-std::cos(static_cast<double>(m_angle)) * d);
    m_baseY = static_cast<float>(std::sin(static_cast<double>(m_angle)) * d);
}

void GcodeWriter::ShiftBase(double t)
{
    m_baseX = static_cast<float>(m_baseX - std::cos(static_cast<double>(m_angle)) * t);
    m_baseY = static_cast<float>(m_baseY + std::sin(static_cast<double>(m_angle)) * t);
}

// -------------------------------------------------------------------------- output

void GcodeWriter::WriteText(std::string_view text)
{
    if (m_preview || !hasOutput() || !m_refusal.empty())
        return;
    // Programs are text files for the controller: every line ends in "\r\n".
    while (!text.empty()) {
        const size_t lineEnd = text.find('\n');
        const size_t length = lineEnd == std::string_view::npos ? text.size() : lineEnd;
        if (m_capture) {
            m_capture->append(text.data(), length);
            if (lineEnd != std::string_view::npos)
                m_capture->append("\r\n", 2);
        } else {
            if (length > 0 && std::fwrite(text.data(), 1, length, m_output) != length)
                m_writeFailed = true;
            if (lineEnd != std::string_view::npos && std::fwrite("\r\n", 1, 2, m_output) != 2)
                m_writeFailed = true;
        }
        if (lineEnd == std::string_view::npos)
            break;
        ++m_linesWritten;
        text.remove_prefix(lineEnd + 1);
    }
}

void GcodeWriter::move(const char* code, float x, float y, float z, bool rapid)
{
    if (!m_refusal.empty())
        return; // the run stopped at a number no router should receive
    curX = x;
    curY = y;
    if (!IsAbsent(x) && !IsAbsent(y))
        transform(x, y, curX, curY);
    // Every word of the line, in a program or a preview, is a finite table-sized number
    // (a nan compares as neither absent nor present: it is checked too).
    const char* kind = rapid ? "a rapid move" : "a feed move";
    // Only the absent marker itself stands for no word: a computed -1e6 or -inf is refused,
    // not dropped from the line.
    for (const auto& [letter, value] : {std::pair{'X', curX}, std::pair{'Y', curY}, std::pair{'Z', z}}) {
        if (value == kAbsent)
            continue;
        const std::string source = CFormat("the %c word of %s on line %d of the program", letter, kind,
                                           m_linesWritten + 1);
        if (!checkNumber(static_cast<double>(value), source))
            return;
    }

    if (m_preview) {
        int kind = kPreviewRapid;
        if (!rapid) {
            kind = kPreviewFeed;
            if ((m_family == WriterFamily::Box || m_family == WriterFamily::OpenRise) && inCut)
                kind = kPreviewCutoff;
            else if (m_family == WriterFamily::MiterRise && miterCut)
                kind = kPreviewMiter;
        }
        const float endX = IsAbsent(curX) ? kAbsent : static_cast<float>(xSign * curX);
        record(kind, endX, curY, kAbsent, kAbsent);
    } else if (hasOutput()) {
        // Each word "%-.3f" and a blank.
        auto word = [this](char letter, double value) {
            m_line += letter;
            AppendFixed3(m_line, value);
            m_line += ' ';
        };
        m_line = code;
        if (!IsAbsent(curX)) {
            const double x = xSign * static_cast<double>(curX);
            if (headMode == kHeadZ) {
                word('X', x);
            } else if (headMode == kHeadW) {
                word('U', x);
            } else {
                word('X', x);
                word('U', -x);
            }
        }
        if (!IsAbsent(curY))
            word('Y', static_cast<double>(curY));
        if (!IsAbsent(z)) {
            if (headMode != kHeadW)
                word('Z', static_cast<double>(z));
            if (headMode != kHeadZ)
                word('W', static_cast<double>(z));
        }
        if (m_family == WriterFamily::MiterRise && !rapid && !IsAbsent(z) && !feedWritten)
            m_line += CFormat("F%d ", verticalFeed);
        m_line += "\n";
        WriteText(m_line);
    }
    if (m_family == WriterFamily::MiterRise && !rapid && !IsAbsent(z))
        feedWritten = true;
    if (curY > maxY)
        maxY = curY;
}

void GcodeWriter::ArcByChords(float startX, float startY, float endX, float endY,
                              float centreDX, float centreDY)
{
    const double cx = static_cast<double>(startX) + centreDX;
    const double cy = static_cast<double>(startY) + centreDY;
    const double r = std::hypot(startX - cx, startY - cy);
    // Chords no farther than 0.002 from the arc.
    const double s = 2.0 * std::acos((r - 0.002) / r);
    const double a0 = std::atan2(startY - cy, startX - cx);
    double a1 = std::atan2(endY - cy, endX - cx);
    if (a0 > a1)
        a1 = a1 + kFullTurnAsFloat;

    if (arcNoseFeed != 0)
        WriteText(CFormat("F%i\n", arcNoseFeed));
    const size_t firstChord = m_recorder ? m_recorder->count() : 0;
    if (s > 0.0) {
        // At most kMaxArcChords chords a turn: a circle so large that its chords would be
        // shorter (a radius beyond a mile) is cut in that many, and the loop ends.
        constexpr double kMaxArcChords = 100000.0;
        const double step = std::max(s, kFullTurn / kMaxArcChords);
        for (double a = a0 + step; a < a1; a = a + step)
            MoveFeed(static_cast<float>(cx + r * std::cos(a)),
                     static_cast<float>(cy + r * std::sin(a)), kAbsent);
    }
    MoveFeed(endX, endY, kAbsent);
    if (m_preview && m_recorder && r > 0.0) {
        // The drawings show the arc these chords approximate: its centre on the table.
        float workX = 0.0f;
        float workY = 0.0f;
        transform(static_cast<float>(cx), static_cast<float>(cy), workX, workY);
        m_recorder->noteArc({firstChord, m_recorder->count(), xSign * workX + g92X, workY + g92Y,
                             static_cast<float>(r), xSign < 0});
    }
    if (arcRoutingFeed != 0)
        WriteText(CFormat("F%i\n", arcRoutingFeed));
}

// ------------------------------------------------------------------------- preview

void GcodeWriter::record(int kind, float endX, float endY, float centreI, float centreJ)
{
    const float startX = m_lastX;
    const float startY = m_lastY;
    if (!IsAbsent(endX))
        m_lastX = endX;
    if (!IsAbsent(endY))
        m_lastY = endY;
    if (!m_recorder)
        return;

    // Back to table positions. The U head of a pair cuts the mirror image: its U word is
    // -x, so on the table it stands at g92U - x (not x - g92U, which lies off the table).
    // Only while both heads cut: a pair cut one board at a time (a batch's cut-offs of a
    // pair outline, its drilling) moves one head, under offsets of that head alone, and
    // is recorded as the single board it cuts.
    const bool both = m_stringerType == 0 && headMode == kHeadBoth;
    const int recordedType = m_stringerType != 0 || both ? m_stringerType : xSign < 0 ? 1 : 2;
    const float tableEndX = m_lastX + g92X;
    const float tableEndY = m_lastY + g92Y;
    PreviewPoint start{startX + g92X, startY + g92Y, both ? g92U - startX : 0.0f, 0.0f};
    PreviewPoint end{tableEndX, tableEndY, both ? g92U - m_lastX : 0.0f, 0.0f};
    start.centre = tableEndX + (IsAbsent(centreI) ? 0.0f : centreI);
    end.centre = tableEndY + (IsAbsent(centreJ) ? 0.0f : centreJ);
    m_recorder->append(kind, start, end, recordedType);
}

void GcodeWriter::RecordWorkMove(int kind, float startX, float startY, float endX, float endY)
{
    if (!m_preview)
        return;
    m_lastX = startX;
    m_lastY = startY;
    record(kind, endX, endY, kAbsent, kAbsent);
}

void GcodeWriter::NotePreviewFrame()
{
    const std::optional<StairPoint> corner = std::exchange(stepCorner, std::nullopt);
    if (!m_preview || !m_recorder)
        return;
    PreviewFrame frame;
    frame.firstRecord = m_recorder->count();
    frame.g92X = g92X;
    frame.g92Y = g92Y;
    frame.g92U = g92U;
    frame.xSign = xSign;
    frame.stringerType = m_stringerType;
    if (corner) {
        // Step 1's offsets are the base alone.
        const float keepX = m_offX;
        const float keepY = m_offY;
        m_offX = m_baseX;
        m_offY = m_baseY;
        transform(corner->x, corner->y, frame.cornerX, frame.cornerY);
        m_offX = keepX;
        m_offY = keepY;
        frame.hasCorner = true;
    }
    m_recorder->noteFrame(frame);
}

void GcodeWriter::NoteDrillHole(float diameter)
{
    if (m_preview && m_recorder)
        m_recorder->noteHole({m_recorder->count(), static_cast<float>(xSign) * m_lastX, m_lastY, diameter});
}

} // namespace torvelix
