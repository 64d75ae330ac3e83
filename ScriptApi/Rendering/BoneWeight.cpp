#include "ScriptApi/Rendering/BoneWeight.h"

#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/ValueMath.h"
#include "ScriptApi/Math/Vector4.h"

MANAGED_REGISTER(ZelvoEngine::BoneWeight, ZelvoEngine::kEngineImage, "ZelvoEngine", "BoneWeight")
{
    MANAGED_FIELD(m_Weight0);
    MANAGED_FIELD(m_Weight1);
    MANAGED_FIELD(m_Weight2);
    MANAGED_FIELD(m_Weight3);
    MANAGED_FIELD(m_BoneIndex0);
    MANAGED_FIELD(m_BoneIndex1);
    MANAGED_FIELD(m_BoneIndex2);
    MANAGED_FIELD(m_BoneIndex3);
    MANAGED_METHOD(get_weight0);
    MANAGED_METHOD(set_weight0);
    MANAGED_METHOD(get_weight1);
    MANAGED_METHOD(set_weight1);
    MANAGED_METHOD(get_weight2);
    MANAGED_METHOD(set_weight2);
    MANAGED_METHOD(get_weight3);
    MANAGED_METHOD(set_weight3);
    MANAGED_METHOD(get_boneIndex0);
    MANAGED_METHOD(set_boneIndex0);
    MANAGED_METHOD(get_boneIndex1);
    MANAGED_METHOD(set_boneIndex1);
    MANAGED_METHOD(get_boneIndex2);
    MANAGED_METHOD(set_boneIndex2);
    MANAGED_METHOD(get_boneIndex3);
    MANAGED_METHOD(set_boneIndex3);
    MANAGED_METHOD(GetHashCode);
    MANAGED_METHOD(Equals);
}

namespace ZelvoEngine
{
namespace
{
Vector4 Weights(const BoneWeight& weight)
{
    return Vector4(weight.m_Weight0, weight.m_Weight1, weight.m_Weight2, weight.m_Weight3);
}

bool SameBones(const BoneWeight& a, const BoneWeight& b)
{
    return a.m_BoneIndex0 == b.m_BoneIndex0 && a.m_BoneIndex1 == b.m_BoneIndex1 &&
           a.m_BoneIndex2 == b.m_BoneIndex2 && a.m_BoneIndex3 == b.m_BoneIndex3;
}

// Shifts of signed 32-bit values; left shifts wrap as they do in script code.
int32_t Shl(int32_t value, int bits) { return int32_t(uint32_t(value) << bits); }
}  // namespace

int32_t BoneWeight::GetHashCode() const
{
    using detail::FloatHash;
    return m_BoneIndex0 ^ Shl(m_BoneIndex1, 2) ^ (m_BoneIndex2 >> 2) ^ (m_BoneIndex3 >> 1) ^
           Shl(FloatHash(m_Weight0), 5) ^ Shl(FloatHash(m_Weight1), 4) ^ (FloatHash(m_Weight2) >> 4) ^
           (FloatHash(m_Weight3) >> 3);
}

bool BoneWeight::Equals(managed::Object* other) const
{
    if (other == nullptr || other->GetClass() != StaticClass())
        return false;
    const BoneWeight that = managed::Unbox<BoneWeight>(other);
    if (!SameBones(*this, that))
        return false;
    managed::Ref<managed::Object> boxed = managed::Box(Weights(that));
    return Weights(*this).Equals(boxed.Get());
}

bool operator==(const BoneWeight& a, const BoneWeight& b) { return SameBones(a, b) && Weights(a) == Weights(b); }
}  // namespace ZelvoEngine
