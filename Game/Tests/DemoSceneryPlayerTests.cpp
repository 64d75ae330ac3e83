// The demo level's generated scenery: the committed description holds exactly what the scenery
// writer makes (the stamped ground with its grass strip and the bushes' meshes), the game's slopes
// and ramps and the other demo levels' grounds carry the grass strips of their nodes, and the hill
// is the low one the level wants.
// DEMO_SCENERY_OUT=<file> writes the writer's JSON to that file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Framework/GameTags.h"
#include "Game/Tests/GamePlayer.h"
#include "TestSupport/GameMachine/DemoSceneryWriter.h"
#include "tools/SceneCompiler/SceneValue.h"

namespace demosceneryplayertests
{
using managed::Ref;

// The first list item whose member `key` is the string `value`.
const SceneValue* ItemWith(const SceneValue* list, const std::string& key, const std::string& value)
{
    // A missing list counts as one without a match, so the result of a failed lookup can be passed
    // straight in.
    if (list == nullptr)
        return nullptr;
    // Items that lack the member are passed over, not taken as an error.
    for (const SceneValue& item : list->items)
        if (const SceneValue* member = item.Find(key); member != nullptr && member->text == value)
            return &item;
    return nullptr;
}

// Follows the keys downwards, one member at a time. Once a key is missing the value stays null
// through the remaining keys, so a caller asks for a whole path and tests the result once.
const SceneValue* Path(const SceneValue* value, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        value = value != nullptr ? value->Find(key) : nullptr;
    return value;
}

// Equal trees, numbers compared as the floats the compiler stores.
void ExpectSame(const SceneValue& written, const SceneValue& committed, const std::string& where)
{
    // Numbers are settled before the kinds are compared, so two numbers of different kinds can
    // still be equal. Narrowing to float lets 0.1 match 0.100000001, which is the same float.
    if (written.IsNumber())
    {
        ASSERT_TRUE(committed.IsNumber()) << where;
        EXPECT_EQ(static_cast<float>(written.AsDouble()), static_cast<float>(committed.AsDouble())) << where;
        return;
    }
    ASSERT_EQ(written.kind, committed.kind) << where;
    EXPECT_EQ(written.text, committed.text) << where;
    // The sizes must agree before the loop uses one index for both lists. A failed ASSERT leaves
    // only this call, so the caller goes on to compare the neighbouring items and members.
    ASSERT_EQ(written.items.size(), committed.items.size()) << where;
    for (size_t i = 0; i < written.items.size(); ++i)
        ExpectSame(written.items[i], committed.items[i], where + "/" + std::to_string(i));
    // Members are matched by key, so their order does not matter, and the committed side may carry
    // members that the writer does not make.
    for (const SceneMember& member : written.members)
    {
        const SceneValue* other = committed.Find(member.key);
        ASSERT_NE(other, nullptr) << where << "/" << member.key;
        ExpectSame(member.value, *other, where + "/" + member.key);
    }
}

// A tag's value on a game object of the description: 20000 and its place in the tag manager's list.
int64_t DemoTag(const SceneValue& description, const std::string& tag)
{
    const SceneValue* tags = Path(ItemWith(description.Find("mainData")->Find("objects"), "class", "TagManager"), {"fields", "tags"});
    // The place counts from zero: the third tag of the list gives 20002.
    for (size_t i = 0; tags != nullptr && i < tags->items.size(); ++i)
        if (tags->items[i].text == tag)
            return 20000 + static_cast<int64_t>(i);
    // TagOf also gives -1 for an object without a tag, so the two could compare equal; the failure
    // added here keeps the test from passing in that case.
    ADD_FAILURE() << "no tag " << tag;
    return -1;
}

int64_t TagOf(const SceneValue& gameObject)
{
    const SceneValue* tag = Path(&gameObject, {"fields", "m_Tag"});
    return tag != nullptr ? tag->integer : -1;
}

// A text that does not parse is recorded as a failure with the parser's reason, but the test goes
// on with whatever value was filled in. The lookups that follow therefore have to cope with
// missing members.
SceneValue Parsed(const std::string& text, const std::string& name)
{
    SceneValue value;
    std::string error;
    EXPECT_TRUE(ParseSceneValue(text, name, value, error)) << error;
    return value;
}

SceneValue ParsedFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return Parsed(text.str(), path);
}

// A null mesh or one without vertices gives an empty list, and entries that do not have exactly
// two coordinates are left out.
std::vector<ZelvoEngine::Vector2> PointsOf(const SceneValue* mesh)
{
    std::vector<ZelvoEngine::Vector2> points;
    if (const SceneValue* vertices = Path(mesh, {"vertices"}))
        for (const SceneValue& point : vertices->items)
            if (point.items.size() == 2)
                points.emplace_back(static_cast<float>(point.items[0].AsDouble()), static_cast<float>(point.items[1].AsDouble()));
    return points;
}

// A small terrain piece of the game's levels: its name, its nodes (the node side of its stored
// strip), the bounding box of its fill and its stored strip.
struct TerrainPiece
{
    std::string name;
    std::vector<ZelvoEngine::Vector2> nodes;
    ZelvoEngine::Rect bounds;
    // Points into the parsed description and owns nothing, so that SceneValue must outlive the
    // piece.
    const SceneValue* edge = nullptr;
};

std::vector<TerrainPiece> PiecesOf(const SceneValue& game)
{
    std::vector<TerrainPiece> pieces;
    const SceneValue* shared = game.Find("sharedAssets");
    if (shared == nullptr || shared->items.empty())
        return pieces;
    // The pieces come out in the order of these ids and, within one id, in the order of its roots.
    // The number in a piece's name is the root's index, counting the roots without a terrain block
    // too.
    for (const char* id : {"demoScenery2", "demoScenery3", "demoScenery4"})
    {
        const SceneValue* roots = Path(ItemWith(shared->items[0].Find("objects"), "id", id), {"fields", "m_Script", "levelScene", "roots"});
        for (size_t i = 0; roots != nullptr && i < roots->items.size(); ++i)
        {
            const SceneValue* terrain = roots->items[i].Find("terrain");
            if (terrain == nullptr)
                continue;
            TerrainPiece piece;
            piece.name = std::string(id) + "/" + std::to_string(i);
            piece.edge = terrain->Find("edge");
            const std::vector<ZelvoEngine::Vector2> strip = PointsOf(piece.edge);
            // The strip's vertices alternate between its two sides with the node side first: from
            // eight points, those at 0, 2, 4 and 6 become the four nodes.
            for (size_t k = 0; k < strip.size(); k += 2)
                piece.nodes.push_back(strip[k]);
            const std::vector<ZelvoEngine::Vector2> fill = PointsOf(terrain->Find("fill"));
            // The box grows from the fill's first point and not from the origin, which could lie
            // outside the fill. Points (2, 1) and (5, 3) give lo (2, 1) and hi (5, 3); an empty
            // fill leaves both corners at the default point.
            ZelvoEngine::Vector2 lo = fill.empty() ? ZelvoEngine::Vector2() : fill[0], hi = lo;
            for (ZelvoEngine::Vector2 point : fill)
                lo = {std::fmin(lo.x, point.x), std::fmin(lo.y, point.y)}, hi = {std::fmax(hi.x, point.x), std::fmax(hi.y, point.y)};
            piece.bounds = ZelvoEngine::Rect::FromMinMax(lo.x, lo.y, hi.x, hi.y);
            pieces.push_back(piece);
        }
    }
    return pieces;
}

// The ground pieces of the other demo levels (the Scenery root's children with a terrain block):
// their nodes (the node side of the stored strip) and their stored strip, in the description.
std::vector<TerrainPiece> LevelGroundsOf(const SceneValue& description, const std::string& level)
{
    std::vector<TerrainPiece> pieces;
    const SceneValue* shared = description.Find("sharedAssets");
    if (shared == nullptr || shared->items.empty())
        return pieces;
    const SceneValue* roots = Path(ItemWith(shared->items[0].Find("objects"), "id", "levelScene"),
                                   {"fields", "m_Script", "levelScene", "roots"});
    // The grounds lie one level deeper than the pieces of PiecesOf: a root is found by its name
    // and its children are searched. If that root is missing the loop does not run and the list
    // stays empty.
    const SceneValue* scenery = Path(ItemWith(roots, "name", "Scenery"), {"children"});
    for (size_t i = 0; scenery != nullptr && i < scenery->items.size(); ++i)
    {
        const SceneValue* terrain = scenery->items[i].Find("terrain");
        if (terrain == nullptr)
            continue;
        TerrainPiece piece;
        piece.name = level + "/" + scenery->items[i].Find("name")->text;
        piece.edge = terrain->Find("edge");
        const std::vector<ZelvoEngine::Vector2> strip = PointsOf(piece.edge);
        for (size_t k = 0; k < strip.size(); k += 2)
            piece.nodes.push_back(strip[k]);
        // These grounds all take the writer's one set of bounds, where PiecesOf measures each
        // piece's own fill.
        piece.bounds = demoscenery::kGroundBounds;
        pieces.push_back(piece);
    }
    return pieces;
}

// Compiles and starts a small scene that holds just what the scenery writer needs: a terrain with
// its stamp and two shape paths with their meshes. The test then takes the running components from
// it by object name.
class DemoSceneryPlayerTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        const std::string stamp = R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "TerrainStamp.script"}}})";
        const std::string shape = R"({"class": "MonoBehaviour", "fields": {"m_Script": {"ref": "ShapeMesh.script"},
            "fillMaterial": {"ref": "leaves"}, "outlineMaterial": {"ref": "rim"}}})";
        // The ids must match the "leaves" and "rim" references in the shape component above. The
        // text is a run of objects without brackets.
        const std::string materials = R"({"class": "Material", "id": "leaves", "fields": {"m_Name": "Leaves"}},
            {"class": "Material", "id": "rim", "fields": {"m_Name": "Rim"}})";
        const std::string level = gametest::ScriptObject("Ground", "Terrain2D", R"("nodes": [])", stamp) + ", " +
                                  gametest::ScriptObject("BushA", "ShapePath", "", shape) + ", " +
                                  gametest::ScriptObject("BushB", "ShapePath", "", shape);
        // A fatal failure inside Compile would end only Compile. The wrapper ends SetUp as well,
        // so a scene that did not compile is not started.
        ASSERT_NO_FATAL_FAILURE(
            Compile(gametest::GameDescription({"Terrain2D", "TerrainStamp", "ShapePath", "ShapeMesh"}, level, {}, materials)));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
    }
};

// Makes the meshes from the running components, turns them into JSON and compares that with the
// committed descriptions. The output file is written before those comparisons, so a changed mesh
// can still be exported while the committed one differs; only the checks on the objects found and
// on the number of pieces and grounds come earlier.
TEST_F(DemoSceneryPlayerTest, TheDescriptionHoldsTheStampedGroundAndTheBushesTheWriterMakes)
{
    Ref<Game::Terrain2D> terrain = Find<Game::Terrain2D>("Ground");
    ASSERT_TRUE(terrain);
    const demoscenery::Ground ground = demoscenery::StampGround(terrain, terrain->GetComponent<Game::TerrainStamp>());
    demoscenery::Bush bushes[2];
    for (int i = 0; i < 2; ++i)
    {
        Ref<Game::ShapePath> path = Find<Game::ShapePath>(i == 0 ? "BushA" : "BushB");
        ASSERT_TRUE(path);
        bushes[i] = demoscenery::BuildBush(path, path->GetComponent<Game::ShapeMesh>(), i);
    }
    // The ids, the meshes below and the comparison loop near the end share one index: each bush's
    // fill, then its rim.
    const char* const meshIds[4] = {"bushAFill", "bushARim", "bushBFill", "bushBRim"};
    const std::string groundJson = demoscenery::GroundMeshesJson(ground);
    const std::string meshJson[4] = {
        demoscenery::MeshAssetJson(meshIds[0], bushes[0].fill), demoscenery::MeshAssetJson(meshIds[1], bushes[0].rim),
        demoscenery::MeshAssetJson(meshIds[2], bushes[1].fill), demoscenery::MeshAssetJson(meshIds[3], bushes[1].rim)};
    const std::string positionsJson[2] = {demoscenery::BushPositionsJson(bushes[0]), demoscenery::BushPositionsJson(bushes[1])};
    // The pieces keep pointers into this value, so it has to stay alive until their strips have
    // been compared.
    const SceneValue game = ParsedFile((std::filesystem::path(LEVEL_DESCRIPTION).parent_path() / "game.json").string());
    const std::vector<TerrainPiece> pieces = PiecesOf(game);
    ASSERT_EQ(pieces.size(), 4u) << "the game's slopes and ramps";
    // The other levels' grounds: the dark level's, the parts level's two either side of its gap, the
    // props level's with its pit.
    const char* const levels[3] = {"dark-level.json", "parts-level.json", "props-level.json"};
    // Declared outside the loop because the grounds point into these trees; a description local to
    // the loop would leave their `edge` pointers dangling.
    SceneValue levelDescriptions[3];
    std::vector<TerrainPiece> grounds;
    for (int k = 0; k < 3; ++k)
    {
        levelDescriptions[k] = ParsedFile((std::filesystem::path(LEVEL_DESCRIPTION).parent_path() / levels[k]).string());
        for (const TerrainPiece& piece : LevelGroundsOf(levelDescriptions[k], levels[k]))
            grounds.push_back(piece);
    }
    ASSERT_EQ(grounds.size(), 4u) << "the other levels' grounds";
    // Each strip is built with the running Ground terrain; only the nodes and the bounds change
    // from piece to piece.
    std::vector<std::string> pieceJson, groundEdgeJson;
    for (const TerrainPiece& piece : pieces)
        pieceJson.push_back(demoscenery::PlanarMeshJson(demoscenery::GrassStrip(terrain, piece.nodes, piece.bounds)));
    for (const TerrainPiece& piece : grounds)
        groundEdgeJson.push_back(demoscenery::PlanarMeshJson(demoscenery::GrassStrip(terrain, piece.nodes, piece.bounds)));
    // Without the variable no file is written and the test only compares.
    if (const char* out = std::getenv("DEMO_SCENERY_OUT"))
    {
        std::ofstream file(out);
        file << R"({"ground": )" << groundJson << R"(, "meshes": [)" << meshJson[0] << ", " << meshJson[1] << ", "
             << meshJson[2] << ", " << meshJson[3] << R"(], "bushPositions": [)" << positionsJson[0] << ", "
             << positionsJson[1] << R"(], "pieceEdges": [)";
        for (size_t i = 0; i < pieceJson.size(); ++i)
            file << (i ? ", " : "") << pieceJson[i];
        file << R"(], "levelGroundEdges": [)";
        for (size_t i = 0; i < groundEdgeJson.size(); ++i)
            file << (i ? ", " : "") << groundEdgeJson[i];
        file << "]}\n";
    }
    // Each piece's strip is the surface builder's for its nodes, kept inside its fill's box.
    for (size_t i = 0; i < pieces.size(); ++i)
    {
        ASSERT_NE(pieces[i].edge, nullptr) << pieces[i].name;
        // The writer's text goes through the same parser as the committed file, so two trees are
        // compared and spacing or the way a number is spelled makes no difference.
        ExpectSame(Parsed(pieceJson[i], "writer"), *pieces[i].edge, pieces[i].name);
    }
    // Each level ground's strip is the surface builder's for its nodes in the level ground's bounds,
    // so the strip keeps its width down to the ends at the gap and the level's edges.
    for (size_t i = 0; i < grounds.size(); ++i)
    {
        ASSERT_NE(grounds[i].edge, nullptr) << grounds[i].name;
        ExpectSame(Parsed(groundEdgeJson[i], "writer"), *grounds[i].edge, grounds[i].name);
    }

    // A low hill: between its rectangle's edges, joined to the flat ground on both sides, and a
    // drivable slope between neighbouring nodes.
    ASSERT_EQ(ground.nodes.size(), 4u + 25u) << "the stamp's samples between the two middle nodes";
    float highest = 0;
    // Starts at the second node, as each step looks at a node and the one before it. A rise of 0.4
    // over a width of 1 passes the slope check, a rise of 0.5 does not.
    for (size_t i = 1; i < ground.nodes.size(); ++i)
    {
        const ZelvoEngine::Vector2 a = ground.nodes[i - 1], b = ground.nodes[i];
        // The nodes must run strictly to the right: two at the same x would have no finite slope.
        EXPECT_LT(a.x, b.x) << i;
        EXPECT_GE(b.y, 0.0f) << i;
        EXPECT_LE(b.y, 0.9f + 1e-5f) << i;
        EXPECT_LT(std::fabs(b.y - a.y) / (b.x - a.x), 0.45f) << "slope at node " << i;
        highest = std::fmax(highest, b.y);
    }
    // A flat ground would pass the checks in the loop, so the hill must also reach a least height.
    EXPECT_GT(highest, 0.5f);

    std::ifstream file(LEVEL_DESCRIPTION);
    std::stringstream text;
    text << file.rdbuf();
    const SceneValue description = Parsed(text.str(), "contraption-level.json");
    const SceneValue* shared = description.Find("sharedAssets");
    // Guards the uses of items[0] below, which need a first entry in the list.
    ASSERT_TRUE(shared != nullptr && !shared->items.empty());
    const SceneValue* scene = Path(ItemWith(shared->items[0].Find("objects"), "id", "levelScene"),
                                   {"fields", "m_Script", "levelScene", "roots"});
    ASSERT_TRUE(scene != nullptr && !scene->items.empty());
    // The ground is looked for among the children of the level scene's first root, so the order of
    // the roots matters here.
    const SceneValue* committedGround = Path(ItemWith(scene->items[0].Find("children"), "name", "Ground"), {"terrain"});
    ASSERT_NE(committedGround, nullptr);
    ExpectSame(Parsed(groundJson, "writer"), *committedGround, "ground");

    for (int k = 0; k < 4; ++k)
    {
        const SceneValue* mesh = ItemWith(shared->items[0].Find("objects"), "id", meshIds[k]);
        ASSERT_NE(mesh, nullptr) << meshIds[k];
        ExpectSame(Parsed(meshJson[k], "writer"), *mesh, meshIds[k]);
    }
    // The bushes' objects stand in the main data, while their meshes were found among the shared
    // assets.
    const SceneValue* root = ItemWith(description.Find("mainData")->Find("gameObjects"), "name", "Bushes");
    ASSERT_NE(root, nullptr);
    const char* const parts[4] = {"BushA", "BushARim", "BushB", "BushBRim"};
    for (int k = 0; k < 4; ++k)
    {
        const SceneValue* piece = ItemWith(root->Find("children"), "name", parts[k]);
        ASSERT_NE(piece, nullptr) << parts[k];
        const SceneValue* position = Path(ItemWith(piece->Find("components"), "class", "Transform"), {"fields", "m_LocalPosition"});
        ASSERT_NE(position, nullptr) << parts[k];
        // k / 2 picks the bush and k % 2 its part: k = 3 takes the second position of the second
        // bush, which belongs to BushBRim.
        ExpectSame(Parsed(positionsJson[k / 2], "writer").items[k % 2], *position, parts[k]);
        EXPECT_EQ(TagOf(*piece), DemoTag(description, Game::kSceneryPieceTag)) << parts[k];
    }
    // The root carries the ground tag, unlike its four parts, which carry the scenery piece tag.
    EXPECT_EQ(TagOf(*root), DemoTag(description, Game::kGroundTag));
}
}  // namespace demosceneryplayertests
