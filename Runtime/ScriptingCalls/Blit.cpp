#include "Runtime/ScriptingCalls/Blit.h"

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/ScriptMapper.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture.h"

namespace
{
constexpr int kHideAndDontSave = 13;

// The quad over the whole target, in a 0..1 orthographic view.
void DrawFullScreenQuad(GfxDevice& device)
{
    device.ImmediateBegin(kPrimitiveQuads);  // the mesh topology shares the device numbers
    const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& corner : corners)
    {
        device.ImmediateTexCoordAll(corner[0], corner[1], 0);
        device.ImmediateVertex(corner[0], corner[1], 0.1f);
    }
    device.ImmediateEnd();
}

bool ActiveTargetIsMultisampled()
{
    RenderTexture* active = GetActiveRenderTexture();
    return active != nullptr && active->GetAntiAliasing() > 1;
}
}  // namespace

namespace scriptblit
{
void BlitWithMaterial(Texture* source, RenderTexture* destination, Material& material, int pass, bool setTarget)
{
    const int passCount = material.GetPassCount();
    if (pass < -1 || pass >= passCount)
    {
        ErrorStringObject("Invalid pass number for Graphics.Blit", material.GetInstanceID());
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (setTarget || ActiveTargetIsMultisampled())
        RenderTexture::SetActive(destination, 0, 0, 0);
    const FastPropertyName mainTexture = Tintforge::GetPropertyID("_MainTex");
    if (material.HasProperty(mainTexture))
        material.SetTexture(mainTexture, source);

    const Matrix4x4f world = device->GetWorldMatrix(), view = device->GetViewMatrix(),
                     projection = device->GetProjectionMatrix();
    Matrix4x4f ortho;
    ortho.SetOrtho(0, 1, 0, 1, -1, 100);
    device->SetProjectionMatrix(ortho);
    device->SetViewMatrix(Matrix4x4f());
    device->SetWorldMatrix(Matrix4x4f());
    for (int p = pass == -1 ? 0 : pass; p < (pass == -1 ? passCount : pass + 1); ++p)
    {
        material.SetPass(p);
        DrawFullScreenQuad(*device);
    }
    device->SetProjectionMatrix(projection);
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
}

void BlitWithCopyMaterial(Texture* source, RenderTexture* destination)
{
    static int s_CopyMaterialID = 0;
    Material* copy = PPtr<Material>(s_CopyMaterialID).Get();
    if (copy == nullptr)
    {
        ScriptMapper* mapper = GetScriptMapper();
        Shader* shader = mapper != nullptr ? mapper->FindShader("Hidden/BlitCopy") : nullptr;
        if (shader == nullptr)
        {
            ErrorString("Graphics.Blit: the copy shader \"Hidden/BlitCopy\" is missing");
            return;
        }
        copy = Material::CreateMaterial(*shader, kHideAndDontSave);
        s_CopyMaterialID = copy->GetInstanceID();
    }
    BlitWithMaterial(source, destination, *copy, -1, true);
}
}  // namespace scriptblit
