#pragma once
// A list from ComponentListPool for one scope (released when the scope ends), filled with the
// components of a game object that implement an interface or class.
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/UI/ComponentListPool.h"

namespace ZelvoEngine::UI
{
class PooledComponentList
{
public:
    PooledComponentList() : m_List(ComponentListPool::Get()) {}
    ~PooledComponentList() { ComponentListPool::Release(m_List); }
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

    // The game object's script components whose class is or implements T, in component order; empty
    // for a missing object. The engine matches them by script class, so components that do not
    // match are never wrapped; engine components are not searched (an engine component's
    // script class that implements an interface, such as a canvas group's raycast filter, is
    // found by Fill alone).
    template <class T>
    void FillScriptComponents(const managed::Ref<GameObject>& gameObject)
    {
        m_List->Clear();
        if (!gameObject.IsAlive())
            return;
        gameObject->GetComponentsForListInternal(managed::TypeObjectOf<T>(), managed::TypeObjectOf<Component>(), false,
                                                 true, false, m_List.Get());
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
    managed::Ref<ComponentListPool::ComponentList> m_List;
};
}  // namespace ZelvoEngine::UI
