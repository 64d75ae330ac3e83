#pragma once
// The vertex-lit render loop: every item is drawn with the vertex-lit passes of
// its shader ("Always", "Vertex", "VertexLM", "VertexLMRGBM"), lit by the
// device's fixed-function lights chosen per object; lightmapped objects use the
// lightmap passes. No shadows, no additive passes, no spherical harmonics.

#include <cstdint>

#include "Runtime/RenderLoop/ForwardRenderLoop.h"

class CameraCullOutput;

// A pass of the given light mode draws when every required option bit is on: "Always" always,
// "Vertex" unlightmapped, "VertexLM" lightmapped without RGBM, "VertexLMRGBM" lightmapped with it.
bool IsVertexLitPassUsable(uint32_t optionMask, uint32_t requiredMask, int passType, bool lightmapped,
                           bool rgbmLightmaps);
// Draws one camera's opaque and transparent items with the view and projection already set on the
// device; afterOpaque runs between the two lists.
void RenderVertexLitScene(const RenderView& view, const CameraCullOutput& output,
                          AfterOpaqueFunction afterOpaque = nullptr, void* userData = nullptr);
