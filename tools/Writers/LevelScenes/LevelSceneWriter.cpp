/*
 * Serialises a tree of scene nodes into one little-endian byte vector. Write puts down the root
 * count and then each root, and Node recurses depth first, so a group is followed directly by its
 * children. The larger records are built from the primitive writers, all of which append to
 * m_Bytes, so the order of calls is the file's layout.
 */
#include "tools/Writers/LevelScenes/LevelSceneWriter.h"

#include <cstring>

namespace levelscenes
{
SceneNode Group(std::string name, Point3 position, std::vector<SceneNode> children)
{
    SceneNode node;
    node.name = std::move(name);
    node.position = position;
    node.isGroup = true;
    node.children = std::move(children);
    return node;
}

SceneNode Leaf(std::string name, int16_t prefabIndex, Point3 position)
{
    SceneNode node;
    node.name = std::move(name);
    node.prefabIndex = prefabIndex;
    node.position = position;
    return node;
}

std::vector<uint8_t> LevelSceneWriter::Write(const std::vector<SceneNode>& roots)
{
    LevelSceneWriter writer;
    writer.Int32(static_cast<int32_t>(roots.size()));
    for (const SceneNode& root : roots)
        writer.Node(root);
    return writer.m_Bytes;
}

void LevelSceneWriter::Node(const SceneNode& node)
{
    if (node.isGroup)
    {
        // A given childCount changes only the number written: with 5 here and two children, the
        // file says 5 and two nodes follow.
        Int16(node.childCount.value_or(static_cast<int16_t>(node.children.size())));
        String(node.name);
        Vector3(node.position);
        for (const SceneNode& child : node.children)
            Node(child);
        return;
    }
    // A leaf has 0 where a group has its child count.
    Int16(0);
    String(node.name);
    Int16(node.prefabIndex);
    Vector3(node.position);
    Vector3(node.rotation);
    Vector3(node.scale);
    Int8(node.extraKind);
    if (node.extraKind == 1)
        Terrain(node.terrain);
    else if (node.extraKind == 2)
        Bytes(std::vector<uint8_t>(node.description.begin(), node.description.end()));
}

void LevelSceneWriter::Terrain(const TerrainBlock& terrain)
{
    Vector2(terrain.fillOffset);
    Mesh(terrain.fill);
    // The lowest byte goes first, so a colour with red highest lies in the file as alpha, blue,
    // green, red.
    UInt32(terrain.fillColour);
    Int32(terrain.fillTexture);
    Mesh(terrain.edge);
    Int32(static_cast<int32_t>(terrain.layers.size()));
    for (const LayerRecord& layer : terrain.layers)
    {
        Int32(layer.texture);
        Vector2(layer.tiling);
        Int8(layer.flag ? 1 : 0);
        Float(layer.value);
    }
    // This flag takes four bytes, while the layer and collider flags take one. An image that is
    // set but empty still writes 1, then a length of 0.
    Int32(terrain.image ? 1 : 0);
    if (terrain.image)
        Bytes(*terrain.image);
    Int8(terrain.hasCollider ? 1 : 0);
}

void LevelSceneWriter::Mesh(const MeshBlock& mesh)
{
    Int32(static_cast<int32_t>(mesh.vertices.size()));
    for (Point2 vertex : mesh.vertices)
        Vector2(vertex);
    // Counts single indices, not triangles.
    Int32(static_cast<int32_t>(mesh.indices.size()));
    for (int16_t index : mesh.indices)
        Int16(index);
}

void LevelSceneWriter::Int16(int16_t value)
{
    // The unsigned copy makes the shift independent of the sign: -2 becomes FE FF.
    const auto bits = static_cast<uint16_t>(value);
    m_Bytes.push_back(static_cast<uint8_t>(bits));
    m_Bytes.push_back(static_cast<uint8_t>(bits >> 8));
}

void LevelSceneWriter::UInt32(uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        m_Bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void LevelSceneWriter::Int32(int32_t value) { UInt32(static_cast<uint32_t>(value)); }

void LevelSceneWriter::Float(float value)
{
    // Copies the bit pattern, so 1.0f, which is 0x3F800000, is written as 00 00 80 3F.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    UInt32(bits);
}

void LevelSceneWriter::Vector2(Point2 value)
{
    Float(value.x);
    Float(value.y);
}

void LevelSceneWriter::Vector3(Point3 value)
{
    Float(value.x);
    Float(value.y);
    Float(value.z);
}

void LevelSceneWriter::String(const std::string& text)
{
    size_t length = text.size();
    // The lowest seven bits go first, and the high bit says that more follow. A length of 300
    // gives AC 02, and an empty string a single 0. The length counts bytes, not characters.
    while (length >= 0x80)
    {
        m_Bytes.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    m_Bytes.push_back(static_cast<uint8_t>(length));
    m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
}

void LevelSceneWriter::Bytes(const std::vector<uint8_t>& bytes)
{
    Int32(static_cast<int32_t>(bytes.size()));
    m_Bytes.insert(m_Bytes.end(), bytes.begin(), bytes.end());
}
}  // namespace levelscenes
