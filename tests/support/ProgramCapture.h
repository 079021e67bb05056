#pragma once
// Runs a writer into memory so that a test can read back exactly what it wrote.

#include "gcode/GcodeWriter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace torvelix::test {

class ProgramCapture {
public:
    explicit ProgramCapture(GcodeWriter& writer, WriterFamily family = WriterFamily::Open)
        : m_writer(writer)
    {
        m_stream = open_memstream(&m_buffer, &m_size);
        writer.beginStreamRun(family, m_stream);
    }
    ~ProgramCapture()
    {
        m_writer.closeOutput();
        std::fclose(m_stream);
        std::free(m_buffer);
    }
    ProgramCapture(const ProgramCapture&) = delete;
    ProgramCapture& operator=(const ProgramCapture&) = delete;

    // Everything written so far, with the "\r\n" line ends as they go to the file.
    std::string text()
    {
        std::fflush(m_stream);
        return std::string(m_buffer, m_size);
    }

private:
    GcodeWriter& m_writer;
    std::FILE* m_stream = nullptr;
    char* m_buffer = nullptr;
    size_t m_size = 0;
};

} // namespace torvelix::test
