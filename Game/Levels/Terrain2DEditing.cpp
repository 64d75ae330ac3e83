// The point editing of Terrain2D, used by the terrain stamp and level-building tools.
#include "Game/Levels/Terrain2D.h"

namespace Game
{
using managed::Ref;

void Terrain2D::ClearTerrain()
{
    nodes->Clear();
    // FitToNodes grows from the current rectangle, so bounds fitted after this also contain the
    // origin.
    bounds = ZelvoEngine::Rect(0, 0, 0, 0);
    fillBuilder->Clear();
    surfaceBuilder->Clear();
    colliderBuilder->Clear();
}

void Terrain2D::AddNode(int32_t index, float x, float y)
{
    const int32_t count = nodes->get_Count();
    // An index equal to the count is valid and appends.
    if (index < 0 || index > count)
        return;
    Ref<TerrainNode> node = managed::New<TerrainNode>(x, y);
    // The layer is read before the insert, while the indices still refer to the old list. In an
    // empty list the node keeps the layer it was constructed with.
    if (index >= 1)
        node->layer = nodes->get_Item(index - 1)->layer;
    else if (count > 0)
        node->layer = nodes->get_Item(0)->layer;
    nodes->Insert(index, node);
    surfaceBuilder->RefreshControlTextures();
}

void Terrain2D::RemoveNode(int32_t index, bool closeGap)
{
    const int32_t count = nodes->get_Count();
    if (index < 0 || index >= count)
        return;
    // Has to be taken before RemoveAt, while both ends of the segment are in the list. For x
    // values 0, 3, 5, 9 and index 1 the offset is 2, and closing the gap leaves 0, 3, 7. The last
    // node has no segment after it, so nothing moves.
    const Vector2 offset =
        index < count - 1 ? nodes->get_Item(index + 1)->Position() - nodes->get_Item(index)->Position() : Vector2(0, 0);
    nodes->RemoveAt(index);
    if (closeGap)
        for (int32_t i = index; i < count - 1; ++i)
        {
            Ref<TerrainNode> node = nodes->get_Item(i);
            node->x -= offset.x;
            node->y -= offset.y;
        }
    surfaceBuilder->RefreshControlTextures();
}

void Terrain2D::CopyCoordinate(int32_t target, int32_t source, bool vertical)
{
    const int32_t count = nodes->get_Count();
    if (target < 0 || target >= count || source < 0 || source >= count)
        return;
    Ref<TerrainNode> to = nodes->get_Item(target);
    Ref<TerrainNode> from = nodes->get_Item(source);
    if (vertical)
        to->y = from->y;
    else
        to->x = from->x;
}

bool Terrain2D::ReplaceNodes(const Ref<managed::Array<Vector2>>& positions, int32_t first, int32_t last)
{
    const int32_t count = nodes->get_Count();
    // Both ends count: 2 to 4 removes three nodes, while first 2 with last 1 removes none and
    // inserts before node 2.
    const int32_t removed = last - first + 1;
    const int32_t added = positions->GetLength();
    if (first < 0 || first > count || removed < 0 || last >= count)
        return false;
    // Summed in 64 bits so that a large positions array cannot overflow the check. Both refusals
    // come before the first change to the list.
    if (int64_t(count) - removed + added > TerrainConstants::maxNodes)
        return false;
    // Later nodes slide down after each removal, so the next one to remove is again at first.
    for (int32_t i = 0; i < removed; ++i)
        nodes->RemoveAt(first);
    nodes->set_Capacity(count - removed + added);
    for (int32_t i = 0; i < added; ++i)
    {
        const Vector2 position = (*positions)[i];
        // Unlike AddNode, this copies no layer from a neighbouring node.
        nodes->Insert(first + i, managed::New<TerrainNode>(position.x, position.y));
    }
    surfaceBuilder->RefreshControlTextures();
    return true;
}
}  // namespace Game
