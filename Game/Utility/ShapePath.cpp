/*
 * Caches the object's transform when it awakes and passes a rebuild request on to the shape mesh
 * beside it.
 */
#include "Game/Utility/ShapePath.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/ShapeMesh.h"

MANAGED_REGISTER(Game::ShapePath, Game::kGameImage, "", "ShapePath")
{
    builder.Sealed();
    MANAGED_FIELD(sampleCount);
    MANAGED_FIELD(closed);
    MANAGED_FIELD(points);
    MANAGED_FIELD(cachedTransform).Private();
    MANAGED_METHOD(GetPoints);
    MANAGED_METHOD(SetPoints);
    MANAGED_METHOD(GetTransform);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(RebuildMesh);
}

namespace Game
{
void ShapePath::Awake() { cachedTransform = get_transform(); }

// SetPoints only stores the list, so a caller that changes the shape asks for the rebuild itself.
void ShapePath::RebuildMesh()
{
    if (managed::Ref<ShapeMesh> mesh = GetComponent<ShapeMesh>())
        mesh->Build();
}
}  // namespace Game
