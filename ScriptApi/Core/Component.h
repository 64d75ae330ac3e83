#pragma once
// ZelvoEngine.Component: the proxy of an engine component. Its members reach the component's game
// object through the engine; the generic lookups only add a cast to the engine's answer, so a
// missing component is null, never an exception. Every engine call on a component without a game
// object raises ZelvoException. ZelvoEngine.Behaviour (Behaviour.h) is the base of components that can be enabled.
#include "Platform/Managed/List.h"
#include "Platform/Managed/RuntimeType.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Core/SendMessageOptions.h"

namespace ZelvoEngine
{
class GameObject;
class Transform;
class Rigidbody;
class Camera;
class Animation;
class Renderer;
class AudioSource;
class GUIText;
class GUITexture;
class Collider;
class ParticleSystem;

class Component : public Object
{
    MANAGED_CLASS(Component, Object)
    // The engine's answer to GetComponent(type), not yet cast.
    managed::Ref<managed::Object> FindComponentObject(managed::Object* type);

public:
    managed::Ref<Transform> get_transform();
    managed::Ref<Transform> InternalGetTransform();
    managed::Ref<GameObject> get_gameObject();
    managed::Ref<GameObject> InternalGetGameObject();

    managed::Ref<Rigidbody> get_rigidbody();
    managed::Ref<Camera> get_camera();
    managed::Ref<Animation> get_animation();
    managed::Ref<Renderer> get_renderer();
    managed::Ref<AudioSource> get_audio();
    managed::Ref<GUIText> get_guiText();
    managed::Ref<GUITexture> get_guiTexture();
    managed::Ref<Collider> get_collider();
    managed::Ref<ParticleSystem> get_particleSystem();

    // `type` is a System.Type; null raises ArgumentException "Type cannot be null.".
    managed::Ref<Component> GetComponent(managed::Object* type);
    // By class name, on the game object.
    managed::Ref<Component> GetComponent(managed::Ref<managed::String> type);
    managed::Ref<Component> GetComponentInChildren(managed::Object* type);
    managed::Ref<Component> GetComponentInParent(managed::Object* type);
    // All components of the type on the game object, inactive included, as an array of that type.
    managed::Ref<managed::ArrayBase> GetComponentsWithCorrectReturnType(managed::Object* type);
    void GetComponentsForListInternal(managed::Object* searchType, managed::Object* listElementType, bool recursive,
                                      bool includeInactive, managed::Object* results);
    void GetComponentsIntoList(managed::Object* type, managed::Ref<managed::List<managed::Ref<Component>>> results);

    managed::Ref<managed::String> get_tag();
    bool CompareTag(managed::Ref<managed::String> tag);

    void SendMessageUpwards(managed::Ref<managed::String> methodName, managed::Ref<managed::Object> value = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(managed::Ref<managed::String> methodName, SendMessageOptions options);
    void SendMessage(managed::Ref<managed::String> methodName, managed::Ref<managed::Object> value = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(managed::Ref<managed::String> methodName, SendMessageOptions options);

    template <class T>
    managed::Ref<T> GetComponent()
    {
        // A class and its System.Type, once made, live as long as the program: asked for once per T.
        static managed::Object* const s_Type = managed::TypeObjectOf<T>();
        managed::Ref<managed::Object> found = FindComponentObject(s_Type);
        // The engine answers with a T or null: one cast types it.
        if (T* typed = managed::As<T>(found.Get())) [[likely]]
        {
            found.Detach();
            return managed::Ref<T>::Adopt(typed);
        }
        // Anything else is null, or raises for an answer that is no component at all.
        return managed::As<T>(managed::Cast<Component>(std::move(found)));
    }
    template <class T>
    managed::Ref<T> GetComponentInChildren()
    {
        return managed::Cast<T>(GetComponentInChildren(managed::TypeObjectOf<T>()));
    }
    template <class T>
    managed::Ref<T> GetComponentInParent()
    {
        return managed::Cast<T>(GetComponentInParent(managed::TypeObjectOf<T>()));
    }
    template <class T>
    managed::Ref<managed::Array<managed::Ref<T>>> GetComponents()
    {
        return CastArray<T>(GetComponentsWithCorrectReturnType(managed::TypeObjectOf<T>()));
    }
    template <class T>
    void GetComponentsIntoList(managed::Ref<managed::List<managed::Ref<T>>> results)
    {
        GetComponentsForListInternal(managed::TypeObjectOf<T>(), managed::TypeObjectOf<T>(), false, true, results.Get());
    }
    // Forwarded to the game object (GameObject.h).
    template <class T>
    managed::Ref<managed::Array<managed::Ref<T>>> GetComponentsInChildren(bool includeInactive = false);
    template <class T>
    void GetComponentsInChildren(bool includeInactive, managed::Ref<managed::List<managed::Ref<T>>> results);
    template <class T>
    void GetComponentsInChildren(managed::Ref<managed::List<managed::Ref<T>>> results)
    {
        GetComponentsInChildren<T>(false, results);
    }
};

}  // namespace ZelvoEngine

#include "ScriptApi/Core/GameObject.h"
