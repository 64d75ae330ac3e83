/*
 * Logs ad calls as text and queues their answers instead of giving them at once, so a test decides
 * when they arrive. Creating or refreshing a placement queues state 3 if the test marked it ready
 * and 4 if not; a show that succeeds queues its event kind. Deliver raises the queued states, then
 * the queued events, through OnlineServices. Where a ready placement has a renderer, the renderer
 * is handed the test's content first and its answer decides the state.
 */
#include "Game/Tests/ScriptedAds.h"

#include <algorithm>
#include <cstring>

#include "Game/Services/OnlineServices.h"

MANAGED_REGISTER(gametest::ScriptedAds, "GameTests", "", "ScriptedAds")
{
    builder.HiddenReferences();
    MANAGED_NATIVE_FIELD(ready);
    MANAGED_NATIVE_FIELD(showResults);
    MANAGED_NATIVE_FIELD(contentType);
    MANAGED_NATIVE_FIELD(content);
    MANAGED_NATIVE_FIELD(calls);
    MANAGED_NATIVE_FIELD(dueStates);
    MANAGED_NATIVE_FIELD(dueEvents);
    // Registered as native although it holds references, which is why VisitReferences walks the
    // map by hand.
    MANAGED_NATIVE_FIELD(renderers);
    MANAGED_NATIVE_FIELD(rendered);
    MANAGED_FIELD(placementListener);
}

namespace gametest
{
using managed::Ref;
using managed::String;

ScriptedAds::ScriptedAds() = default;
ScriptedAds::~ScriptedAds() = default;

// Returns the name that also serves as the map key, so a null placement is filed under "<null>"
// and is not dereferenced.
std::string ScriptedAds::Log(const char* call, const Ref<String>& placement)
{
    std::string name = placement ? placement->ToUtf8() : "<null>";
    calls.push_back(std::string(call) + " " + name);
    return name;
}

void ScriptedAds::Answer(const std::string& placement)
{
    // Readiness is read now, not at delivery. A placement the test never set is inserted as false
    // and answers 4.
    dueStates.emplace_back(placement, ready[placement] ? 3 : 4);
}

void ScriptedAds::createAd(Ref<String> placement) { Answer(Log("createAd", placement)); }

void ScriptedAds::createAdWithRenderer(Ref<String> placement, Ref<RenderContentHandler> renderer)
{
    std::string name = Log("createAdWithRenderer", placement);
    // Stays after delivery, so a later refresh of the placement runs the renderer again.
    renderers[name] = renderer;
    Answer(name);
}

void ScriptedAds::createAdInArea(Ref<String> placement, int32_t x, int32_t y, int32_t width, int32_t height)
{
    std::string name = Log("createAdInArea", placement);
    // Log has just pushed this call, so back() is its entry: "createAdInArea top 0 10 320 50".
    calls.back() += " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " + std::to_string(height);
    Answer(name);
}

bool ScriptedAds::show(Ref<String> placement)
{
    std::string name = Log("show", placement);
    auto result = showResults.find(name);
    // A placement without a scripted result fails too, and no event is queued.
    if (result == showResults.end() || result->second == kShowFails)
        return false;
    dueEvents.emplace_back(name, result->second);
    return true;
}

void ScriptedAds::refresh(Ref<String> placement) { Answer(Log("refresh", placement)); }

void ScriptedAds::trackEvent(Ref<String> placement, int32_t event)
{
    Log("trackEvent", placement);
    calls.back() += " " + std::to_string(event);
}

void ScriptedAds::Deliver()
{
    std::vector<std::pair<std::string, int32_t>> states;
    std::vector<std::pair<std::string, int32_t>> events;
    // The queues are emptied before anything is raised: a handler that refreshes or shows again
    // adds to the next delivery, not to the vectors being walked here.
    states.swap(dueStates);
    events.swap(dueEvents);
    for (const auto& [placement, state] : states)
    {
        auto renderer = renderers.find(placement);
        if (renderer != renderers.end() && renderer->second && state == 3)
        {
            Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(static_cast<int32_t>(content.size()));
            // An empty vector may have a null data pointer, which memcpy must not get.
            if (!content.empty())
                std::memcpy(bytes->Data(), content.data(), content.size());
            const bool taken = renderer->second->Invoke(String::FromUtf8(placement), String::FromUtf8(contentType), bytes);
            rendered.push_back(taken);
            Game::OnlineServices::RaiseAdStateChanged(String::FromUtf8(placement), taken ? 3 : 4);
            continue;
        }
        Game::OnlineServices::RaiseAdStateChanged(String::FromUtf8(placement), state);
    }
    for (const auto& [placement, kind] : events)
        Game::OnlineServices::RaiseAdEvent(String::FromUtf8(placement), kind, String::Empty());
}

void ScriptedAds::VisitReferences(managed::ReferenceVisitor visit, void* context) const
{
    AdsService::VisitReferences(visit, context);
    // The visitor takes the address of each slot, so the constness of the map's values is cast
    // away.
    for (const auto& [placement, renderer] : renderers)
        if (!renderer.IsNull())
            visit(reinterpret_cast<managed::Object**>(const_cast<Ref<RenderContentHandler>*>(&renderer)), context);
}

bool ScriptedAds::Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
}  // namespace gametest
