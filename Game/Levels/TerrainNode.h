#pragma once
// TerrainNode: one point of a terrain's node line, in the terrain's local space, with the texture
// layer it uses. Nodes compare by position (the engine's near-equality of two-component vectors);
// `extra` is copied and hashed but read by nothing in the terrain; `isMarked` is a transient flag.
#include "Platform/Managed/Object.h"
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class TerrainNode final : public managed::Object
{
    MANAGED_CLASS(TerrainNode, managed::Object)
public:
    TerrainNode() = default;
    TerrainNode(float x_, float y_) : x(x_), y(y_) {}

    ZelvoEngine::Vector2 Position() const { return ZelvoEngine::Vector2(x, y); }
    // Position, layer and extra; not the mark.
    void CopyFrom(const managed::Ref<TerrainNode>& other);
    bool get_isMarked() const { return isMarked; }
    void set_isMarked(bool value) { isMarked = value; }

    // False for an object of another class.
    bool Equals(managed::Object* other) override;
    int32_t GetHashCode() override;

    float x = 0;
    float y = 0;
    int32_t layer = 0;
    float extra = 0;
    bool isMarked = false;
};

bool operator==(const TerrainNode& a, const TerrainNode& b);
inline bool operator!=(const TerrainNode& a, const TerrainNode& b) { return !(a == b); }
}  // namespace Game
