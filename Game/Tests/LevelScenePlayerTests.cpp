// The level scene builder and the component description text in the player: level scene files
// made by the test writer, read into groups, prop clones and terrain pieces, descriptions applied
// to a probe behaviour, an engine camera, a box collider and a transform, and bad files that end
// the build with an error and leave the building flag cleared.
#include <gtest/gtest.h>

#include <clocale>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ComponentDescription.h"
#include "Game/Levels/ComponentTextReader.h"
#include "Game/Levels/LevelSceneBuilder.h"
#include "Game/Levels/Terrain2D.h"
#include "Game/Levels/TerrainBlock.h"
#include "Game/Levels/TerrainNode.h"
#include "Game/Tests/GamePlayer.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/BoxCollider.h"
#include "ScriptApi/Physics/MeshCollider.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/RenderSettings.h"
#include "ScriptApi/Rendering/Texture2D.h"
#include "tools/Writers/LevelScenes/LevelSceneWriter.h"
#include "TestSupport/ManagedExceptions.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace levelsceneplayertests
{
using Game::LevelSceneBuilder;
using levelscenes::Group;
using levelscenes::Leaf;
using LevelNode = levelscenes::SceneNode;
using managed::Ref;
using SceneObject = ZelvoEngine::GameObject;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// A behaviour with members of each kind a description sets, which notes whether the scene was
// still being built when the builder told it its description was applied.
class DescribedProbe : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DescribedProbe, ZelvoEngine::MonoBehaviour)
public:
    float speed = 0;
    // Written in a description as "max Speed". The reader joins the words of a name, and the
    // joined form has to match this member.
    float maxSpeed = 0;
    int32_t count = 0;
    // Starts true so that a description line with an empty value has something to change: reading
    // it as false can be told apart from not reading it.
    bool flag = true;
    Ref<managed::String> label;
    // Three different values, so that a description giving y alone shows that x and z keep theirs:
    // (1, 2, 3) becomes (1, 9, 3).
    Vector3 offset{1, 2, 3};
    ZelvoEngine::Bounds area;
    Ref<ZelvoEngine::Object> picture;
    // The two lists cover two kinds of element: plain numbers, set by an "int data" line, and node
    // objects, whose members are set one by one.
    Ref<managed::List<int32_t>> values = managed::New<managed::List<int32_t>>();
    Ref<managed::List<Ref<Game::TerrainNode>>> points = managed::New<managed::List<Ref<Game::TerrainNode>>>();
    int32_t messages = 0;
    bool sawBuilding = false;

    // Called by the builder through its registered name. It counts the calls and takes down the
    // building flag at that moment, since the flag is cleared again by the time a test can look.
    void OnDescriptionApplied()
    {
        ++messages;
        sawBuilding = LevelSceneBuilder::IsBuilding();
    }
};

Ref<managed::String> S(const char* text) { return managed::String::FromUtf8(text); }

class LevelScenePlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // A material for the terrain's fill, held by a renderer of the scene.
        const std::string material = R"({"class": "Material", "id": "fillMaterial", "fields": {"m_Name": "Fill"}})";
        // The renderer refers to the material by the id given above. Being used in the scene keeps
        // the material loaded, and TerrainPrefab fetches it from this object.
        const std::string holder =
            R"({"name": "MaterialHolder", "components": [{"class": "MeshRenderer", "fields": {"m_Materials": [{"ref": "fillMaterial"}]}}]})";
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription({"LevelSceneBuilder", "Terrain2D", "DescribedProbe"},
                                                                  holder, {}, material)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        // The flag is static, so a value left by an earlier test is cleared before this one reads
        // it.
        LevelSceneBuilder::s_IsBuilding = false;
    }

    // A terrain with its three children, its fill material and five layers.
    Ref<SceneObject> TerrainPrefab()
    {
        Ref<SceneObject> object = SceneObject::Create(S("TerrainPrefab"));
        // The nodes, the texture size and the layers are filled in while the object is inactive.
        // Activating it then builds the terrain from them.
        object->SetActive(false);
        Ref<Game::Terrain2D> terrain = object->AddComponent<Game::Terrain2D>();
        terrain->nodes->Add(managed::New<Game::TerrainNode>(0.0f, 0.0f));
        terrain->nodes->Add(managed::New<Game::TerrainNode>(4.0f, 0.0f));
        terrain->fillTextureSize = Vector2(2, 4);
        // The values 10 to 14 mark the prefab's own layers. A layer that still has its value after
        // a build was not touched by a record of the file.
        for (int i = 0; i < 5; ++i)
        {
            Ref<Game::TerrainTextureLayer> layer = managed::New<Game::TerrainTextureLayer>();
            layer->shaderValue = 10.0f + static_cast<float>(i);
            terrain->layers->Add(layer);
        }
        object->SetActive(true);
        Ref<ZelvoEngine::Object> material = Named("MaterialHolder")->get_renderer()->get_sharedMaterial();
        // The child "TerrainFill" exists only once the object has been activated, so this lookup
        // must stay after SetActive(true).
        object->get_transform()->Find(S("TerrainFill"))->get_gameObject()->get_renderer()->set_sharedMaterial(material);
        return object;
    }

    // A prop with a camera, a box collider, the probe and a child "Arm".
    Ref<SceneObject> PropPrefab()
    {
        // The prop and its arm both have a probe, so a test can tell whether a block was applied
        // to the object itself or to the child it names.
        Ref<SceneObject> object = SceneObject::Create(S("PropPrefab"));
        object->AddComponent<ZelvoEngine::Camera>();
        object->AddComponent<ZelvoEngine::BoxCollider>();
        object->AddComponent<DescribedProbe>();
        Ref<SceneObject> arm = SceneObject::Create(S("Arm"));
        arm->get_transform()->set_parent(object->get_transform());
        arm->AddComponent<DescribedProbe>();
        return object;
    }

    // A builder, switched off until the test starts it, reading the file from the resources.
    Ref<LevelSceneBuilder> Builder(const std::vector<uint8_t>& file, std::vector<Ref<SceneObject>> prefabs = {})
    {
        // Wraps the bytes in an engine text asset and enters it in the resource container, where
        // the builder finds it by path as it would a shipped level file.
        auto* asset = static_cast<::TextAsset*>(
            ::Object::CreateByClassID(kTextAssetClassID, 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetScriptText(std::string(file.begin(), file.end()));
        // A new path for each builder, because emplace keeps an existing entry: a second file
        // under the same path would never be read.
        const std::string path = "levels/scene" + std::to_string(++m_Files);
        GetResourceManager()->GetContainer().emplace(path, asset->GetInstanceID());
        // Holds the file of the latest builder alone. Tests look the id up afterwards to see
        // whether the file was unloaded.
        m_Asset = asset->GetInstanceID();

        Ref<SceneObject> object = SceneObject::Create(S("Level"));
        // Inactive, so nothing is built until the test either activates the object, which builds
        // on start, or calls Build itself and sees the exception directly.
        object->SetActive(false);
        Ref<LevelSceneBuilder> builder = object->AddComponent<LevelSceneBuilder>();
        builder->dataSource = managed::New<Game::FallbackValueSelector>(managed::String::Empty(), S(path.c_str()));
        // The order matters: a node of the file names its prefab by its index in this list.
        for (Ref<SceneObject>& prefab : prefabs)
            builder->AddPrefab(prefab);
        return builder;
    }

    Ref<SceneObject> Named(const char* name) { return SceneObject::Find(S(name)); }

    Ref<ZelvoEngine::Mesh> MeshOf(const Ref<SceneObject>& shape, const char* child)
    {
        return shape->get_transform()->Find(S(child))->get_gameObject()->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh();
    }

    int m_Files = 0;
    int32_t m_Asset = 0;
};

// A rectangle 4 wide and 2 high, made of two triangles that share the diagonal from corner 0 to
// corner 2. Its four corners also give the collider wall its four sides.
levelscenes::MeshBlock Square()
{
    return {{{0, 0}, {0, 2}, {4, 2}, {4, 0}}, {0, 1, 2, 0, 2, 3}};
}

// Six strip vertices in pairs at x = 0, 1 and 2.
levelscenes::MeshBlock Strip()
{
    // The triangles cover the first two pairs only. The texture coordinates are worked out from
    // the vertices, so the tests can still check all six.
    return {{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}}, {0, 1, 2, 2, 1, 3}};
}

// A leaf of prefab 0 followed by terrain data, which kind 1 announces. The terrain prefab
// therefore has to be the first one given to Builder.
LevelNode Shape(const char* name, levelscenes::TerrainBlock terrain)
{
    LevelNode node = Leaf(name, 0, {0, 0, 0});
    node.extraKind = 1;
    node.terrain = std::move(terrain);
    return node;
}

// Copies the writer's mesh into the managed arrays of the game's own terrain block, so that the
// same shape can be applied once from a file and once in code.
Game::TerrainBlock::MeshData MeshData(const levelscenes::MeshBlock& block)
{
    Game::TerrainBlock::MeshData mesh;
    mesh.points = managed::Array<Vector2>::New(static_cast<int32_t>(block.vertices.size()));
    for (size_t i = 0; i < block.vertices.size(); ++i)
        (*mesh.points)[static_cast<int32_t>(i)] = Vector2(block.vertices[i].x, block.vertices[i].y);
    mesh.triangles = managed::Array<int32_t>::New(static_cast<int32_t>(block.indices.size()));
    for (size_t i = 0; i < block.indices.size(); ++i)
        (*mesh.triangles)[static_cast<int32_t>(i)] = block.indices[i];
    return mesh;
}

// Compares element by element with no tolerance, which holds because both sides come from the same
// calculation. The null and length checks come first, since the loop indexes both arrays by the
// length of one.
template <class T>
void ExpectSameArray(const Ref<managed::Array<T>>& read, const Ref<managed::Array<T>>& placed, const char* what)
{
    ASSERT_TRUE(read && placed) << what;
    ASSERT_EQ(read->GetLength(), placed->GetLength()) << what;
    for (int32_t i = 0; i < read->GetLength(); ++i)
        EXPECT_EQ((*read)[i], (*placed)[i]) << what << " " << i;
}

// A leaf of prefab 0 with description text, which kind 2 announces. The text's first "Object" line
// has to name the same object as `name`, or the block applies nothing.
LevelNode Described(const char* name, std::string text)
{
    LevelNode node = Leaf(name, 0, {0, 0, 0});
    node.extraKind = 2;
    node.description = std::move(text);
    return node;
}
}  // namespace levelsceneplayertests

using namespace levelsceneplayertests;

// Descriptions set members by name, so a member can be reached only if it is listed here. The
// method entry is what lets the builder call OnDescriptionApplied by name.
MANAGED_REGISTER(levelsceneplayertests::DescribedProbe, Game::kGameImage, "", "DescribedProbe")
{
    MANAGED_FIELD(speed);
    MANAGED_FIELD(maxSpeed);
    MANAGED_FIELD(count);
    MANAGED_FIELD(flag);
    MANAGED_FIELD(label);
    MANAGED_FIELD(offset);
    MANAGED_FIELD(area);
    MANAGED_FIELD(picture);
    MANAGED_FIELD(values);
    MANAGED_FIELD(points);
    MANAGED_FIELD(messages);
    MANAGED_FIELD(sawBuilding);
    MANAGED_METHOD(OnDescriptionApplied);
}

TEST_F(LevelScenePlayerTest, AnEmptyFileSetsTheAmbientLightUnloadsTheFileAndSwitchesTheBuilderOff)
{
    // Set to zero first, so that the ones read back below must come from the build.
    ZelvoEngine::RenderSettings::set_ambientLight(ZelvoEngine::Color(0, 0, 0, 0));
    Ref<LevelSceneBuilder> builder = Builder(levelscenes::LevelSceneWriter::Write({}));
    builder->get_gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(builder->get_gameObject()->get_activeSelf()) << "built once, on start";
    const ColorRGBA ambient = GetRenderSettings()->GetAmbientLight();
    EXPECT_EQ(ambient.r, 1.0f);
    EXPECT_EQ(ambient.a, 1.0f);
    EXPECT_EQ(::Object::IDToPointer(m_Asset), nullptr) << "the file is unloaded";
    EXPECT_FALSE(LevelSceneBuilder::IsBuilding());
}

TEST_F(LevelScenePlayerTest, GroupsAndLeavesMakeObjectsWithTheirTransformsAndParents)
{
    LevelNode empty = Group("Empty", {1, 2, 3}, {});
    // Replaces the count in the node after it was made, so the file has a negative number where
    // the reader expects the number of children. The nodes after it still have to be read from the
    // right place.
    empty.childCount = -3;
    LevelNode plain = Leaf("Plain", 0, {5, 0, 0});
    // A kind that is neither terrain nor description. No extra data follows it in the file, so
    // "After" is read correctly only if the reader takes nothing more for this node.
    plain.extraKind = 7;
    plain.rotation = {0, 0, 90};
    plain.scale = {2, 3, 4};
    LevelNode after = Leaf("After", 0, {6, 0, 0});
    const std::vector<uint8_t> file =
        levelscenes::LevelSceneWriter::Write({Group("Root", {10, 0, 0}, {empty, plain, after}), Leaf("Top", 0, {0, 7, 0})});
    Ref<LevelSceneBuilder> builder = Builder(file, {PropPrefab()});
    // ThrownMessage gives an empty text when nothing was thrown, so a failure here prints the
    // builder's own error.
    ASSERT_EQ(testsupport::ThrownMessage([&] { builder->Build(); }), "");

    Ref<SceneObject> root = Named("Root");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->get_transform()->get_childCount(), 3);
    Ref<SceneObject> group = Named("Empty");
    ASSERT_TRUE(group);
    EXPECT_EQ(group->get_transform()->get_childCount(), 0) << "a negative count reads no children";
    // The stored position is taken as it is, although the parent "Root" stands at x = 10. Read as
    // a local position it would have come out as (11, 2, 3).
    EXPECT_EQ(group->get_transform()->get_position(), Vector3(1, 2, 3)) << "the world position";
    Ref<ZelvoEngine::Transform> plainClone = Named("Plain")->get_transform();
    EXPECT_EQ(plainClone->get_parent().Get(), root->get_transform().Get());
    EXPECT_EQ(plainClone->get_position(), Vector3(5, 0, 0));
    EXPECT_EQ(plainClone->get_localScale(), Vector3(2, 3, 4));
    EXPECT_NEAR(plainClone->get_eulerAngles().z, 90, 1e-3);
    ASSERT_TRUE(Named("After")) << "extra kind 7 reads nothing more";
    EXPECT_TRUE(Named("After")->GetComponent<DescribedProbe>()) << "a clone of the prefab";
    EXPECT_EQ(Named("Top")->get_transform()->get_parent().Get(), nullptr);
    EXPECT_FALSE(builder->get_gameObject()->get_activeSelf());
}

TEST_F(LevelScenePlayerTest, ATerrainBlockFillsTheMeshesMaterialLayersControlImageAndColliderWall)
{
    Ref<ZelvoEngine::Texture2D> fillTexture = ZelvoEngine::Texture2D::Create(2, 2);
    levelscenes::TerrainBlock terrain;
    terrain.fillOffset = {1, 2};
    terrain.fill = Square();
    terrain.fillColour = 0xff800040;
    terrain.fillTexture = 0;
    terrain.edge = Strip();
    // Each record gives an asset index, a size, a flag and a value. The first and third point to
    // asset 1, which is a game object and not a texture, so the layer is set but its texture ends
    // up null.
    terrain.layers = {{1, {2, 3}, true, 0.5f}, {0, {1, 1}, false, 0.25f}, {1, {4, 4}, false, 0.75f}};
    imagefiles::PNGFileDescription png;
    png.width = 3;
    png.height = 1;
    // Colour type 2 is plain RGB with three bytes a pixel, so the single row of nine bytes holds a
    // red, a green and a blue pixel. The width of 3 is how the image is recognised below.
    png.colorType = 2;
    png.rows = {{255, 0, 0, 0, 255, 0, 0, 0, 255}};
    terrain.image = imagefiles::WritePNGFile(png);
    Ref<LevelSceneBuilder> builder = Builder(levelscenes::LevelSceneWriter::Write({Shape("Ground", terrain)}), {TerrainPrefab()});
    // The position in this list is the index the file uses: 0 is the fill texture and 1 the object
    // that is no texture.
    builder->assetList->Add(fillTexture);
    builder->assetList->Add(SceneObject::Create(S("NotATexture")));
    ASSERT_EQ(testsupport::ThrownMessage([&] { builder->Build(); }), "");

    Ref<SceneObject> shape = Named("Ground");
    ASSERT_TRUE(shape);
    Ref<Game::Terrain2D> component = shape->GetComponent<Game::Terrain2D>();
    EXPECT_EQ(component->fillTextureOffset, Vector2(1, 2));

    Ref<ZelvoEngine::Mesh> fill = MeshOf(shape, "TerrainFill");
    ASSERT_EQ(fill->get_vertexCount(), 4);
    // Corner 2 is (4, 2), the offset (1, 2) and the prefab's texture size (2, 4), which gives ((4
    // - 1) / 2, (2 - 2) / 4) = (1.5, 0).
    EXPECT_EQ((*fill->get_uv())[2], Vector2(1.5f, 0)) << "(x - offset) / scale";
    EXPECT_EQ(fill->get_triangles()->GetLength(), 6);
    Ref<ZelvoEngine::Material> material = managed::Cast<ZelvoEngine::Material>(
        shape->get_transform()->Find(S("TerrainFill"))->get_gameObject()->get_renderer()->get_sharedMaterial());
    ASSERT_TRUE(material);
    // The null device runs no fill shader, so the material keeps no colour: the conversion is
    // checked on its own.
    const ZelvoEngine::Color colour = LevelSceneBuilder::FillColourOf(0xff800040);
    EXPECT_EQ(colour.r, 255 * 0.003921569f);
    EXPECT_EQ(colour.g, 128 * 0.003921569f);
    EXPECT_EQ(colour.b, 0.0f);
    EXPECT_EQ(colour.a, 64 * 0.003921569f);

    Ref<ZelvoEngine::Mesh> edge = MeshOf(shape, "TerrainSurface");
    // Both vertices of a pair share their coordinates: x is the length along the strip so far and
    // y the number of the pair. The pairs here are one unit apart, so the two are equal.
    const std::vector<Vector2> stripUv = {{0, 0}, {0, 0}, {1, 1}, {1, 1}, {2, 2}, {2, 2}};
    ASSERT_EQ(edge->get_vertexCount(), 6);
    for (int32_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ((*edge->get_uv())[i], stripUv[static_cast<size_t>(i)]) << "strip vertex " << i;
        // The second set repeats the length and tells the two sides of the strip apart: 1 on the
        // first vertex of a pair, 0 on the second.
        EXPECT_EQ((*edge->get_uv2())[i], Vector2(stripUv[static_cast<size_t>(i)].x, i % 2 == 0 ? 1.0f : 0.0f)) << "strip vertex " << i;
    }
    EXPECT_FLOAT_EQ((*edge->get_vertices())[0].z, -0.01f);

    // Three records meet the prefab's five layers, so layers 0 to 2 are overwritten and layers 3
    // and 4 keep their 13 and 14.
    ASSERT_EQ(component->layers->get_Count(), 5);
    Ref<Game::TerrainTextureLayer> first = component->layers->get_Item(0);
    EXPECT_EQ(first->texture.Get(), nullptr) << "asset 1 is not a texture";
    EXPECT_EQ(first->size, Vector2(2, 3));
    EXPECT_TRUE(first->shaderFlag);
    EXPECT_EQ(component->layers->get_Item(1)->texture.Get(), fillTexture.Get());
    EXPECT_EQ(component->layers->get_Item(2)->shaderValue, 0.75f);
    EXPECT_EQ(component->layers->get_Item(3)->shaderValue, 13.0f) << "layers past the records stay";
    EXPECT_EQ(component->layers->get_Item(4)->shaderValue, 14.0f);

    // One control texture serves four layers, so five layers need two. The file's image takes the
    // first place.
    ASSERT_EQ(component->surfaceBuilder->controlTextures->get_Count(), 2) << "the loaded one and one made for layer 4";
    Ref<ZelvoEngine::Texture2D> control = managed::Cast<ZelvoEngine::Texture2D>(component->surfaceBuilder->controlTextures->get_Item(0));
    EXPECT_EQ(control->get_width(), 3) << "the decoded image";

    Ref<ZelvoEngine::GameObject> colliderChild = shape->get_transform()->Find(S("TerrainCollider"))->get_gameObject();
    Ref<ZelvoEngine::Mesh> wall = colliderChild->GetComponent<ZelvoEngine::MeshCollider>()->get_sharedMesh();
    // Two vertices for each of the four corners of the fill, and two triangles for each of its
    // four sides: 8 vertices and 4 x 6 = 24 indices.
    ASSERT_EQ(wall->get_vertexCount(), 8);
    Ref<managed::Array<int32_t>> indices = wall->get_triangles();
    ASSERT_EQ(indices->GetLength(), 24);
    // Corner 3 owns vertices 6 and 7 and corner 0 owns 0 and 1, so the fourth quad, at indices 18
    // to 23, has to wrap round to the start.
    const int32_t lastQuad[6] = {6, 7, 0, 0, 7, 1};
    for (int32_t i = 0; i < 6; ++i)
        EXPECT_EQ((*indices)[18 + i], lastQuad[i]) << "the last quad closes the loop";
    EXPECT_EQ(colliderChild->get_layer(), ZelvoEngine::LayerMask::NameToLayer(S("Ground")));
}

// Only complete vertex pairs advance along the strip: the first pair and a lone last vertex keep
// (0, 0). Nodes 5 and then 10 apart, each with its outer point one below.
TEST_F(LevelScenePlayerTest, AStoredEdgeStripTexturesItsPairsByLengthAndLeavesALoneLastVertexAtZero)
{
    // The inner nodes are (0, 0), (3, 4), (9, 12) and (15, 20). The steps are 5, 10 and 10 long,
    // so the lengths along the strip are 0, 5, 15 and 25, the x values expected below.
    const std::vector<levelscenes::Point2> band = {{0, 0}, {0, -1}, {3, 4}, {3, 3}, {9, 12}, {9, 11}, {15, 20}, {15, 19}};
    struct Case
    {
        int32_t vertices;
        std::vector<Vector2> uvs;
    };
    const std::vector<Case> cases = {
        {3, {{0, 0}, {0, 0}, {0, 0}}},
        {4, {{0, 0}, {0, 0}, {5, 1}, {5, 1}}},
        {7, {{0, 0}, {0, 0}, {5, 1}, {5, 1}, {15, 2}, {15, 2}, {0, 0}}},
        {8, {{0, 0}, {0, 0}, {5, 1}, {5, 1}, {15, 2}, {15, 2}, {25, 3}, {25, 3}}},
    };
    std::vector<LevelNode> shapes;
    std::vector<std::string> names;
    for (const Case& strip : cases)
    {
        levelscenes::TerrainBlock terrain;
        terrain.fill = Square();
        // Takes the first vertices of the band, so the four strips share their beginning and
        // differ in length alone. An odd count leaves the last vertex without a partner.
        terrain.edge.vertices.assign(band.begin(), band.begin() + strip.vertices);
        terrain.hasCollider = false;
        names.push_back("Strip" + std::to_string(strip.vertices));
        shapes.push_back(Shape(names.back().c_str(), terrain));
    }
    Ref<LevelSceneBuilder> builder = Builder(levelscenes::LevelSceneWriter::Write(shapes), {TerrainPrefab()});
    // An asset index outside the list ends the build, so the list needs an entry for the fill to
    // point at. An object that is no texture will do, since this test looks at the edge alone.
    builder->assetList->Add(SceneObject::Create(S("NoFillTexture")));
    ASSERT_EQ(testsupport::ThrownMessage([&] { builder->Build(); }), "");

    for (size_t c = 0; c < cases.size(); ++c)
    {
        Ref<SceneObject> shape = Named(names[c].c_str());
        ASSERT_TRUE(shape) << names[c];
        Ref<ZelvoEngine::Mesh> edge = MeshOf(shape, "TerrainSurface");
        const int32_t count = cases[c].vertices;
        ASSERT_EQ(edge->get_vertexCount(), count) << names[c];
        for (int32_t i = 0; i < count; ++i)
        {
            const Vector2 uv = cases[c].uvs[static_cast<size_t>(i)];
            // Depends on the vertex's place alone, so a lone last vertex still gets it: vertex 2
            // of the three-vertex strip has (0, 0) in the first set and (0, 1) in the second.
            const float red = i % 2 == 0 ? 1.0f : 0.0f;
            EXPECT_EQ((*edge->get_uv())[i], uv) << names[c] << " vertex " << i;
            EXPECT_EQ((*edge->get_uv2())[i], Vector2(uv.x, red)) << names[c] << " vertex " << i;
        }
    }
}

// Sends the same shape through both ways in: written to a file and read by Build, and handed to
// ApplyTerrain as a block on a clone of the same prefab. A change to one way that misses the other
// shows up as differing meshes.
TEST_F(LevelScenePlayerTest, ATerrainBlockAppliedInCodeGivesTheSameTerrainAsTheFile)
{
    levelscenes::TerrainBlock written;
    written.fillOffset = {1, 2};
    written.fill = Square();
    written.edge = Strip();
    written.layers = {{1, {2, 3}, true, 0.5f}};
    Ref<SceneObject> prefab = TerrainPrefab();
    Ref<LevelSceneBuilder> builder = Builder(levelscenes::LevelSceneWriter::Write({Shape("FromFile", written)}), {prefab});
    builder->assetList->Add(SceneObject::Create(S("NotATexture")));
    Ref<ZelvoEngine::Texture2D> texture = ZelvoEngine::Texture2D::Create(2, 2);
    builder->assetList->Add(texture);
    ASSERT_EQ(testsupport::ThrownMessage([&] { builder->Build(); }), "");

    Game::TerrainBlock block;
    block.fillOffset = Vector2(1, 2);
    block.fill = MeshData(Square());
    block.edge = MeshData(Strip());
    block.layers = {{1, Vector2(2, 3), true, 0.5f}};
    Ref<SceneObject> placed = managed::As<SceneObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    // The block names its layer texture by index into this builder's asset list, so the list
    // filled for the file serves here as well: index 1 is the texture.
    ASSERT_EQ(testsupport::ThrownMessage([&] { builder->ApplyTerrain(placed, block); }), "");

    Ref<SceneObject> read = Named("FromFile");
    ASSERT_TRUE(read);
    for (const char* child : {"TerrainFill", "TerrainSurface"})
    {
        Ref<ZelvoEngine::Mesh> fromFile = MeshOf(read, child);
        Ref<ZelvoEngine::Mesh> inCode = MeshOf(placed, child);
        // Both pieces are clones of one prefab. If they shared a mesh, the later one would
        // overwrite the earlier one, and the comparisons below would pass without proving
        // anything.
        ASSERT_NE(fromFile.Get(), inCode.Get()) << child << ": each piece has a mesh of its own";
        ExpectSameArray(fromFile->get_vertices(), inCode->get_vertices(), child);
        ExpectSameArray(fromFile->get_uv(), inCode->get_uv(), child);
        ExpectSameArray(fromFile->get_triangles(), inCode->get_triangles(), child);
    }
    const auto wall = [](const Ref<SceneObject>& shape) {
        return shape->get_transform()->Find(S("TerrainCollider"))->GetComponent<ZelvoEngine::MeshCollider>()->get_sharedMesh();
    };
    ExpectSameArray(wall(read)->get_vertices(), wall(placed)->get_vertices(), "collider wall");
    ExpectSameArray(wall(read)->get_triangles(), wall(placed)->get_triangles(), "collider wall");
    Ref<Game::TerrainTextureLayer> layer = placed->GetComponent<Game::Terrain2D>()->layers->get_Item(0);
    EXPECT_EQ(layer->texture.Get(), texture.Get());
    EXPECT_EQ(layer->size, Vector2(2, 3));
    EXPECT_TRUE(layer->shaderFlag);
    EXPECT_EQ(layer->shaderValue, 0.5f);
    EXPECT_EQ(placed->GetComponent<Game::Terrain2D>()->fillTextureOffset, Vector2(1, 2));
}

TEST_F(LevelScenePlayerTest, MoreLayerRecordsAppendLayersAndNoImageOrColliderLeavesThoseOut)
{
    levelscenes::TerrainBlock terrain;
    terrain.fill = Square();
    terrain.edge = Strip();
    // Seven equal records for a prefab with five layers: the first five overwrite what is there
    // and two more are added, so index 6 is the last appended one.
    terrain.layers.assign(7, {0, {1, 1}, false, 0.5f});
    terrain.hasCollider = false;
    Ref<LevelSceneBuilder> builder = Builder(levelscenes::LevelSceneWriter::Write({Shape("Ground", terrain)}), {TerrainPrefab()});
    Ref<ZelvoEngine::Texture2D> texture = ZelvoEngine::Texture2D::Create(2, 2);
    builder->assetList->Add(texture);
    ASSERT_EQ(testsupport::ThrownMessage([&] { builder->Build(); }), "");
    // Gives the removal of the collider child a frame to take effect before the test looks for it.
    RunFrames(1);

    Ref<Game::Terrain2D> component = Named("Ground")->GetComponent<Game::Terrain2D>();
    ASSERT_EQ(component->layers->get_Count(), 7);
    EXPECT_EQ(component->layers->get_Item(6)->texture.Get(), texture.Get());
    EXPECT_EQ(component->layers->get_Item(6)->shaderValue, 0.5f);
    EXPECT_EQ(component->surfaceBuilder->controlTextures->get_Count(), 2) << "no image leaves the start-up's textures, one per four of the prefab's five layers";
    EXPECT_FALSE(Named("Ground")->get_transform()->Find(S("TerrainCollider"))) << "the collider child is removed";
}

TEST_F(LevelScenePlayerTest, DescriptionsSetMembersByNameOnComponentsAndChildren)
{
    // Tabs give the nesting: components under an object, members under a component, parts of a
    // value under the member. The type name may carry a namespace, and deeper lines that a value
    // does not need, such as those under "label" and "picture", are passed over. "picture = 0" is
    // an index into the asset list.
    const std::string text =
        "Object Prop\n"
        "\tComponent Game.Levels.DescribedProbe\n"
        "\t\tfloat speed = 2.5\n"
        "\t\tfloat max Speed = 3\n"
        "\t\tint count = -4\n"
        "\t\tbool flag = \n"
        "\t\tstring label = \"named\"\n"
        "\t\t\tignored line\n"
        "\t\tVector3 offset\n"
        "\t\t\tfloat y = 9\n"
        "\t\tBounds area\n"
        "\t\t\tVector3 m_Center\n"
        "\t\t\t\tfloat x = 1\n"
        "\t\t\tVector3 m_Extent\n"
        "\t\t\t\tfloat z = 2\n"
        "\t\tPPtr picture = 0\n"
        "\t\t\tint m_FileID = 0\n"
        "\t\tList points\n"
        "\t\t\tint size = 1\n"
        "\t\t\tElement 0\n"
        "\t\t\t\tGeneric data\n"
        "\t\t\t\tfloat x = 6\n"
        "\tComponent Transform\n"
        "\t\tVector3 localPosition\n"
        "\t\t\tfloat y = 4\n"
        "\tComponent Camera\n"
        "\t\tColor backgroundColor\n"
        "\t\t\tfloat r = 0.5\n"
        "\t\t\tfloat a = 1\n"
        "\t\tfloat orthographicSize = 7\n"
        "\tComponent BoxCollider\n"
        "\t\tVector3 size\n"
        "\t\t\tfloat x = 3\n"
        "\tObject Arm\n"
        "\t\tComponent DescribedProbe\n"
        "\t\t\tint count = 8\n";
    Ref<SceneObject> prefab = PropPrefab();
    // Differs from zero on x and z, so the check below can show that the clone's position comes
    // from the node and the description and not from the prefab.
    prefab->get_transform()->set_localPosition(Vector3(1, 0, 5));
    // Two nodes against a described size of 1, so that the list has to lose one. The first one is
    // then changed through its members.
    prefab->GetComponent<DescribedProbe>()->points->Add(managed::New<Game::TerrainNode>(1.0f, 1.0f));
    prefab->GetComponent<DescribedProbe>()->points->Add(managed::New<Game::TerrainNode>(2.0f, 2.0f));
    Ref<LevelSceneBuilder> builder = Builder(levelscenes::LevelSceneWriter::Write({Described("Prop", text)}), {prefab});
    Ref<ZelvoEngine::Texture2D> picture = ZelvoEngine::Texture2D::Create(2, 2);
    builder->assetList->Add(picture);
    // The German locale writes numbers with a comma, so a reader that followed the locale would
    // not get 2.5 from "2.5". Where that locale is not installed, setlocale changes nothing. The
    // error is kept and checked only after the locale is put back, because a failing ASSERT leaves
    // the test at once.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    const std::string error = testsupport::ThrownMessage([&] { builder->Build(); });
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_EQ(error, "");

    Ref<SceneObject> prop = Named("Prop");
    ASSERT_TRUE(prop);
    Ref<DescribedProbe> probe = prop->GetComponent<DescribedProbe>();
    EXPECT_EQ(probe->speed, 2.5f) << "a point is the decimal mark";
    EXPECT_EQ(probe->maxSpeed, 3.0f) << "a name in two words";
    EXPECT_EQ(probe->count, -4);
    EXPECT_FALSE(probe->flag) << "an empty value is not the true word";
    EXPECT_EQ(probe->label->ToUtf8(), "named");
    EXPECT_EQ(probe->offset, Vector3(1, 9, 3));
    EXPECT_EQ(probe->area.center, Vector3(1, 0, 0));
    EXPECT_EQ(probe->area.extents, Vector3(0, 0, 2));
    EXPECT_EQ(probe->picture.Get(), picture.Get());
    ASSERT_EQ(probe->points->get_Count(), 1) << "cut to the size";
    EXPECT_EQ(probe->points->get_Item(0)->x, 6.0f);
    EXPECT_EQ(probe->messages, 1);
    EXPECT_TRUE(probe->sawBuilding) << "told while the nodes are read";
    EXPECT_FALSE(LevelSceneBuilder::IsBuilding());

    EXPECT_EQ(prop->get_transform()->get_localPosition(), Vector3(0, 4, 0)) << "the clone was placed at 0; y given";
    // Reads the colour from the engine's own camera object, found by the instance id, to show that
    // the value got through to the engine.
    const ColorRGBA background =
        static_cast<::Camera*>(::Object::IDToPointer(prop->GetComponent<ZelvoEngine::Camera>()->GetInstanceID()))->GetBackgroundColor();
    EXPECT_EQ(background.r, 0.5f);
    EXPECT_EQ(background.g, 0.0f) << "from the zero colour, not the current one";
    EXPECT_EQ(background.a, 1.0f);
    EXPECT_EQ(prop->GetComponent<ZelvoEngine::Camera>()->get_orthographicSize(), 7.0f);
    // Only x is described; y and z keep the collider's size of 1.
    EXPECT_EQ(prop->GetComponent<ZelvoEngine::BoxCollider>()->get_size(), Vector3(3, 1, 1));
    // The nested "Object Arm" block goes to the child's probe, while the prop's own probe keeps
    // the -4 from its own block.
    EXPECT_EQ(prop->get_transform()->Find(S("Arm"))->GetComponent<DescribedProbe>()->count, 8);
}

// The line is split at every single space. Two words are a type and a name; three are refused;
// with four the third has to be "="; with more, the words after the type are joined into the name
// up to a "=", and the last word is the value. Two spaces in a row make an empty word, so "float
// speed" counts as three and is refused, while "float  speed = 1" counts as five and passes.
TEST_F(LevelScenePlayerTest, TypedLinesSplitAtSingleSpacesIntoTypeNameAndValue)
{
    struct Case
    {
        const char* line;
        bool accepted;
        const char* type;
        const char* name;
        const char* value; // null: the line has no value
    };
    const Case cases[] = {
        {"Generic data", true, "Generic", "data", nullptr},
        {"float speed = 2.5", true, "float", "speed", "2.5"},
        {"bool flag = ", true, "bool", "flag", ""},
        {"float max Speed = 3", true, "float", "maxSpeed", "3"},
        {"int a b c = 1 2", true, "int", "abc", "2"},
        {"int a b c d", true, "int", "abcd", "d"},
        {"float", false, "", "", nullptr},
        {"float speed 2.5", false, "", "", nullptr},
        {"float speed is 2.5", false, "", "", nullptr},
        {"float  speed", false, "", "", nullptr},
        {"float  speed = 1", true, "float", "speed", "1"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        auto reader = managed::New<Game::ComponentTextReader>(S(c.line), nullptr);
        Ref<Game::DescriptionLine> line = reader->ReadTypedLine();
        ASSERT_EQ(static_cast<bool>(line), c.accepted);
        if (!line)
            continue;
        EXPECT_EQ(line->lineType->ToUtf8(), c.type);
        EXPECT_EQ(line->memberName->ToUtf8(), c.name);
        // Tells a missing value from an empty one: "Generic data" has none, while "bool flag = "
        // ends in a space and so has an empty last word as its value.
        ASSERT_EQ(static_cast<bool>(line->valueText), c.value != nullptr);
        if (c.value != nullptr)
        {
            EXPECT_EQ(line->valueText->ToUtf8(), c.value);
        }
    }
}

TEST_F(LevelScenePlayerTest, ADescriptionWithAByteOrderMarkAndCarriageReturnsIsReadWhole)
{
    // A UTF-8 name, lines ending in CR LF, and a last line without an end.
    const std::string text = "\xEF\xBB\xBFObject St\xC3\xBCtze\r\n\tComponent DescribedProbe\r\n\t\tint count = 5\r\n"
                             "\t\tstring label = \"\xC3\xA4\"\r\n\t\t\tignored\r\n\t\tfloat speed = 1.5";
    // The node has the same UTF-8 name as the text's first line. The block applies only if the
    // byte order mark before "Object" and the carriage return after the name are kept out of the
    // comparison.
    Ref<LevelSceneBuilder> builder = Builder(levelscenes::LevelSceneWriter::Write({Described("St\xC3\xBCtze", text)}), {PropPrefab()});
    ASSERT_EQ(testsupport::ThrownMessage([&] { builder->Build(); }), "");

    Ref<SceneObject> prop = Named("St\xC3\xBCtze");
    ASSERT_TRUE(prop);
    Ref<DescribedProbe> probe = prop->GetComponent<DescribedProbe>();
    EXPECT_EQ(probe->count, 5);
    EXPECT_EQ(probe->label->ToUtf8(), "\xC3\xA4");
    // This is the line without an end, so the last number is read although no line break follows
    // it.
    EXPECT_EQ(probe->speed, 1.5f);
    EXPECT_EQ(probe->messages, 1);
}

TEST_F(LevelScenePlayerTest, ValueListsAreCutThenFilledAndGrownWithDefaults)
{
    Ref<SceneObject> object = PropPrefab();
    // The descriptions below begin with "Object P", and a block for another name is not applied.
    object->set_name(S("P"));
    Ref<DescribedProbe> probe = object->GetComponent<DescribedProbe>();
    for (int32_t i = 0; i < 5; ++i)
        probe->values->Add(10 + i);
    auto apply = [&](const std::string& text) {
        Game::ComponentDescription::Apply(object, managed::New<Game::ComponentTextReader>(S(text.c_str()), nullptr));
    };
    // The list starts as 10 to 14. The size cuts it to 10 and 11, and then element 1 is set to 7,
    // leaving 10 and 7.
    apply("Object P\n\tComponent DescribedProbe\n\t\tList values\n\t\t\tint size = 2\n\t\t\tElement 1\n\t\t\t\tint data = 7\n");
    ASSERT_EQ(probe->values->get_Count(), 2);
    EXPECT_EQ(probe->values->get_Item(0), 10);
    EXPECT_EQ(probe->values->get_Item(1), 7);

    probe->values->Clear();
    // Element 4 lies beyond an empty list. The gap is not filled up to index 4: a single default
    // is added and the value follows it, so the list has two entries and not five.
    apply("Object P\n\tComponent DescribedProbe\n\t\tList values\n\t\t\tint size = 0\n\t\t\tElement 4\n\t\t\t\tint data = 5\n");
    ASSERT_EQ(probe->values->get_Count(), 2) << "one default, then the value";
    EXPECT_EQ(probe->values->get_Item(0), 0);
    EXPECT_EQ(probe->values->get_Item(1), 5);

    probe->count = 1;
    apply("Object Other\n\tComponent DescribedProbe\n\t\tint count = 3\n");
    EXPECT_EQ(probe->count, 1) << "a block for another object applies nothing";
    // "GameObject" is not a component type, so reading stops there. The valid block for the probe
    // that follows is not reached, and its count stays 1.
    apply("Object P\n\tComponent GameObject\n\t\tint count = 3\n\tComponent DescribedProbe\n\t\tint count = 3\n");
    EXPECT_EQ(probe->count, 1) << "the walk ends under a type that is no component";
    EXPECT_FALSE(object->GetComponent(S("GameObject")));
}

TEST_F(LevelScenePlayerTest, BadFilesEndTheBuildWithAnErrorAndClearTheBuildingFlag)
{
    using levelscenes::LevelSceneWriter;
    levelscenes::TerrainBlock terrain;
    terrain.fill = Square();
    terrain.edge = Strip();
    levelscenes::TerrainBlock badImage = terrain;
    badImage.image = std::vector<uint8_t>{1, 2, 3};
    levelscenes::TerrainBlock badTexture = terrain;
    badTexture.fillTexture = 5;
    // One root node whose child count is 32767, and then the file ends. The count has to be
    // refused or run into the end of the data.
    LevelSceneWriter hugeCount;
    hugeCount.Int32(1);
    hugeCount.Int16(0x7fff);
    // A node that is well formed up to its terrain: no children, a name, prefab 0, three vectors
    // for the transform, kind 1 and the fill offset. The vertex count that follows is the largest
    // 32-bit number, with no vertices after it.
    LevelSceneWriter hugeVertices;
    hugeVertices.Int32(1);
    hugeVertices.Int16(0);
    hugeVertices.String("Ground");
    hugeVertices.Int16(0);
    for (int i = 0; i < 3; ++i)
        hugeVertices.Vector3({1, 1, 1});
    hugeVertices.Int8(1);
    hugeVertices.Float(0);
    hugeVertices.Float(0);
    hugeVertices.Int32(0x7fffffff);
    std::vector<uint8_t> truncated = LevelSceneWriter::Write({Shape("Ground", terrain)});
    truncated.resize(truncated.size() - 3);
    std::vector<uint8_t> deep = LevelSceneWriter::Write({Leaf("Leaf", 0, {0, 0, 0})});
    // Wraps the leaf in 100 groups from the inside out. The first four bytes are the number of
    // root nodes; they are moved back to the front each time, and the new group's header goes
    // between them and the old nodes.
    for (int i = 0; i < 100; ++i)
        deep = [&] {
            LevelSceneWriter writer;
            writer.Int16(1);
            writer.String("g");
            writer.Vector3({0, 0, 0});
            std::vector<uint8_t> bytes = writer.Written();
            bytes.insert(bytes.end(), deep.begin() + 4, deep.end());
            bytes.insert(bytes.begin(), deep.begin(), deep.begin() + 4);
            return bytes;
        }();

    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
    };
    // The description rows fail in different ways. "float depth =" has no space after the sign and
    // so splits into three words, a form the reader refuses; "1,5" is a proper line whose number
    // does not parse; "Bounds b" ends where its parts should follow.
    const std::vector<Case> cases = {
        {"a short file", {1, 0}},
        {"a prefab index outside the list", LevelSceneWriter::Write({Leaf("Far", 3, {0, 0, 0})})},
        {"an asset index outside the list", LevelSceneWriter::Write({Shape("Ground", badTexture)})},
        {"an image that does not decode", LevelSceneWriter::Write({Shape("Ground", badImage)})},
        {"a child count larger than the file", hugeCount.Written()},
        {"a vertex count larger than the file", hugeVertices.Written()},
        {"a file cut inside a terrain", truncated},
        {"groups nested too deep", deep},
        {"a malformed description line", LevelSceneWriter::Write({Described("Ground", "Object Ground\n\tComponent Camera\n\t\tfloat depth =\n")})},
        {"a number that does not parse", LevelSceneWriter::Write({Described("Ground", "Object Ground\n\tComponent Camera\n\t\tfloat depth = 1,5\n")})},
        {"a missing child", LevelSceneWriter::Write({Described("Ground", "Object Ground\n\tObject Nobody\n")})},
        {"a reference outside the asset list", LevelSceneWriter::Write({Described("Ground", "Object Ground\n\tComponent Camera\n\t\tPPtr targetTexture = 9\n")})},
        {"a description cut short", LevelSceneWriter::Write({Described("Ground", "Object Ground\n\tComponent Camera\n\t\tBounds b\n")})},
    };
    for (const Case& bad : cases)
    {
        Ref<LevelSceneBuilder> builder = Builder(bad.file, {TerrainPrefab()});
        // Build is called directly, so the exception reaches the test. On start it would end up in
        // the script error report, as the next test shows.
        EXPECT_MANAGED_THROW(builder->Build(), managed::Exception) << bad.what;
        EXPECT_FALSE(LevelSceneBuilder::IsBuilding()) << bad.what;
        // Unloading the file and switching the builder off belong to a successful build. After an
        // error the file remains available.
        EXPECT_NE(::Object::IDToPointer(m_Asset), nullptr) << bad.what << ": the file stays loaded";
    }
}

TEST_F(LevelScenePlayerTest, AFailedBuildIsReportedAndTheNextLevelStillBuilds)
{
    // The file asks for prefab 3 and the builder has no prefabs at all.
    Ref<LevelSceneBuilder> failing = Builder(levelscenes::LevelSceneWriter::Write({Leaf("Far", 3, {0, 0, 0})}));
    failing->get_gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(m_Log.Contains("prefab 3")) << "the error reaches the script error report";
    EXPECT_TRUE(failing->get_gameObject()->get_activeSelf()) << "a failed builder stays on";
    EXPECT_FALSE(LevelSceneBuilder::IsBuilding());

    // The building flag is static and shared by all builders, so a flag left set by the failed one
    // would still be seen here. This build runs to its end and switches its own builder off.
    Ref<LevelSceneBuilder> next = Builder(levelscenes::LevelSceneWriter::Write({Leaf("Near", 0, {0, 0, 0})}), {PropPrefab()});
    next->get_gameObject()->SetActive(true);
    RunFrames(1);
    EXPECT_TRUE(Named("Near"));
    EXPECT_FALSE(next->get_gameObject()->get_activeSelf());
}

// The map gives each prefab its index in the list, so a prefab listed twice would have two.
// AddPrefab accepts the repeat, and the error comes when the map is made.
TEST_F(LevelScenePlayerTest, ThePrefabIndexMapRefusesAPrefabListedTwice)
{
    Ref<SceneObject> a = PropPrefab();
    Ref<SceneObject> b = PropPrefab();
    // The file has no bytes, which is fine here because the builder is never started: the map is
    // made from the prefab list alone.
    Ref<LevelSceneBuilder> builder = Builder({}, {a, b});
    auto map = builder->GetPrefabIndexMap();
    EXPECT_EQ(map->get_Item(b), 1);
    builder->AddPrefab(a);
    EXPECT_MANAGED_THROW(builder->GetPrefabIndexMap(), managed::ArgumentException);
}
