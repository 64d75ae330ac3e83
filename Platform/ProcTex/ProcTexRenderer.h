#pragma once
// Renders the selected outputs of linked data to RGBA8 or 4-bit PVRTC chains.

#include "Platform/ProcTex/ProcTexAssembly.h"

#include <map>

namespace proctex
{
const int kMaxRenderSide = 4096;

struct InputState
{
    float values[4] = { 0, 0, 0, 0 };
    std::vector<uint8_t> image; // RGBA8, rows top-down
    int imageWidth = 0;
    int imageHeight = 0;
};

// inputs holds the current state of every input of linked by identifier;
// "$randomseed" seeds the noise and "$time" shifts it.
int RenderLinked(const Assembly& linked, const std::map<uint32_t, InputState>& inputs, const RenderOptions& options,
                 std::vector<RenderedOutput>* outputs);
} // namespace proctex
