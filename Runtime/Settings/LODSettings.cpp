/*
 * Keeps one shared pointer to the level-of-detail settings, null until some are installed.
 */
#include "Runtime/Settings/LODSettings.h"

namespace lodsettings_detail
{
LODSettings* g_Settings = nullptr;
}

LODSettings* GetLODSettings() { return lodsettings_detail::g_Settings; }

void SetLODSettings(LODSettings* settings) { lodsettings_detail::g_Settings = settings; }
