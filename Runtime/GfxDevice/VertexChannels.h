#pragma once
// The vertex channels a mesh can supply, in the order vertex data stores them.

#include "Runtime/VertexData/VertexFormat.h"

// Channel names as shaders write them: "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT".
const char* GetVertexChannelName(int channel);

// Shader input that a channel feeds in the default layout (1, 3, 2, 5, 6, 7); -1 outside 0..5.
int GetDefaultShaderInputOfChannel(int channel);

// Case-insensitive in the ASCII letters; the channel index or -1 when no name matches.
int GetVertexChannelByName(const char* name);
