/*
 * Build makes the filled shape from the object's ShapePath and, if an outline material is set,
 * BuildRim adds an outline from a copy of that path. The copy's holder hangs under the fill, so
 * DestroyFill takes it away too and Build can be called repeatedly.
 */
#include "Game/Utility/ShapeMesh.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::ShapeMesh, Game::kGameImage, "", "ShapeMesh")
{
    builder.Sealed();
    MANAGED_FIELD(fillMaterial);
    MANAGED_FIELD(outlineMaterial);
    MANAGED_FIELD(outlineWidth);
    MANAGED_FIELD(path).Private();
    MANAGED_FIELD(fillObject).Private();
    MANAGED_FIELD(outlineObject).Private();
    MANAGED_METHOD(Build);
    MANAGED_METHOD(DestroyFill);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

void ShapeMesh::Build()
{
    path = GetComponent<ShapePath>();
    // Without a path an earlier fill stays as it was; once past this point the old fill is gone
    // even if the new one cannot be built.
    if (!path)
        return;
    DestroyFill();
    fillObject = ShapeMeshBuilder::BuildFill(path, get_transform(), ShapePlane::XY, false);
    if (!fillObject)
        return;
    if (fillMaterial)
        fillObject->GetComponent<ZelvoEngine::MeshRenderer>()->set_sharedMaterial(fillMaterial);
    if (outlineMaterial)
        BuildRim();
}

void ShapeMesh::BuildRim()
{
    Ref<GameObject> holder = GameObject::Create(managed::String::FromUtf8(kRimHolderName));
    holder->get_transform()->SetParent(fillObject->get_transform());
    // Position and scale are set after parenting, so they are relative to the fill: the holder
    // sits 0.25 along its forward axis, at the fill's own scale.
    holder->get_transform()->set_localPosition(Vector3::get_forward() * 0.25f);
    holder->get_transform()->set_localScale(Vector3(1, 1, 1));
    Ref<ShapePath> copy = holder->AddComponent<ShapePath>();
    copy->sampleCount = path->sampleCount;
    copy->closed = path->closed;
    // The copy gets its own list and points, so changes to it do not reach the source path.
    copy->points = managed::New<ShapePointList>();
    for (int32_t i = 0; i < path->points->Count(); ++i)
    {
        Ref<ShapePoint> point = path->points->Get(i);
        // Add takes the outgoing handle before the incoming one; the handle modes are not among
        // its arguments and are copied separately.
        Ref<ShapePoint> added = copy->points->Add(point->position, point->outHandle, point->inHandle);
        added->outHandleMode = point->outHandleMode;
        added->inHandleMode = point->inHandleMode;
    }
    outlineObject = ShapeMeshBuilder::BuildOutline(copy, holder->get_transform(), ShapePlane::XY, false, outlineWidth);
    outlineObject->GetComponent<ZelvoEngine::MeshRenderer>()->set_sharedMaterial(outlineMaterial);
}

void ShapeMesh::DestroyFill()
{
    // Destroyed at once and not at the end of the frame, so the old fill is gone before Build
    // makes its replacement in the same call.
    if (fillObject)
        ZelvoEngine::Object::DestroyImmediate(fillObject.Get());
    fillObject = nullptr;
}
}  // namespace Game
