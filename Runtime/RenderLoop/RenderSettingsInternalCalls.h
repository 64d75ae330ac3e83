#pragma once
// The engine side of the script-level RenderSettings: the ambient light, set.
void RegisterRenderSettingsInternalCalls();
