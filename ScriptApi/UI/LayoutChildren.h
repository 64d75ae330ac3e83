#pragma once
// The children of a rect transform as the layout passes walk them, read from the engine transform
// itself: a rebuild walks every child five times, and an engine call per count, per child and per
// active test cost more than the walk. The answers are the engine calls' own: a destroyed
// transform (or one without a game object) raises NullReferenceException, an index out of range
// ZelvoException, and a child that is no rect transform is null.
#include <cstdint>

#include "ScriptApi/Core/RectTransform.h"

namespace ZelvoEngine::UI::LayoutChildren
{
int32_t Count(const managed::Ref<RectTransform>& parent);
managed::Ref<RectTransform> At(const managed::Ref<RectTransform>& parent, int32_t index);
// Whether the child's game object is active in the hierarchy.
bool IsActive(const managed::Ref<RectTransform>& child);
}  // namespace ZelvoEngine::UI::LayoutChildren
