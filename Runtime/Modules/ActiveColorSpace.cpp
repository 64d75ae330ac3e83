/*
 * Asks the player settings anew on every call; no value is cached here.
 */
#include "Runtime/Modules/ActiveColorSpace.h"

#include "Runtime/Settings/PlayerSettings.h"

int PlayerSettingsIntOrMinusOne()
{
    const PlayerSettings* settings = GetPlayerSettings();
    return settings != nullptr ? settings->GetValidatedColorSpace() : -1;
}
