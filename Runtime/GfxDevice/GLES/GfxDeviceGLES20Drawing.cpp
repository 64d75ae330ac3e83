// Vertex buffers, immediate mode, program hand-over and the draw set-up of
// the OpenGL ES 2.0 device. They arrive with the OpenGL ES 2.0 buffers and the
// fixed-function programs; until then no buffer is made, immediate geometry is
// dropped and only the render targets are made current before a draw.

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"

bool GfxDeviceGLES20::IsShaderActive(ShaderType) const
{
    return m_Cache.glslProgram != nullptr;
}

void GfxDeviceGLES20::DestroySubProgram(Tintforge::SubProgram*& program)
{
    program = nullptr;
}

void GfxDeviceGLES20::SetShadersThreadable(GpuProgram* const[kShaderTypeCount],
                                           const ProgramParamSet* const[kShaderTypeCount],
                                           const uint8_t* const[kShaderTypeCount])
{
}

void GfxDeviceGLES20::PatchFogForProgram(GpuProgram*, int)
{
}

VBO* GfxDeviceGLES20::CreateVBO()
{
    return nullptr;
}

void GfxDeviceGLES20::DeleteVBO(VBO* vbo)
{
    UnregisterVBO(vbo);
}

DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    return m_UnavailableDynamicVBO;
}

void GfxDeviceGLES20::ImmediateVertex(float, float, float)
{
}

void GfxDeviceGLES20::ImmediateNormal(float, float, float)
{
}

void GfxDeviceGLES20::ImmediateColor(float, float, float, float)
{
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float, float, float)
{
}

void GfxDeviceGLES20::ImmediateTexCoord(int, float, float, float)
{
}

void GfxDeviceGLES20::ImmediateBegin(int)
{
}

void GfxDeviceGLES20::ImmediateEnd()
{
}

void GfxDeviceGLES20::SetupDrawState(bool)
{
    m_RenderTargets.Apply();
}
