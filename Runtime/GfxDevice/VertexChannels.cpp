/*
 * Two tables indexed by channel give the shader name and the default input, and a linear search
 * over the names turns a name back into its channel.
 */
#include "Runtime/GfxDevice/VertexChannels.h"

#include <string>

namespace vertexchannels
{
const char* const kChannelNames[kVertexChannelCount] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};
const int kDefaultInputs[kVertexChannelCount] = {1, 3, 2, 5, 6, 7};
} // namespace vertexchannels

const char* GetVertexChannelName(int channel)
{
    if (channel < 0 || channel >= kVertexChannelCount)
        return "";
    return vertexchannels::kChannelNames[channel];
}

int GetDefaultShaderInputOfChannel(int channel)
{
    if (channel < 0 || channel >= kVertexChannelCount)
        return -1;
    return vertexchannels::kDefaultInputs[channel];
}

int GetVertexChannelByName(const char* name)
{
    if (name == nullptr)
        return -1;
    std::string upper(name);
    for (char& c : upper)
    {
        // Only a to z are changed, so the result does not depend on the locale.
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        // The whole name must match: "texcoord1" gives 4, while "texcoord0" matches nothing and
        // gives -1.
        if (upper == vertexchannels::kChannelNames[channel])
            return channel;
    }
    return -1;
}
