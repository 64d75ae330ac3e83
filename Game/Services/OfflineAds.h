#pragma once
// OfflineAds: the ads service of a game that runs without the cloud client. Every placement that
// is created or refreshed hears "no ad" (state 4) on the next frame, and nothing ever shows, so
// every offer shows its unavailable look and nothing waits for an ad.
#include "Game/Services/AdsService.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/List.h"

namespace Game
{
class OfflineAds final : public AdsService
{
    MANAGED_CLASS(OfflineAds, AdsService)
public:
    static constexpr int32_t kNoAdState = 4;

    // Placements whose answer is due on the next frame.
    managed::Ref<managed::List<managed::Ref<managed::String>>> due;
    bool answering = false;

    void createAd(managed::Ref<managed::String> placement) override { AnswerNextFrame(placement); }
    void createAdWithRenderer(managed::Ref<managed::String> placement, managed::Ref<RenderContentHandler>) override
    {
        AnswerNextFrame(placement);
    }
    void createAdInArea(managed::Ref<managed::String> placement, int32_t, int32_t, int32_t, int32_t) override
    {
        AnswerNextFrame(placement);
    }
    void refresh(managed::Ref<managed::String> placement) override { AnswerNextFrame(placement); }

    void AnswerNextFrame(managed::Ref<managed::String> placement);
    // Raises the due answers now (the next frame's coroutine does).
    void AnswerDue();

private:
    managed::IEnumerator AnswerAfterOneFrame();
};
}  // namespace Game
