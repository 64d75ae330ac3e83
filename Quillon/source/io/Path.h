#pragma once
// A path joined from one or two texts and normalised: backslashes become
// slashes, "./" and "dir/../" segments are removed, and the text is split into
// directory, name and extension. There are no drive letters: the drive is
// always empty and a ':' is an ordinary character of a name. All parts together must fit in 1024
// bytes (terminators included), else io::IOException.

#include <string>

namespace io {

class Path
{
public:
    static const int BufferSize = 1024;

    explicit Path(const std::string& path);
    explicit Path(const char* path);
    // The second text is joined below the first; one leading slash of it is dropped.
    Path(const std::string& first, const std::string& second);
    Path(const Path& first, const std::string& second);

    const std::string& getFullPath() const { return m_full; }
    const std::string& getDrive() const { return m_drive; }
    const std::string& getDirectory() const { return m_directory; }
    const std::string& getName() const { return m_name; }
    const std::string& getExtension() const { return m_extension; }

    // The full path without one trailing "/" and cut before its last "/";
    // empty without a "/".
    Path getParent() const;
    std::string getFileName() const { return m_name + m_extension; }

private:
    void build(const std::string& first, const std::string* second);

    std::string m_full;
    std::string m_drive;
    std::string m_directory;
    std::string m_name;
    std::string m_extension;
};

}
