// Graphics and GL: immediate drawing of meshes, blits and the viewport.
#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDraw.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/ScriptingCalls/Blit.h"
#include "Runtime/ScriptingCalls/ImmediatePass.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCallsCommon.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Textures/MatrixStack.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"

namespace graphicscalls_detail
{
// One NaN or infinity among the sixteen elements is enough to fail. The matrix entry points here
// ask this before handing a script's matrix on.
bool IsFinite(const Matrix4x4f& matrix)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(matrix[i]))
            return false;
    return true;
}

// An optional object argument: null, destroyed or of another class gives null.
template <class T>
T* Optional(managed::Object* wrapper)
{
    // Resolved afresh from the instance ID on each call, so a wrapper that outlives its object
    // gives null and not a stale pointer.
    return PPtr<T>(ScriptingWrapperToInstanceID(wrapper)).Get();
}

// With the pass that Material.SetPass applied last.
void Graphics_DrawMeshNow2(managed::Object* mesh, Matrix4x4f* matrix, int32_t submesh)
{
    // Both values come from the pass Material.SetPass remembered. The ID is 0 until a pass was
    // applied, and the channels are null when applying it failed, so either one stops the draw.
    const VertexChannelBinding* channels = GetImmediatePassChannels();
    if (PPtr<Shader>(GetImmediatePassShaderID()).Get() == nullptr || channels == nullptr)
    {
        ErrorString("DrawMesh requires material.SetPass before!");
        return;
    }
    // ResolveObject gives a reference, not a pointer that may be null: the mesh is a required
    // argument, unlike those read through Optional. It is resolved after the pass check, so a
    // missing pass is reported first.
    Mesh& target = static_cast<Mesh&>(ResolveObject(mesh, kMeshClassID));
    // Script values are outside data: a matrix that is not finite never reaches the device.
    if (!IsFinite(*matrix))
    {
        ErrorString("Graphics.DrawMeshNow: the matrix is not finite");
        return;
    }
    DrawMeshNow(*channels, target, *matrix, submesh);
}

// A source or destination that does not resolve is not rejected here. It goes on as null, and
// scriptblit decides what that means.
void Graphics_Blit(managed::Object* source, managed::Object* destination)
{
    scriptblit::BlitWithCopyMaterial(Optional<Texture>(source), Optional<RenderTexture>(destination));
}

// The material is the one required argument, because it is passed on by reference. The pass index
// and the setTarget flag are forwarded unchanged.
void Graphics_Internal_BlitMaterial(managed::Object* source, managed::Object* destination, managed::Object* material,
                                    int32_t pass, bool setTarget)
{
    Material* blitMaterial = Optional<Material>(material);
    if (blitMaterial == nullptr)
    {
        ErrorString("Graphics.Blit: material is null");
        return;
    }
    scriptblit::BlitWithMaterial(Optional<Texture>(source), Optional<RenderTexture>(destination), *blitMaterial, pass, setTarget);
}

// Rounded to whole pixels (negative sizes and NaN give 0), flipped to the target's orientation.
void GL_Viewport(Rectf* rect)
{
    // Without a device the call does nothing and reports nothing.
    if (GfxDevice* device = GetGfxDevice())
        SetViewportFromRect(*device, *rect);
}

// The device's matrices saved by GL.PushMatrix (main thread only: the device belongs to it).
DeviceMatrixStacks& ScriptMatrixStacks()
{
    // Built on first use and kept for the life of the program. Push and pop must reach the same
    // instance, or a restore would not see what was saved.
    static DeviceMatrixStacks stacks;
    return stacks;
}

// Calls nest as a stack, so each push needs its own GL_PopMatrix.
void GL_PushMatrix()
{
    if (GfxDevice* device = GetGfxDevice())
        ScriptMatrixStacks().Save(*device);
}

// Restores from the stacks that GL_PushMatrix filled, on whichever device is current at the time
// of the pop.
void GL_PopMatrix()
{
    if (GfxDevice* device = GetGfxDevice())
        ScriptMatrixStacks().Restore(*device);
}

// The matrix is tested before the device is looked up, so a bad one is reported even when there is
// no device.
void GL_LoadProjectionMatrix(Matrix4x4f* matrix)
{
    if (!IsFinite(*matrix))
    {
        ErrorString("GL.LoadProjectionMatrix: the matrix is not finite");
        return;
    }
    if (GfxDevice* device = GetGfxDevice())
        device->SetProjectionMatrix(*matrix);
}
}  // namespace graphicscalls_detail

using namespace graphicscalls_detail;

void RegisterGraphicsCalls()
{
    // The three INTERNAL_CALL_ entries take their matrix or rectangle by pointer, so the native
    // signatures must keep the pointer parameters.
    RegisterInternalCall("ZelvoEngine.Graphics::INTERNAL_CALL_Internal_DrawMeshNow2", &Graphics_DrawMeshNow2);
    RegisterInternalCall("ZelvoEngine.Graphics::Blit", &Graphics_Blit);
    RegisterInternalCall("ZelvoEngine.Graphics::Internal_BlitMaterial", &Graphics_Internal_BlitMaterial);
    RegisterInternalCall("ZelvoEngine.GL::INTERNAL_CALL_Viewport", &GL_Viewport);
    RegisterInternalCall("ZelvoEngine.GL::PushMatrix", &GL_PushMatrix);
    RegisterInternalCall("ZelvoEngine.GL::PopMatrix", &GL_PopMatrix);
    RegisterInternalCall("ZelvoEngine.GL::INTERNAL_CALL_LoadProjectionMatrix", &GL_LoadProjectionMatrix);
}
