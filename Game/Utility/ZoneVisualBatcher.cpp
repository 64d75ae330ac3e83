/*
 * Builds the level's zone visuals once and then draws them by moving bones rather than by
 * rebuilding geometry. Start leads to BuildVisuals, which collects the zones, has CreateVisual
 * turn each into entries of visuals, and ends in CombineMeshes. That step merges what visuals
 * holds at that moment, so each mesh has to be rebuilt before it runs, and it finishes by calling
 * SetUp on the zones, after CreateVisual has written their radii. From then on FollowZones, called
 * by Update, places the same objects that serve as bones, and the skinned mesh follows them.
 */
#include "Game/Utility/ZoneVisualBatcher.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/SettingCheck.h"
#include "Game/Utility/ZoneConeMesh.h"
#include "Game/Utility/ZoneDiscMesh.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Rendering/BoneWeight.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"

MANAGED_REGISTER(Game::ZoneVisualBatcher, Game::kGameImage, "", "ZoneVisualBatcher")
{
    MANAGED_FIELD(fillMaterial);
    MANAGED_FIELD(outlineMaterial);
    MANAGED_FIELD(discPrefab);
    MANAGED_FIELD(conePrefab);
    MANAGED_FIELD(outlinePrefab);
    MANAGED_FIELD(visualRoot);
    MANAGED_FIELD(meshHolder);
    MANAGED_FIELD(ownTransform).Private();
    MANAGED_FIELD(skinnedRenderer).Private();
    MANAGED_FIELD(visuals).Private();
    MANAGED_FIELD(zones).Private();
    MANAGED_STATIC_FIELD(instance);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(BuildVisuals);
    MANAGED_METHOD(CreateVisual);
    MANAGED_METHOD(CombineMeshes);
    MANAGED_METHOD(FollowZones);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Matrix4x4;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// Set by the first batcher to wake. Start compares against it, so a duplicate that is still alive
// after Awake builds nothing.
Ref<ZoneVisualBatcher> ZoneVisualBatcher::instance;

namespace
{
// Used after set_parent, since these values are relative to whichever parent the transform has at
// the time.
void ResetLocal(const Ref<Transform>& at, Vector3 position)
{
    at->set_localPosition(position);
    at->set_localScale(Vector3(1, 1, 1));
    at->set_localRotation(Quaternion::get_identity());
}

Ref<GameObject> MakeHolder(const char* name, const Ref<Transform>& parent)
{
    Ref<GameObject> holder = GameObject::Create(managed::String::FromUtf8(name));
    holder->get_transform()->set_parent(parent);
    ResetLocal(holder->get_transform(), Vector3(0, 0, 0));
    return holder;
}

// Gives null for a null object, for one without a filter and for a filter without a mesh.
// Batch::Add takes that null as a bone without geometry.
Ref<ZelvoEngine::Mesh> SharedMeshOf(const Ref<GameObject>& object)
{
    Ref<ZelvoEngine::MeshFilter> filter = object ? object->GetComponent<ZelvoEngine::MeshFilter>() : nullptr;
    return filter ? filter->get_sharedMesh() : nullptr;
}

// Keeps the turn about z and drops any tilt, so visuals stay flat in the xy plane: Euler angles
// (30, 0, 90) become a plain 90 degrees about z.
Quaternion TurnAboutForward(const Quaternion& rotation)
{
    return Quaternion::AngleAxis(rotation.get_eulerAngles().z, Vector3(0, 0, 1));
}

// The vertices, coordinates, weights and triangles of the bones' meshes. The batch stays within
// a 16-bit index buffer: a mesh that would overflow it is left out.
struct Batch
{
    // With 65535 vertices the highest index is 65534, which still fits in 16 bits.
    static constexpr size_t kMaxVertices = 65535;

    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<ZelvoEngine::BoneWeight> weights;
    // One entry per Add call, in bone order, so that entry k belongs to bone k.
    std::vector<Matrix4x4> bindPoses;
    std::vector<int32_t> fill;
    std::vector<int32_t> outline;

    bool overflowed = false;

    // Appends one bone's mesh to the batch. Vertices are stored in the batcher's own space, and
    // the bind pose takes them back into the bone's space. Adding the local position is enough
    // because PlaceCopy gave the bone unit scale and no rotation: for an outline built at z 0.1,
    // the point (1, 0, 0) is stored as (1, 0, 0.1).
    void Add(const Ref<Transform>& bone, int32_t boneIndex, const Matrix4x4& rootToWorld,
             const Ref<ZelvoEngine::Mesh>& mesh, std::vector<int32_t>& triangles)
    {
        // Pushed ahead of both early returns: a bone whose mesh is missing or left out still needs
        // its entry, or later bones would read the wrong pose.
        bindPoses.push_back(bone->get_worldToLocalMatrix() * rootToWorld);
        if (!mesh)
            return;
        // Shifts the mesh's own indices to its place in the batch: with 100 vertices already
        // stored, its index 3 becomes 103.
        const int32_t first = static_cast<int32_t>(vertices.size());
        const Vector3 offset = bone->get_localPosition();
        Ref<managed::Array<Vector3>> points = mesh->get_vertices();
        // Tested before anything is copied, so a mesh goes in whole or not at all. A later,
        // smaller one may still fit: at 65000 vertices, 600 more are refused, while 500 more are
        // accepted.
        if (points && vertices.size() + static_cast<size_t>(points->GetLength()) > kMaxVertices)
        {
            overflowed = true;
            return;
        }
        Ref<managed::Array<Vector2>> coordinates = mesh->get_uv();
        for (int32_t k = 0; points && k < points->GetLength(); ++k)
        {
            vertices.push_back(offset + points->Data()[k]);
            // Missing coordinates become (0, 0), which keeps uvs as long as vertices.
            uvs.push_back(coordinates && k < coordinates->GetLength() ? coordinates->Data()[k] : Vector2(0, 0));
            ZelvoEngine::BoneWeight weight;
            weight.m_BoneIndex0 = boneIndex;
            // Full weight on a single bone makes the mesh move rigidly with its visual.
            weight.m_Weight0 = 1;
            weights.push_back(weight);
        }
        Ref<managed::Array<int32_t>> indices = mesh->get_triangles();
        for (int32_t k = 0; indices && k < indices->GetLength(); ++k)
            triangles.push_back(indices->Data()[k] + first);
    }
};

// Copies the values into a new managed array; an empty vector gives an array of length 0.
template <class T>
Ref<managed::Array<T>> ArrayOf(const std::vector<T>& values)
{
    Ref<managed::Array<T>> array = managed::Array<T>::New(static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), array->Data());
    return array;
}
}  // namespace

void ZoneVisualBatcher::Awake()
{
    // The duplicate returns before touching instance, so the first batcher stays registered.
    if (instance)
    {
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
        return;
    }
    instance = Ref<ZoneVisualBatcher>(this);
}

void ZoneVisualBatcher::Start()
{
    // A second batcher is on its way out.
    if (instance.Get() != this)
        return;
    ownTransform = get_transform();
    BuildVisuals();
}

// Can also run on a batcher that skipped BuildVisuals, which is why FollowZones tests visuals for
// null.
void ZoneVisualBatcher::Update() { FollowZones(); }

// Can be run again: earlier visuals are destroyed and both lists start afresh, while the root, the
// mesh holder and its renderer are reused.
void ZoneVisualBatcher::BuildVisuals()
{
    if (!ownTransform)
        ownTransform = get_transform();
    if (!visualRoot)
        visualRoot = MakeHolder(kVisualRootName, ownTransform);
    Ref<Transform> root = visualRoot->get_transform();
    // Counts on Destroy taking effect later. Were a child removed at once, the next would slide
    // into its index and be skipped.
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        ZelvoEngine::Object::Destroy(root->GetChild(i)->get_gameObject().Get());
    visuals = managed::New<managed::List<Ref<ZoneDiscMesh>>>();
    zones = managed::New<managed::List<Ref<ColliderSetup>>>();
    auto found = ZelvoEngine::Object::FindObjectsOfType<ColliderSetup>();
    for (int32_t i = 0; found && i < found->GetLength(); ++i)
        zones->Add(found->Data()[i]);
    for (int32_t i = 0; i < zones->get_Count(); ++i)
        CreateVisual(i, zones->get_Item(i));
    if (!meshHolder)
    {
        meshHolder = MakeHolder(kMeshHolderName, ownTransform);
        skinnedRenderer = meshHolder->AddComponent<ZelvoEngine::SkinnedMeshRenderer>();
        // FollowZones carries the vertices away from the bounds computed at build time, so the
        // renderer must keep updating even when those bounds are out of view.
        skinnedRenderer->set_updateWhenOffscreen(true);
    }
    // Covers a meshHolder that was already set, for which the block above did not run.
    if (!skinnedRenderer)
        skinnedRenderer = meshHolder->GetComponent<ZelvoEngine::SkinnedMeshRenderer>();
    CombineMeshes();
}

// The format must contain "{0}", as std::string::replace throws when find comes back empty-handed.
// "Zone Disc {0}" with index 4 gives "Zone Disc 4". The result is null when Instantiate yields no
// GameObject.
Ref<GameObject> ZoneVisualBatcher::PlaceCopy(const Ref<GameObject>& prefab, const char* format, int32_t index, float z)
{
    Ref<GameObject> copy = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    if (!copy)
        return nullptr;
    std::string name = format;
    name.replace(name.find("{0}"), 3, std::to_string(index));
    copy->set_name(managed::String::FromUtf8(name));
    copy->get_transform()->set_parent(visualRoot->get_transform());
    ResetLocal(copy->get_transform(), Vector3(0, 0, z));
    return copy;
}

Ref<ZoneDiscMesh> ZoneVisualBatcher::MakeVisual(const Ref<GameObject>& prefab, const char* format, int32_t index)
{
    Ref<GameObject> copy = prefab ? PlaceCopy(prefab, format, index, 0) : nullptr;
    Ref<ZoneDiscMesh> visual = copy ? copy->GetComponent<ZoneDiscMesh>() : nullptr;
    if (!visual)
    {
        ReportSettingProblem(this, "a zone prefab is missing or has no zone mesh; the zone gets no visual");
        // A copy without a zone mesh would otherwise stay in the scene under visualRoot.
        if (copy)
            ZelvoEngine::Object::Destroy(copy.Get());
        return nullptr;
    }
    // The outline is optional: CombineMeshes and FollowZones pass over a visual that has none.
    if (outlinePrefab)
        visual->outlineObject = PlaceCopy(outlinePrefab, "Zone Outline {0}", index, kOutlineBuildZ);
    return visual;
}

// Makes the visual for one zone, plus a cap for a cone, and writes the resulting radius back to
// the zone. A zone that gets no visual is absent from visuals but stays in zones, so CombineMeshes
// still calls its SetUp.
void ZoneVisualBatcher::CreateVisual(int32_t index, Ref<ColliderSetup> zone)
{
    if (!zone)
        return;
    zone->CheckSettings();
    const bool cone = zone->kind != ColliderSetup::kRoundZone;
    Ref<ZoneDiscMesh> visual = MakeVisual(cone ? conePrefab : discPrefab, cone ? "Zone Cone {0}" : "Zone Disc {0}", index);
    if (!visual)
        return;
    // The same object as visual, seen as a cone; null when the prefab carries a plain disc mesh,
    // which has no angle or height to fill in.
    Ref<ZoneConeMesh> coneMesh = managed::As<ZoneConeMesh>(visual);
    if (cone && !coneMesh)
    {
        ReportSettingProblem(this, "the cone prefab carries no cone mesh; the cone zone gets no visual");
        ZelvoEngine::Object::Destroy(visual->get_gameObject().Get());
        // The outline is a sibling under visualRoot, not a child of the visual, so it has to be
        // destroyed separately.
        if (visual->outlineObject)
            ZelvoEngine::Object::Destroy(visual->outlineObject.Get());
        return;
    }
    visual->radius = zone->size;
    visual->outlineWidth = zone->outlineWidth;
    visual->followTarget = zone->get_transform();
    visual->segmentCount = zone->segmentCount;
    zone->visual = visual->get_transform();
    visual->kind = zone->kind;
    if (cone)
    {
        coneMesh->angle = zone->coneAngle;
        coneMesh->height = zone->coneHeight;
        // The cap is a disc of fixed size with an outline of its own. If it cannot be made, the
        // cone is still built without it.
        if (Ref<ZoneDiscMesh> cap = MakeVisual(discPrefab, "Zone Cap {0}", index))
        {
            cap->radius = 0.5f;
            cap->outlineWidth = 0.5f;
            cap->followTarget = zone->get_transform();
            cap->segmentCount = zone->segmentCount;
            cap->kind = ColliderSetup::kRoundZone;
            zone->capVisual = cap->get_transform();
            cap->Rebuild();
            zone->activeRadius = 0.5f + 0.5f;
            visuals->Add(cap);
        }
    }
    // Comes after the settings are copied in and before outerRadius and capCentre are read back.
    visual->Rebuild();
    if (cone)
    {
        zone->activeRadius = coneMesh->outerRadius;
        zone->capCentre = coneMesh->capCentre;
    }
    else
    {
        // The outline counts as part of the zone: size 3 with an outline of 0.5 gives 3.5.
        zone->activeRadius = zone->size + zone->outlineWidth;
    }
    visuals->Add(visual);
}

// Bones 0 to n - 1 are the visuals and the outlines follow from n. Fills and outlines share one
// vertex list but keep separate triangle lists, which become the two submeshes.
void ZoneVisualBatcher::CombineMeshes()
{
    const int32_t n = visuals->get_Count();
    Ref<managed::Array<Ref<Transform>>> bones = managed::Array<Ref<Transform>>::New(2 * n);
    const Matrix4x4 rootToWorld = ownTransform->get_localToWorldMatrix();
    Batch batch;
    for (int32_t i = 0; i < n; ++i)
    {
        Ref<ZoneDiscMesh> visual = visuals->get_Item(i);
        bones->Data()[i] = visual->get_transform();
        batch.Add(bones->Data()[i], i, rootToWorld, SharedMeshOf(visual->get_gameObject()), batch.fill);
    }
    // Advances only for outlines that exist, keeping bone numbers in step with the bind poses:
    // with 3 visuals, the middle one without an outline, the outlines take bones 3 and 4.
    int32_t next = n;
    for (int32_t i = 0; i < n; ++i)
    {
        Ref<ZoneDiscMesh> visual = visuals->get_Item(i);
        if (!visual->outlineObject)
            continue;
        bones->Data()[next] = visual->outlineObject->get_transform();
        batch.Add(bones->Data()[next], next, rootToWorld, SharedMeshOf(visual->outlineObject), batch.outline);
        ++next;
    }

    if (batch.overflowed)
        ReportSettingProblem(this, "the zones have more vertices than one mesh holds; some zones are not drawn");

    Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
    mesh->set_name(managed::String::FromUtf8(kMeshName));
    // Vertices go in before the triangles that index them, and the submesh count before either
    // submesh is filled. Normals and bounds are computed last, from the finished geometry.
    mesh->set_vertices(ArrayOf(batch.vertices));
    mesh->set_subMeshCount(2);
    mesh->SetTriangles(ArrayOf(batch.fill), 0);
    mesh->SetTriangles(ArrayOf(batch.outline), 1);
    mesh->set_uv(ArrayOf(batch.uvs));
    mesh->set_boneWeights(ArrayOf(batch.weights));
    mesh->set_bindposes(ArrayOf(batch.bindPoses));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->Optimize();

    // Materials pair with submeshes by position, so this order must match the SetTriangles calls.
    Ref<managed::Array<Ref<ZelvoEngine::Object>>> materials = managed::Array<Ref<ZelvoEngine::Object>>::New(2);
    materials->Data()[0] = fillMaterial;
    materials->Data()[1] = outlineMaterial;
    skinnedRenderer->set_sharedMaterials(materials);
    skinnedRenderer->set_bones(bones);
    skinnedRenderer->set_sharedMesh(mesh);
    skinnedRenderer->set_castShadows(false);
    skinnedRenderer->set_receiveShadows(false);

    // Scaling has to wait until the bind poses are taken, because a scale already present then
    // would be cancelled by them. Applied now, it enlarges what is drawn: with size 3, a vertex 1
    // unit from the centre appears 3 units out.
    for (int32_t i = 0; i < zones->get_Count(); ++i)
    {
        Ref<ColliderSetup> zone = zones->get_Item(i);
        if (!zone)
            continue;
        if (zone->kind != ColliderSetup::kRoundZone)
        {
            if (zone->capVisual)
                zone->capVisual->set_localScale(Vector3(0.5f, 0.5f, 1));
        }
        else if (zone->visual)
        {
            zone->visual->set_localScale(Vector3(zone->size, zone->size, 1));
        }
        // Runs for zones without a visual too, and after CreateVisual has stored activeRadius and
        // capCentre.
        zone->SetUp();
    }
}

// Moves each visual to its target first and then derives the outline from the visual, so an
// outline is never a frame behind.
void ZoneVisualBatcher::FollowZones()
{
    for (int32_t i = 0; visuals && i < visuals->get_Count(); ++i)
    {
        Ref<ZoneDiscMesh> visual = visuals->get_Item(i);
        if (!visual)
            continue;
        Ref<Transform> at = visual->get_transform();
        if (visual->followTarget)
        {
            const Vector3 target = visual->followTarget->get_position();
            // The visual keeps its own z, so a zone's depth does not disturb the layering of the
            // visuals.
            at->set_position(Vector3(target.x, target.y, at->get_position().z));
            at->set_rotation(TurnAboutForward(visual->followTarget->get_rotation()));
        }
        if (!visual->outlineObject)
            continue;
        Ref<Transform> outline = visual->outlineObject->get_transform();
        outline->set_position(at->get_position() + Vector3(0, 0, kOutlineFollowZ));
        outline->set_rotation(TurnAboutForward(at->get_rotation()));
        const Vector3 scale = at->get_localScale();
        // A disc's outline is widened to the radius CreateVisual computed: scale 3 plus width 0.5
        // gives 3.5, and a cap's 0.5 plus 0.5 gives 1. A cone's outline keeps the cone's scale.
        outline->set_localScale(visual->kind == ColliderSetup::kConeZone
                                    ? scale
                                    : Vector3(scale.x + visual->outlineWidth, scale.y + visual->outlineWidth, 1));
    }
}
}  // namespace Game
