#pragma once
// SponsoredBoostGift: the screen of game state 18 that shows the promotion placement's image ad and
// gives the player one unit of a random boost the level offers. Without a ready ad, an eligible
// boost or the ad's picture it closes at once (event 29 to the director). A tap on the picture
// reports the click; closing reports the ad closed and asks for the next one.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace managed
{
class Random;
}

namespace Game
{
class PixelSprite;

class SponsoredBoostGift : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SponsoredBoostGift, ZelvoEngine::MonoBehaviour)
public:
    static constexpr int32_t kGiftState = 18;
    static constexpr int32_t kCloseEvent = 29;
    static constexpr int32_t kBackCode = 27;
    static constexpr const char* kSmallTextLanguage = "ja";
    static constexpr const char* kTitleName = "Title";

    managed::Ref<PixelSprite> imageSprite;
    managed::Ref<ZelvoEngine::Texture> image;
    managed::Ref<managed::Random> random;
    managed::Ref<ZelvoEngine::GameObject> boost1Offer;
    managed::Ref<ZelvoEngine::GameObject> boost3Offer;
    managed::Ref<ZelvoEngine::GameObject> boost2Offer;

    static void SendClose();
    void OnButtonEvent(int32_t code);
    void OnImageTapped();
    void SetImage(managed::Ref<ZelvoEngine::Texture> texture);
    void AwardRandomBoost();
    void FitImage();
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
};
}  // namespace Game
