#include "Runtime/Physics2D/Physics2DTransfer.h"

#include <cstring>

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace physics2dtransfer_detail
{
constexpr size_t kStoredPointSize = 2 * sizeof(float);
}

using namespace physics2dtransfer_detail;

void TransferVector2Array(BinaryReadTransfer& transfer, std::vector<Vector2f>& points, const char*)
{
    int32_t count = 0;
    if (transfer.GetCachedReader().HasActiveResourceImage())
    {
        const uint8_t* stored = transfer.ReadResourceImageArray(kStoredPointSize, count);
        points.resize(stored != nullptr ? static_cast<size_t>(count) : 0);
        if (!points.empty())
            std::memcpy(points.data(), stored, points.size() * kStoredPointSize);
        return;
    }
    transfer.ReadArraySize(count, kStoredPointSize);
    points.resize(static_cast<size_t>(count));
    for (Vector2f& point : points)
    {
        transfer.Transfer(point.x);
        transfer.Transfer(point.y);
    }
}

void TransferVector2Array(BinaryWriteTransfer& transfer, std::vector<Vector2f>& points, const char*)
{
    transfer.WriteArraySize(static_cast<int32_t>(points.size()));
    for (const Vector2f& point : points)
    {
        transfer.Transfer(point.x);
        transfer.Transfer(point.y);
    }
}

void TransferVector2Array(TypeTreeTransfer& transfer, std::vector<Vector2f>& points, const char* name)
{
    Vector2f point;
    transfer.BeginTransfer(name, "vector", &points, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "Vector2f", nullptr, kVector2f2DFieldFlags);
    transfer.Transfer(point.x, "x");
    transfer.Transfer(point.y, "y");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
}
