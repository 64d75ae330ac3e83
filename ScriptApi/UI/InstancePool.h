#pragma once
// InstancePool<T>: a stack of reusable T objects (the UI library keeps its lists in such pools).
// Get pops one or creates it; Release pushes it back. The actions run on every element handed out
// and taken back; either may be null.
//
//     Ref<InstancePool<List<Ref<Component>>>> pool = New<InstancePool<List<Ref<Component>>>>(nullptr, clear);
//     Ref<List<Ref<Component>>> list = pool.Get();  ...  pool.Release(list);
#include <cstdint>

#include "Platform/Managed/List.h"
#include "Platform/Managed/Registration.h"
#include "Platform/Managed/String.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Events/EventAction.h"

namespace ZelvoEngine::UI {

template <class T>
class InstancePool final : public managed::Object {
    MANAGED_GENERIC_CLASS(InstancePool, managed::Object, kEngineImage, "ZelvoEngine.UI", "InstancePool`1")
public:
    using Element = managed::Ref<T>;
    using Action = EventAction<Element>;

    explicit InstancePool(managed::Ref<Action> onGet = {}, managed::Ref<Action> onRelease = {})
        : stack(managed::New<managed::List<Element>>()), getAction(std::move(onGet)), releaseAction(std::move(onRelease)) {}

    int32_t get_countAll() const { return countAll; }
    int32_t get_countInactive() const { return stack->get_Count(); }
    int32_t get_countActive() const { return countAll - get_countInactive(); }

    Element Get() {
        Element element;
        int32_t inactive = stack->get_Count();
        if (inactive == 0) {
            element = managed::New<T>();
            ++countAll;
        } else {
            element = stack->get_Item(inactive - 1);
            stack->RemoveAt(inactive - 1);
        }
        if (!getAction.IsNull()) getAction->Invoke(element);
        return element;
    }

    // Releasing the element that is already on top is logged and refused: pushed twice, it
    // would be handed to two users at once.
    void Release(Element element) {
        int32_t inactive = stack->get_Count();
        if (inactive > 0 && stack->get_Item(inactive - 1).Get() == element.Get()) {
            Debug::LogError(managed::String::FromUtf8(
                "Internal error. Trying to destroy object that is already released to pool."));
            return;
        }
        if (!releaseAction.IsNull()) releaseAction->Invoke(element);
        stack->Add(std::move(element));
    }

private:
    managed::Ref<managed::List<Element>> stack;
    managed::Ref<Action> getAction;
    managed::Ref<Action> releaseAction;
    int32_t countAll = 0;
};

template <class T>
MANAGED_REGISTER_GENERIC(InstancePool<T>)
{
    builder.Sealed();
    MANAGED_FIELD(stack).Private().NotSerialized();
    MANAGED_FIELD(getAction).Private().NotSerialized();
    MANAGED_FIELD(releaseAction).Private().NotSerialized();
    MANAGED_FIELD(countAll).Private().NotSerialized();
    MANAGED_METHOD(get_countAll);
    MANAGED_METHOD(get_countInactive);
    MANAGED_METHOD(get_countActive);
    MANAGED_METHOD(Get);
    MANAGED_METHOD(Release);
}

}  // namespace ZelvoEngine::UI
