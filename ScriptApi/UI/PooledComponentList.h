#pragma once
// A component list for one scope, filled with the components of a game object that implement an
// interface or class. The lists are kept in a stack of their own, emptied when their scope ends:
// the layout and rebuild paths take one per search, many times a frame.
#include <vector>

#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/UI/ComponentListPool.h"

namespace ZelvoEngine::UI
{
class PooledComponentList
{
public:
    PooledComponentList() : m_List(Take()) {}
    ~PooledComponentList()
    {
        m_List->Clear();
        FreeLists().push_back(std::move(m_List));
    }
    PooledComponentList(const PooledComponentList&) = delete;
    PooledComponentList& operator=(const PooledComponentList&) = delete;

    // The game object's components that are a T, in component order; empty for a missing object.
    template <class T>
    void Fill(const managed::Ref<GameObject>& gameObject)
    {
        m_List->Clear();
        if (!gameObject.IsAlive())
            return;
        gameObject->GetComponentsIntoList<Component>(m_List);
        for (int32_t i = m_List->get_Count() - 1; i >= 0; --i)
            if (managed::As<T>(m_List->get_Item(i).Get()) == nullptr)
                m_List->RemoveAt(i);
    }

    // The script components on a component's game object whose class is or implements T, in
    // component order; empty for a missing component. The engine matches them by script class, so
    // components that do not match are never wrapped; engine components are not searched (an engine
    // component's script class that implements an interface, such as a canvas group's raycast
    // filter, is found by Fill alone).
    template <class T, class C>
    void FillScriptComponents(const managed::Ref<C>& component)
    {
        FillScriptComponents<T>(component, m_List);
    }
    // The same into a list of the caller's.
    template <class T, class C>
    static void FillScriptComponents(const managed::Ref<C>& component, const managed::Ref<ComponentListPool::ComponentList>& list)
    {
        list->Clear();
        if (!component.IsAlive())
            return;
        static managed::Object* const s_SearchType = managed::TypeObjectOf<T>();
        static managed::Object* const s_ElementType = managed::TypeObjectOf<Component>();
        component->GetComponentsForListInternal(s_SearchType, s_ElementType, false, true, list.Get());
    }

    // Drops behaviours that are disabled or not active and enabled; other components stay.
    void StripDisabledBehaviours()
    {
        for (int32_t i = m_List->get_Count() - 1; i >= 0; --i)
            if (!IsEnabledOrNoBehaviour(m_List->get_Item(i)))
                m_List->RemoveAt(i);
    }

    static bool IsEnabledOrNoBehaviour(const managed::Ref<Component>& component)
    {
        Behaviour* behaviour = managed::As<Behaviour>(static_cast<managed::Object*>(component.Get()));
        return behaviour == nullptr || (behaviour->get_enabled() && behaviour->get_isActiveAndEnabled());
    }

    int32_t Count() const { return m_List->get_Count(); }
    managed::Ref<Component> At(int32_t index) const { return m_List->get_Item(index); }
    template <class T>
    T* As(int32_t index) const
    {
        return managed::As<T>(static_cast<managed::Object*>(m_List->get_Item(index).Get()));
    }

private:
    using ComponentList = ComponentListPool::ComponentList;

    // Never destroyed: the lists may outlive the runtime's other statics at exit.
    static std::vector<managed::Ref<ComponentList>>& FreeLists()
    {
        static auto* s_FreeLists = new std::vector<managed::Ref<ComponentList>>();
        return *s_FreeLists;
    }

    static managed::Ref<ComponentList> Take()
    {
        std::vector<managed::Ref<ComponentList>>& free = FreeLists();
        if (free.empty())
            return managed::New<ComponentList>();
        managed::Ref<ComponentList> list = std::move(free.back());
        free.pop_back();
        return list;
    }

    managed::Ref<ComponentList> m_List;
};
}  // namespace ZelvoEngine::UI
