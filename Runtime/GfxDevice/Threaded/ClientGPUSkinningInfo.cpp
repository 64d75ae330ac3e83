/*
 * Copies the values a skinning command carried into the real record, leaving its destination
 * buffer alone.
 */
#include "Runtime/GfxDevice/Threaded/ClientGPUSkinningInfo.h"

void ClientGPUSkinningInfo::Apply(GPUSkinningInfo& real, const GfxCmdSkinningValues& values)
{
    real.SetVertexCount(values.vertexCount);
    real.SetChannelMask(values.channelMask);
    real.SetStride(values.stride);
    real.SetBonesPerVertex(values.bonesPerVertex);
}
