/*
 * Registers the three fields of the value type and their accessors under the script name
 * ZelvoEngine.Resolution, so scripts and the class list can reach them.
 */
#include "ScriptApi/Rendering/Resolution.h"

#include "ScriptApi/Core/Object.h"

MANAGED_REGISTER(ZelvoEngine::Resolution, ZelvoEngine::kEngineImage, "ZelvoEngine", "Resolution")
{
    MANAGED_FIELD(m_Width);
    MANAGED_FIELD(m_Height);
    MANAGED_FIELD(m_RefreshRate);
    MANAGED_METHOD(get_width);
    MANAGED_METHOD(set_width);
    MANAGED_METHOD(get_height);
    MANAGED_METHOD(set_height);
    MANAGED_METHOD(get_refreshRate);
    MANAGED_METHOD(set_refreshRate);
}
