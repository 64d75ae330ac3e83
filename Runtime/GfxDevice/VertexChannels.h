#pragma once
// The vertex channels a mesh can supply, in the order vertex data stores them.

enum VertexChannel
{
    kVertexChannelNone = -1,
    kVertexChannelVertex = 0,
    kVertexChannelNormal = 1,
    kVertexChannelColor = 2,
    kVertexChannelTexCoord0 = 3,
    kVertexChannelTexCoord1 = 4,
    kVertexChannelTangent = 5,
    kVertexChannelCount = 6,
};

// Channel names as shaders write them: "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT".
const char* GetVertexChannelName(int channel);

// Shader input that a channel feeds in the default layout (1, 3, 2, 5, 6, 7); -1 outside 0..5.
int GetDefaultShaderInputOfChannel(int channel);

// Case-insensitive in the ASCII letters; the channel index or -1 when no name matches.
int GetVertexChannelByName(const char* name);
