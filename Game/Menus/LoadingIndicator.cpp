/*
 * Shows a single busy indicator shared by the whole game, driven by a stack of requests. A show
 * pushes a request and applies its place and layer; a release pops one and applies the request
 * below it, if there is one. The indicator, its renderer, the stack and the count are static, and
 * Instance() must run before the stack is used because it creates it. The trigger component makes
 * a request a frame after it is enabled and releases it when disabled.
 */
#include "Game/Menus/LoadingIndicator.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::LoadingIndicatorRequest, Game::kGameImage, "", "LoadingIndicatorRequest")
{
    MANAGED_FIELD(sortingLayerName);
    MANAGED_FIELD(position);
}

MANAGED_REGISTER(Game::LoadingIndicator, Game::kGameImage, "", "LoadingIndicator")
{
    builder.Sealed();
    MANAGED_STATIC_FIELD(requestCount);
    MANAGED_STATIC_FIELD(requests);
    MANAGED_STATIC_FIELD(cachedRenderer);
    MANAGED_STATIC_FIELD(instance);
    MANAGED_METHOD(Instance);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Apply);
}

MANAGED_REGISTER(Game::LoadingIndicatorTrigger, Game::kGameImage, "", "LoadingIndicatorTrigger")
{
    builder.Sealed();
    MANAGED_FIELD(sortingLayerName);
    MANAGED_FIELD(shown);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(ShowNextFrame);
}

namespace Game
{
using managed::Ref;
using managed::String;

int32_t LoadingIndicator::requestCount = 0;
Ref<managed::Stack<LoadingIndicatorRequest>> LoadingIndicator::requests;
Ref<ZelvoEngine::Renderer> LoadingIndicator::cachedRenderer;
Ref<LoadingIndicator> LoadingIndicator::instance;

Ref<LoadingIndicator> LoadingIndicator::Instance()
{
    if (!instance)
    {
        // The cached renderer belongs to the previous indicator, so it is dropped before a new one
        // is made; Apply looks it up again.
        cachedRenderer = nullptr;
        Ref<ZelvoEngine::GameObject> prefab = managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Resources::Load(
            String::FromUtf8(kPrefabPath), managed::TypeObjectOf<ZelvoEngine::GameObject>()));
        if (prefab)
        {
            Ref<ZelvoEngine::GameObject> made =
                managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
            // Instantiate adds a suffix to the prefab's name, so the fixed name is set here.
            made->set_name(String::FromUtf8(kInstanceName));
            instance = made->GetComponent<LoadingIndicator>();
        }
        // Reached both when there is no prefab and when the prefab lacks the component.
        if (!instance)
            instance = ZelvoEngine::GameObject::Create(String::FromUtf8(kInstanceName))->AddComponent<LoadingIndicator>();
    }
    if (!requests)
        requests = managed::New<managed::Stack<LoadingIndicatorRequest>>();
    return instance;
}

// Showing A then B gives count 2 with B applied. The next release pops B, applies A and leaves
// count 1; the one after empties the stack, and count 0 hides the indicator. The layer and
// position are not read on a release.
void LoadingIndicator::Show(bool show, Ref<String> sortingLayerName, ZelvoEngine::Vector3 position)
{
    Ref<LoadingIndicator> indicator = Instance();
    if (!indicator)
        return;
    requestCount += show ? 1 : -1;
    bool active = true;
    if (show)
    {
        const LoadingIndicatorRequest request(sortingLayerName, position);
        requests->Push(request);
        // Applied before SetActive below, so the indicator is already in place when it appears.
        Apply(request);
    }
    else if (requests->get_Count() == 0)
        active = false;
    else
    {
        requests->Pop();
        if (requests->get_Count() > 0)
            Apply(requests->Peek());
        active = requestCount > 0;
    }
    indicator->get_gameObject()->SetActive(active);
}

void LoadingIndicator::Apply(LoadingIndicatorRequest request)
{
    if (!instance)
        return;
    instance->get_transform()->set_position(request.position);
    // Looked up once and then kept; a failed lookup is tried again on the next Apply.
    if (!cachedRenderer)
        cachedRenderer = instance->GetComponent<ZelvoEngine::Renderer>();
    if (cachedRenderer)
        cachedRenderer->set_sortingLayerName(request.sortingLayerName);
}

void LoadingIndicatorTrigger::OnEnable()
{
    shown = false;
    StartCoroutine(ShowNextFrame());
}

managed::IEnumerator LoadingIndicatorTrigger::ShowNextFrame()
{
    // The coroutine holds its own reference, since a bare this would not keep the component alive
    // across the wait.
    Ref<LoadingIndicatorTrigger> self(this);
    co_yield Ref<managed::Object>();
    LoadingIndicator::Show(true, sortingLayerName, get_transform()->get_position());
    // Set only once the request is made. If the object is deactivated during the wait, the
    // coroutine stops, this stays false and OnDisable has nothing to release.
    shown = true;
}

void LoadingIndicatorTrigger::OnDisable()
{
    if (shown)
        LoadingIndicator::Show(false, String::Empty(), ZelvoEngine::Vector3());
}
}  // namespace Game
