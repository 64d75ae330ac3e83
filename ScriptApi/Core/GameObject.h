/*
 * Gives scripts typed and untyped access to the components, tags, layer, activity and messages of
 * one game object. The typed templates turn T into its managed type object, call an untyped method
 * with it and convert what comes back to T. Queries that return an array go through
 * GetComponentsInternal, and queries that fill a caller's list go through
 * GetComponentsForListInternal; the same three flags, recursive, includeInactive and upwards,
 * steer both. The Component templates at the end send their search to the component's game object.
 */
#pragma once
// ZelvoEngine.GameObject: the proxy of an engine game object. Creating one creates the engine
// object with a transform. The walks through children and parents are script-level: an inactive
// object is not searched itself, but the child walk still descends through it.
#include "ScriptApi/Core/Component.h"

namespace ZelvoEngine
{
// The equality and alive tests inherited from Object ask the engine, so a non-null GameObject
// pointer alone does not prove that a script should see it as non-null.
class GameObject : public Object
{
    MANAGED_CLASS(GameObject, Object)
public:
    // The engine object is made by Construct (managed::New<GameObject>()) or by Create.
    struct Unattached
    {
    };
    GameObject() = default;
    // The empty tag type only selects this constructor, whose body attaches nothing. Being
    // explicit, it keeps an Unattached value from turning into a GameObject by accident.
    explicit GameObject(Unattached) {}

    // Named "New Game Object" by the engine.
    void Construct();
    static managed::Ref<GameObject> Create(managed::Ref<managed::String> name);
    // Adds the components in array order; a null array raises NullReferenceException after the
    // object exists.
    static managed::Ref<GameObject> Create(managed::Ref<managed::String> name,
                                           managed::Ref<managed::Array<managed::Ref<managed::Object>>> components);
    static void Internal_CreateGameObject(managed::Object* self, managed::Ref<managed::String> name);

    managed::Ref<Component> GetComponent(managed::Object* type);
    managed::Ref<Component> GetComponent(managed::Ref<managed::String> type);
    managed::Ref<Component> GetComponentByName(managed::Ref<managed::String> type);
    managed::Ref<Component> GetComponentInChildren(managed::Object* type);
    managed::Ref<Component> GetComponentInParent(managed::Object* type);
    // With recursive false the search stays on this object; with it true, upwards chooses the
    // parents (true) or the children (false). The list arrives as a bare object pointer, so
    // listElementType has to name its element type.
    void GetComponentsForListInternal(managed::Object* searchType, managed::Object* listElementType, bool recursive,
                                      bool includeInactive, bool upwards, managed::Object* results);
    // The typed callers below pass true for useSearchTypeAsArrayType and then convert the
    // ArrayBase to an array of T with CastArray.
    managed::Ref<managed::ArrayBase> GetComponentsInternal(managed::Object* searchType, bool useSearchTypeAsArrayType,
                                                           bool recursive, bool includeInactive, bool upwards);

    managed::Ref<Transform> get_transform();
    // Returns this same proxy without an engine call, so code can ask a Component or a GameObject
    // for its game object in the same way.
    managed::Ref<GameObject> get_gameObject() { return managed::Ref<GameObject>(this); }
    managed::Ref<Rigidbody> get_rigidbody();
    managed::Ref<Camera> get_camera();
    managed::Ref<Animation> get_animation();
    managed::Ref<Renderer> get_renderer();
    managed::Ref<AudioSource> get_audio();
    managed::Ref<Collider> get_collider();
    managed::Ref<ParticleSystem> get_particleSystem();

    // Always false when read.
    bool get_isStatic();
    void set_isStatic(bool value);
    int32_t get_layer();
    void set_layer(int32_t value);
    void SetActive(bool value);
    bool get_activeSelf();
    bool get_activeInHierarchy();
    managed::Ref<managed::String> get_tag();
    void set_tag(managed::Ref<managed::String> value);
    bool CompareTag(managed::Ref<managed::String> tag);
    static managed::Ref<GameObject> FindGameObjectWithTag(managed::Ref<managed::String> tag);
    static managed::Ref<GameObject> FindFirstWithTag(managed::Ref<managed::String> tag);
    static managed::Ref<managed::Array<managed::Ref<GameObject>>> FindGameObjectsWithTag(managed::Ref<managed::String> tag);
    static managed::Ref<GameObject> Find(managed::Ref<managed::String> name);

    void SendMessageUpwards(managed::Ref<managed::String> methodName, managed::Ref<managed::Object> value = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(managed::Ref<managed::String> methodName, managed::Ref<managed::Object> value = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    // Lets a caller give options without a value; in the overload above, options can only follow a
    // value argument.
    void SendMessage(managed::Ref<managed::String> methodName, SendMessageOptions options);
    void BroadcastMessage(managed::Ref<managed::String> methodName, managed::Ref<managed::Object> value = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // On failure the engine logs why and gives null.
    managed::Ref<Component> AddComponent(managed::Ref<managed::String> className);
    managed::Ref<Component> AddComponent(managed::Object* type);
    managed::Ref<Component> Internal_AddComponentWithType(managed::Object* type);

    // The inner call picks the overload taking a type object, because this template has no
    // parameters. GetComponent<Rigidbody>() sends in the type object of Rigidbody and converts the
    // Component found to a Ref<Rigidbody>.
    template <class T>
    managed::Ref<T> GetComponent()
    {
        return managed::As<T>(GetComponent(managed::TypeObjectOf<T>()));
    }
    template <class T>
    managed::Ref<T> AddComponent()
    {
        return managed::As<T>(AddComponent(managed::TypeObjectOf<T>()));
    }
    template <class T>
    managed::Ref<T> GetComponentInChildren()
    {
        return managed::As<T>(GetComponentInChildren(managed::TypeObjectOf<T>()));
    }
    // The search is not recursive, so it stays on this object, and includeInactive is true so that
    // the object being inactive does not matter.
    template <class T>
    managed::Ref<managed::Array<managed::Ref<T>>> GetComponents()
    {
        return CastArray<T>(GetComponentsInternal(managed::TypeObjectOf<T>(), true, false, true, false));
    }
    template <class T>
    managed::Ref<managed::Array<managed::Ref<T>>> GetComponentsInChildren(bool includeInactive = false)
    {
        return CastArray<T>(GetComponentsInternal(managed::TypeObjectOf<T>(), true, true, includeInactive, false));
    }
    // Fills the caller's list instead of returning an array. T serves as both search type and
    // element type, and must match the list's own element type.
    template <class T>
    void GetComponentsInChildren(bool includeInactive, managed::Ref<managed::List<managed::Ref<T>>> results)
    {
        GetComponentsForListInternal(managed::TypeObjectOf<T>(), managed::TypeObjectOf<T>(), true, includeInactive, false, results.Get());
    }
    // Differs from the child search only in the last flag: upwards is true, so the walk goes to
    // the parents.
    template <class T>
    void GetComponentsInParent(bool includeInactive, managed::Ref<managed::List<managed::Ref<T>>> results)
    {
        GetComponentsForListInternal(managed::TypeObjectOf<T>(), managed::TypeObjectOf<T>(), true, includeInactive, true, results.Get());
    }
    template <class T>
    void GetComponentsIntoList(managed::Ref<managed::List<managed::Ref<T>>> results)
    {
        GetComponentsForListInternal(managed::TypeObjectOf<T>(), managed::TypeObjectOf<T>(), false, true, false, results.Get());
    }
};

// The body needs the complete GameObject class, so it is defined here. Code that calls it must
// include this header to have a definition to instantiate.
template <class T>
managed::Ref<managed::Array<managed::Ref<T>>> Component::GetComponentsInChildren(bool includeInactive)
{
    return get_gameObject()->template GetComponentsInChildren<T>(includeInactive);
}

template <class T>
void Component::GetComponentsInChildren(bool includeInactive, managed::Ref<managed::List<managed::Ref<T>>> results)
{
    get_gameObject()->template GetComponentsInChildren<T>(includeInactive, results);
}
}  // namespace ZelvoEngine

// Compiled once, in GameObject.cpp: nearly every script names it.
extern template class managed::List<managed::Ref<ZelvoEngine::GameObject>>;
