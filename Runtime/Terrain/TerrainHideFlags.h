#pragma once
// Hide flags of the objects the terrain makes for itself.

// Material copies, base map, atlases, patch meshes, hidden cameras: hidden and never saved.
inline constexpr int kTerrainHideAndDontSave = 13;
// Billboard meshes.
inline constexpr int kTerrainDontSave = 4;
