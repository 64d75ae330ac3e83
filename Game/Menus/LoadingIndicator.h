#pragma once
// LoadingIndicator: the one busy indicator, made on first use from its prefab (an empty object
// with the component when there is none). Requests to show it at a place and in a sorting layer
// nest: a release goes back to the previous request's place and layer, and the last release hides
// it. The count is shown requests minus released ones; a release with nothing stacked hides it.
#include "Platform/Managed/Collections/Queue.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
struct LoadingIndicatorRequest
{
    MANAGED_VALUE_TYPE(LoadingIndicatorRequest)
    managed::Ref<managed::String> sortingLayerName;
    ZelvoEngine::Vector3 position;
    LoadingIndicatorRequest() = default;
    LoadingIndicatorRequest(managed::Ref<managed::String> layer, ZelvoEngine::Vector3 at)
        : sortingLayerName(std::move(layer)), position(at)
    {
    }
};

class LoadingIndicator final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LoadingIndicator, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPrefabPath = "UI/LoadingIndicator";
    static constexpr const char* kInstanceName = "LoadingIndicator";

    static int32_t requestCount;
    static managed::Ref<managed::Stack<LoadingIndicatorRequest>> requests;
    static managed::Ref<ZelvoEngine::Renderer> cachedRenderer;
    static managed::Ref<LoadingIndicator> instance;

    static managed::Ref<LoadingIndicator> Instance();
    static void Show(bool show, managed::Ref<managed::String> sortingLayerName, ZelvoEngine::Vector3 position);
    static void Apply(LoadingIndicatorRequest request);
};

// Holds a request while enabled, made one frame after enabling at this object's place.
class LoadingIndicatorTrigger final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LoadingIndicatorTrigger, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::String> sortingLayerName = managed::String::FromUtf8("Overlay");
    bool shown = false;

    void OnEnable();
    void OnDisable();
    managed::IEnumerator ShowNextFrame();
};
}  // namespace Game
