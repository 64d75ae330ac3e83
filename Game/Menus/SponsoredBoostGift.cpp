/*
 * Runs the gift screen from enable to disable. OnEnable listens for the back key and, in the gift
 * state, checks the ad, the boosts and the picture in turn; any that is lacking sends the close
 * event before a boost is granted. Only then is a boost awarded and the picture put on the sprite.
 * Closing goes out as an event, and OnDisable undoes the listening and hides the ad.
 */
#include "Game/Menus/SponsoredBoostGift.h"

#include <algorithm>

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameplayDirector.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/TransformSearch.h"
#include "Game/Services/AdPlacements.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/PixelSprite.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Managed/Time/Random.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/Screen.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::SponsoredBoostGift, Game::kGameImage, "", "SponsoredBoostGift")
{
    MANAGED_FIELD(imageSprite);
    MANAGED_FIELD(image);
    MANAGED_FIELD(random);
    MANAGED_FIELD(boost1Offer);
    MANAGED_FIELD(boost3Offer);
    MANAGED_FIELD(boost2Offer);
    MANAGED_METHOD(SendClose);
    MANAGED_METHOD(OnButtonEvent);
    MANAGED_METHOD(OnImageTapped);
    MANAGED_METHOD(SetImage);
    MANAGED_METHOD(AwardRandomBoost);
    MANAGED_METHOD(FitImage);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
void SetGiftOfferActive(const Ref<ZelvoEngine::GameObject>& offer, bool active)
{
    if (offer)
        offer->SetActive(active);
}
}  // namespace

void SponsoredBoostGift::SendClose() { TypedEventHub<UiEvent>::Send(UiEvent(kCloseEvent)); }

void SponsoredBoostGift::OnButtonEvent(int32_t code)
{
    if (code == kBackCode)
        SendClose();
}

void SponsoredBoostGift::OnImageTapped() { AdPlacements::ClickImageAd(); }

void SponsoredBoostGift::Awake()
{
    // In the language kSmallTextLanguage names, the title is drawn with a character size of 0.8.
    // If the manager, the title or its text mesh is absent, the size stays as it is.
    Ref<LocalizationManager> localization = LocalizationManager::get_Instance();
    Ref<String> language = localization ? localization->get_CurrentLanguage() : nullptr;
    if (language && language->ToUtf8() == kSmallTextLanguage)
        if (Ref<ZelvoEngine::Transform> title = TransformSearch::FindDeep(get_transform(), String::FromUtf8(kTitleName)))
            if (Ref<ZelvoEngine::TextMesh> text = title->get_gameObject()->GetComponent<ZelvoEngine::TextMesh>())
                text->set_characterSize(0.8f);
    random = managed::New<managed::Random>();
}

void SponsoredBoostGift::OnEnable()
{
    Ref<SponsoredBoostGift> self(this);
    if (Ref<UiEventHub> hub = UiEventHub::get_Instance())
        hub->RegisterReceiver(self);
    // Listening starts before the early returns below, because OnDisable removes the receiver and
    // listener whichever way OnEnable ended.
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(self, &SponsoredBoostGift::OnButtonEvent));
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    if (!director || director->get_GameState() != kGiftState)
        return;
    // An earlier showing may have left one of the offers on, and AwardRandomBoost only switches
    // offers on.
    SetGiftOfferActive(boost1Offer, false);
    SetGiftOfferActive(boost3Offer, false);
    SetGiftOfferActive(boost2Offer, false);
    if (!AdPlacements::TrackImageAdImpression())
    {
        SendClose();
        return;
    }
    if (!director->powerUpAEnabled && !director->powerUpBEnabled && !director->powerUpCEnabled)
    {
        SendClose();
        return;
    }
    Ref<ZelvoEngine::Texture2D> picture = AdPlacements::GetImageTexture();
    // The picture is checked before the award, so the player gets no boost on a screen that closes
    // at once.
    if (!picture)
    {
        SendClose();
        return;
    }
    AwardRandomBoost();
    SetImage(picture);
}

// Draws until it hits an enabled boost, which gives each enabled one the same chance. It shows the
// matching offer and adds one unit to the stored count.
void SponsoredBoostGift::AwardRandomBoost()
{
    Ref<GameplayDirector> director = SceneRefs::GetGameplayDirector();
    // This guard is what lets the loop end: with no boost enabled, no draw could ever succeed.
    if (!director || (!director->powerUpAEnabled && !director->powerUpBEnabled && !director->powerUpCEnabled))
        return;
    if (!random)
        random = managed::New<managed::Random>();
    while (true)
    {
        // The upper bound is exclusive, so k is 0, 1 or 2. If only powerUpBEnabled is set, draws
        // of 0 and 1 are thrown away until a 2 comes.
        const int32_t k = random->Next(0, 3);
        if (k == 1 && director->powerUpCEnabled)
        {
            SetGiftOfferActive(boost3Offer, true);
            ProgressStore::AddConsumable5(1);
            return;
        }
        if (k == 2 && director->powerUpBEnabled)
        {
            SetGiftOfferActive(boost2Offer, true);
            ProgressStore::AddConsumable4(1);
            return;
        }
        if (k == 0 && director->powerUpAEnabled)
        {
            SetGiftOfferActive(boost1Offer, true);
            ProgressStore::AddConsumable3(1);
            return;
        }
    }
}

void SponsoredBoostGift::SetImage(Ref<ZelvoEngine::Texture> texture)
{
    // Kept even when there is no sprite to draw it on, since OnDestroy unloads the texture through
    // this field.
    image = texture;
    imageSprite = GetComponentInChildren<PixelSprite>();
    if (!imageSprite)
        return;
    if (Ref<ZelvoEngine::Renderer> renderer = imageSprite->get_renderer())
        if (Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(renderer->get_sharedMaterial()))
            material->set_mainTexture(texture);
    FitImage();
}

// Scales the sprite evenly, so the picture keeps its proportions. Both SetImage's fields must be
// set first.
void SponsoredBoostGift::FitImage()
{
    if (!imageSprite || !image)
        return;
    imageSprite->RefreshFromTexture();
    Ref<ZelvoEngine::Camera> camera = SceneRefs::GetTaggedCamera();
    const float a = camera ? camera->get_aspect() : 0.0f;
    const float W = static_cast<float>(ZelvoEngine::Screen::get_width());
    const float H = static_cast<float>(ZelvoEngine::Screen::get_height());
    const float w = static_cast<float>(image->get_width());
    const float h = static_cast<float>(image->get_height());
    // Without a camera the aspect is 0. Leaving here keeps the divisions below from dividing by
    // zero.
    if (a <= 0 || H <= 0 || w <= 0 || h <= 0)
        return;
    // The larger factor wins, so the picture reaches both target sizes and may overrun one. For a
    // 512 by 256 picture on a 1024 by 768 screen of aspect 4/3, the factors are 0.8625 and 1.0125,
    // so f is 1.0125.
    const float f = std::max(11.5f / (a * 20.0f) * W / w, H * 0.3375f / h);
    // Takes the screen height back out: at 2048 by 1536 f doubles to 2.025, but m is 1.0125 on
    // both screens.
    const float m = f * 768.0f / H;
    imageSprite->get_transform()->set_localScale(ZelvoEngine::Vector3{m, m, 1});
}

void SponsoredBoostGift::OnDisable()
{
    Ref<SponsoredBoostGift> self(this);
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(self, &SponsoredBoostGift::OnButtonEvent));
    if (Ref<UiEventHub> hub = UiEventHub::get_Instance())
        hub->UnregisterReceiver(self);
    // Runs on every disable, including when the screen closed at once without showing a picture.
    AdPlacements::HideAndRefreshImageAd();
}

void SponsoredBoostGift::OnDestroy()
{
    if (image)
        ZelvoEngine::Resources::UnloadAsset(image);
}
}  // namespace Game
