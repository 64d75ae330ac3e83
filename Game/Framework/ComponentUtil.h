#pragma once
// ComponentUtil: the game object's component of a type, added when it has none (a destroyed one
// counts as none).
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
struct ComponentUtil
{
    template <class T>
    static managed::Ref<T> GetOrAdd(const managed::Ref<ZelvoEngine::GameObject>& gameObject)
    {
        managed::Ref<T> component = gameObject->GetComponent<T>();
        return component ? component : gameObject->AddComponent<T>();
    }
};
}  // namespace Game
