/*
 * Implements the script-visible Vector4 on the layout of the engine's Vector4f: field
 * registration, indexing, text, hashing and the two equalities. Equals matches the exact class and
 * then each component, with NaN equal to NaN, while operator== tests whether the squared distance
 * is under a small bound. The hash is computed by a separate function on four plain floats.
 */
#include "ScriptApi/Math/Vector4.h"

#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Exception.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Math/ValueMath.h"
#include "ScriptApi/Math/ValueText.h"

static_assert(std::is_standard_layout_v<ZelvoEngine::Vector4> && sizeof(ZelvoEngine::Vector4) == sizeof(Vector4f));
static_assert(offsetof(ZelvoEngine::Vector4, x) == offsetof(Vector4f, x) && offsetof(ZelvoEngine::Vector4, w) == offsetof(Vector4f, w));

MANAGED_REGISTER(ZelvoEngine::Vector4, kEngineAssemblyName, "ZelvoEngine", "Vector4")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(z);
    MANAGED_FIELD(w);
}

namespace ZelvoEngine {

namespace {
// Being noreturn, this lets get_Item finish without a value after the switch.
[[noreturn]] void ThrowBadVector4Index() {
    managed::Throw<managed::IndexOutOfRangeException>("Vector4 index out of range: use 0, 1, 2 or 3.");
}
}  // namespace

float Vector4::get_Item(int32_t index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: ThrowBadVector4Index();
    }
}

void Vector4::set_Item(int32_t index, float value) {
    switch (index) {
        case 0: x = value; break;
        case 1: y = value; break;
        case 2: z = value; break;
        case 3: w = value; break;
        default: ThrowBadVector4Index();
    }
}

managed::Ref<managed::String> Vector4::ToString() const { return detail::FormatFloats(detail::kFourFloatsFormat, {x, y, z, w}); }

// Extends the Vector3 formula by w shifted right one bit. For (1, 1, 1, 1) the terms are
// 0x3F800000, 0xFE000000, 0x0FE00000 and 0x1FC00000, which combine to 0xD1A00000.
int32_t detail::HashOfFour(float x, float y, float z, float w) {
    return FloatHash(x) ^ HashShl(FloatHash(y), 2) ^ HashShr(FloatHash(z), 2) ^ HashShr(FloatHash(w), 1);
}

int32_t Vector4::GetHashCode() const { return detail::HashOfFour(x, y, z, w); }

bool Vector4::Equals(managed::Object* other) const {
    // Null and other classes are turned away before Unbox, so that only ever sees a boxed Vector4.
    if (other == nullptr || other->GetClass() != StaticClass()) return false;
    Vector4 that = managed::Unbox<Vector4>(other);
    return detail::SameFloat(x, that.x) && detail::SameFloat(y, that.y) && detail::SameFloat(z, that.z) &&
           detail::SameFloat(w, that.w);
}

// w weighs as much as the other components, and a NaN in any of them makes the comparison false.
bool operator==(Vector4 a, Vector4 b) { return Vector4::SqrMagnitude(a - b) < detail::kEqualityBound; }

}  // namespace ZelvoEngine
