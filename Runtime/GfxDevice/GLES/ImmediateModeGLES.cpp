/*
 * Fills the indices for 2048 quads and starts with opaque white.
 */
#include "Runtime/GfxDevice/GLES/ImmediateModeGLES.h"

#include "Runtime/GfxDevice/VertexBufferUtility.h"

ImmediateModeGLES::ImmediateModeGLES() : quadIndices(kQuadCount * 6)
{
    WriteQuadIndexArray(quadIndices.data(), kQuadCount);
    current.color = 0xFFFFFFFFu;
}
