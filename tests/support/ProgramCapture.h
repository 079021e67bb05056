#pragma once
// Runs a writer into memory so that a test can read back exactly what it wrote.

#include "gcode/GcodeWriter.h"

#include <string>

namespace torvelix::test {

class ProgramCapture {
public:
    explicit ProgramCapture(GcodeWriter& writer, WriterFamily family = WriterFamily::Open)
        : m_writer(writer)
    {
        writer.captureFiles(&m_files, CaptureMode::MemoryOnly);
        writer.beginFileRun(family, kName);
    }
    ~ProgramCapture()
    {
        m_writer.closeOutput();
        m_writer.captureFiles(nullptr);
    }
    ProgramCapture(const ProgramCapture&) = delete;
    ProgramCapture& operator=(const ProgramCapture&) = delete;

    // Everything written so far, with the "\r\n" line ends as they go to the file.
    std::string text() const
    {
        const auto program = m_files.texts.find(kName);
        return program == m_files.texts.end() ? std::string() : program->second;
    }

private:
    static constexpr const char* kName = "program.tap"; // names the text; no file is made
    GcodeWriter& m_writer;
    CapturedFiles m_files;
};

} // namespace torvelix::test
