#pragma once
// ZelvoEngine.ScriptableObject: the base of script objects that live without a game object. The
// engine makes them with CreateInstance; one made with New<T>() gets its engine object from its
// script constructor (with a warning). A derived class with its own Construct() calls
// ScriptableObject::Construct() first.
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class ScriptableObject : public Object
{
    MANAGED_CLASS(ScriptableObject, Object)
public:
    void Construct();

    static managed::Ref<ScriptableObject> CreateInstance(managed::Ref<managed::String> className);
    static managed::Ref<ScriptableObject> CreateInstance(managed::Ref<managed::Object> type);
};
}  // namespace ZelvoEngine
