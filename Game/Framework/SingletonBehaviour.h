#pragma once
// SingletonBehaviour<T>: the base of the game's managers that exist once. T is the manager class
// itself. The instance is found on first use (or set by the manager's own Awake when it must
// survive scene loads) and becomes absent by itself when its engine object is destroyed.
#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
template <class T>
class SingletonBehaviour : public ZelvoEngine::MonoBehaviour
{
    MANAGED_GENERIC_CLASS(SingletonBehaviour, ZelvoEngine::MonoBehaviour, kGameImage, "", "SingletonBehaviour`1")
public:
    static managed::Ref<T> instance;

    // The manager, looked up once when absent or gone; absent without a message when the scene has none.
    static managed::Ref<T> get_Instance()
    {
        if (!instance)
            instance = ZelvoEngine::Object::FindObjectOfType<T>();
        return instance;
    }
    // Never looks anything up.
    static bool get_IsInstantiated() { return static_cast<bool>(instance); }

    // From the manager's Awake: this object is the instance (the last caller wins) and survives
    // scene loads.
    void SetPersistentInstance()
    {
        instance = managed::As<T>(managed::Ref<ZelvoEngine::MonoBehaviour>(this));
        ZelvoEngine::Object::DontDestroyOnLoad(this);
    }
};

template <class T>
managed::Ref<T> SingletonBehaviour<T>::instance;

template <class T>
MANAGED_REGISTER_GENERIC(SingletonBehaviour<T>)
{
    MANAGED_STATIC_FIELD(instance);
    MANAGED_METHOD(get_Instance);
    MANAGED_METHOD(get_IsInstantiated);
    MANAGED_METHOD(SetPersistentInstance);
}
}  // namespace Game
