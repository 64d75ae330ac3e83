/*
 * Replaces a {"levelScene": ...} object in the description tree, in place, by a string of the
 * binary scene's bytes. ResolveLevelScenes walks the tree and hands a match to a LevelSceneReader,
 * which reads nodes, terrain blocks and meshes recursively into the writer's own structures and
 * then has LevelSceneWriter turn them into bytes. The reading functions report a problem through
 * Fail and return false or null, and their callers pass that straight up, so nothing is written
 * from a half-read scene. Optional members that are missing leave the value the caller put there
 * beforehand.
 */
#include "tools/SceneCompiler/LevelSceneValue.h"

#include <cstdint>

#include "tools/Writers/LevelScenes/LevelSceneWriter.h"

namespace
{
using levelscenes::Point2;
using levelscenes::Point3;

// Reads one level scene description; the first error is kept with its line.
class LevelSceneReader
{
public:
    explicit LevelSceneReader(std::string sourceName) : m_Source(std::move(sourceName)) {}

    // Sets bytes only when the whole scene was read. An empty "roots" list is accepted and gives
    // the writer no nodes.
    bool Scene(const SceneValue& value, std::vector<uint8_t>& bytes)
    {
        const SceneValue* roots = Member(value, "roots", SceneValue::kArray);
        if (roots == nullptr)
            return false;
        std::vector<levelscenes::SceneNode> nodes;
        for (const SceneValue& root : roots->items)
        {
            // The node is filled where it lies in the vector. The reference from back() is used
            // only during this call, before the next emplace_back can move the nodes.
            nodes.emplace_back();
            if (!Node(root, nodes.back(), 0))
                return false;
        }
        bytes = levelscenes::LevelSceneWriter::Write(nodes);
        return true;
    }

    const std::string& Error() const { return m_Error; }

private:
    static constexpr int kMaxDepth = 64;

    // Returns false in every case, so that a caller can report and leave in one statement. A
    // message already stored is kept, so the text names the first problem met, as in "source:7:
    // level scene: ...".
    bool Fail(const SceneValue& at, const std::string& message)
    {
        if (m_Error.empty())
            m_Error = m_Source + ":" + std::to_string(at.line) + ": level scene: " + message;
        return false;
    }

    // For members that must be there. It reports the problem itself, so a caller that gets null
    // only has to return false.
    const SceneValue* Member(const SceneValue& object, const char* key, SceneValue::Kind kind)
    {
        if (object.kind != SceneValue::kObject)
        {
            Fail(object, std::string("expected an object with \"") + key + "\", found " + object.KindName());
            return nullptr;
        }
        const SceneValue* member = object.Find(key);
        if (member == nullptr)
        {
            Fail(object, std::string("\"") + key + "\" is missing");
            return nullptr;
        }
        // A request for kFloat takes whatever IsNumber accepts, while other kinds must match
        // exactly.
        if (member->kind != kind && !(kind == SceneValue::kFloat && member->IsNumber()))
        {
            Fail(*member, std::string("\"") + key + "\" has the wrong kind of value: " + member->KindName());
            return nullptr;
        }
        return member;
    }

    // A missing member counts as success and leaves result alone, so the caller must set the
    // default first. Both limits are inclusive and checked in 64 bits, before callers cast a given
    // value to a narrower type.
    bool Integer(const SceneValue& object, const char* key, int64_t min, int64_t max, int64_t& result)
    {
        const SceneValue* value = object.Find(key);
        if (value == nullptr)
            return true;
        if (value->kind != SceneValue::kInteger || value->integer < min || value->integer > max)
            return Fail(*value, std::string("\"") + key + "\" takes an integer from " + std::to_string(min) + " to " +
                                    std::to_string(max));
        result = value->integer;
        return true;
    }

    bool Numbers(const SceneValue& object, const char* key, float* out, size_t count)
    {
        const SceneValue* value = object.Find(key);
        if (value == nullptr)
            return true;
        // The length must match exactly: with a count of 3, lists of two or four numbers both
        // fail.
        if (value->kind != SceneValue::kArray || value->items.size() != count)
            return Fail(*value, std::string("\"") + key + "\" takes a list of " + std::to_string(count) + " numbers");
        for (size_t i = 0; i < count; ++i)
        {
            if (!value->items[i].IsNumber())
                return Fail(value->items[i], std::string("\"") + key + "\" takes numbers");
            // On a failure further along the list, the earlier elements of out have already been
            // overwritten. Vector2 and Vector3 therefore pass a local array.
            out[i] = static_cast<float>(value->items[i].AsDouble());
        }
        return true;
    }

    bool Bool(const SceneValue& object, const char* key, bool& result)
    {
        const SceneValue* value = object.Find(key);
        if (value == nullptr)
            return true;
        if (value->kind != SceneValue::kBool)
            return Fail(*value, std::string("\"") + key + "\" takes true or false");
        result = value->boolean;
        return true;
    }

    bool Vector3(const SceneValue& object, const char* key, Point3& point)
    {
        // Starts from the point's present values, so a missing member writes the same point back,
        // and a failed read leaves it unchanged.
        float values[3] = {point.x, point.y, point.z};
        if (!Numbers(object, key, values, 3))
            return false;
        point = Point3{values[0], values[1], values[2]};
        return true;
    }

    bool Vector2(const SceneValue& object, const char* key, Point2& point)
    {
        float values[2] = {point.x, point.y};
        if (!Numbers(object, key, values, 2))
            return false;
        point = Point2{values[0], values[1]};
        return true;
    }

    // The presence of "children" decides the form. A group takes its name, position, children and
    // count and returns early, so "prefab", "rotation", "scale", "description" and "terrain" are
    // not read for it.
    bool Node(const SceneValue& value, levelscenes::SceneNode& node, int depth)
    {
        // Limits the recursion. Roots have depth 0, so a node 64 levels below its root still
        // passes and one at 65 fails.
        if (depth > kMaxDepth)
            return Fail(value, "nodes nested too deep");
        const SceneValue* name = Member(value, "name", SceneValue::kString);
        if (name == nullptr)
            return false;
        node.name = name->text;
        if (!Vector3(value, "position", node.position))
            return false;
        if (const SceneValue* children = value.Find("children"))
        {
            if (children->kind != SceneValue::kArray)
                return Fail(*children, "\"children\" takes a list of nodes");
            node.isGroup = true;
            for (const SceneValue& child : children->items)
            {
                node.children.emplace_back();
                if (!Node(child, node.children.back(), depth + 1))
                    return false;
            }
            // The number of listed children is the default, and a given "childCount" replaces it
            // even when the two differ: two children with a childCount of -1 store -1.
            int64_t count = static_cast<int64_t>(node.children.size());
            if (!Integer(value, "childCount", -32768, 32767, count))
                return false;
            // An empty "children" list passes only with an explicit count: [] alone gives 0 and
            // fails, while [] with a childCount of 5 stores 5 and no children.
            if (count == 0)
                return Fail(value, "a group without children needs a childCount other than 0");
            node.childCount = static_cast<int16_t>(count);
            return true;
        }
        int64_t prefab = 0;
        int64_t extraKind = 0;
        // The chain stops at the first failure. Without "prefab" the index is 0, and a missing
        // rotation or scale keeps what SceneNode starts with.
        if (!Integer(value, "prefab", -32768, 32767, prefab) || !Vector3(value, "rotation", node.rotation) ||
            !Vector3(value, "scale", node.scale) || !Integer(value, "extraKind", 0, 255, extraKind))
            return false;
        node.prefabIndex = static_cast<int16_t>(prefab);
        node.extraKind = static_cast<uint8_t>(extraKind);
        // A description or a terrain sets extraKind itself, over any number given above. With both
        // present, terrain comes last and leaves 1, while the description's text stays in the
        // node.
        if (const SceneValue* description = value.Find("description"))
        {
            if (description->kind != SceneValue::kString)
                return Fail(*description, "\"description\" takes a text");
            node.extraKind = 2;
            node.description = description->text;
        }
        if (const SceneValue* terrain = value.Find("terrain"))
        {
            node.extraKind = 1;
            return Terrain(*terrain, node.terrain);
        }
        return true;
    }

    // Both lists are required, but either may be empty. Vertices are read first because the
    // indices are checked against their number.
    bool Mesh(const SceneValue& terrain, const char* key, levelscenes::MeshBlock& mesh)
    {
        const SceneValue* block = Member(terrain, key, SceneValue::kObject);
        if (block == nullptr)
            return false;
        const SceneValue* vertices = Member(*block, "vertices", SceneValue::kArray);
        // Looked up only if the vertices were found, so one null check covers both lists.
        const SceneValue* indices = vertices ? Member(*block, "indices", SceneValue::kArray) : nullptr;
        if (indices == nullptr)
            return false;
        for (const SceneValue& vertex : vertices->items)
        {
            if (vertex.kind != SceneValue::kArray || vertex.items.size() != 2 || !vertex.items[0].IsNumber() ||
                !vertex.items[1].IsNumber())
                return Fail(vertex, "a vertex is a list of two numbers");
            mesh.vertices.push_back(
                Point2{static_cast<float>(vertex.items[0].AsDouble()), static_cast<float>(vertex.items[1].AsDouble())});
        }
        for (const SceneValue& index : indices->items)
        {
            // An index must be below the vertex count and also fit the int16_t it is stored in.
            // With four vertices, 0 to 3 pass and 4 fails; in a mesh of 40000 vertices, those
            // after 32767 cannot be named.
            if (index.kind != SceneValue::kInteger || index.integer < 0 ||
                index.integer >= static_cast<int64_t>(mesh.vertices.size()) || index.integer > 32767)
                return Fail(index, "an index names one of the mesh's vertices");
            mesh.indices.push_back(static_cast<int16_t>(index.integer));
        }
        // Six indices make two triangles and pass; seven fail.
        if (mesh.indices.size() % 3 != 0)
            return Fail(*indices, "indices come three to a triangle");
        return true;
    }

    // The "fill" and "edge" meshes are required; the other members may be left out.
    bool Terrain(const SceneValue& value, levelscenes::TerrainBlock& terrain)
    {
        // Starts from the block's own colour, so leaving out "fillColour" keeps it. The 64-bit
        // type is needed because the upper limit, 0xffffffff, does not fit a signed 32-bit
        // integer.
        int64_t colour = terrain.fillColour;
        int64_t texture = 0;
        if (!Vector2(value, "fillOffset", terrain.fillOffset) || !Mesh(value, "fill", terrain.fill) ||
            !Integer(value, "fillColour", 0, 0xffffffffLL, colour) ||
            !Integer(value, "fillTexture", INT32_MIN, INT32_MAX, texture) || !Mesh(value, "edge", terrain.edge) ||
            !Bool(value, "collider", terrain.hasCollider))
            return false;
        terrain.fillColour = static_cast<uint32_t>(colour);
        terrain.fillTexture = static_cast<int32_t>(texture);
        if (const SceneValue* layers = value.Find("layers"))
        {
            if (layers->kind != SceneValue::kArray)
                return Fail(*layers, "\"layers\" takes a list");
            for (const SceneValue& entry : layers->items)
            {
                levelscenes::LayerRecord layer;
                int64_t layerTexture = 0;
                // Starts from the record's own value, which stays when "value" is missing. Layers
                // are appended in the order they are described.
                float layerValue[1] = {layer.value};
                if (entry.kind != SceneValue::kObject)
                    return Fail(entry, "a layer is an object");
                if (!Integer(entry, "texture", INT32_MIN, INT32_MAX, layerTexture) ||
                    !Vector2(entry, "tiling", layer.tiling) || !Bool(entry, "flag", layer.flag))
                    return false;
                if (const SceneValue* number = entry.Find("value"))
                {
                    if (!number->IsNumber())
                        return Fail(*number, "\"value\" takes a number");
                    layerValue[0] = static_cast<float>(number->AsDouble());
                }
                layer.texture = static_cast<int32_t>(layerTexture);
                layer.value = layerValue[0];
                terrain.layers.push_back(layer);
            }
        }
        if (const SceneValue* image = value.Find("image"))
        {
            // Decoded into a local list and moved into the block only on success; otherwise the
            // decoder's message is reported with the image's line.
            std::vector<uint8_t> bytes;
            std::string message;
            if (!GetSceneBytes(*image, bytes, message))
                return Fail(*image, "\"image\": " + message);
            terrain.image = std::move(bytes);
        }
        return true;
    }

    std::string m_Source;
    std::string m_Error;
};
}  // namespace

bool ResolveLevelScenes(SceneValue& root, const std::string& sourceName, std::string& error)
{
    // Only an object whose sole member is "levelScene" is replaced. With a second member beside
    // it, the object is walked like any other value.
    if (root.kind == SceneValue::kObject && root.members.size() == 1 && root.members[0].key == "levelScene")
    {
        LevelSceneReader reader(sourceName);
        std::vector<uint8_t> bytes;
        if (!reader.Scene(root.members[0].value, bytes))
        {
            error = reader.Error();
            return false;
        }
        // The line is saved because the assignment below destroys the description. The bytes are a
        // separate copy by then, so they outlive it.
        const int line = root.line;
        root = SceneValue();
        root.kind = SceneValue::kString;
        root.line = line;
        // Copied by range rather than as a C string, so zero bytes inside the scene are kept.
        root.text.assign(bytes.begin(), bytes.end());
        return true;
    }
    // The walk stops at the first malformed scene. Scenes resolved before it stay replaced, so a
    // tree that failed is partly converted.
    for (SceneValue& item : root.items)
        if (!ResolveLevelScenes(item, sourceName, error))
            return false;
    for (SceneMember& member : root.members)
        if (!ResolveLevelScenes(member.value, sourceName, error))
            return false;
    return true;
}
