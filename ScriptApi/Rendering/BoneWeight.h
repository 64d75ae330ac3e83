#pragma once
// ZelvoEngine.BoneWeight: the skinning weights of one vertex, handed to the engine unchanged.
// Equals compares the weights exactly; == within the Vector4 tolerance.
#include <cstdint>

#include "Platform/Managed/Registration.h"

namespace ZelvoEngine
{
struct BoneWeight
{
    MANAGED_VALUE_TYPE(BoneWeight)
    float m_Weight0 = 0;
    float m_Weight1 = 0;
    float m_Weight2 = 0;
    float m_Weight3 = 0;
    int32_t m_BoneIndex0 = 0;
    int32_t m_BoneIndex1 = 0;
    int32_t m_BoneIndex2 = 0;
    int32_t m_BoneIndex3 = 0;

    float get_weight0() const { return m_Weight0; }
    void set_weight0(float value) { m_Weight0 = value; }
    float get_weight1() const { return m_Weight1; }
    void set_weight1(float value) { m_Weight1 = value; }
    float get_weight2() const { return m_Weight2; }
    void set_weight2(float value) { m_Weight2 = value; }
    float get_weight3() const { return m_Weight3; }
    void set_weight3(float value) { m_Weight3 = value; }
    int32_t get_boneIndex0() const { return m_BoneIndex0; }
    void set_boneIndex0(int32_t value) { m_BoneIndex0 = value; }
    int32_t get_boneIndex1() const { return m_BoneIndex1; }
    void set_boneIndex1(int32_t value) { m_BoneIndex1 = value; }
    int32_t get_boneIndex2() const { return m_BoneIndex2; }
    void set_boneIndex2(int32_t value) { m_BoneIndex2 = value; }
    int32_t get_boneIndex3() const { return m_BoneIndex3; }
    void set_boneIndex3(int32_t value) { m_BoneIndex3 = value; }

    int32_t GetHashCode() const;
    bool Equals(managed::Object* other) const;
};
static_assert(sizeof(BoneWeight) == 32, "the engine reads 32-byte records");

bool operator==(const BoneWeight& a, const BoneWeight& b);
inline bool operator!=(const BoneWeight& a, const BoneWeight& b) { return !(a == b); }
}  // namespace ZelvoEngine
