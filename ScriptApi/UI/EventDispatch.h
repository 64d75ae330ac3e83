#pragma once
// EventDispatch: finds the components of a game object that handle a UI event and calls them,
// or walks up the parents to the nearest object that handles it.
//
//     EventDispatch::ExecuteUpwards(leaf, data, EventDispatch::get_pointerClickHandler());
//
// Handler lists come from a pool, and each upward walk takes its own transform list from
// another, so a walk started from inside a handler never disturbs the walk that called it.
// A handler that throws is logged and the remaining handlers still run.
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/ComponentListPool.h"
#include "ScriptApi/UI/EventHandlers.h"
#include "ScriptApi/UI/InstancePool.h"
#include "ScriptApi/UI/PointerEventData.h"

namespace ZelvoEngine::UI {

class EventDispatch final : public managed::Object {
    MANAGED_CLASS(EventDispatch, managed::Object)
public:
    template <class T>
    using HandlerFunction = managed::Delegate<void(managed::Ref<T>, managed::Ref<BaseEventData>)>;
    using HandlerList = managed::List<managed::Ref<IEventSystemHandler>>;
    using TransformList = managed::List<managed::Ref<Transform>>;

    // Calls every active handler of T on the target in component order; whether there was one.
    template <class T>
    static bool Execute(managed::Ref<GameObject> target, managed::Ref<BaseEventData> data,
                        managed::Ref<HandlerFunction<T>> functor);
    // Executes on the root, then its parents, up to the first that had a handler; that object.
    template <class T>
    static managed::Ref<GameObject> ExecuteUpwards(managed::Ref<GameObject> root, managed::Ref<BaseEventData> data,
                                                   managed::Ref<HandlerFunction<T>> functor);
    // The first object from the root upward with an active handler of T, or null.
    template <class T>
    static managed::Ref<GameObject> GetEventHandler(managed::Ref<GameObject> root);
    template <class T>
    static bool CanHandle(managed::Ref<GameObject> target);
    // Appends the target's active handlers of T; nothing for an absent or inactive target.
    template <class T>
    static void CollectHandlers(managed::Ref<GameObject> target, managed::Ref<HandlerList> results);
    // A T that is not a behaviour, or an enabled behaviour that is active and enabled.
    template <class T>
    static bool IsActiveHandler(managed::Ref<Component> component);
    // The data as T (null stays null); data of another class throws ArgumentException.
    template <class T>
    static managed::Ref<T> ValidateEventData(managed::Ref<BaseEventData> data);

    // The root's transform, then its parent and so on to the top; empty for an absent root.
    static void CollectTransformChain(managed::Ref<GameObject> root, managed::Ref<TransformList> chain);

    static InstancePool<HandlerList>& HandlerListPool();
    static InstancePool<TransformList>& TransformChainPool();

    static managed::Ref<HandlerFunction<IPointerEnterHandler>> get_pointerEnterHandler();
    static managed::Ref<HandlerFunction<IPointerExitHandler>> get_pointerExitHandler();
    static managed::Ref<HandlerFunction<IPointerDownHandler>> get_pointerDownHandler();
    static managed::Ref<HandlerFunction<IPointerUpHandler>> get_pointerUpHandler();
    static managed::Ref<HandlerFunction<IPointerClickHandler>> get_pointerClickHandler();
    static managed::Ref<HandlerFunction<IInitializePotentialDragHandler>> get_initializePotentialDragHandler();
    static managed::Ref<HandlerFunction<IBeginDragHandler>> get_beginDragHandler();
    static managed::Ref<HandlerFunction<IDragHandler>> get_dragHandler();
    static managed::Ref<HandlerFunction<IEndDragHandler>> get_endDragHandler();
    static managed::Ref<HandlerFunction<IDropHandler>> get_dropHandler();
    static managed::Ref<HandlerFunction<IScrollHandler>> get_scrollHandler();
    static managed::Ref<HandlerFunction<IUpdateSelectedHandler>> get_updateSelectedHandler();
    static managed::Ref<HandlerFunction<ISelectHandler>> get_selectHandler();
    static managed::Ref<HandlerFunction<IDeselectHandler>> get_deselectHandler();
    static managed::Ref<HandlerFunction<IMoveHandler>> get_moveHandler();
    static managed::Ref<HandlerFunction<ISubmitHandler>> get_submitHandler();
    static managed::Ref<HandlerFunction<ICancelHandler>> get_cancelHandler();

private:
    // A list taken from a pool for one scope, given back however the scope is left.
    template <class L>
    struct PooledList {
        InstancePool<L>& pool;
        managed::Ref<L> list = pool.Get();
        ~PooledList() { pool.Release(list); }
    };

    // Calls the functor on each handler in the list; whether the list had any.
    template <class T>
    static bool InvokeHandlers(HandlerList& handlers, const managed::Ref<BaseEventData>& data,
                               const managed::Ref<HandlerFunction<T>>& functor);
    template <class T>
    static bool IsActiveHandler(Component* component);
    // Appends the target's active handlers of T, filling and emptying the given component list.
    template <class T>
    static void AppendActiveHandlers(GameObject& target, HandlerList& results, ComponentListPool::ComponentList& components);

    static bool IsLiveAndActive(const managed::Ref<GameObject>& gameObject);
    static void RequireResults(const managed::Ref<HandlerList>& results);
    static void LogNotAHandler(managed::Class* handlerClass, managed::Object* entry);
    static void LogHandlerException(const managed::ManagedException& thrown);
    [[noreturn]] static void ThrowInvalidEventData(managed::Object* data, managed::Class* expected);
};

template <class T>
bool EventDispatch::Execute(managed::Ref<GameObject> target, managed::Ref<BaseEventData> data,
                            managed::Ref<HandlerFunction<T>> functor)
{
    PooledList<HandlerList> handlers{HandlerListPool()};
    CollectHandlers<T>(target, handlers.list);
    return InvokeHandlers<T>(*handlers.list, data, functor);
}

template <class T>
bool EventDispatch::InvokeHandlers(HandlerList& handlers, const managed::Ref<BaseEventData>& data,
                                   const managed::Ref<HandlerFunction<T>>& functor)
{
    int32_t count = handlers.get_Count();
    for (int32_t i = 0; i < count; ++i) {
        managed::Ref<IEventSystemHandler> entry = handlers.get_Item(i);
        managed::Ref<T> handler = managed::As<T>(entry);
        if (handler.IsNull()) {
            LogNotAHandler(managed::ClassOf<T>(), entry.GetObject());
            continue;
        }
        try {
            functor->Invoke(handler, data);
        } catch (const managed::ManagedException& thrown) {
            LogHandlerException(thrown);
        }
    }
    return count > 0;
}

// One handler list and one component list serve the whole walk. An object active in the
// hierarchy has active parents, and no handler runs before the walk stops, so the activity
// check is needed only until the first active level.
template <class T>
managed::Ref<GameObject> EventDispatch::ExecuteUpwards(managed::Ref<GameObject> root, managed::Ref<BaseEventData> data,
                                                       managed::Ref<HandlerFunction<T>> functor)
{
    PooledList<TransformList> chain{TransformChainPool()};
    CollectTransformChain(root, chain.list);
    int32_t count = chain.list->get_Count();
    if (count == 0) return {};
    PooledList<HandlerList> handlers{HandlerListPool()};
    PooledList<ComponentListPool::ComponentList> components{ComponentListPool::Pool()};
    bool activeBelow = false;
    for (int32_t i = 0; i < count; ++i) {
        managed::Ref<GameObject> gameObject = chain.list->get_Item(i)->get_gameObject();
        if (!gameObject.IsAlive()) continue;
        if (!activeBelow && !gameObject->get_activeInHierarchy()) continue;
        activeBelow = true;
        AppendActiveHandlers<T>(*gameObject, *handlers.list, *components.list);
        if (handlers.list->get_Count() == 0) continue;
        InvokeHandlers<T>(*handlers.list, data, functor);
        return gameObject;
    }
    return {};
}

template <class T>
managed::Ref<GameObject> EventDispatch::GetEventHandler(managed::Ref<GameObject> root)
{
    if (!root.IsAlive()) return {};
    for (managed::Ref<Transform> transform = root->get_transform(); transform.IsAlive(); transform = transform->get_parent()) {
        managed::Ref<GameObject> gameObject = transform->get_gameObject();
        if (CanHandle<T>(gameObject)) return gameObject;
    }
    return {};
}

template <class T>
bool EventDispatch::CanHandle(managed::Ref<GameObject> target)
{
    PooledList<HandlerList> handlers{HandlerListPool()};
    CollectHandlers<T>(target, handlers.list);
    return handlers.list->get_Count() > 0;
}

template <class T>
void EventDispatch::CollectHandlers(managed::Ref<GameObject> target, managed::Ref<HandlerList> results)
{
    RequireResults(results);
    if (!IsLiveAndActive(target)) return;
    PooledList<ComponentListPool::ComponentList> components{ComponentListPool::Pool()};
    AppendActiveHandlers<T>(*target, *results, *components.list);
}

template <class T>
void EventDispatch::AppendActiveHandlers(GameObject& target, HandlerList& results, ComponentListPool::ComponentList& components)
{
    target.GetComponentsIntoList<Component>(managed::Ref<ComponentListPool::ComponentList>(&components));
    int32_t count = components.get_Count();
    for (int32_t i = 0; i < count; ++i) {
        Component* component = components.get_Item(i).Get();
        if (IsActiveHandler<T>(component)) results.Add(managed::Ref<IEventSystemHandler>(managed::As<IEventSystemHandler>(component)));
    }
    components.Clear();
}

template <class T>
bool EventDispatch::IsActiveHandler(managed::Ref<Component> component)
{
    return IsActiveHandler<T>(component.Get());
}

template <class T>
bool EventDispatch::IsActiveHandler(Component* component)
{
    if (managed::As<T>(component) == nullptr) return false;
    Behaviour* behaviour = managed::As<Behaviour>(static_cast<managed::Object*>(component));
    if (behaviour != nullptr && behaviour->IsAliveForScript()) return behaviour->get_enabled() && behaviour->get_isActiveAndEnabled();
    return true;
}

template <class T>
managed::Ref<T> EventDispatch::ValidateEventData(managed::Ref<BaseEventData> data)
{
    if (data.IsNull()) return {};
    T* typed = managed::As<T>(static_cast<managed::Object*>(data.Get()));
    if (typed == nullptr) ThrowInvalidEventData(data.Get(), managed::ClassOf<T>());
    return managed::Ref<T>(typed);
}

}  // namespace ZelvoEngine::UI
