/*
 * Divides the screen into a left strip and an ad area, at once or when the online services report
 * ready. Start picks the way by a flag, and both ways lead to SetUpNow, which places the ad and
 * then refreshes the identity. The companion object follows the same pattern: it is made
 * immediately if the overlay panel is available, otherwise from a listener. OnDestroy takes both
 * listeners off again.
 */
#include "Game/Services/AdAreaSetup.h"

#include "Game/Framework/AdsState.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Menus/OverlayPanel.h"
#include "Game/Services/OnlineServices.h"
#include "ScriptApi/Platform/iPhone.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::AdAreaSetup, Game::kGameImage, "", "AdAreaSetup")
{
    MANAGED_FIELD(CompanionPrefab);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnServicesReady);
    MANAGED_METHOD(SetUpArea);
    MANAGED_METHOD(CreateCompanion);
    MANAGED_METHOD(OnPanelAvailable);
    MANAGED_METHOD(StripWidth);
}

namespace Game
{
using managed::Ref;

namespace
{
constexpr int32_t kFixedWidth = 2208;
constexpr int32_t kFixedHeight = 1242;
}  // namespace

int32_t AdAreaSetup::StripWidth(int32_t height, int32_t generation)
{
    const float h = static_cast<float>(generation == kFixedSizeGeneration ? kFixedHeight : height);
    // A height of 1536 gives 1536 / 768 * 320 = 640. The fixed generation gives 1242 / 768 * 320 =
    // 517.5, and the cast drops the fraction to 517.
    return static_cast<int32_t>(h / 768.0f * 320.0f);
}

void AdAreaSetup::Start()
{
    if (InstanceAndFlagQuery::IsSet())
        SetUpNow();
    else
        OnlineServices::Initialised = OnlineServices::InitialisedHandler::Combine(
            OnlineServices::Initialised, OnlineServices::InitialisedHandler::FromMethod(Ref<AdAreaSetup>(this), &AdAreaSetup::OnServicesReady));
}

void AdAreaSetup::OnDestroy()
{
    // The handlers are built anew from the same object and method as when they were added, which
    // is what removal matches on. Left in place, the static delegate would go on calling into a
    // destroyed object.
    Ref<AdAreaSetup> self(this);
    OnlineServices::Initialised =
        OnlineServices::InitialisedHandler::Remove(OnlineServices::Initialised, OnlineServices::InitialisedHandler::FromMethod(self, &AdAreaSetup::OnServicesReady));
    OverlayPanel::RemoveAvailabilityListener(OverlayPanel::AvailabilityHandler::FromMethod(self, &AdAreaSetup::OnPanelAvailable));
}

void AdAreaSetup::OnServicesReady(bool ready)
{
    // A report of false changes nothing, and the handler stays subscribed, so a later true still
    // does the setup.
    if (ready)
        SetUpNow();
}

void AdAreaSetup::SetUpNow()
{
    SetUpArea();
    if (OnlineServices::get_IsInstantiated())
        OnlineServices::RefreshIdentity();
}

void AdAreaSetup::SetUpArea()
{
    const int32_t generation = ZelvoEngine::iPhone::get_generation();
    const bool fixed = generation == kFixedSizeGeneration;
    const int32_t height = fixed ? kFixedHeight : ZelvoEngine::Screen::get_height();
    const int32_t width = fixed ? kFixedWidth : ZelvoEngine::Screen::get_width();
    const int32_t strip = StripWidth(height, generation);
    Ref<OverlayPanel> panel = OverlayPanel::GetInstance();
    if (panel && panel->IsAvailable())
        CreateCompanion();
    else
        OverlayPanel::AddAvailabilityListener(OverlayPanel::AvailabilityHandler::FromMethod(Ref<AdAreaSetup>(this), &AdAreaSetup::OnPanelAvailable));
    // With the fixed size the service gets 517, 0, 1691 and 1242: the area starts where the strip
    // ends and takes the full height. Without an ads service only this step is skipped; the
    // companion has been dealt with above.
    if (Ref<AdsService> ads = OnlineServices::get_Ads())
        ads->createAdInArea(managed::String::FromUtf8(kPlacement), strip, 0, width - strip, height);
}

void AdAreaSetup::CreateCompanion()
{
    if (!CompanionPrefab)
        return;
    Ref<ZelvoEngine::Object> clone = ZelvoEngine::Object::Instantiate(CompanionPrefab.Get());
    if (Ref<ZelvoEngine::GameObject> object = managed::As<ZelvoEngine::GameObject>(clone))
        object->SetActive(false);
}
}  // namespace Game
