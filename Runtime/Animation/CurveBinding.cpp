/*
 * Turns the keys of animation curves into places that can be written to, and writes float values
 * there. CurveKeyLookup numbers the distinct keys, and BindAllCurves finds the object behind each
 * key and stores its target under that number. A target holds a raw address or an object together
 * with a kind word, which SetCurveTargetFloat later takes apart to choose the way of writing.
 * Targets do not keep their objects alive, so curves have to be bound again once an object is
 * destroyed or replaced.
 */
#include "Runtime/Animation/CurveBinding.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_set>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/Field.h"
#include "Platform/Managed/Type.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace
{
// In a material's kind word the kind takes bits 0 to 3, the property ID bits 4 to 27 and the
// component bits 28 to 31. BindMaterialProperty packs it and SetMaterialValue unpacks it, so both
// must change together.
constexpr int kPropertyIDBits = 24;
constexpr uint32_t kPropertyIDMask = (1u << kPropertyIDBits) - 1;
constexpr char kBlendShapePrefix[] = "blendShape.";

// The classic ELF hash: four bits of shift per character, with the top four bits folded back in,
// so results stay below 2^28. For "ab" it gives 97 * 16 + 98 = 1650.
uint32_t ElfHash(const char* text)
{
    uint32_t h = 0;
    for (const char* c = text; *c != '\0'; ++c)
    {
        // Characters are sign-extended, so bytes from 0x80 up are added as negative numbers;
        // unsigned characters would give other hashes for names outside ASCII.
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*c)));
        const uint32_t g = h & 0xF0000000u;
        if (g != 0)
            h ^= g >> 24;
        h &= ~g;
    }
    return h;
}

// Per-class type trees, generated once from a live object (script components bind through their
// script class instead).
std::map<int, std::unique_ptr<TypeTree>>& ClassTypeTreeCache()
{
    static std::map<int, std::unique_ptr<TypeTree>> s_Cache;
    return s_Cache;
}

// A float or bool field of a script instance, by its name in the script class or a base.
bool BindScriptField(MonoBehaviour& behaviour, const std::string& attribute, void*& value, uint32_t& kind)
{
    managed::Object* instance = behaviour.GetInstance();
    if (instance == nullptr)
        return false;
    // Goes from the script's own class up through its bases, so a field in the derived class hides
    // one of the same name further up.
    for (const managed::Class* klass = behaviour.GetScriptingClass(); klass != nullptr; klass = klass->GetParent())
    {
        const managed::Field* field = klass->FindField(attribute);
        // A static field has no place in the instance, so the search goes on in the base class. An
        // instance field of another type ends it with false instead.
        if (field == nullptr || field->type == nullptr || field->IsStatic())
            continue;
        if (field->type->code == managed::TypeCode::Single)
            kind = kBindFloatField;
        else if (field->type->code == managed::TypeCode::Boolean)
            kind = kBindBoolField;
        else
            return false;
        // An address inside the managed object itself, valid only while that instance exists at
        // this place.
        value = reinterpret_cast<char*>(instance) + field->offset;
        return true;
    }
    return false;
}

bool BindGenericField(int classID, Object& target, const std::string& attribute, void*& value, uint32_t& kind)
{
    // Script fields live in the managed instance and not at an offset from the native object, so
    // the type tree cannot lead to them.
    if (classID == kMonoBehaviourClassID)
        return BindScriptField(static_cast<MonoBehaviour&>(target), attribute, value, kind);
    // The first lookup of a class inserts an empty pointer, and the reference lets the new tree
    // take its place.
    std::unique_ptr<TypeTree>& tree = ClassTypeTreeCache()[classID];
    if (tree == nullptr)
    {
        const TypeRecord* record = Object::GetTypeRecord(target.GetClassID());
        tree = std::make_unique<TypeTree>();
        GenerateTypeTree(target, *tree, 0, record != nullptr ? record->size : 0);
    }
    const TypeTree* node = FindTypeTreeByPath(*tree, attribute);
    // An offset of -1 marks a node without a fixed place in the object, so there is no address to
    // write to.
    if (node == nullptr || node->m_ByteOffset == -1)
        return false;
    // The type decides how the bytes are written later. A UInt8 passes as a bool only with the
    // flag tested here, and types not listed are refused, so a float is never written over them.
    if (node->m_Type == "float")
        kind = kBindFloatField;
    else if (node->m_Type == "bool" || (node->m_Type == "UInt8" && (node->m_MetaFlag & 0x100) != 0))
        kind = kBindBoolField;
    else if (node->m_Type == "PPtr<Material>")
        kind = kBindMaterialReference;
    else if (node->m_Type == "PPtr<Sprite>")
        kind = kBindSpriteReference;
    else
        return false;
    value = reinterpret_cast<char*>(&target) + node->m_ByteOffset;
    return true;
}

// A blend-shape channel of the renderer's mesh, by exact name; the kind word carries the index.
bool BindBlendShapeWeight(Object& target, const std::string& attribute, void*& value, uint32_t& kind)
{
    const Mesh* mesh = static_cast<SkinnedMeshRenderer&>(target).GetMesh();
    if (mesh == nullptr)
        return false;
    // Skips the 11 characters of the prefix, so "blendShape.smile" looks for the channel "smile".
    const int channel =
        GetBlendShapeChannelIndex(mesh->GetBlendShapeData(), attribute.c_str() + sizeof(kBlendShapePrefix) - 1);
    if (channel < 0)
        return false;
    // The channel index sits above the four kind bits: channel 5 adds 80, and SetCurveTargetFloat
    // gets 5 back by shifting right by 4.
    kind = static_cast<uint32_t>(channel) << 4 | kBindBlendShapeWeight;
    value = &target;
    return true;
}

// Parses names such as "[2]._Color.g" into material 2, property "_Color" and component 1. No
// renderer is looked at here, so a material index that does not exist shows up only when a value
// is written.
bool BindMaterialProperty(const std::string& attribute, void*& value, uint32_t& kind)
{
    value = nullptr;
    kind = kBindNone;
    std::string rest = attribute;
    int materialIndex = 0;
    if (!rest.empty() && rest[0] == '[')
    {
        const size_t dot = rest.find('.');
        if (dot == std::string::npos)
            return false;
        // The conversion stops at the closing bracket. Names without a bracket use material 0.
        materialIndex = std::atoi(rest.c_str() + 1);
        rest = rest.substr(dot + 1);
    }
    uint32_t kindValue = 0;
    uint32_t component = 0;
    std::string property = rest;
    const size_t dot = rest.find('.');
    if (dot == std::string::npos)
    {
        kindValue = kBindMaterialFloat;
    }
    else
    {
        property = rest.substr(0, dot);
        // A name that ends in the dot has no selector and is refused by the default case below.
        const char selector = dot + 1 < rest.size() ? rest[dot + 1] : '\0';
        const char last = attribute.back();
        const bool selectorIsLast = dot + 2 == rest.size();
        switch (selector)
        {
            case 'x': kindValue = kBindMaterialVectorComponent; component = 0; break;
            case 'r':
                // Accepted only as the last character, so a longer word that begins with r is not
                // taken for the red component.
                if (!selectorIsLast)
                    return false;
                kindValue = kBindMaterialVectorComponent;
                component = 0;
                break;
            case 'y': case 'g': kindValue = kBindMaterialVectorComponent; component = 1; break;
            case 'z': case 'b': kindValue = kBindMaterialVectorComponent; component = 2; break;
            case 'w': case 'a': kindValue = kBindMaterialVectorComponent; component = 3; break;
            // Scale uses components 0 and 1 and offset 2 and 3, chosen by the last character:
            // "_MainTex.scale.y" gives 1 and "_MainTex.offset.x" gives 2.
            case 's': kindValue = kBindMaterialTextureScaleOffset; component = last == 'x' ? 0 : 1; break;
            case 'o': kindValue = kBindMaterialTextureScaleOffset; component = last == 'x' ? 2 : 3; break;
            default: return false;
        }
    }
    const int id = Tintforge::GetPropertyID(property.c_str()).index;
    // An ID that does not fit the kind word would address another property.
    if (id < 0 || (static_cast<uint32_t>(id) & ~kPropertyIDMask) != 0)
    {
        ErrorString(FormatString("The material property '%s' cannot be animated: its property ID does not fit.",
                                 property.c_str()));
        return false;
    }
    // Component 1 of property ID 5 gives 0x10000050 plus the kind in the low four bits.
    kind = kindValue | component << 28 | static_cast<uint32_t>(id) << 4;
    // The pointer carries the material index and is never followed. Index 0 makes it null, so a
    // null value does not mean that binding failed.
    value = reinterpret_cast<void*>(static_cast<intptr_t>(materialIndex));
    return true;
}

// The transforms that a transform curve binds, for the walk that finds the topmost ones.
typedef std::unordered_set<const Transform*> AnimatedMarks;

// Stops at the first marked transform on each branch, so with both A and its child B marked, only
// A is listed.
void CollectTopmostAnimated(Transform& transform, const AnimatedMarks& marks, std::vector<Transform*>& list)
{
    if (marks.count(&transform) != 0)
    {
        list.push_back(&transform);
        return;
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectTopmostAnimated(*child, marks, list);
}

Object* FindTargetObject(GameObject& gameObject, const CurveKey& key)
{
    if (key.classID == kGameObjectClassID)
        return &gameObject;
    // Material curves are bound to the renderer, through which SetMaterialValue later reaches the
    // material.
    if (key.classID == kMaterialClassID)
        return gameObject.QueryComponentDerivedFrom(kRendererClassID);
    if (key.classID == kMonoBehaviourClassID)
    {
        // Several script components can sit on one object, so the first whose script has the key's
        // instance ID is taken. A key without a script matches a component whose script ID is 0.
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            if (gameObject.GetComponentClassIDAtIndex(i) != kMonoBehaviourClassID)
                continue;
            auto* behaviour = static_cast<MonoBehaviour*>(gameObject.GetComponentPtrAtIndex(i));
            if (behaviour != nullptr && behaviour->GetScript().GetInstanceID() ==
                                            (key.script != nullptr ? reinterpret_cast<Object*>(key.script)->GetInstanceID() : 0))
                return behaviour;
        }
        return nullptr;
    }
    return gameObject.QueryComponentDerivedFrom(key.classID);
}
}  // namespace

void CurveKey::ComputeHash()
{
    // Class and script are not part of the hash, so keys that differ only there share it and are
    // told apart by the comparison. The hash must be computed before keys are compared, since
    // operator== tests it first.
    hash = ElfHash(path) ^ 4u ^ ElfHash(attribute);
    // The values 0 and 1 never come out as a hash; keys that would get them share 2, which costs
    // at most an extra comparison.
    if (hash < 2)
        hash = 2;
}

bool CurveKey::operator==(const CurveKey& other) const
{
    return hash == other.hash && classID == other.classID && script == other.script &&
           std::strcmp(path, other.path) == 0 && std::strcmp(attribute, other.attribute) == 0;
}

int CurveKeyLookup::Insert(const CurveKey& key)
{
    const int next = GetCount();
    // An existing key is left alone and its first number returned, so duplicates share one target.
    // A new key gets the count from before the insertion.
    return m_Map.emplace(key, next).first->second;
}

int CurveKeyLookup::Find(const CurveKey& key) const
{
    auto found = m_Map.find(key);
    return found == m_Map.end() ? -1 : found->second;
}

// Tries the special cases first and leaves the rest to the type tree or the script class. Sets
// only the value and the kind; BindAllCurves adds the object, which the blend shape, active state
// and material kinds need for writing.
bool BindCurveTarget(int classID, Object& target, const std::string& attribute, void*& value, uint32_t& kind)
{
    value = nullptr;
    kind = kBindNone;
    // When no channel has this name the condition fails as a whole, and the attribute still gets
    // its chance as a generic field below.
    if (classID == kSkinnedMeshRendererClassID && BeginsWith(attribute.c_str(), kBlendShapePrefix) &&
        BindBlendShapeWeight(target, attribute, value, kind))
        return true;
    if (classID == kGameObjectClassID && attribute == "m_IsActive")
    {
        kind = kBindGameObjectActive;
        value = &target;
        return true;
    }
    if (classID == kTransformClassID)
    {
        auto& transform = static_cast<Transform&>(target);
        if (attribute == "m_LocalPosition")
        {
            kind = kBindLocalPosition;
            // The address of the vector stored in the transform, without its const.
            // SetCurveTargetFloat refuses the three transform kinds, since a single float cannot
            // fill them.
            value = const_cast<Vector3f*>(&transform.GetLocalPosition());
            return true;
        }
        if (attribute == "m_LocalScale")
        {
            kind = kBindLocalScale;
            value = const_cast<Vector3f*>(&transform.GetLocalScale());
            return true;
        }
        if (attribute == "m_LocalRotation")
        {
            kind = kBindLocalRotation;
            value = const_cast<Quaternionf*>(&transform.GetLocalRotation());
            return true;
        }
    }
    if (classID == kMaterialClassID)
        return BindMaterialProperty(attribute, value, kind);
    return BindGenericField(classID, target, attribute, value, kind);
}

void BindAllCurves(const CurveKeyLookup& lookup, Transform& root, std::vector<CurveTarget>& targets,
                   std::vector<Transform*>& animatedTransforms, uint32_t& animatedChannels)
{
    // One target for each key, so the lookup's numbers index the list directly. Curves that find
    // no object or field keep the default target.
    targets.assign(static_cast<size_t>(lookup.GetCount()), CurveTarget());
    animatedTransforms.clear();
    animatedChannels = 0;
    AnimatedMarks marks;
    for (const auto& [key, index] : lookup.GetKeys())
    {
        Transform* transform = key.path[0] == '\0' ? &root : root.FindDescendant(key.path);
        if (transform == nullptr || transform->GetGameObjectPtr() == nullptr)
            continue;
        Object* target = FindTargetObject(*transform->GetGameObjectPtr(), key);
        if (target == nullptr)
            continue;
        CurveTarget record;
        if (!BindCurveTarget(key.classID, *target, key.attribute, record.value, record.kind))
            continue;
        // Reached only after the curve was bound, so transform curves that failed mark nothing and
        // set no channel.
        if (key.classID == kTransformClassID)
        {
            marks.insert(transform);
            // Compares only the beginning, so a longer name that was bound through the type tree
            // counts for its channel too.
            if (BeginsWith(key.attribute, "m_LocalRotation"))
                animatedChannels |= kAnimatesRotation;
            if (BeginsWith(key.attribute, "m_LocalPosition"))
                animatedChannels |= kAnimatesPosition;
            if (BeginsWith(key.attribute, "m_LocalScale"))
                animatedChannels |= kAnimatesScale;
        }
        record.instanceID = target->GetInstanceID();
        record.target = target;
        targets[static_cast<size_t>(index)] = record;
    }
    // Needs the complete set of marks; during the loop, a child could be listed before its parent
    // was marked.
    CollectTopmostAnimated(root, marks, animatedTransforms);
}

namespace
{
// Values from -0.001 to 0.001 count as false, so small errors of interpolation around 0 do not
// switch a bool on: 0.0005 is false, -0.5 is true.
bool IsTrue(float value) { return value > 0.001f || value < -0.001f; }

bool SetMaterialValue(const CurveTarget& target, float value)
{
    auto& renderer = static_cast<Renderer&>(*target.target);
    const int index = static_cast<int>(reinterpret_cast<intptr_t>(target.value));
    // Checked at each write because binding does not check the index, and the number of materials
    // can change afterwards.
    if (index < 0 || index >= renderer.GetMaterialCount())
        return false;
    Material* material = renderer.GetAndInstantiateMaterial(index);
    if (material == nullptr)
        return false;
    FastPropertyName id;
    id.index = static_cast<int>((target.kind >> 4) & kPropertyIDMask);
    // The kind word is unsigned, so the shift leaves just the four component bits.
    const int component = static_cast<int>(target.kind >> 28);
    switch (target.GetKind())
    {
        case kBindMaterialFloat: material->SetFloat(id, value); break;
        case kBindMaterialVectorComponent: material->SetColorComponent(id, component, value); break;
        // Only the three material kinds arrive here from SetCurveTargetFloat, so the default case
        // is the texture scale and offset.
        default: material->SetTexturePlacementComponent(id, component, value); break;
    }
    return true;
}
}  // namespace

// Returns whether the value was written. The field kinds write straight through the stored
// address, while the others go through the target object.
bool SetCurveTargetFloat(const CurveTarget& target, float value)
{
    switch (target.GetKind())
    {
        case kBindFloatField:
            *static_cast<float*>(target.value) = value;
            return true;
        // Writes one byte, exactly 0 or 1, the size of the bool fields that were bound.
        case kBindBoolField:
            *static_cast<uint8_t*>(target.value) = IsTrue(value) ? 1 : 0;
            return true;
        case kBindBlendShapeWeight:
            static_cast<SkinnedMeshRenderer*>(target.target)->SetBlendShapeWeight(static_cast<int>(target.kind >> 4),
                                                                                  value);
            return true;
        case kBindGameObjectActive:
            static_cast<GameObject*>(target.target)->SetActive(IsTrue(value));
            return true;
        case kBindMaterialFloat:
        case kBindMaterialVectorComponent:
        case kBindMaterialTextureScaleOffset:
            return SetMaterialValue(target, value);
        // Unbound targets, transform vectors and material or sprite references end here, as none
        // of them takes a single float.
        default:
            return false;
    }
}
