/*
 * Implements the script-visible Vector2 on the same memory layout as the engine's Vector2f and
 * registers its fields with the managed runtime. It has two notions of equality: operator==
 * accepts vectors that are very close, while Equals compares component by component and goes with
 * boxed values.
 */
#include "ScriptApi/Math/Vector2.h"

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Exception.h"
#include "Runtime/Math/Vector2f.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Math/ValueMath.h"
#include "ScriptApi/Math/ValueText.h"
#include "ScriptApi/Math/Vector3.h"

static_assert(std::is_standard_layout_v<ZelvoEngine::Vector2> && sizeof(ZelvoEngine::Vector2) == sizeof(Vector2f));
// Equal size alone would accept swapped components, so the offsets are checked as well; bitwise
// moves between the two types depend on both.
static_assert(offsetof(ZelvoEngine::Vector2, x) == offsetof(Vector2f, x) && offsetof(ZelvoEngine::Vector2, y) == offsetof(Vector2f, y));

MANAGED_REGISTER(ZelvoEngine::Vector2, kEngineAssemblyName, "ZelvoEngine", "Vector2")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
}

namespace ZelvoEngine {

// Defined here because Vector2.h only forward-declares Vector3, whose own header includes
// Vector2.h.
Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

float Vector2::get_Item(int32_t index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: managed::Throw<managed::IndexOutOfRangeException>("Vector2 index out of range: use 0 or 1.");
    }
}

void Vector2::set_Item(int32_t index, float value) {
    switch (index) {
        case 0: x = value; break;
        case 1: y = value; break;
        default: managed::Throw<managed::IndexOutOfRangeException>("Vector2 index out of range: use 0 or 1.");
    }
}

Vector2 Vector2::get_normalized() const {
    float length = get_magnitude();
    if (length > detail::kNormalizeEpsilon) return *this / length;
    return Vector2(0, 0);  // also for a NaN length
}

managed::Ref<managed::String> Vector2::ToString() const {
    return detail::FormatFloats("({0:F1}, {1:F1})", {x, y});
}

// The shift drops the top two bits of y, the sign among them, so y and -y hash alike.
int32_t Vector2::GetHashCode() const { return detail::FloatHash(x) ^ detail::HashShl(detail::FloatHash(y), 2); }

bool Vector2::Equals(managed::Object* other) const {
    // The class is checked before unboxing, and it must be exactly Vector2.
    if (other == nullptr || other->GetClass() != StaticClass()) return false;
    Vector2 that = managed::Unbox<Vector2>(other);
    return detail::SameFloat(x, that.x) && detail::SameFloat(y, that.y);
}

// Nearness is not transitive: (0, 0) == (0, 8e-6) and (0, 8e-6) == (0, 1.6e-5), but the outer two
// are 2.56e-10 apart when squared and not equal.
bool operator==(Vector2 a, Vector2 b) { return Vector2::SqrMagnitude(a - b) < detail::kEqualityBound; }
bool operator!=(Vector2 a, Vector2 b) { return Vector2::SqrMagnitude(a - b) >= detail::kEqualityBound; }

}  // namespace ZelvoEngine
