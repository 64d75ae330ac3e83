#include "ScriptApi/Math/Color.h"

#include "Platform/Managed/Boxing.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Math/ValueMath.h"
#include "ScriptApi/Math/ValueText.h"

static_assert(std::is_standard_layout_v<ZelvoEngine::Color> && sizeof(ZelvoEngine::Color) == sizeof(ColorRGBA));
static_assert(offsetof(ZelvoEngine::Color, r) == offsetof(ColorRGBA, r) && offsetof(ZelvoEngine::Color, g) == offsetof(ColorRGBA, g) &&
              offsetof(ZelvoEngine::Color, b) == offsetof(ColorRGBA, b) && offsetof(ZelvoEngine::Color, a) == offsetof(ColorRGBA, a));

MANAGED_REGISTER(ZelvoEngine::Color, kEngineAssemblyName, "ZelvoEngine", "Color")
{
    MANAGED_FIELD(r);
    MANAGED_FIELD(g);
    MANAGED_FIELD(b);
    MANAGED_FIELD(a);
}

namespace ZelvoEngine {

Color Color::Lerp(Color a, Color b, float t) {
    if (t < 0)
        t = 0;
    else if (t > 1)
        t = 1;
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

managed::Ref<managed::String> Color::ToString() const {
    return detail::FormatFloats("color ({0:F3}, {1:F3}, {2:F3}, {3:F3})", {r, g, b, a});
}

int32_t Color::GetHashCode() const { return detail::HashOfFour(r, g, b, a); }

bool Color::Equals(managed::Object* other) const {
    if (other == nullptr || other->GetClass() != StaticClass()) return false;
    Color that = managed::Unbox<Color>(other);
    return detail::SameFloat(r, that.r) && detail::SameFloat(g, that.g) && detail::SameFloat(b, that.b) &&
           detail::SameFloat(a, that.a);
}

}  // namespace ZelvoEngine
