/*
 * Holds, edits, traces and serializes lists of 2D outline paths. Paths come from SetPath, from the
 * default square or from one outline generator shared by all polygons. The read and write
 * transfers use the same order, a path count and then each path's point count and points, and the
 * type tree transfer describes that same nesting, so the three have to change together.
 */
#include "Runtime/Textures/Polygon2D.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace polygon2d_detail
{
const char kIndexOutOfBounds[] = "Failed setting path. Index is out of bounds.";
constexpr int32_t kVector2FieldFlags = 0x200000;
// The least a stored element can take, used to check counts on reading: a point is two floats, and
// even an empty path has its own count.
constexpr size_t kStoredPointSize = 2 * sizeof(float);
constexpr size_t kStoredPathMinimumSize = sizeof(int32_t);

// Null until a generator is set, and GenerateFromSprite then fails.
SpriteOutlineGenerator gOutlineGenerator = nullptr;
}

using namespace polygon2d_detail;

void SetSpriteOutlineGenerator(SpriteOutlineGenerator generator)
{
    gOutlineGenerator = generator;
}

SpriteOutlineGenerator GetSpriteOutlineGenerator()
{
    return gOutlineGenerator;
}

Polygon2D::Polygon2D()
{
    Reset();
}

void Polygon2D::Reset()
{
    m_Paths.assign(1, Path());
    Path& square = m_Paths[0];
    square.reserve(4);
    square.push_back(Vector2f(-1, -1));
    square.push_back(Vector2f(-1, 1));
    square.push_back(Vector2f(1, 1));
    square.push_back(Vector2f(1, -1));
}

void Polygon2D::SetPathCount(int count)
{
    m_Paths.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

void Polygon2D::SetPath(int index, const Vector2f* points, int count)
{
    if (index < 0)
    {
        ErrorString(kIndexOutOfBounds);
        return;
    }
    // Lets a caller set path 0 without calling SetPathCount first, for example after Clear.
    if (index == 0 && m_Paths.empty())
        m_Paths.resize(1);
    if (index >= GetPathCount())
    {
        ErrorString(kIndexOutOfBounds);
        return;
    }
    // The points must not lie inside the path being replaced, since vector::assign forbids a range
    // from the vector itself. A count of 0 or less leaves the path empty.
    m_Paths[static_cast<size_t>(index)].assign(points, points + (count > 0 ? count : 0));
}

int Polygon2D::GetTotalPointCount() const
{
    size_t total = 0;
    for (const Path& path : m_Paths)
        total += path.size();
    return static_cast<int>(total);
}

bool Polygon2D::GenerateFromSprite(const Object& sprite, const Vector2f& offset, int alphaTolerance,
                                   bool holeDetection, float detail)
{
    // Cleared before the generator is tested, so the old outline is gone even when this returns
    // false.
    m_Paths.clear();
    if (gOutlineGenerator == nullptr)
        return false;
    // The fixed 0 is the extrude argument: the outline is traced without growing it.
    gOutlineGenerator(sprite, alphaTolerance, holeDetection, 0, detail, m_Paths);
    if (offset.x != 0.0f || offset.y != 0.0f)
        for (Path& path : m_Paths)
            for (Vector2f& point : path)
                point += offset;
    return !m_Paths.empty();
}

void Polygon2D::Transfer(BinaryReadTransfer& transfer)
{
    int32_t pathCount = 0;
    // The count is checked here, before the assign below allocates, so a damaged count cannot ask
    // for a huge list.
    transfer.ReadArraySize(pathCount, kStoredPathMinimumSize);
    m_Paths.assign(static_cast<size_t>(pathCount), Path());
    for (Path& path : m_Paths)
    {
        int32_t pointCount = 0;
        transfer.ReadArraySize(pointCount, kStoredPointSize);
        path.resize(static_cast<size_t>(pointCount));
        for (Vector2f& point : path)
        {
            transfer.Transfer(point.x);
            transfer.Transfer(point.y);
        }
    }
}

void Polygon2D::Transfer(BinaryWriteTransfer& transfer)
{
    // The default square is written as the count 1, the count 4 and then eight floats.
    transfer.WriteArraySize(static_cast<int32_t>(m_Paths.size()));
    for (const Path& path : m_Paths)
    {
        transfer.WriteArraySize(static_cast<int32_t>(path.size()));
        for (const Vector2f& point : path)
        {
            transfer.Transfer(point.x);
            transfer.Transfer(point.y);
        }
    }
}

void Polygon2D::Transfer(TypeTreeTransfer& transfer)
{
    // Only the types of its members matter here. The tree describes one element of each array,
    // whatever the polygon holds.
    const Vector2f point;
    transfer.BeginTransfer("m_Paths", "vector", &m_Paths, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "vector", nullptr, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "Vector2f", nullptr, kVector2FieldFlags);
    transfer.Transfer(point.x, "x");
    transfer.Transfer(point.y, "y");
    // The End calls mirror the Begin calls in reverse: point, inner array, inner vector, outer
    // array, outer vector.
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}
