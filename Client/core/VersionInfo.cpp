#include "Client/core/VersionInfo.h"

namespace svc {

VersionInfo::VersionInfo(int32_t major, int32_t minor, int32_t patch, int32_t build)
    : m_major(major),
      m_minor(minor),
      m_patch(patch),
      m_build(build),
      m_text(std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) + "." +
             std::to_string(build))
{
}

const VersionInfo sdkVersion(2, 4, 1, 0);
const VersionInfo quillonVersion(1, 4, 38, 0);

}
