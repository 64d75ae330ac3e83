#include "ScriptApi/Math/MathLibrary.h"

#include "ScriptApi/Math/Bounds.h"
#include "ScriptApi/Math/Color32.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Plane.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Rect.h"

namespace ZelvoEngine {

const std::vector<managed::Class*>& RegisterMathLibrary() {
    static const std::vector<managed::Class*> classes = {
        Vector2::StaticClass(), Vector3::StaticClass(), Vector4::StaticClass(), Quaternion::StaticClass(),
        Matrix4x4::StaticClass(), Rect::StaticClass(), Bounds::StaticClass(), Ray::StaticClass(),
        Plane::StaticClass(), Color::StaticClass(), Color32::StaticClass(), LayerMask::StaticClass(),
        Mathf::StaticClass(), Random::StaticClass(),
    };
    return classes;
}

}  // namespace ZelvoEngine
