/*
 * Creates a uniquely named folder under the system's temporary path and ties its life to the
 * object. Files are written and read back by name relative to it. Copying is disabled so that two
 * objects can't both remove one folder.
 */
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace torvelix::test {

class TempDir {
public:
    TempDir()
    {
        // mkdtemp overwrites the six X's in place, so it needs a writable string that ends in
        // them.
        std::string pattern = (std::filesystem::temp_directory_path() / "torvelix-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_path = pattern;
    }
    ~TempDir()
    {
        // The error_code overloads report failure without throwing, as an exception leaving a
        // destructor would end the test run. Owner rights come back first, because entries can't
        // be removed from a folder a test made read-only.
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

    void write(std::string_view name, std::string_view content) const
    {
        std::ofstream file(m_path / name, std::ios::binary);
        file.write(content.data(), static_cast<std::streamsize>(content.size()));
    }

    std::string read(std::string_view name) const { return ReadWhole(m_path / name); }

    static std::string ReadWhole(const std::filesystem::path& file)
    {
        // Binary mode keeps "\r\n" intact for exact comparisons. A file that can't be opened reads
        // as an empty string.
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};

} // namespace torvelix::test
