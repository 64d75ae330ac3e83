#pragma once
// ScriptedAds: an ads service a test drives. Created or refreshed placements hear the state the
// test set for them (ready or no ad) when the test delivers; a show succeeds with the ad event kind
// the test set (0 to 3), delivered the same way, or fails; an image placement's renderer gets the
// test's content. Every call is logged as "call placement".
#include <map>
#include <string>
#include <vector>

#include "Game/Services/AdsService.h"

namespace gametest
{
class ScriptedAds final : public Game::AdsService
{
    MANAGED_CLASS(ScriptedAds, Game::AdsService)
public:
    // Out of line: generated once, not in every unit that makes or releases one.
    ScriptedAds();
    ~ScriptedAds() override;

    static constexpr int32_t kShowFails = -1;

    std::map<std::string, bool> ready;
    std::map<std::string, int32_t> showResults;
    std::string contentType = "image/png";
    std::vector<uint8_t> content;
    std::vector<std::string> calls;
    // Answers due at the next Deliver: (placement, state) and (placement, event kind).
    std::vector<std::pair<std::string, int32_t>> dueStates;
    std::vector<std::pair<std::string, int32_t>> dueEvents;
    std::map<std::string, managed::Ref<RenderContentHandler>> renderers;
    // What the renderers answered to the content.
    std::vector<bool> rendered;

    void startSession() override { calls.push_back("startSession"); }
    void createAd(managed::Ref<managed::String> placement) override;
    void createAdWithRenderer(managed::Ref<managed::String> placement, managed::Ref<RenderContentHandler> renderer) override;
    void createAdInArea(managed::Ref<managed::String> placement, int32_t x, int32_t y, int32_t width, int32_t height) override;
    bool show(managed::Ref<managed::String> placement) override;
    void hide(managed::Ref<managed::String> placement) override { Log("hide", placement); }
    void refresh(managed::Ref<managed::String> placement) override;
    void handleClick(managed::Ref<managed::String> placement) override { Log("handleClick", placement); }
    void trackEvent(managed::Ref<managed::String> placement, int32_t event) override;
    void setListener(managed::Ref<PlacementActionHandler> listener) override
    {
        calls.push_back(listener ? "setListener" : "setListener null");
        placementListener = listener;
    }
    managed::Ref<PlacementActionHandler> placementListener;

    // Raises the due states and events through the online services' ad events.
    void Deliver();
    bool Called(const std::string& call) const;
    void VisitReferences(managed::ReferenceVisitor visit, void* context) const override;

private:
    std::string Log(const char* call, const managed::Ref<managed::String>& placement);
    void Answer(const std::string& placement);
};
}  // namespace gametest
