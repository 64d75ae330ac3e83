#pragma once
// SpriteFrame: one frame of a flip-book animation: an atlas sprite shown for a duration, and the
// mesh built for it once, up front.
#include "Platform/Managed/Array.h"
#include "Platform/Managed/String.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Rendering/Mesh.h"

namespace Game
{
class SpriteFrame final : public managed::Object
{
    MANAGED_CLASS(SpriteFrame, managed::Object)
public:
    static constexpr float kDefaultDuration = 0.2f;

    SpriteFrame() = default;
    // The UVs of the rectangle: (x, y), (x, y + h), (x + w, y + h), (x + w, y).
    SpriteFrame(managed::Ref<managed::String> spriteId, float duration, float x, float y, float w, float h);

    managed::Ref<managed::String> spriteId;
    float duration = kDefaultDuration;
    // The animation's time at the end of this frame; set when the meshes are built.
    float endTime = 0;
    managed::Ref<managed::Array<ZelvoEngine::Vector2>> uvs;
    managed::Ref<managed::String> durationText;
    managed::Ref<ZelvoEngine::Mesh> mesh;
};
}  // namespace Game
