#pragma once
// SceneQuery: the first object of a type that the engine's scene query returns, or null.
#include "ScriptApi/Core/Object.h"

namespace Game
{
struct SceneQuery
{
    template <class T>
    static managed::Ref<T> FindFirst()
    {
        managed::Ref<managed::Array<managed::Ref<T>>> found = ZelvoEngine::Object::FindObjectsOfType<T>();
        return found.IsNull() || found->GetLength() == 0 ? managed::Ref<T>() : (*found)[0];
    }
};
}  // namespace Game
