/*
 * Gives tests a uniquely named folder that lives as long as its object, and helpers that write and
 * read whole files and report failure by their return value.
 */
#include "TestSupport/TempDirectory.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testsupport {

TempDirectory::TempDirectory()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "zelvo-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_Path = pattern;
}

TempDirectory::~TempDirectory()
{
    // With an error code remove_all reports failures there instead of throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

std::string TempDirectory::File(const std::string& name) const
{
    return m_Path + "/" + name;
}

bool WriteFileBytes(const std::string& path, const void* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    // A size of zero makes an empty file, and data is not read.
    bool ok = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Closing flushes buffered bytes and can fail itself. It comes first in the condition so that
    // the file is closed even after a failed write.
    return std::fclose(file) == 0 && ok;
}

bool WriteFileText(const std::string& path, const std::string& text)
{
    return WriteFileBytes(path, text.data(), text.size());
}

bool ReadFileBytes(const std::string& path, std::string& out)
{
    // One read of the whole file: the tests read thousands of frames, and a character-wise copy
    // through stream iterators took a tenth of a player test's time.
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    out.clear();
    char buffer[1 << 16];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        out.append(buffer, got);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart. On an
    // error, out keeps what was read before it.
    const bool ok = std::ferror(file) == 0;
    return std::fclose(file) == 0 && ok;
}

}
