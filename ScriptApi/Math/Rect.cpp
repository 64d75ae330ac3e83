/*
 * Registers Rect's four fields with the managed runtime and defines its text, hash and boxed
 * equality on top of the float helpers in detail. Compile-time checks come first and pin its
 * layout to the engine's Rectf.
 */
#include "ScriptApi/Math/Rect.h"

#include "Platform/Managed/Boxing.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Math/ValueMath.h"
#include "ScriptApi/Math/ValueText.h"

static_assert(std::is_standard_layout_v<ZelvoEngine::Rect> && sizeof(ZelvoEngine::Rect) == sizeof(Rectf));
// Equal size alone would not notice two floats that had changed places, so each offset is compared
// as well.
static_assert(offsetof(ZelvoEngine::Rect, x) == offsetof(Rectf, x) && offsetof(ZelvoEngine::Rect, y) == offsetof(Rectf, y) &&
              offsetof(ZelvoEngine::Rect, width) == offsetof(Rectf, width) &&
              offsetof(ZelvoEngine::Rect, height) == offsetof(Rectf, height));

MANAGED_REGISTER(ZelvoEngine::Rect, kEngineAssemblyName, "ZelvoEngine", "Rect")
{
    MANAGED_FIELD(x);
    MANAGED_FIELD(y);
    MANAGED_FIELD(width);
    MANAGED_FIELD(height);
}

namespace ZelvoEngine {

managed::Ref<managed::String> Rect::ToString() const {
    return detail::FormatFloats("rect at ({0:F2}, {1:F2}) size ({2:F2}, {3:F2})", {x, y, width, height});
}

int32_t Rect::GetHashCode() const {
    return detail::FloatHash(x) ^ detail::HashShl(detail::FloatHash(width), 2) ^ detail::HashShr(detail::FloatHash(y), 2) ^
           detail::HashShr(detail::FloatHash(height), 1);
}

bool Rect::Equals(managed::Object* other) const {
    // The exact class match has to come before Unbox: null, or a box of another type with the same
    // four floats, gives false here.
    if (other == nullptr || other->GetClass() != StaticClass()) return false;
    Rect that = managed::Unbox<Rect>(other);
    return detail::SameFloat(x, that.x) && detail::SameFloat(y, that.y) && detail::SameFloat(width, that.width) &&
           detail::SameFloat(height, that.height);
}

}  // namespace ZelvoEngine
