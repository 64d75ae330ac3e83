#include "ScriptApi/UI/LayoutComponentCache.h"

#include <algorithm>
#include <memory>

#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/GameObject.h"
#include "ScriptApi/UI/PooledComponentList.h"

namespace ZelvoEngine::UI
{
namespace
{
thread_local LayoutComponentCache* t_Current = nullptr;
thread_local size_t t_Depth = 0;

// One cache per nesting depth, kept with its capacity between rebuilds. Never destroyed: the
// caches hold managed references that may outlive the runtime's other statics at exit.
LayoutComponentCache& CacheAtDepth(size_t depth)
{
    thread_local auto* t_Caches = new std::vector<std::unique_ptr<LayoutComponentCache>>();
    while (t_Caches->size() <= depth)
        t_Caches->push_back(std::make_unique<LayoutComponentCache>());
    return *(*t_Caches)[depth];
}

// The answers of views made outside scopes, kept with their capacity; never destroyed, as above.
std::vector<LayoutComponent>& SearchedOutsideScopes()
{
    thread_local auto* t_Searched = new std::vector<LayoutComponent>();
    return *t_Searched;
}

template <class I>
I* Implemented(managed::Object* object, const managed::Class* objectClass)
{
    static const managed::Class* const s_Interface = managed::ClassOf<I>();
    return objectClass->IsSubclassOf(s_Interface) ? managed::As<I>(object) : nullptr;
}
}  // namespace

bool LayoutComponent::IsEnabled() const
{
    // Read from the engine object itself: every layout component is a script component, so a
    // behaviour, and a destroyed one has no engine object left.
    ::Object* native = ScriptingWrapperToObject(component.Get(), kBehaviourClassID);
    if (native == nullptr)
        return false;
    const auto* behaviour = static_cast<const ::Behaviour*>(native);
    return behaviour->GetEnabled() && behaviour->IsAddedToManager();
}

LayoutComponents::LayoutComponents(const managed::Ref<RectTransform>& rect, LayoutRole role)
{
    if (LayoutComponentCache* cache = LayoutComponentCache::Current())
    {
        m_Cache = cache;
        cache->Find(rect, m_First, m_Count);
        return;
    }
    std::vector<LayoutComponent>& searched = SearchedOutsideScopes();
    m_First = searched.size();
    LayoutComponentCache::Search(rect, role, searched);
    m_Count = searched.size() - m_First;
}

// Views made outside scopes end in the reverse order of their making: each drops its own.
LayoutComponents::~LayoutComponents()
{
    if (m_Cache == nullptr)
        SearchedOutsideScopes().resize(m_First);
}

const LayoutComponent& LayoutComponents::At(size_t index) const
{
    return m_Cache != nullptr ? m_Cache->At(m_First + index) : SearchedOutsideScopes()[m_First + index];
}

LayoutComponentCache::Scope::Scope() : m_Previous(t_Current)
{
    t_Current = &CacheAtDepth(t_Depth);
    ++t_Depth;
}

LayoutComponentCache::Scope::~Scope()
{
    t_Current->Clear();
    t_Current = m_Previous;
    --t_Depth;
}

LayoutComponentCache* LayoutComponentCache::Current() { return t_Current; }

void LayoutComponentCache::Search(const managed::Ref<RectTransform>& rect, std::vector<LayoutComponent>& found)
{
    // The script components of the game object, in component order, visited as the engine's
    // search of a script class visits them (inactive objects included), without its call: the
    // registered class tests are made here.
    ::Object* native = ScriptingWrapperToObject(rect.Get(), kTransformClassID);
    ::GameObject* gameObject = native != nullptr ? static_cast<::Component*>(native)->GetGameObjectPtr() : nullptr;
    if (gameObject == nullptr)
        return;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
            continue;
        ::Component* script = gameObject->GetComponentPtrAtIndex(i);
        // Null for a script component without its script instance.
        managed::Ref<Component> component = managed::As<Component>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(script)));
        if (component.IsNull())
            continue;
        const managed::Class* klass = component->GetClass();
        LayoutComponent entry;
        entry.element = Implemented<ILayoutElement>(component.Get(), klass);
        entry.controller = Implemented<ILayoutController>(component.Get(), klass);
        entry.ignorer = Implemented<ILayoutIgnorer>(component.Get(), klass);
        if (entry.element == nullptr && entry.controller == nullptr && entry.ignorer == nullptr)
            continue;
        entry.selfController = entry.controller != nullptr && managed::As<ILayoutSelfController>(component.Get()) != nullptr;
        entry.component = std::move(component);
        found.push_back(std::move(entry));
    }
}

void LayoutComponentCache::Search(const managed::Ref<RectTransform>& rect, LayoutRole role, std::vector<LayoutComponent>& found)
{
    PooledComponentList components;
    if (role == LayoutRole::Element)
        components.FillScriptComponents<ILayoutElement>(rect);
    else if (role == LayoutRole::Controller)
        components.FillScriptComponents<ILayoutController>(rect);
    else
        components.FillScriptComponents<ILayoutIgnorer>(rect);
    for (int32_t i = 0; i < components.Count(); ++i)
    {
        LayoutComponent entry;
        if (role == LayoutRole::Element)
            entry.element = components.As<ILayoutElement>(i);
        else if (role == LayoutRole::Controller)
        {
            entry.controller = components.As<ILayoutController>(i);
            entry.selfController = components.As<ILayoutSelfController>(i) != nullptr;
        }
        else
            entry.ignorer = components.As<ILayoutIgnorer>(i);
        entry.component = components.At(i);
        found.push_back(std::move(entry));
    }
}

const LayoutComponentCache::Slot& LayoutComponentCache::Add(const managed::Ref<RectTransform>& rect, int32_t instanceID)
{
    // At most half full, so that probes stay short.
    if ((m_Used + 1) * 2 > m_Slots.size())
        Grow();
    const size_t start = m_Components.size();
    Search(rect, m_Components);
    Slot& slot = SlotOf(instanceID);
    slot = {instanceID, static_cast<uint32_t>(start), static_cast<uint32_t>(m_Components.size() - start)};
    ++m_Used;
    return slot;
}

void LayoutComponentCache::Grow()
{
    std::vector<Slot> old(m_Slots.size() < 64 ? 64 : m_Slots.size() * 2);
    old.swap(m_Slots);
    m_Mask = m_Slots.size() - 1;
    m_Shift = 32;
    for (size_t size = m_Slots.size(); size > 1; size /= 2)
        --m_Shift;
    for (const Slot& slot : old)
        if (slot.instanceID != 0)
            SlotOf(slot.instanceID) = slot;
}

void LayoutComponentCache::Clear()
{
    m_Components.clear();
    if (m_Used > 0)
        std::fill(m_Slots.begin(), m_Slots.end(), Slot{});
    m_Used = 0;
}
}  // namespace ZelvoEngine::UI
