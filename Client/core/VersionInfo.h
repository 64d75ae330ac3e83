#pragma once
// The versions of the client library and of its framework, as numbers and as
// the text "major.minor.patch.build". Records of the application's own may be
// changed field by field (the text is not kept in step with the numbers); the
// two constants refuse every change.

#include <cstdint>
#include <string>

namespace svc {

class VersionInfo
{
public:
    // Four zeros and an empty text.
    VersionInfo();
    VersionInfo(int32_t major, int32_t minor, int32_t patch, int32_t build);

    int32_t getMajor() const { return m_major; }
    int32_t getMinor() const { return m_minor; }
    int32_t getPatch() const { return m_patch; }
    int32_t getBuild() const { return m_build; }
    const std::string& getText() const { return m_text; }

    // Each throws std::logic_error for sdkVersion and quillonVersion.
    void setMajor(int32_t major);
    void setMinor(int32_t minor);
    void setPatch(int32_t patch);
    void setBuild(int32_t build);
    void setText(const std::string& text);

private:
    void checkWritable() const;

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
