#pragma once
// ShapePoint: one point of a Bezier chain with its forward and backward handles (offsets from the
// point). The handle modes are editing data, kept and copied but read by nothing here.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class ShapePoint final : public managed::Object
{
    MANAGED_CLASS(ShapePoint, managed::Object)
public:
    using Vector3 = ZelvoEngine::Vector3;

    ShapePoint() = default;
    ShapePoint(Vector3 position_, Vector3 outHandle_, Vector3 inHandle_)
        : position(position_), outHandle(outHandle_), inHandle(inHandle_) {}

    Vector3 get_position() const { return position; }
    void set_position(Vector3 value) { position = value; }
    Vector3 get_outHandle() const { return outHandle; }
    void set_outHandle(Vector3 value) { outHandle = value; }
    Vector3 get_inHandle() const { return inHandle; }
    void set_inHandle(Vector3 value) { inHandle = value; }
    int32_t get_outHandleMode() const { return outHandleMode; }
    void set_outHandleMode(int32_t value) { outHandleMode = value; }
    int32_t get_inHandleMode() const { return inHandleMode; }
    void set_inHandleMode(int32_t value) { inHandleMode = value; }
    // The three vectors at once; the modes stay.
    void Set(Vector3 position_, Vector3 outHandle_, Vector3 inHandle_);
    // Side 0 is the forward handle, 1 the backward one; another side changes nothing.
    void SetHandleMode(int32_t side, int32_t mode);

    Vector3 position;
    Vector3 outHandle;
    Vector3 inHandle;
    int32_t outHandleMode = 1;
    int32_t inHandleMode = 1;
};
}  // namespace Game
