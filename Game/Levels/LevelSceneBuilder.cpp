/*
 * Rebuilds a level's scene from a binary text asset. Build places the environment and hands the
 * asset's bytes to ReadScene, which walks a tree of nodes depth first: ReadNode recurses into
 * groups and clones a prefab for each leaf. A leaf may carry extra data, either terrain, decoded
 * by ReadTerrain and put on the clone by ApplyTerrain, or a component description. All readers
 * share one stream position, so fields must be read in exactly their stored order. Prefabs and
 * assets are stored as indices into prefabList and assetList, which must match the file.
 */
#include "Game/Levels/LevelSceneBuilder.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ComponentDescription.h"
#include "Game/Levels/LevelSceneStream.h"
#include "Game/Levels/Terrain2D.h"
#include "Game/Levels/TerrainBlock.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Utf.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Physics/MeshCollider.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "ScriptApi/Rendering/TextAsset.h"
#include "ScriptApi/Rendering/Texture2D.h"

MANAGED_REGISTER(Game::LevelSceneBuilder, Game::kGameImage, "", "LevelSceneBuilder")
{
    MANAGED_STATIC_FIELD(s_IsBuilding).Private();
    MANAGED_FIELD(levelSettings);
    MANAGED_FIELD(environmentPrefab);
    MANAGED_FIELD(auxiliaryObject);
    MANAGED_FIELD(prefabList);
    MANAGED_FIELD(assetList);
    MANAGED_FIELD(dataSource);
    MANAGED_FIELD(levelName);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Build);
    MANAGED_METHOD(IsBuilding);
    MANAGED_METHOD(GetLevelSettings);
    MANAGED_METHOD(SetLevelSettings);
    MANAGED_METHOD(SetEnvironmentPrefab);
    MANAGED_METHOD(SetAuxiliaryObject);
    MANAGED_METHOD(SetAssets);
    MANAGED_METHOD(AddPrefab);
    MANAGED_METHOD(ClearPrefabs);
    MANAGED_METHOD(GetPrefabIndexMap);
    MANAGED_METHOD(GetDataContainerName);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Mesh;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

bool LevelSceneBuilder::s_IsBuilding = false;

namespace
{
// The bytes a node takes at least (its child count).
constexpr size_t kMinNodeSize = 2;
// The bytes a layer record takes.
constexpr size_t kLayerRecordSize = 17;
// The stored depth of an edge strip, in front of the fill.
constexpr float kStripDepth = -0.01f;

// Marked noreturn because callers go on to use the value they have just checked, without an else
// branch.
[[noreturn]] void ThrowMissing(const std::string& what)
{
    managed::Throw<managed::InvalidOperationException>("level scene file: " + what);
}

Ref<GameObject> RequireChild(const Ref<GameObject>& object, const char* name)
{
    Ref<ZelvoEngine::Transform> child = object->get_transform()->Find(String::FromUtf8(name));
    if (!child)
        ThrowMissing("'" + object->get_name()->ToUtf8() + "' has no child '" + name + "'");
    return child->get_gameObject();
}

template <class T>
Ref<T> RequireComponent(const Ref<GameObject>& object, const char* what)
{
    Ref<T> component = object->GetComponent<T>();
    if (!component)
        ThrowMissing("'" + object->get_name()->ToUtf8() + "' has no " + what);
    return component;
}

TerrainBlock::MeshData ReadMeshData(LevelSceneStream& stream)
{
    TerrainBlock::MeshData mesh;
    // A point is two floats, hence 8 bytes each. The count goes through CheckCount before it sizes
    // an array.
    const int32_t vertexCount = stream.CheckCount(stream.Int32(), 8, "vertex");
    mesh.points = managed::Array<Vector2>::New(vertexCount);
    for (int32_t i = 0; i < vertexCount; ++i)
        (*mesh.points)[i] = stream.ReadVector2();
    const int32_t indexCount = stream.CheckCount(stream.Int32(), 2, "index");
    mesh.triangles = managed::Array<int32_t>::New(indexCount);
    // Indices take two bytes in the file and are widened here to the int32 array that the mesh is
    // given.
    for (int32_t i = 0; i < indexCount; ++i)
        (*mesh.triangles)[i] = stream.Int16();
    return mesh;
}

// Absent points count as zero, so the mesh builders produce an empty mesh instead of reading
// through null.
int32_t PointCount(const TerrainBlock::MeshData& data) { return data.points ? data.points->GetLength() : 0; }

Ref<managed::Array<int32_t>> TrianglesOf(const TerrainBlock::MeshData& data)
{
    return data.triangles ? data.triangles : managed::Array<int32_t>::New(0);
}

Ref<Mesh> PlanarMesh(const TerrainBlock::MeshData& data, Terrain2D& terrain)
{
    Ref<Mesh> mesh = managed::New<Mesh>();
    const int32_t vertexCount = PointCount(data);
    Ref<managed::Array<Vector3>> vertices = managed::Array<Vector3>::New(vertexCount);
    Ref<managed::Array<Vector2>> uvs = managed::Array<Vector2>::New(vertexCount);
    for (int32_t i = 0; i < vertexCount; ++i)
    {
        const Vector2 point = (*data.points)[i];
        (*vertices)[i] = Vector3(point.x, point.y, 0);
        (*uvs)[i] = LevelSceneBuilder::PlanarUv(terrain, point.x, point.y);
    }
    // Vertices go in first: the texture coordinates pair up with them and the triangles index into
    // them.
    mesh->set_vertices(vertices);
    mesh->set_uv(uvs);
    mesh->set_triangles(TrianglesOf(data));
    return mesh;
}

// A band of vertex pairs (node, outer point), textured as the surface builder's strip.
Ref<Mesh> StripMesh(const TerrainBlock::MeshData& data)
{
    Ref<Mesh> mesh = managed::New<Mesh>();
    const int32_t vertexCount = PointCount(data);
    Ref<managed::Array<Vector3>> vertices = managed::Array<Vector3>::New(vertexCount);
    for (int32_t i = 0; i < vertexCount; ++i)
        (*vertices)[i] = Vector3((*data.points)[i].x, (*data.points)[i].y, kStripDepth);
    Ref<managed::Array<Vector2>> uvs, across;
    Ref<managed::Array<ZelvoEngine::Color>> colours;
    // Texture coordinates and colours are derived from the vertices, so the file stores just
    // points and triangles for a strip.
    TerrainSurfaceBuilder::StripAttributes(vertices, uvs, across, colours);
    mesh->set_vertices(vertices);
    mesh->set_colors(colours);
    mesh->set_uv(uvs);
    mesh->set_uv2(across);
    mesh->set_triangles(TrianglesOf(data));
    return mesh;
}

// The collider child's mesh: the band around the fill outline, closed back to its first pair.
void BuildColliderWall(const Ref<GameObject>& shape, const Ref<managed::Array<Vector3>>& fillVertices)
{
    Ref<managed::List<Vector2>> outline = managed::New<managed::List<Vector2>>();
    const int32_t count = fillVertices ? fillVertices->GetLength() : 0;
    // The points are taken in vertex order, so the fill's vertices must run around its edge in
    // sequence. An absent or empty array gives an empty outline.
    for (int32_t i = 0; i < count; ++i)
        outline->Add(Vector2((*fillVertices)[i].x, (*fillVertices)[i].y));
    Ref<managed::Array<Vector3>> vertices;
    Ref<managed::Array<int32_t>> triangles;
    TerrainColliderBuilder::BandOf(outline, vertices, triangles);

    Ref<GameObject> child = RequireChild(shape, TerrainConstants::colliderChildName);
    Ref<ZelvoEngine::MeshCollider> collider = RequireComponent<ZelvoEngine::MeshCollider>(child, "mesh collider");
    Ref<Mesh> mesh = managed::New<Mesh>();
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    collider->set_sharedMesh(mesh);
    Ref<ZelvoEngine::Transform> transform = child->get_transform();
    // The wall's vertices are copied from the fill's coordinates, so an offset, turn or scale left
    // on the child would shift the wall away from the shape.
    transform->set_localPosition(Vector3(0, 0, 0));
    transform->set_localRotation(ZelvoEngine::Quaternion::get_identity());
    transform->set_localScale(Vector3(1, 1, 1));
    // A shape on the keep layer leaves its collider child on the layer the prefab gave it; for
    // other shapes the child moves to the collider layer.
    if (shape->get_layer() != ZelvoEngine::LayerMask::NameToLayer(String::FromUtf8(LevelSceneBuilder::keepColliderLayerName)))
        child->set_layer(ZelvoEngine::LayerMask::NameToLayer(String::FromUtf8(LevelSceneBuilder::colliderLayerName)));
}
}  // namespace

void LevelSceneBuilder::Build()
{
    if (environmentPrefab)
        ZelvoEngine::Object::Instantiate(environmentPrefab.Get());
    ZelvoEngine::RenderSettings::set_ambientLight(ZelvoEngine::Color(1, 1, 1, 1));
    Ref<ZelvoEngine::TextAsset> asset = dataSource ? dataSource->Select<ZelvoEngine::TextAsset>() : nullptr;
    // A missing data source ends up here as well, reported with an empty asset name.
    if (!asset)
        ThrowMissing("the text asset '" + (dataSource && dataSource->AssetName ? dataSource->AssetName->ToUtf8() : "") +
                     "' is not there");
    ReadScene(asset->get_bytes());
    ZelvoEngine::Resources::UnloadAsset(asset);
    // Reached only when ReadScene returns normally, since errors in the file leave Build as
    // exceptions.
    get_gameObject()->SetActive(false);
}

void LevelSceneBuilder::ReadScene(const Ref<managed::Array<uint8_t>>& bytes)
{
    LevelSceneStream stream(bytes);
    // Cleared on every way out: the director builds nothing while it is set.
    struct BuildingFlag
    {
        // Tied to scope so that an exception from any node also clears the flag. It is a plain
        // bool and not a count, so a nested ReadScene would clear it for the outer one too.
        BuildingFlag() { s_IsBuilding = true; }
        ~BuildingFlag() { s_IsBuilding = false; }
    } building;
    const int32_t rootCount = stream.Int32();
    // A count of zero or less means no roots: the check is skipped and the loop does not run.
    if (rootCount > 0)
        stream.CheckCount(rootCount, kMinNodeSize, "root node");
    for (int32_t i = 0; i < rootCount; ++i)
        ReadNode(stream, nullptr, 0);
}

void LevelSceneBuilder::ReadNode(LevelSceneStream& stream, const Ref<GameObject>& parent, int32_t depth)
{
    // Roots are at depth 0, so a node at exactly maxNodeDepth is still accepted. The limit bounds
    // the recursion, whose depth is otherwise set by the file.
    if (depth > maxNodeDepth)
        managed::Throw<managed::FormatException>("level scene file nests groups deeper than " +
                                                 std::to_string(maxNodeDepth));
    // The count also tells the two node kinds apart: zero is a leaf with a prefab, anything else a
    // group. A negative count therefore makes a group without children.
    const int16_t childCount = stream.Int16();
    if (childCount != 0)
    {
        const Ref<String> name = stream.String();
        const Vector3 position = stream.ReadVector3();
        Ref<GameObject> group = GameObject::Create(name);
        if (parent)
            group->get_transform()->set_parent(parent->get_transform());
        // Positions in the file are world positions, hence set_position and not set_localPosition.
        // A leaf stored at (5, 0, 0) under a group at (2, 0, 0) ends up at 5, not 7. A group
        // stores no rotation or scale.
        group->get_transform()->set_position(position);
        if (childCount > 0)
            stream.CheckCount(childCount, kMinNodeSize, "child node");
        for (int32_t i = 0; i < childCount; ++i)
            ReadNode(stream, group, depth + 1);
        return;
    }
    const Ref<String> name = stream.String();
    const int16_t prefabIndex = stream.Int16();
    const Vector3 position = stream.ReadVector3();
    const Vector3 euler = stream.ReadVector3();
    const Vector3 scale = stream.ReadVector3();
    // An empty slot in the list is treated like an index out of range, so a leaf that cannot be
    // built stops the load instead of leaving a gap.
    if (prefabIndex < 0 || prefabIndex >= prefabList->get_Count() || !prefabList->get_Item(prefabIndex))
        ThrowMissing("prefab " + std::to_string(prefabIndex) + " of '" + name->ToUtf8() + "' is not in the list of " +
                     std::to_string(prefabList->get_Count()));
    Ref<GameObject> clone = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefabList->get_Item(prefabIndex).Get()));
    if (!clone)
        ThrowMissing("prefab " + std::to_string(prefabIndex) + " could not be cloned");
    clone->set_name(name);
    Ref<ZelvoEngine::Transform> transform = clone->get_transform();
    if (parent)
        transform->set_parent(parent->get_transform());
    // Set after parenting, so the stored world position and rotation are what the clone ends up
    // with; the scale is relative to the parent.
    transform->set_position(position);
    transform->set_rotation(ZelvoEngine::Quaternion::Euler(euler));
    transform->set_localScale(scale);
    // One byte says what follows the transform: 1 is terrain, 2 is a component description. Other
    // values read nothing more, and the next node starts right after the byte.
    const uint8_t extraKind = stream.Byte();
    if (extraKind == 2)
        ReadDescription(stream, clone);
    else if (extraKind == 1)
        ReadTerrain(stream, clone);
}

void LevelSceneBuilder::ReadTerrain(LevelSceneStream& stream, const Ref<GameObject>& shape)
{
    TerrainBlock block;
    // Read into a variable first because C++ does not fix the order in which arguments are
    // evaluated. Two reads inside the Vector2 call could swap x and y.
    const float offsetX = stream.Float();
    block.fillOffset = Vector2(offsetX, stream.Float());
    block.fill = ReadMeshData(stream);
    block.fillColour = stream.UInt32();
    block.fillTexture = stream.Int32();
    block.edge = ReadMeshData(stream);
    const int32_t layerCount = stream.Int32();
    // A record is 4 bytes of texture index, 8 of size, 1 of flag and 4 of value, which makes the
    // 17 passed here. A count of zero or less leaves the list empty.
    if (layerCount > 0)
        block.layers.resize(static_cast<size_t>(stream.CheckCount(layerCount, kLayerRecordSize, "layer")));
    for (TerrainBlock::Layer& layer : block.layers)
    {
        layer.texture = stream.Int32();
        layer.size = stream.ReadVector2();
        layer.flag = stream.Bool();
        layer.value = stream.Float();
    }
    // Two numbers precede the image: the first says whether there is one, the second is its length
    // in bytes. Without an image the length is not read and block.image stays null.
    if (stream.Int32() > 0)
        block.image = stream.Bytes(stream.Int32());
    block.hasCollider = stream.Bool();
    ApplyTerrain(shape, block);
}

void LevelSceneBuilder::ApplyTerrain(const Ref<GameObject>& shape, const TerrainBlock& block)
{
    Ref<Terrain2D> terrain = RequireComponent<Terrain2D>(shape, "terrain");
    // Must come before PlanarMesh, which computes the fill's texture coordinates from this offset.
    terrain->fillTextureOffset = block.fillOffset;

    Ref<GameObject> fill = RequireChild(shape, fillChildName);
    Ref<ZelvoEngine::MeshFilter> fillFilter = RequireComponent<ZelvoEngine::MeshFilter>(fill, "fill mesh filter");
    fillFilter->set_sharedMesh(PlanarMesh(block.fill, *terrain));
    Ref<ZelvoEngine::Material> material =
        managed::As<ZelvoEngine::Material>(RequireComponent<ZelvoEngine::Renderer>(fill, "fill renderer")->get_sharedMaterial());
    if (!material)
        ThrowMissing("the fill of '" + shape->get_name()->ToUtf8() + "' has no material");
    material->set_color(FillColourOf(block.fillColour));
    Ref<ZelvoEngine::Object> texture = AssetAt(block.fillTexture);
    // Compares the exact class, so an asset of another type, even a different kind of texture,
    // clears the fill texture. A null entry in the asset list does the same, while an index out of
    // range raises in AssetAt.
    material->set_mainTexture(texture && texture->GetClass() == managed::ClassOf<ZelvoEngine::Texture2D>()
                                  ? managed::Cast<ZelvoEngine::Texture>(texture)
                                  : nullptr);

    Ref<GameObject> edge = RequireChild(shape, edgeChildName);
    RequireComponent<ZelvoEngine::MeshFilter>(edge, "edge mesh filter")->set_sharedMesh(StripMesh(block.edge));

    if (!terrain->layers)
        terrain->layers = managed::New<managed::List<Ref<TerrainTextureLayer>>>();
    for (size_t i = 0; i < block.layers.size(); ++i)
    {
        const int32_t index = static_cast<int32_t>(i);
        // Grows the list to fit and reuses layers already there, so their other settings survive.
        // With one layer present and three records, two are added. Layers beyond the file's count
        // are left alone.
        while (terrain->layers->get_Count() <= index)
            terrain->layers->Add(managed::New<TerrainTextureLayer>());
        Ref<TerrainTextureLayer> layer = terrain->layers->get_Item(index);
        // The new layer is stored in the list as well as in the local variable, otherwise the
        // values set below would be lost.
        if (!layer)
            terrain->layers->set_Item(index, layer = managed::New<TerrainTextureLayer>());
        const TerrainBlock::Layer& record = block.layers[i];
        Ref<ZelvoEngine::Object> layerTexture = AssetAt(record.texture);
        // Accepts any kind of texture, unlike the fill above; other assets leave the layer without
        // one.
        layer->texture = managed::As<ZelvoEngine::Texture>(layerTexture) ? layerTexture : nullptr;
        layer->size = record.size;
        layer->shaderFlag = record.flag;
        layer->shaderValue = record.value;
    }

    if (block.image)
    {
        Ref<ZelvoEngine::Texture2D> control =
            ZelvoEngine::Texture2D::CreateWithFormat(1, 1, ZelvoEngine::TextureFormat::ARGB32, false);
        control->set_filterMode(ZelvoEngine::FilterMode::Bilinear);
        control->set_wrapMode(ZelvoEngine::TextureWrapMode::Clamp);
        control->set_anisoLevel(1);
        if (!control->LoadImage(block.image))
        {
            // Nothing else holds the texture until it is handed to the surface builder below, so
            // it is destroyed here before the error is raised.
            ZelvoEngine::Object::Destroy(control.Get());
            managed::Throw<managed::InvalidOperationException>(imageErrorMessage);
        }
        terrain->surfaceBuilder->UseLoadedControlTexture(control);
    }

    // Reads the vertices back from the mesh given to the fill filter above, so the fill has to be
    // built first. A shape stored without a collider loses the collider child its prefab brought
    // along, if it has one.
    if (block.hasCollider)
        BuildColliderWall(shape, fillFilter->get_sharedMesh()->get_vertices());
    else if (Ref<ZelvoEngine::Transform> collider =
                 shape->get_transform()->Find(String::FromUtf8(TerrainConstants::colliderChildName)))
        ZelvoEngine::Object::Destroy(collider->get_gameObject().Get());
}

void LevelSceneBuilder::ReadDescription(LevelSceneStream& stream, const Ref<GameObject>& prop)
{
    // The length comes first, then the text. A string_view does not own its bytes, so the text is
    // converted before the stream can go away.
    std::string_view text = stream.View(stream.Int32());
    // Drops a UTF-8 byte order mark, which would otherwise become the first character the reader
    // sees. Text shorter than three bytes simply does not match.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    Ref<ComponentTextReader> reader = managed::New<ComponentTextReader>(managed::Utf8ToUtf16(text), assetList);
    ComponentDescription::Apply(prop, reader);
    // Sent after the description is applied, so a receiver finds its values in place along with
    // the name and transform. Props without a handler are allowed.
    prop->SendMessage(String::FromUtf8(describedMessage), ZelvoEngine::SendMessageOptions::DontRequireReceiver);
}

Ref<ZelvoEngine::Object> LevelSceneBuilder::AssetAt(int32_t index)
{
    // A missing list is reported as a list of 0. An entry inside the range may still be null, and
    // callers have to cope with that.
    if (index < 0 || !assetList || index >= assetList->get_Count())
        ThrowMissing("asset " + std::to_string(index) + " is not in the list of " +
                     std::to_string(assetList ? assetList->get_Count() : 0));
    return assetList->get_Item(index);
}

Ref<managed::Dictionary<Ref<GameObject>, int32_t>> LevelSceneBuilder::GetPrefabIndexMap()
{
    auto map = managed::New<managed::Dictionary<Ref<GameObject>, int32_t>>();
    // The reverse of the lookup in ReadNode, from prefab to file index. The prefab is the key, so
    // it can stand for one index only.
    for (int32_t i = 0; i < prefabList->get_Count(); ++i)
        map->Add(prefabList->get_Item(i), i);
    return map;
}

Ref<String> LevelSceneBuilder::GetDataContainerName()
{
    if (!dataSource || !dataSource->BundleName)
        return String::Empty();
    return dataSource->BundleName;
}

ZelvoEngine::Color LevelSceneBuilder::FillColourOf(uint32_t rgba)
{
    // Red is in the top byte and alpha in the lowest, each scaled from 0..255 to 0..1. For
    // example, 0xFF800040 gives red 1, green about 0.502, blue 0 and alpha about 0.251.
    const auto channel = [rgba](int shift) { return static_cast<float>((rgba >> shift) & 0xff) * 0.003921569f; };
    return ZelvoEngine::Color(channel(24), channel(16), channel(8), channel(0));
}

Vector2 LevelSceneBuilder::PlanarUv(Terrain2D& terrain, float x, float y)
{
    const Vector2 offset = terrain.fillTextureOffset;
    const Vector2 scale = terrain.fillTextureSize;
    // With an offset of 2 and a size of 4, x = 6 gives (6 - 2) / 4 = 1, one full repeat from the
    // offset. Neither part of the size may be zero.
    return Vector2((x - offset.x) * (1 / scale.x), (y - offset.y) * (1 / scale.y));
}
}  // namespace Game
