#pragma once
// Polygon2D: the outline paths of a 2D polygon collider. A list of paths,
// each a list of 2D points; paths may be empty. Stored inside its owner as
// "m_Paths", a vector of vectors of "Vector2f".

#include <cstdint>
#include <vector>

#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Core/MemoryLabels.h"
#include "Runtime/Math/Vector2f.h"

class BinaryReadTransfer;
class BinaryWriteTransfer;
class RemapPPtrTransfer;
class TypeTreeTransfer;
class Object;

class Polygon2D
{
public:
    typedef std::vector<Vector2f, LabelledStlAllocator<Vector2f, kMemDynamicArray>> Path;
    typedef std::vector<Path> PathList;

    // One path: the default square.
    Polygon2D();

    // The path list becomes one path: (-1, -1), (-1, 1), (1, 1), (1, -1).
    void Reset();
    // New paths are empty; paths beyond the count are released. A negative count empties the list.
    void SetPathCount(int count);
    // Replaces path index by a copy of the points. Index 0 on an empty list makes
    // the first path; any other index outside the list logs an error and changes nothing.
    void SetPath(int index, const Vector2f* points, int count);
    void SetPath(int index, const Path& points) { SetPath(index, points.data(), static_cast<int>(points.size())); }
    void Clear() { m_Paths.clear(); }

    int GetPathCount() const { return static_cast<int>(m_Paths.size()); }
    const Path& GetPath(int index) const { return m_Paths[static_cast<size_t>(index)]; }
    int GetTotalPointCount() const;

    // Removes every path and fills them with the sprite's outline traced by the
    // installed outline generator, then adds the offset to every point. False
    // (with no paths) when no generator is installed or it traced nothing.
    bool GenerateFromSprite(const Object& sprite, const Vector2f& offset, int alphaTolerance, bool holeDetection,
                            float detail);

    // "m_Paths" in the four transfer kinds. Reading checks each stored count
    // against the bytes that remain before it sizes anything.
    void Transfer(BinaryReadTransfer& transfer);
    void Transfer(BinaryWriteTransfer& transfer);
    void Transfer(TypeTreeTransfer& transfer);
    void Transfer(RemapPPtrTransfer&) {}

private:
    PathList m_Paths;
};

// The sprite code's outline tracer: fills paths with the sprite's outline
// (alpha tolerance, hole detection, extrude, detail). Sprites are installed
// by their own module (the sprite class installs its own when it registers);
// until a tracer is installed, no sprite has an outline.
typedef void (*SpriteOutlineGenerator)(const Object& sprite, int alphaTolerance, bool holeDetection, int extrude,
                                       float detail, Polygon2D::PathList& paths);
void SetSpriteOutlineGenerator(SpriteOutlineGenerator generator);
SpriteOutlineGenerator GetSpriteOutlineGenerator();
