#pragma once
// Change-reporting setters: each stores the new value only when it differs from the current one
// and answers whether it did, so that a control skips its work when a property is set to what it
// already holds.
#include "Platform/Managed/Ref.h"
#include "Platform/Managed/TypeOf.h"
#include "ScriptApi/Math/Color.h"

namespace ZelvoEngine::UI::SetPropertyUtility {

// Compared by T's own equality.
template <class T>
bool SetValue(T& current, const T& value)
{
    if (current == value) return false;
    current = value;
    return true;
}

// Two nulls are equal; else the current reference's own equality decides.
template <class T>
bool SetReference(managed::Ref<T>& current, const managed::Ref<T>& value)
{
    if (current.IsNull() && value.IsNull()) return false;
    if (!current.IsNull() && current->Equals(value.Get())) return false;
    current = value;
    return true;
}

// Channel by channel: the four floats compared exactly.
inline bool SetColor(Color& current, const Color& value)
{
    if (current.r == value.r && current.g == value.g && current.b == value.b && current.a == value.a) return false;
    current = value;
    return true;
}

// A layout property of a layout controller: stored as SetReference or SetValue would, and on a
// change the owner marks its layout for rebuilding (MarkLayoutDirty, which does nothing while the
// owner is inactive).
template <class Owner, class T>
void SetLayoutProperty(Owner& owner, T& current, const T& value)
{
    bool changed;
    if constexpr (managed::IsRef<T>::value)
        changed = SetReference(current, value);
    else
        changed = SetValue(current, value);
    if (changed) owner.MarkLayoutDirty();
}

}  // namespace ZelvoEngine::UI::SetPropertyUtility
