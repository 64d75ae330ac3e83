#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes away.

#include <string>

namespace testsupport {

class TempDirectory {
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& Path() const { return m_Path; }
    // Path of a file or folder inside this folder.
    std::string File(const std::string& name) const;

private:
    std::string m_Path;
};

// Writes the bytes to a file, replacing it; returns false on failure.
bool WriteFileBytes(const std::string& path, const void* data, size_t size);
bool WriteFileText(const std::string& path, const std::string& text);
// Reads a whole file; returns false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& out);

}
