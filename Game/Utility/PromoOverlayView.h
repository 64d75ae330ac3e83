#pragma once
// PromoOverlayView: the promotional overlay panel that the overlay holder adds once the ads service
// is ready. Only what the holder uses is built: the service and mode it is handed, the show request
// (shown once the panel is ready and not held back), its state event and its two content tests.
// Loading and drawing content come with the ads layer.
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class PromoOverlayView : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PromoOverlayView, ZelvoEngine::MonoBehaviour)
public:
    using StateHandler = managed::Delegate<void(int32_t)>;
    static constexpr int32_t kShowState = 4;

    managed::Ref<managed::Object> adsService;
    int32_t mode = 0;
    bool showRequested = false;
    bool shown = false;
    bool ready = false;
    bool held = false;
    managed::Ref<managed::Object> contentObject;
    bool contentPending = false;
    bool contentReadyA = false;
    bool contentReadyB = false;
    managed::Ref<StateHandler> stateChanged;

    void set_AdsService(managed::Ref<managed::Object> value) { adsService = std::move(value); }
    void set_Mode(int32_t value) { mode = value; }
    void AddStateListener(managed::Ref<StateHandler> handler) { stateChanged = StateHandler::Combine(stateChanged, handler); }
    void RemoveStateListener(managed::Ref<StateHandler> handler) { stateChanged = StateHandler::Remove(stateChanged, handler); }
    void SetShown(bool value);
    bool get_Shown() const { return shown; }
    bool HasContent() const { return contentReadyA || contentReadyB; }
    bool HasContentSource() const { return contentObject || contentPending; }
    // Enters a state and tells the listeners.
    void EnterState(int32_t state);
};
}  // namespace Game
