#pragma once
// The lightmap state of one draw: keywords, the lightmap textures and their
// placement in the object's second UV set.

#include "Runtime/Math/Vector4f.h"

class GfxDevice;
class LightmapSettings;

// Whether the lightmap entry at the index exists and has its first texture; a renderer without
// one draws as unlightmapped.
bool HasLightmapTexture(const LightmapSettings* settings, int index);
// Switches "LIGHTMAP_ON"/"LIGHTMAP_OFF" and "DIRLIGHTMAP_ON"/"DIRLIGHTMAP_OFF"; with a lightmap binds
// "zelvo_Lightmap", "zelvo_LightmapInd", "zelvo_LightmapThird" (missing ones as the default
// texture) and "zelvo_LightmapST", and with setMatrix the fixed-function "zelvo_LightmapMatrix".
// True when a lightmap is set.
bool SetupLightmaps(GfxDevice& device, const LightmapSettings* settings, int index, const Vector4f& scaleOffset,
                    bool setMatrix);
