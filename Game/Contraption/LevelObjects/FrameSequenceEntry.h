#pragma once
// FrameSequenceEntry: what one frame of a cut-out sequence does with one object: show it at
// (x, y) of its parent, keeping its z, or hide it.
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class FrameSequenceEntry final : public managed::Object
{
    MANAGED_CLASS(FrameSequenceEntry, managed::Object)
public:
    managed::Ref<ZelvoEngine::Transform> target;
    float x = 0;
    float y = 0;
    bool visible = false;
};
}  // namespace Game
