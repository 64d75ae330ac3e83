/*
 * Registers the terrain node and implements its copying, comparison and hashing; Equals relies on
 * operator==, so both follow one notion of equality.
 */
#include "Game/Levels/TerrainNode.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::TerrainNode, Game::kGameImage, "", "TerrainNode")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(layer);
    MANAGED_FIELD(extra);
    MANAGED_FIELD(isMarked).Private();
    MANAGED_METHOD(CopyFrom);
    MANAGED_METHOD(get_isMarked);
    MANAGED_METHOD(set_isMarked);
}

namespace Game
{
void TerrainNode::CopyFrom(const managed::Ref<TerrainNode>& other)
{
    x = other->x;
    y = other->y;
    layer = other->layer;
    extra = other->extra;
}

// The As conversion yields null for another class, which the null test turns into false.
bool TerrainNode::Equals(managed::Object* other)
{
    auto* node = managed::As<TerrainNode>(managed::Ref<managed::Object>(other)).Get();
    return node != nullptr && *this == *node;
}

// With x = 1.5, y = 2, layer = 3 and extra = 0 the result is 3503; swapping x and y gives the same
// value.
int32_t TerrainNode::GetHashCode()
{
    // Rounds half to even, as the runtime's RoundToInt does.
    return static_cast<int32_t>(std::nearbyint(x * 1000.0f + y * 1000.0f + static_cast<float>(layer) + extra * 1000.0f));
}

bool operator==(const TerrainNode& a, const TerrainNode& b) { return a.Position() == b.Position(); }
}  // namespace Game
