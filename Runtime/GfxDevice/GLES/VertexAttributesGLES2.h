#pragma once
// The vertex attribute arrays of the OpenGL ES 2.0 device. Attributes are fed
// from the six vertex channels as the current program's channel binding asks:
// target 1 (position) is attribute 0, 2 (colour) 1, 3 (normal) 2, targets 5
// to 12 (texture coordinates, tangent) attributes 3 to 10. Arrays are enabled
// and disabled only when the binding changes; one process-wide mask remembers
// which are enabled.

#include <cstdint>

#include <GLES2/gl2.h>

#include "Runtime/GfxDevice/VertexChannels.h"

class VertexChannelBinding;

struct VertexChannelArrays
{
    const void* addresses[kVertexChannelCount] = {}; // pointers, or offsets into the bound buffer
    int strides[kVertexChannelCount] = {};
    int components[kVertexChannelCount] = {};
    GLenum types[kVertexChannelCount] = {};
};

enum { kVertexAttributeTargetCount = 13 };

// The channel each shader input target (1 to 12) reads, -1 for none, and the
// mask of targets fed: the binding's channels that are present, and the
// position or normal for texture units that generate coordinates from them.
uint32_t ResolveVertexAttributeSources(const VertexChannelBinding& binding, uint32_t missingChannels,
                                       int sources[kVertexAttributeTargetCount]);
// Target 1 is attribute 0, 2 is 1, 3 is 2, targets 5 to 12 attributes 3 to 10.
int VertexAttributeOfTarget(int target);

// Enables, points and disables the attributes for the binding. Targets whose
// channel is missing stay disabled. Texture units that generate coordinates
// from positions or normals (fixed-function TexGen) read that channel instead.
void SetupVertexAttributes(const VertexChannelBinding& binding, const VertexChannelArrays& arrays,
                           uint32_t missingChannels);

// Every attribute below the limit disabled; the mask becomes 0. Code that touches
// the arrays outside SetupVertexAttributes calls this.
void DisableAllVertexAttributes();

uint32_t GetEnabledVertexAttributeMask();
