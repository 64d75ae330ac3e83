/*
 * Merges many small scenery meshes into a few at Awake and after each level load, so that fewer
 * objects are drawn. Batch groups the ground roots by name and depth, gathers their tagged pieces,
 * splits these by material and combines each group; background objects follow, layered by depth.
 * GroupRootsByKey must run before GroupBackgroundByLayer, because it rebuilds the depthKeys that
 * bound the layers. Combined sources have their renderers switched off and are destroyed unless
 * they carry KeepAfterBatching, and memory is released a frame later.
 */
#include "Game/Levels/StaticMeshBatcher.h"

#include <cmath>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Game/Framework/ComponentUtil.h"
#include "Game/Framework/GameTags.h"
#include "Platform/Managed/Collector.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/Texture.h"

MANAGED_REGISTER(Game::StaticMeshBatcher, Game::kGameImage, "", "StaticMeshBatcher")
{
    builder.Sealed();
    MANAGED_FIELD(depthKeys).Private();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnLevelWasLoaded);
    MANAGED_METHOD(Batch);
    MANAGED_METHOD(GroupRootsByKey);
    MANAGED_METHOD(CollectPieces);
    MANAGED_METHOD(GroupByMaterial);
    MANAGED_METHOD(GroupBackgroundByLayer);
    MANAGED_METHOD(CombineGroup);
    MANAGED_METHOD(BuildCombinedObject);
    MANAGED_METHOD(PickFitting);
    MANAGED_METHOD(MakeGroupKey);
    MANAGED_METHOD(ReleaseMemory);
    MANAGED_METHOD(ReleaseAfterOneFrame);
}

// A marker without members: BuildCombinedObject leaves objects that carry it in the scene, with
// only their renderer off.
MANAGED_REGISTER(Game::KeepAfterBatching, Game::kGameImage, "", "KeepAfterBatching") { builder.Sealed(); }

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::MeshFilter;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
Ref<String> Text(const std::string& text) { return String::FromUtf8(text); }

int32_t VertexCountOf(const Ref<MeshFilter>& filter)
{
    Ref<ZelvoEngine::Mesh> mesh = filter->get_sharedMesh();
    return mesh ? mesh->get_vertexCount() : 0;
}

// Linear search; a key's position in the list is also the position of its group, so both must grow
// together.
int32_t IndexOf(const std::vector<std::string>& keys, const std::string& text)
{
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == text)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t IndexOf(const std::vector<std::string>& keys, const Ref<String>& key) { return IndexOf(keys, key->ToUtf8()); }

// The material's name, and its main texture's after the separator when it has one.
std::string MaterialKeyText(const Ref<ZelvoEngine::Object>& shared)
{
    Ref<ZelvoEngine::Material> material = managed::As<ZelvoEngine::Material>(shared);
    // Objects without a material share the empty key and form one group.
    if (!material)
        return std::string();
    std::string key = material->get_name()->ToUtf8();
    if (Ref<ZelvoEngine::Texture> texture = material->get_mainTexture())
    {
        key += StaticMeshBatcher::kMaterialTextureSeparator;
        key += texture->get_name()->ToUtf8();
    }
    return key;
}

// Depth first, parent before descendants, into one list.
void AddPieces(const Ref<Transform>& parent, const Ref<String>& pieceTag, const Ref<StaticMeshBatcher::GameObjectList>& pieces)
{
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        Ref<Transform> child = parent->GetChild(i);
        Ref<GameObject> object = child->get_gameObject();
        // Only descendants are tested, never the root itself. A child that fails the test is still
        // searched for pieces below it.
        if (object->CompareTag(pieceTag) && object->get_renderer())
            pieces->Add(object);
        AddPieces(child, pieceTag, pieces);
    }
}

Ref<managed::List<Ref<GameObject>>> ListOf(const Ref<managed::Array<Ref<GameObject>>>& objects)
{
    Ref<managed::List<Ref<GameObject>>> list = managed::New<managed::List<Ref<GameObject>>>();
    for (int32_t i = 0; objects && i < objects->GetLength(); ++i)
        list->Add((*objects)[i]);
    return list;
}
}  // namespace

void StaticMeshBatcher::Construct()
{
    SingletonBehaviour::Construct();
    depthKeys = managed::New<managed::List<int32_t>>();
    depthKeys->Add(0);
}

void StaticMeshBatcher::Awake()
{
    SetPersistentInstance();
    Batch();
}

void StaticMeshBatcher::OnLevelWasLoaded(int32_t) { Batch(); }

void StaticMeshBatcher::Batch()
{
    Ref<GroupList> groups = GroupRootsByKey();
    for (const Ref<GameObjectList>& rootGroup : *groups)
    {
        Ref<GameObjectList> pieces = managed::New<GameObjectList>();
        // The pieces of all roots with one key go into one list, so a mesh can span several roots.
        for (const Ref<GameObject>& root : *rootGroup)
            pieces->AddRange(CollectPieces(root));
        const Ref<GroupList> byMaterial = GroupByMaterial(pieces);
        for (const Ref<GameObjectList>& group : *byMaterial)
            CombineGroup(group);
    }
    const Ref<GroupList> layers = GroupBackgroundByLayer();
    for (const Ref<GameObjectList>& layer : *layers)
    {
        const Ref<GroupList> byMaterial = GroupByMaterial(layer);
        for (const Ref<GameObjectList>& group : *byMaterial)
            CombineGroup(group);
    }
    StartCoroutine(ReleaseAfterOneFrame());
}

int32_t StaticMeshBatcher::DepthKeyOf(const Ref<GameObject>& object)
{
    const float z = object->get_transform()->get_position().z * 100;
    // Depth in hundredths, cut towards zero: z 1.257 gives 125 and z -0.005 gives 0. The clamp
    // uses the largest float below 2^31, since casting a larger value to int32_t is undefined; NaN
    // and infinity become 0.
    return std::isfinite(z) ? static_cast<int32_t>(std::fmax(std::fmin(std::trunc(z), 2147483520.0f), -2147483520.0f)) : 0;
}

Ref<String> StaticMeshBatcher::MakeGroupKey(const Ref<GameObject>& root, int32_t depthKey)
{
    // Roots behind zero are grouped by name alone, whatever their depth. A root "Hill" at z 1.5
    // gets "Hill@150", while at -1 and -5 both are just "Hill".
    if (depthKey < 0)
        return root->get_name();
    return Text(root->get_name()->ToUtf8() + "@" + std::to_string(depthKey));
}

Ref<StaticMeshBatcher::GroupList> StaticMeshBatcher::GroupRootsByKey()
{
    Ref<GameObjectList> roots = ListOf(GameObject::FindGameObjectsWithTag(Text(kGroundTag)));
    // Rebuilt at each batch, so the depths of the previous level do not linger; 0 is there even
    // without roots.
    depthKeys = managed::New<managed::List<int32_t>>();
    depthKeys->Add(0);
    std::vector<std::string> keys;
    std::vector<int32_t> rootKeys;
    for (const Ref<GameObject>& root : *roots)
    {
        const int32_t d = DepthKeyOf(root);
        if (!depthKeys->Contains(d))
        {
            int32_t at = 0;
            // Keeps the list ascending and free of duplicates: 0, then 150, then -20 ends as -20,
            // 0, 150. GroupBackgroundByLayer relies on this order.
            while (at < depthKeys->get_Count() && depthKeys->get_Item(at) <= d)
                ++at;
            depthKeys->Insert(at, d);
        }
        rootKeys.push_back(d);
        Ref<String> key = MakeGroupKey(root, d);
        if (IndexOf(keys, key) < 0)
            keys.push_back(key->ToUtf8());
    }
    Ref<GroupList> groups = managed::New<GroupList>();
    for (size_t i = 0; i < keys.size(); ++i)
        groups->Add(managed::New<GameObjectList>());
    // Each key was entered in the first pass from the same name and depth, so the search cannot
    // return -1 here.
    for (int32_t i = 0; i < roots->get_Count(); ++i)
        groups->get_Item(IndexOf(keys, MakeGroupKey(roots->get_Item(i), rootKeys[i])))->Add(roots->get_Item(i));
    return groups;
}

Ref<StaticMeshBatcher::GameObjectList> StaticMeshBatcher::CollectPieces(const Ref<GameObject>& root)
{
    Ref<GameObjectList> pieces = managed::New<GameObjectList>();
    AddPieces(root->get_transform(), Text(kSceneryPieceTag), pieces);
    return pieces;
}

Ref<String> StaticMeshBatcher::MaterialKeyOf(const Ref<GameObject>& object)
{
    return Text(MaterialKeyText(object->get_renderer()->get_sharedMaterial()));
}

Ref<StaticMeshBatcher::GroupList> StaticMeshBatcher::GroupByMaterial(const Ref<GameObjectList>& objects)
{
    std::vector<std::string> keys;
    std::vector<std::unordered_set<const void*>> members;
    // Many pieces share few materials: each material's key is made once.
    std::unordered_map<const void*, std::string> keyOfMaterial;
    Ref<GroupList> groups = managed::New<GroupList>();
    for (const Ref<GameObject>& object : *objects)
    {
        // A renderer that is off marks a source combined already (its object goes at the end of the
        // frame, or is kept): a second pass in that frame, or on a later level, must not combine it again.
        Ref<ZelvoEngine::Renderer> renderer = object->get_renderer();
        if (!renderer || !renderer->get_enabled())
            continue;
        const Ref<ZelvoEngine::Object> material = renderer->get_sharedMaterial();
        // Cached by material object, but groups go by the key's text: two material objects with
        // equal names and texture names end up in the same group.
        auto known = keyOfMaterial.find(material.Get());
        if (known == keyOfMaterial.end())
            known = keyOfMaterial.emplace(material.Get(), MaterialKeyText(material)).first;
        const std::string& key = known->second;
        int32_t index = IndexOf(keys, key);
        if (index < 0)
        {
            keys.push_back(key);
            members.emplace_back();
            groups->Add(managed::New<GameObjectList>());
            index = static_cast<int32_t>(keys.size()) - 1;
        }
        // A ground root inside another one of the same group yields the same pieces twice; the set
        // lets each in once, or its mesh would be merged twice.
        if (members[index].insert(object.Get()).second)
            groups->get_Item(index)->Add(object);
    }
    return groups;
}

Ref<StaticMeshBatcher::GroupList> StaticMeshBatcher::GroupBackgroundByLayer()
{
    Ref<GroupList> layers = managed::New<GroupList>();
    Ref<GameObjectList> objects = ListOf(GameObject::FindGameObjectsWithTag(Text(kBackgroundTag)));
    if (objects->get_Count() == 0)
        return layers;
    std::vector<bool> assigned(objects->get_Count(), false);
    // Limits rise, so each object lands in the first layer whose limit is above its depth. With
    // keys 0 and 150, backgrounds at -50 and 100 go to separate layers; one at 200 is in none and
    // keeps its own renderer.
    for (int32_t k = 0; k < depthKeys->get_Count(); ++k)
    {
        const int32_t limit = depthKeys->get_Item(k);
        Ref<GameObjectList> layer = managed::New<GameObjectList>();
        for (int32_t i = 0; i < objects->get_Count(); ++i)
        {
            const int32_t d = DepthKeyOf(objects->get_Item(i));
            if (assigned[i] || d >= limit)
                continue;
            int32_t at = 0;
            // Sorts the layer by falling depth; objects of equal depth stay in the order they were
            // found. Later steps keep this order, so it carries into the combined mesh.
            while (at < layer->get_Count() && DepthKeyOf(layer->get_Item(at)) >= d)
                ++at;
            layer->Insert(at, objects->get_Item(i));
            assigned[i] = true;
        }
        if (layer->get_Count() > 0)
            layers->Add(layer);
    }
    return layers;
}

void StaticMeshBatcher::CombineGroup(const Ref<GameObjectList>& objects)
{
    if (objects->get_Count() == 0)
        return;
    float depth = objects->get_Item(0)->get_transform()->get_position().z;
    // A running average in which later objects weigh more: depths 0, 2, 4 give 1, then 2.5. It
    // only decides where the combined object's origin lies.
    for (int32_t i = 1; i < objects->get_Count(); ++i)
        depth = (depth + objects->get_Item(i)->get_transform()->get_position().z) * 0.5f;
    Ref<FilterList> filters = managed::New<FilterList>();
    for (const Ref<GameObject>& object : *objects)
    {
        Ref<MeshFilter> filter = object->GetComponent<MeshFilter>();
        // Meshes above the limit stay as separate objects. The loops below need this: a mesh that
        // could never fit would leave every batch empty, and the outer loop would not end.
        if (filter && filter->get_sharedMesh() && VertexCountOf(filter) <= kMaxVertices)
            filters->Add(filter);
    }
    while (filters->get_Count() > 0)
    {
        Ref<FilterList> batch = managed::New<FilterList>();
        int32_t total = 0, budget = kMaxVertices + 1;
        while (filters->get_Count() > 0)
        {
            // Closes the batch as soon as the first remaining mesh does not fit. With a limit of
            // 100, meshes of 60, 30 and 20 vertices make one batch of 60 and 30 and another of 20.
            if (total + VertexCountOf(filters->get_Item(0)) > kMaxVertices)
                break;
            Ref<MeshFilter> fitting = PickFitting(filters, budget);
            if (!fitting)
                break;
            filters->Remove(fitting);
            batch->Add(fitting);
            total += VertexCountOf(fitting);
            budget = kMaxVertices + 1 - total;
        }
        BuildCombinedObject(batch, depth);
    }
}

Ref<MeshFilter> StaticMeshBatcher::PickFitting(const Ref<FilterList>& filters, int32_t budget)
{
    for (const Ref<MeshFilter>& filter : *filters)
        if (VertexCountOf(filter) <= budget)
            return filter;
    return nullptr;
}

void StaticMeshBatcher::BuildCombinedObject(const Ref<FilterList>& filters, float depth)
{
    const int32_t count = filters->get_Count();
    if (count == 0)
        return;
    Ref<managed::Array<ZelvoEngine::CombineInstance>> combine = managed::Array<ZelvoEngine::CombineInstance>::New(count);
    for (int32_t i = 0; i < count; ++i)
    {
        Ref<MeshFilter> filter = filters->get_Item(i);
        Ref<Transform> transform = filter->get_transform();
        // Shifts the piece back by the depth that the combined object is moved forward by below,
        // and must come before the matrix is read. An unrotated piece at z 3 with depth 2 is baked
        // at 1, and the object at 2 brings it back to 3.
        transform->set_position(transform->get_position() - transform->get_forward() * depth);
        (*combine)[i].set_mesh(filter->get_sharedMesh());
        (*combine)[i].set_transform(transform->get_localToWorldMatrix());
        // Off at once, so that the source is not drawn together with the combined mesh before it
        // is destroyed.
        filter->get_renderer()->set_enabled(false);
    }
    // The first source's material serves the whole batch, as all of them share one material key.
    Ref<ZelvoEngine::Object> material = filters->get_Item(0)->get_renderer()->get_sharedMaterial();
    const std::string materialName = material ? material->get_name()->ToUtf8() : std::string();
    Ref<GameObject> combined = GameObject::Create(Text(kCombinedObjectPrefix + materialName));
    Ref<Transform> placed = combined->get_transform();
    placed->set_position(placed->get_position() + placed->get_forward() * depth);
    Ref<MeshFilter> filter = combined->AddComponent<MeshFilter>();
    combined->AddComponent<ZelvoEngine::MeshRenderer>()->set_sharedMaterial(material);
    Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
    mesh->set_name(Text(kCombinedMeshName));
    filter->set_sharedMesh(mesh);
    // One submesh, because the new renderer has a single material, with each source's matrix
    // applied to its vertices.
    mesh->CombineMeshes(combine, true, true);
    for (const Ref<MeshFilter>& source : *filters)
        if (!source->GetComponent<KeepAfterBatching>())
            ZelvoEngine::Object::Destroy(source->get_gameObject().Get());
}

void StaticMeshBatcher::ReleaseMemory()
{
    // Unloading and collecting can both stall the game, so they run once per batch and not per
    // group.
    ZelvoEngine::Resources::UnloadUnusedAssets();
    managed::Collector::Collect();
}

managed::IEnumerator StaticMeshBatcher::ReleaseAfterOneFrame()
{
    // Holds a reference for as long as the coroutine is suspended, where it would otherwise have
    // only a bare this.
    Ref<StaticMeshBatcher> self(this);
    // Destroy completes at the end of the frame; a release before that would still find the source
    // objects in use.
    co_yield Ref<managed::Object>();
    ReleaseMemory();
}
}  // namespace Game
