/*
 * Gives the screenshot code access to cameras and textures by instance ID. Each call resolves its
 * ID afresh and no pointer is kept, so an ID that stops resolving between two calls is skipped or
 * answered with a fallback. For a camera, GetCameraView takes the starting projection,
 * SetCameraProjection replaces it, and RestoreNormalizedViewportRect puts the rect back and drops
 * the replacement.
 */
#include "Runtime/RenderLoop/CameraScreenshotRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/Texture.h"

namespace camerascreenshotrenderer_detail
{
Camera* FindCamera(int instanceID)
{
    return CastResolvedObject<Camera>(ResolveInstanceID(instanceID));
}
}  // namespace camerascreenshotrenderer_detail

using namespace camerascreenshotrenderer_detail;

void CameraScreenshotRenderer::GetLiveCameras(std::vector<int>& cameras)
{
    cameras.clear();
    CameraManager* manager = GetCameraManager();
    if (manager == nullptr)
        return;
    // Offscreen cameras are listed before onscreen ones; IDs that resolve to no camera are left
    // out.
    for (const CameraManager::CameraList* list : {&manager->GetOffscreenCameras(), &manager->GetOnscreenCameras()})
        for (int32_t id : *list)
            if (FindCamera(id) != nullptr)
                cameras.push_back(id);
}

bool CameraScreenshotRenderer::GetCameraView(int camera, ScreenshotCameraView& view)
{
    Camera* found = FindCamera(camera);
    if (found == nullptr)
        return false;
    // Resetting before the read keeps a matrix left by SetCameraProjection from being taken as the
    // starting projection.
    found->ResetProjectionMatrix();
    view.pixelRect = found->GetPixelRect(false);
    view.projection = found->GetProjectionMatrix();
    view.orthographic = found->GetOrthographic();
    return true;
}

void CameraScreenshotRenderer::SetCameraProjection(int camera, const Matrix4x4f& projection)
{
    if (Camera* found = FindCamera(camera))
        found->SetProjectionMatrix(projection);
}

Rectf CameraScreenshotRenderer::GetNormalizedViewportRect(int camera)
{
    Camera* found = FindCamera(camera);
    // A camera that is gone counts as filling its whole target.
    return found != nullptr ? found->GetNormalizedViewportRect() : Rectf(0.0f, 0.0f, 1.0f, 1.0f);
}

void CameraScreenshotRenderer::RestoreNormalizedViewportRect(int camera, const Rectf& rect)
{
    Camera* found = FindCamera(camera);
    if (found == nullptr)
        return;
    found->SetNormalizedViewportRect(rect);
    found->ResetProjectionMatrix();
}

void CameraScreenshotRenderer::GetLiveTextures(std::vector<ScreenshotTextureBias>& textures)
{
    textures.clear();
    std::vector<Object*> objects;
    Object::FindObjectsOfType(kTextureClassID, &objects, false);
    for (Object* object : objects)
    {
        // The class ID asked for above is what makes this cast valid.
        const Texture& texture = *static_cast<Texture*>(object);
        textures.push_back(ScreenshotTextureBias{texture.GetInstanceID(), texture.GetMipMapBias(), texture.HasMipMap()});
    }
}

void CameraScreenshotRenderer::SetTextureMipMapBias(int texture, float bias)
{
    if (Texture* found = CastResolvedObject<Texture>(ResolveInstanceID(texture)))
        found->SetMipMapBias(bias);
}
