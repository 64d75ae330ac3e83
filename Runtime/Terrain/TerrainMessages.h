#pragma once
// Messages the terrain's renderers share.

inline constexpr char kMissingTerrainShadersMessage[] =
    "Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in Graphics "
    "settings.";
