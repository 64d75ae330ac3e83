#pragma once
// Writes level scene files, the binary scenery that the game's level scene builder reads: a tree of
// group nodes (an empty object at a position) and leaf nodes (a prefab clone with a transform and
// an optional terrain shape or component description block). Little-endian; strings are a length
// in 7-bit groups and UTF-8. The raw primitives are public too, so tests can write files that
// break the format on purpose.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace levelscenes
{
struct Point2
{
    float x = 0;
    float y = 0;
};

struct Point3
{
    float x = 0;
    float y = 0;
    float z = 0;
};

struct MeshBlock
{
    std::vector<Point2> vertices;
    std::vector<int16_t> indices;
};

struct LayerRecord
{
    int32_t texture = 0;
    Point2 tiling{1, 1};
    bool flag = false;
    float value = 0.3f;
};

struct TerrainBlock
{
    Point2 fillOffset;
    MeshBlock fill;
    uint32_t fillColour = 0xffffffff;  // RGBA, 8 bits each, red highest
    int32_t fillTexture = 0;
    MeshBlock edge;
    std::vector<LayerRecord> layers;
    // Written when set: hasImage 1, the length and the encoded image.
    std::optional<std::vector<uint8_t>> image;
    bool hasCollider = true;
};

struct SceneNode
{
    std::string name;
    Point3 position;
    // Groups: the children, written with their count unless childCount says otherwise.
    bool isGroup = false;
    std::vector<SceneNode> children;
    std::optional<int16_t> childCount;
    // Leaves.
    int16_t prefabIndex = 0;
    Point3 rotation;  // Euler angles in degrees
    Point3 scale{1, 1, 1};
    // 1 writes the terrain block, 2 the description text, any other value nothing after it.
    uint8_t extraKind = 0;
    TerrainBlock terrain;
    std::string description;
};

// A group node.
SceneNode Group(std::string name, Point3 position, std::vector<SceneNode> children);
// A leaf node with no block after it.
SceneNode Leaf(std::string name, int16_t prefabIndex, Point3 position);

class LevelSceneWriter
{
public:
    // The whole file: the root count and the roots.
    static std::vector<uint8_t> Write(const std::vector<SceneNode>& roots);

    void Node(const SceneNode& node);
    void Terrain(const TerrainBlock& terrain);
    void Mesh(const MeshBlock& mesh);
    void Int8(uint8_t value) { m_Bytes.push_back(value); }
    void Int16(int16_t value);
    void Int32(int32_t value);
    void UInt32(uint32_t value);
    void Float(float value);
    void Vector2(Point2 value);
    void Vector3(Point3 value);
    void String(const std::string& text);
    void Bytes(const std::vector<uint8_t>& bytes);

    const std::vector<uint8_t>& Written() const { return m_Bytes; }

private:
    std::vector<uint8_t> m_Bytes;
};
}  // namespace levelscenes
