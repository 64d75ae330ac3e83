#pragma once
// PromoImageView: the full-screen promotional picture of the promotion placement. The ads service
// hands it the creative's bytes, which come from outside: only a whole PNG or JPEG within the ad
// image limits that decodes is taken, anything else is refused and the view left as it was. The
// picture is fitted to the screen with its close button at its corner, and shows only where it may
// cover the screen (in the main menu only while the menu is idle); a press after a short guard hides
// it and reports the click. The view survives scene loads, which it hears as OnLevelWasLoaded.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Texture.h"

namespace Game
{
class PixelSprite;

class PromoImageView : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PromoImageView, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPlacement = "promo_image";
    static constexpr const char* kContentTypePrefix = "image/";
    static constexpr const char* kCloseButtonName = "CloseButton";
    static constexpr const char* kPictureName = "Picture";
    static constexpr float kPressGuardSeconds = 0.5f;
    static constexpr int32_t kDismissAction = 0;
    static constexpr int32_t kShowAction = 1;

    managed::Ref<PixelSprite> picture;
    managed::Ref<ZelvoEngine::Transform> closeButton;
    managed::Ref<ZelvoEngine::GameObject> hiddenSceneObject;
    float shownAt = 0;
    managed::Ref<ZelvoEngine::Camera> uiCamera;
    // The impression waits for a scene where the picture may show.
    bool impressionPending = false;
    // The picture's texture, as set on its material.
    managed::Ref<ZelvoEngine::Texture> pictureTexture;

    void Start();
    bool OnContent(managed::Ref<managed::String> placement, managed::Ref<managed::String> contentType,
                   managed::Ref<managed::Array<uint8_t>> data);
    void OnAdAction(managed::Ref<managed::Object> text, int32_t action);
    void OnShown();
    void OnHidden();
    void OnLevelWasLoaded(int32_t level);
    void OnPressed();
    void OnDestroy();
    static bool CanShowHere();
    void ShowPicture();
    void Dismiss();
    void FitToScreen(managed::Ref<ZelvoEngine::Camera> camera);
    void HideSceneObject();

private:
    managed::Ref<managed::String> Placement();
    void RetryImpression();
    void HideView();
};
}  // namespace Game
