#pragma once
// The engine side of the script-level Renderer: visibility, materials, shadows, bounds and sorting.
void RegisterRendererInternalCalls();
