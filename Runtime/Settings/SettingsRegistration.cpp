/*
 * Runs the class registration of the five settings managers in one call, in a fixed order from
 * build settings to lightmap settings.
 */
#include "Runtime/Settings/SettingsRegistration.h"

#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"

void RegisterSettingsClasses()
{
    RegisterBuildSettingsClass();
    RegisterTimeManagerClass();
    RegisterPlayerSettingsClass();
    RegisterQualitySettingsClass();
    RegisterLightmapSettingsClass();
}
