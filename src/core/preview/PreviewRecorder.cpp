#include "preview/PreviewRecorder.h"

#include <bit>
#include <cstring>
#include <unistd.h>

namespace torvelix {

namespace {

void put32(unsigned char* bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t get32(const unsigned char* bytes)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

void putFloat(unsigned char* bytes, float value) { put32(bytes, std::bit_cast<uint32_t>(value)); }
float getFloat(const unsigned char* bytes) { return std::bit_cast<float>(get32(bytes)); }

} // namespace

PreviewRecorder::PreviewRecorder(std::filesystem::path file)
    : m_path(std::move(file))
{
}

PreviewRecorder::~PreviewRecorder()
{
    close();
}

void PreviewRecorder::setFile(std::filesystem::path file)
{
    close();
    m_path = std::move(file);
    m_count = 0;
    m_frames.clear();
    m_arcs.clear();
    m_holes.clear();
}

void PreviewRecorder::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

bool PreviewRecorder::reset()
{
    // An open file is emptied where it is: a batch of lengths begins thousands of
    // previews, and reopening the file each time costs more than computing them.
    if (m_file && std::fflush(m_file) == 0 && ftruncate(fileno(m_file), 0) == 0) {
        std::rewind(m_file);
    } else {
        close();
        m_file = std::fopen(m_path.c_str(), "w+b");
    }
    m_count = 0;
    m_reposition = true;
    m_atEnd = true;
    m_frames.clear();
    m_arcs.clear();
    m_holes.clear();
    return m_file != nullptr;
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

PreviewRecord PreviewRecorder::Decode(const unsigned char* bytes)
{
    PreviewRecord r;
    r.kind = static_cast<int32_t>(get32(bytes + 0));
    r.startX = getFloat(bytes + 4);
    r.startY = getFloat(bytes + 8);
    r.startU = getFloat(bytes + 12);
    r.endX = getFloat(bytes + 16);
    r.endY = getFloat(bytes + 20);
    r.endU = getFloat(bytes + 24);
    r.centreX = getFloat(bytes + 28);
    r.centreY = getFloat(bytes + 32);
    r.stringerType = static_cast<int32_t>(get32(bytes + 36));
    return r;
}

void PreviewRecorder::append(int32_t kind, const PreviewPoint& start, const PreviewPoint& end,
                             int32_t stringerType)
{
    if (!m_file)
        return;
    PreviewRecord record{kind,  start.x, start.y,      start.u,     end.x,
                         end.y, end.u,   start.centre, end.centre,  stringerType};
    unsigned char bytes[kPreviewRecordSize];
    Encode(record, bytes);
    // Appends follow one another at the end; only after a read must the file seek.
    if (!m_atEnd)
        std::fseek(m_file, 0, SEEK_END);
    if (std::fwrite(bytes, 1, sizeof bytes, m_file) != sizeof bytes) {
        // A part record (a full disk) would shift every later one: stop recording.
        close();
        return;
    }
    m_atEnd = true;
    ++m_count;
    m_reposition = true;
}

bool PreviewRecorder::read(PreviewRecord& record, size_t index)
{
    if (!m_file || index >= m_count)
        return false;
    if (m_reposition || m_atEnd) {
        // A read after a write must seek (the C library asks for it between the two).
        if (std::fseek(m_file, static_cast<long>(index * kPreviewRecordSize), SEEK_SET) != 0)
            return false;
        m_reposition = false;
        m_atEnd = false;
    }
    unsigned char bytes[kPreviewRecordSize];
    if (std::fread(bytes, 1, sizeof bytes, m_file) != sizeof bytes) {
        m_reposition = true;
        return false;
    }
    record = Decode(bytes);
    return true;
}

} // namespace torvelix
