/*
 * Shows a delivered promotional picture over the menus. Start asks the ads service for the content
 * and listens for ad actions; OnContent keeps the decoded texture and queues an impression, and a
 * later action shows the view or destroys it. Showing hides the scene's buttons and the overlay
 * panel, while a press or the load of a level or cutscene hides the view, brings the buttons back
 * and unloads the texture. Because the game object outlives scenes, the scene kind is read afresh
 * for each decision.
 */
#include "Game/MenusTwo/PromoImageView.h"

#include <algorithm>

#include "Game/Framework/AdsState.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Menus/OverlayPanel.h"
#include "Game/MenusTwo/MainMenuScreen.h"
#include "Game/Services/AdImage.h"
#include "Game/Services/OnlineServices.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/PixelSprite.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/Texture.h"

MANAGED_REGISTER(Game::PromoImageView, Game::kGameImage, "", "PromoImageView")
{
    MANAGED_FIELD(picture);
    MANAGED_FIELD(closeButton);
    MANAGED_FIELD(hiddenSceneObject);
    MANAGED_FIELD(shownAt);
    MANAGED_FIELD(uiCamera);
    MANAGED_FIELD(impressionPending).Private();
    MANAGED_FIELD(pictureTexture).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnContent);
    MANAGED_METHOD(OnAdAction);
    MANAGED_METHOD(OnShown);
    MANAGED_METHOD(OnHidden);
    MANAGED_METHOD(OnLevelWasLoaded);
    MANAGED_METHOD(OnPressed);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(CanShowHere);
    MANAGED_METHOD(ShowPicture);
    MANAGED_METHOD(Dismiss);
    MANAGED_METHOD(FitToScreen);
    MANAGED_METHOD(HideSceneObject);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// Null means there is nowhere to put a picture, either because the sprite or its renderer is
// missing or because the material has another type; OnContent then refuses the content.
Ref<ZelvoEngine::Material> PromoPictureMaterial(const Ref<PixelSprite>& picture)
{
    if (!picture)
        return nullptr;
    Ref<ZelvoEngine::Renderer> renderer = picture->get_renderer();
    return renderer ? managed::As<ZelvoEngine::Material>(renderer->get_sharedMaterial()) : nullptr;
}

// Without a level context the kind is 0, and the callers treat that number like any other kind.
int32_t PromoSceneKind()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    return context ? context->get_SceneKind() : 0;
}
}  // namespace

Ref<String> PromoImageView::Placement() { return String::FromUtf8(kPlacement); }

void PromoImageView::Start()
{
    Ref<PromoImageView> self(this);
    // Without an ads service no content is requested, but the action listener below is still
    // added.
    if (Ref<AdsService> ads = managed::As<AdsService>(AdsState::get_Service()))
        ads->createAdWithRenderer(Placement(), AdsService::RenderContentHandler::FromMethod(self, &PromoImageView::OnContent));
    AdsState::AddActionListener(AdsState::ActionHandler::FromMethod(self, &PromoImageView::OnAdAction));
    picture = GetComponentInChildren<PixelSprite>();
    if (Ref<ZelvoEngine::Transform> button = get_transform()->Find(String::FromUtf8(kCloseButtonName)))
        closeButton = button;
    ZelvoEngine::Object::DontDestroyOnLoad(get_gameObject().Get());
}

void PromoImageView::OnDestroy()
{
    AdsState::RemoveActionListener(AdsState::ActionHandler::FromMethod(Ref<PromoImageView>(this), &PromoImageView::OnAdAction));
}

// Both the impression and the picture depend on this test. The main menu alone has a further
// condition: its screen must be found and be idle.
bool PromoImageView::CanShowHere()
{
    switch (static_cast<SceneKind>(PromoSceneKind()))
    {
    case SceneKind::EpisodeSelection:
    case SceneKind::LevelSelection:
    case SceneKind::AuxiliaryScene:
    case SceneKind::ExtraLevelSelection: return true;
    case SceneKind::MainMenu:
    {
        Ref<MainMenuScreen> menu = ZelvoEngine::Object::FindObjectOfType<MainMenuScreen>();
        return menu && menu->IsMenuIdle();
    }
    default: return false;
    }
}

bool PromoImageView::OnContent(Ref<String> placement, Ref<String> contentType, Ref<managed::Array<uint8_t>> data)
{
    // The chain stops at the first failure, so the null tests protect the calls after them. A type
    // of "image/png" passes, while "text/html" is refused before any decoding.
    if (!placement || !placement->Equals(Placement().Get()) || !data || !contentType ||
        !contentType->ToUtf8().starts_with(kContentTypePrefix))
        return false;
    Ref<ZelvoEngine::Texture2D> texture = AdImage::Decode(data);
    Ref<ZelvoEngine::Material> material = PromoPictureMaterial(picture);
    // Nothing is assigned until both the texture and the material are there, so a refusal keeps
    // the earlier picture and the pending flag.
    if (!texture || !material)
        return false;
    material->set_mainTexture(texture);
    pictureTexture = texture;
    impressionPending = true;
    RetryImpression();
    return true;
}

// Runs when content arrives and again after each level load, so an impression held back by the
// scene goes out once a permitted one loads. The flag is cleared before the event is sent, which
// limits each accepted content to one event.
void PromoImageView::RetryImpression()
{
    if (!impressionPending || !CanShowHere())
        return;
    impressionPending = false;
    if (Ref<AdsService> ads = managed::As<AdsService>(AdsState::get_Service()))
        ads->trackEvent(Placement(), 0);
}

void PromoImageView::OnAdAction(Ref<managed::Object> text, int32_t action)
{
    Ref<String> name = managed::As<String>(text);
    // Only a null text or an empty string gets through. An object that is not a string casts to
    // null and is ignored, as is a string such as "abc" with length 3.
    if (text && (!name || name->get_Length() > 0))
        return;
    if (action == kDismissAction)
        Dismiss();
    else if (action == kShowAction)
        ShowPicture();
}

void PromoImageView::ShowPicture()
{
    if (!CanShowHere())
        return;
    // OnPressed measures its guard time from this moment.
    shownAt = ZelvoEngine::Time::get_time();
    get_gameObject()->SetActive(true);
    OnShown();
    if (Ref<OverlayPanel> overlay = OverlayPanel::GetInstance())
        overlay->SetShown(false);
}

void PromoImageView::Dismiss()
{
    if (Ref<OverlayPanel> overlay = OverlayPanel::GetInstance())
        overlay->SetShown(true);
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}

void PromoImageView::OnShown()
{
    // The camera is looked up, and the picture fitted, only while no camera is held; if none is
    // found, the next show tries again.
    if (!uiCamera)
    {
        uiCamera = CameraUtil::FindTaggedCamera();
        if (uiCamera)
            FitToScreen(uiCamera);
    }
    HideSceneObject();
}

void PromoImageView::FitToScreen(Ref<ZelvoEngine::Camera> camera)
{
    Ref<ZelvoEngine::Texture> texture = pictureTexture;
    if (!texture || !camera || !picture)
        return;
    picture->RefreshFromTexture(texture);
    const float W = static_cast<float>(ZelvoEngine::Screen::get_width());
    const float H = static_cast<float>(ZelvoEngine::Screen::get_height());
    const float w = static_cast<float>(texture->get_width());
    const float h = static_cast<float>(texture->get_height());
    // These values are divisors below. The screen width is only ever a numerator, so it needs no
    // test.
    if (H <= 0 || w <= 0 || h <= 0)
        return;
    // The picture is only ever shrunk, never enlarged. On a 1024 by 768 screen a 2048 by 1024
    // texture gives ratios of 0.5 and 0.75, so fit is 0.5 and scale is 0.5 * 768 / 768 = 0.5. A
    // texture that fits keeps 1, and on a screen 1536 high its scale is then 0.5.
    float fit = 1.0f;
    if (W < w || H < h)
        fit = std::min(W / w, H / h);
    const float scale = fit * 768.0f / H;
    picture->get_transform()->set_localScale(ZelvoEngine::Vector3{scale, scale, 1});
    if (!closeButton)
        return;
    // This is the far corner of a centred picture at its unscaled size, so a picture wider than
    // the screen puts it outside: (1024 - 2048) * 0.5 + 2048 = 1536. The clamps bring it back,
    // here to at most 1024 / 768 * 10 - 1.4, about 11.93. The inner max keeps the upper bound from
    // falling below 0, which std::clamp requires.
    ZelvoEngine::Vector3 corner = camera->ScreenToWorldPoint(ZelvoEngine::Vector3{(W - w) * 0.5f + w, (H - h) * 0.5f + h, 0});
    corner.x = std::clamp(corner.x, 0.0f, std::max(0.0f, W / H * 10.0f - 1.4f));
    corner.y = std::clamp(corner.y, 0.0f, 8.6f);
    closeButton->set_position(ZelvoEngine::Vector3{corner.x, corner.y, -80});
}

void PromoImageView::HideSceneObject()
{
    if (!hiddenSceneObject)
    {
        auto find = [](const char* name) { return ZelvoEngine::GameObject::Find(String::FromUtf8(name)); };
        switch (static_cast<SceneKind>(PromoSceneKind()))
        {
        case SceneKind::MainMenu: hiddenSceneObject = find("MainMenuButtons"); break;
        case SceneKind::EpisodeSelection: hiddenSceneObject = find("EpisodeButtons"); break;
        case SceneKind::LevelSelection:
        case SceneKind::AuxiliaryScene:
        case SceneKind::ExtraLevelSelection:
            // The names are tried in order and the first object found wins; if none exists, the
            // field ends up null and nothing is hidden.
            for (const char* name : {"LevelButtons", "SandboxButtons", "ExtraButtons"})
                if ((hiddenSceneObject = find(name)))
                    break;
            break;
        default: break;
        }
    }
    if (hiddenSceneObject && hiddenSceneObject->get_activeSelf())
        hiddenSceneObject->SetActive(false);
}

void PromoImageView::OnHidden()
{
    if (Ref<AdsService> ads = managed::As<AdsService>(AdsState::get_Service()))
        ads->hide(Placement());
    if (hiddenSceneObject)
        hiddenSceneObject->SetActive(true);
    if (pictureTexture)
        ZelvoEngine::Resources::UnloadAsset(pictureTexture);
    // With the field cleared, FitToScreen returns early instead of using the unloaded texture.
    pictureTexture = nullptr;
}

void PromoImageView::HideView()
{
    get_gameObject()->SetActive(false);
    OnHidden();
}

void PromoImageView::OnPressed()
{
    // A press exactly at the limit is still ignored: shown at 10.0, a press at 10.5 does nothing
    // and one at 10.6 counts.
    if (ZelvoEngine::Time::get_time() - shownAt <= kPressGuardSeconds)
        return;
    HideView();
    if (Ref<AdsService> ads = managed::As<AdsService>(AdsState::get_Service()))
        ads->handleClick(Placement());
}

void PromoImageView::OnLevelWasLoaded(int32_t)
{
    // CanShowHere refuses levels and cutscenes, so on loading one of those the impression stays
    // pending while a visible view is hidden.
    RetryImpression();
    const int32_t kind = PromoSceneKind();
    if (get_gameObject()->get_activeSelf() && (kind == static_cast<int32_t>(SceneKind::Level) || kind == static_cast<int32_t>(SceneKind::Cutscene)))
        HideView();
}
}  // namespace Game
