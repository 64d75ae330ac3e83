#pragma once
// Legacy curve bindings: the distinct curve keys (path, class, attribute,
// script) of all clips a component plays, each bound to a write target in the
// hierarchy, and the writes of sampled floats through those targets.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class GameObject;
class MonoScript;
class Object;
class Transform;

struct CurveKey
{
    const char* path = "";
    int classID = 0;
    const char* attribute = "";
    MonoScript* script = nullptr;
    uint32_t hash = 0;

    // ELF hash of the path xor 4 xor ELF hash of the attribute, at least 2.
    void ComputeHash();
    bool operator==(const CurveKey& other) const;
};

struct CurveKeyHasher
{
    size_t operator()(const CurveKey& key) const { return key.hash; }
};

// Dense indices from 0 in order of first insertion.
class CurveKeyLookup
{
public:
    CurveKeyLookup() { m_Map.reserve(1024); }
    int Insert(const CurveKey& key);
    int Find(const CurveKey& key) const;
    int GetCount() const { return static_cast<int>(m_Map.size()); }
    const std::unordered_map<CurveKey, int, CurveKeyHasher>& GetKeys() const { return m_Map; }

private:
    std::unordered_map<CurveKey, int, CurveKeyHasher> m_Map;
};

enum CurveTargetKind : uint32_t
{
    kBindNone = 0,
    kBindLocalPosition = 1,
    kBindLocalRotation = 2,
    kBindLocalScale = 3,
    kBindFloatField = 5,
    kBindBoolField = 6,
    kBindBlendShapeWeight = 7,
    kBindGameObjectActive = 8,
    kBindMaterialReference = 9,
    kBindSpriteReference = 10,
    kBindMaterialFloat = 11,
    kBindMaterialVectorComponent = 12,
    kBindMaterialTextureScaleOffset = 13,
};

struct CurveTarget
{
    int instanceID = 0;
    void* value = nullptr;  // the material index for the material kinds
    uint32_t kind = kBindNone;
    uint32_t stateMask = 0;
    Object* target = nullptr;

    CurveTargetKind GetKind() const { return static_cast<CurveTargetKind>(kind & 0xF); }
};

// Transform part mask bits.
enum AnimatedChannels : uint32_t
{
    kAnimatesPosition = 1,
    kAnimatesRotation = 2,
    kAnimatesScale = 8,
};

// Binds every key below the root; the array has one record per key, unbound ones clear.
void BindAllCurves(const CurveKeyLookup& lookup, Transform& root, std::vector<CurveTarget>& targets,
                   std::vector<Transform*>& animatedTransforms, uint32_t& animatedChannels);
bool BindCurveTarget(int classID, Object& target, const std::string& attribute, void*& value, uint32_t& kind);
// Writes a sampled float through a target of a non-transform kind; true when something was written.
bool SetCurveTargetFloat(const CurveTarget& target, float value);
