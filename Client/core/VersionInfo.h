#pragma once
// The versions of the client library and of its framework, as numbers and as
// the text "major.minor.patch.build".

#include <cstdint>
#include <string>

namespace svc {

class VersionInfo
{
public:
    VersionInfo(int32_t major, int32_t minor, int32_t patch, int32_t build);

    int32_t getMajor() const { return m_major; }
    int32_t getMinor() const { return m_minor; }
    int32_t getPatch() const { return m_patch; }
    int32_t getBuild() const { return m_build; }
    const std::string& getText() const { return m_text; }

private:
    int32_t m_major;
    int32_t m_minor;
    int32_t m_patch;
    int32_t m_build;
    std::string m_text;
};

// This client library: 2.4.1.0.
extern const VersionInfo sdkVersion;
// The framework under it: 1.4.38.0.
extern const VersionInfo quillonVersion;

}
