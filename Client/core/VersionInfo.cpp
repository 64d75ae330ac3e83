/*
 * Keeps version numbers with their text and guards the two library constants: each setter calls
 * checkWritable before it writes.
 */
#include "Client/core/VersionInfo.h"

#include <stdexcept>

namespace svc {

VersionInfo::VersionInfo() : m_major(0), m_minor(0), m_patch(0), m_build(0) {}

VersionInfo::VersionInfo(int32_t major, int32_t minor, int32_t patch, int32_t build)
    : m_major(major),
      m_minor(minor),
      m_patch(patch),
      m_build(build),
      m_text(std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + "." +
             std::to_string(build))
{
}

// Checked before any write: the constants are const objects.
void VersionInfo::checkWritable() const
{
    // The constants are recognised by address, not by value, so a copy of sdkVersion can be
    // changed.
    if (this == &sdkVersion || this == &quillonVersion)
        throw std::logic_error("The client's version " + m_text + " is a constant and cannot be changed");
}

void VersionInfo::setMajor(int32_t major)
{
    checkWritable();
    m_major = major;
}

void VersionInfo::setMinor(int32_t minor)
{
    checkWritable();
    m_minor = minor;
}

void VersionInfo::setPatch(int32_t patch)
{
    checkWritable();
    m_patch = patch;
}

void VersionInfo::setBuild(int32_t build)
{
    checkWritable();
    m_build = build;
}

void VersionInfo::setText(const std::string& text)
{
    checkWritable();
    m_text = text;
}

const VersionInfo sdkVersion(2, 4, 1, 0);
const VersionInfo quillonVersion(1, 4, 38, 0);

}
