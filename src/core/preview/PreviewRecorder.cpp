/*
 * Holds a preview run's records in a vector and copies them to a file in batches. reset empties
 * everything and sets m_open, which append and flush test first, so moves sent before a successful
 * reset are dropped. flush writes the records past m_written, and read is served from memory
 * alone.
 */
#include "preview/PreviewRecorder.h"

#include "util/TextFile.h"

#include <bit>
#include <cstring>
#include <cstdio>

namespace torvelix {

namespace {

void put32(unsigned char* bytes, uint32_t value)
{
    // Shifts give the low byte first whatever the host's byte order: 258 becomes 2, 1, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

void putFloat(unsigned char* bytes, float value) { put32(bytes, std::bit_cast<uint32_t>(value)); }

} // namespace

PreviewRecorder::PreviewRecorder(std::filesystem::path file)
    : m_path(std::move(file))
{
}

PreviewRecorder::~PreviewRecorder()
{
    close();
}

void PreviewRecorder::keepInMemory()
{
    setFile({});
    // Set after setFile, which clears the flag.
    m_memoryOnly = true;
}

void PreviewRecorder::setFile(std::filesystem::path file)
{
    // Must precede the changes below: flush still needs the old path, and the old memory-only flag
    // to know that it should write nothing.
    close();
    m_memoryOnly = false;
    m_path = std::move(file);
    m_records.clear();
    m_open = false;
    m_written = 0;
    m_frames.clear();
    m_arcs.clear();
    m_holes.clear();
}

void PreviewRecorder::close() { flush(); }

bool PreviewRecorder::reset()
{
    // Records not yet flushed are dropped here, not written.
    m_records.clear();
    m_written = 0;
    m_next = 0;
    m_reposition = true;
    m_frames.clear();
    m_arcs.clear();
    m_holes.clear();
    if (m_memoryOnly)
        return m_open = true;
    // Never blocks: a FIFO or a device in the scratch file's place is not opened.
    std::FILE* file = OpenRegularFile(m_path, "wb");
    m_open = file != nullptr;
    if (file)
        std::fclose(file);
    return m_open;
}

void PreviewRecorder::flush()
{
    if (!m_open || m_memoryOnly || m_written >= m_records.size())
        return;
    // With 100 records, 60 of them written, this holds 40 x 40 = 1600 bytes, and record 60 goes to
    // offset 0.
    std::vector<unsigned char> bytes((m_records.size() - m_written) * kPreviewRecordSize);
    for (size_t i = m_written; i < m_records.size(); ++i)
        Encode(m_records[i], bytes.data() + (i - m_written) * kPreviewRecordSize);
    std::FILE* file = OpenRegularFile(m_path, m_written == 0 ? "wb" : "ab");
    if (!file)
        return;
    // Buffered bytes may fail only at fclose, so both results count; fclose is called first below,
    // so the file is closed after a short write too.
    const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // A file cut short (a full disk) is written whole again at the next flush.
    m_written = std::fclose(file) == 0 && whole ? m_records.size() : 0;
}

void PreviewRecorder::Encode(const PreviewRecord& r, unsigned char* bytes)
{
    put32(bytes + 0, static_cast<uint32_t>(r.kind));
    putFloat(bytes + 4, r.startX);
    putFloat(bytes + 8, r.startY);
    putFloat(bytes + 12, r.startU);
    putFloat(bytes + 16, r.endX);
    putFloat(bytes + 20, r.endY);
    putFloat(bytes + 24, r.endU);
    putFloat(bytes + 28, r.centreX);
    putFloat(bytes + 32, r.centreY);
    put32(bytes + 36, static_cast<uint32_t>(r.stringerType));
}

void PreviewRecorder::append(int32_t kind, const PreviewPoint& start, const PreviewPoint& end,
                             int32_t stringerType)
{
    if (!m_open)
        return;
    m_records.push_back({kind, start.x, start.y, start.u, end.x, end.y, end.u, start.centre, end.centre,
                         stringerType});
    m_reposition = true;
}

// index must exist, but it picks the record only after a reposition: read 5, then read 0, gives
// record 6. Running past the end, like an append, makes the next read start at its own index.
bool PreviewRecorder::read(PreviewRecord& record, size_t index)
{
    // A plain read goes on after the last one, as reading a file on does.
    if (index >= m_records.size())
        return false;
    if (m_reposition) {
        m_next = index;
        m_reposition = false;
    }
    if (m_next >= m_records.size()) {
        m_reposition = true;
        return false;
    }
    record = m_records[m_next++];
    return true;
}

} // namespace torvelix
