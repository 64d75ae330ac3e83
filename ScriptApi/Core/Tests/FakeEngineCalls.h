#pragma once
// The engine side of the proxy, game object and transform calls as a small table of test functions,
// registered once under the real names. A proxy is alive while its instance ID is in `alive`; calls
// on a gone receiver raise NullReferenceException as the engine does. Each test resets the state.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

namespace fakeengine
{
struct State
{
    std::set<int32_t> alive;
    std::vector<std::string> calls;
    int32_t nextInstanceId = 100;

    // Game objects by instance ID.
    std::set<int32_t> activeInHierarchy;
    std::map<int32_t, managed::Ref<ZelvoEngine::Component>> componentOf;
    std::map<int32_t, managed::Ref<ZelvoEngine::Transform>> transformOf;
    // Transforms by instance ID.
    std::map<int32_t, managed::Ref<ZelvoEngine::GameObject>> gameObjectOf;
    std::map<int32_t, std::vector<managed::Ref<ZelvoEngine::Transform>>> childrenOf;
    std::map<int32_t, managed::Ref<ZelvoEngine::Transform>> parentOf;
    std::function<void()> onChildCount;

    Vector3f position{0, 0, 0};
    Quaternionf rotation{0, 0, 0, 1};
    Quaternionf localRotation{0, 0, 0, 1};
    Quaternionf eulerResult{0, 0, 0, 1};
    Vector3f eulerRadians{0, 0, 0};
    int rotationReads = 0;
    Vector3f rotateAxis{0, 0, 0};
    float rotateRadians = 0;

    managed::Ref<managed::ArrayBase> foundObjects;
};

State& Fake();
// Clears the state and registers the test functions (once).
void Reset();

// A proxy of the class with a fresh instance ID, alive unless told otherwise.
template <class T>
managed::Ref<T> NewProxy(bool alive = true)
{
    managed::Ref<T> proxy;
    if constexpr (std::is_constructible_v<T, ZelvoEngine::GameObject::Unattached>)
        proxy = managed::New<T>(ZelvoEngine::GameObject::Unattached{});  // no engine object made
    else
        proxy = managed::New<T>();
    proxy->instanceId = Fake().nextInstanceId++;
    if (alive)
        Fake().alive.insert(proxy->instanceId);
    return proxy;
}

// A live game object with its transform, active in the hierarchy unless told otherwise.
managed::Ref<ZelvoEngine::GameObject> NewGameObject(bool active = true);
void AddChild(ZelvoEngine::GameObject& parent, ZelvoEngine::GameObject& child);
}  // namespace fakeengine
