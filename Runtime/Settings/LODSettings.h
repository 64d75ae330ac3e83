#pragma once
// The level-of-detail settings the culling reads. The render loop owns them
// and installs them; where no render loop runs they are absent.

#include <cstdint>

struct LODSettings
{
    float lodBias = 1.0f;
    int32_t maximumLODLevel = 0;
};

// Null when absent. Not owned.
LODSettings* GetLODSettings();
void SetLODSettings(LODSettings* settings);
