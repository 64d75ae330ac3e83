#pragma once
// The vertex attributes of the OpenGL ES 3.0 device, built per draw: each of
// attributes 0 to 10 may come from a buffer of its own (0 = client memory).
// One process-wide mask remembers which attributes are enabled.

#include <cstdint>

#include "Runtime/GfxDevice/VertexChannels.h"

class VertexChannelBinding;

enum { kVertexAttributeCountGLES3 = 11 };

struct VertexAttributeStateGLES3
{
    uint32_t enabledMask = 0; // bit per attribute
    uint32_t buffers[kVertexAttributeCountGLES3] = {};
    uint64_t addresses[kVertexAttributeCountGLES3] = {}; // offsets into the buffer, or pointers
    uint8_t formats[kVertexAttributeCountGLES3] = {};    // VertexChannelFormat
    uint8_t components[kVertexAttributeCountGLES3] = {};
    uint16_t strides[kVertexAttributeCountGLES3] = {};
};

// Where one vertex channel of a draw lives.
struct VertexChannelSourceGLES3
{
    bool present = false;
    uint32_t buffer = 0;
    uint64_t address = 0;
    uint8_t format = 0;
    uint8_t components = 0;
    uint16_t stride = 0;
};

// The attributes the binding reads (with fixed-function TexGen inputs), fed
// from the channels present; attributes at or above the device limit are left out.
void BuildVertexAttributeStateGLES3(const VertexChannelBinding& binding,
                                    const VertexChannelSourceGLES3 channels[kVertexChannelCount],
                                    VertexAttributeStateGLES3& state);
void ApplyVertexAttributesGLES3(const VertexAttributeStateGLES3& state);
// Clears the mask, then disables every attribute below the limit.
void DisableAllVertexAttributesGLES3();
uint32_t GetEnabledVertexAttributeMaskGLES3();
