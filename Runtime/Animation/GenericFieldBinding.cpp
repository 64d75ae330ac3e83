/*
 * Resolves a curve's binding into a record and then moves floats or object references through that
 * record. BindFloatValue chooses the route, custom type first and class second, and the native
 * route finds the attribute in a per-class table that is built once and then shared by later
 * binds. The record's kind tells the read and write functions whether to use its value pointer,
 * its target or its custom binding. Records hold raw pointers, so they can be used only while the
 * target object lives.
 */
#include "Runtime/Animation/GenericFieldBinding.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Hash.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace fieldbinding_detail
{
constexpr uint16_t kFieldGameObjectClass = 1;
constexpr uint16_t kFieldAnimatorClass = 95;
constexpr uint16_t kFieldScriptClass = 114;
// Table slots are indexed by class ID, so BindNativeField refuses IDs from 236 up before it
// touches the array.
constexpr int kClassTableCount = 236;
constexpr int32_t kTruthValue = 100001;
constexpr int32_t kFloatValue = 100002;
// Fields so flagged are never animated; a UInt8 so flagged is a truth value.
constexpr int32_t kNotAnimatableFlag = 0x800000;
constexpr int32_t kByteAsBoolFlag = 0x100;

struct FieldEntry
{
    uint32_t hash;
    int32_t offset;
    int32_t kind;
};

using FieldTable = std::vector<FieldEntry>;

// Slots start null and are filled on the first successful component lookup for a class. Nothing
// here rebuilds or clears them afterwards.
std::unique_ptr<FieldTable>* ClassTables()
{
    static std::unique_ptr<FieldTable> s_Tables[kClassTableCount];
    return s_Tables;
}

// The not-animatable flag is tested first, so it wins over any type. A UInt8 without the truth
// value flag is left unbound.
int32_t KindOf(const TypeTree& node)
{
    if (node.m_MetaFlag & kNotAnimatableFlag)
        return kUnboundValue;
    if (node.m_Type == "float")
        return kFloatFieldValue;
    if (node.m_Type == "bool" || (node.m_Type == "UInt8" && (node.m_MetaFlag & kByteAsBoolFlag)))
        return kBoolFieldValue;
    return kUnboundValue;
}

// Depth first below the root: a node's hash is the CRC-32 of its dotted path of names.
void CollectFields(const TypeTree& node, const std::string& path, FieldTable& table)
{
    const int32_t kind = KindOf(node);
    // A node without an offset gets no entry, yet its children are still visited. A float x inside
    // m_Center is entered under the hash of "m_Center.x".
    if (kind != kUnboundValue && node.m_ByteOffset != -1)
        table.push_back({CRC32(path.data(), path.size()), node.m_ByteOffset, kind});
    for (const TypeTree* child : node.m_Children)
        CollectFields(*child, path + "." + child->m_Name, table);
}

FieldTable BuildFieldTable(Object& object)
{
    TypeTree tree;
    const TypeRecord* type = Object::GetTypeRecord(object.GetClassID());
    TypeTreeTransfer transfer(tree, 0, &object, type != nullptr ? type->size : 0);
    object.TransferTypeTree(transfer);
    FieldTable table;
    for (const TypeTree* child : tree.m_Children)
        CollectFields(*child, child->m_Name, table);
    // BindNativeField searches by bisection, which needs this order by hash.
    std::sort(table.begin(), table.end(), [](const FieldEntry& a, const FieldEntry& b) { return a.hash < b.hash; });
    return table;
}

Object* FirstComponentDerivedFrom(Transform& transform, int classID)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponentDerivedFrom(classID) : nullptr;
}

int32_t BindCustom(const GenericBinding& binding, Transform& transform, BoundGenericValue& record)
{
    IAnimationBinding* served = GetAnimationBindingRegistry().GetBinding(binding.customType);
    Object* target = FirstComponentDerivedFrom(transform, binding.classID);
    if (served == nullptr || target == nullptr)
        return -1;
    // The binding fills a local copy, so a failed Bind leaves the caller's record clear.
    BoundGenericValue bound{nullptr, binding.customType, served, target};
    const int32_t result = served->Bind(*target, binding, bound);
    if (result != -1)
        record = bound;
    return result;
}

int32_t BindNativeField(const GenericBinding& binding, Transform& transform, BoundGenericValue& record)
{
    if (binding.classID >= kClassTableCount)
        return -1;
    Object* target = FirstComponentDerivedFrom(transform, binding.classID);
    if (target == nullptr)
        return -1;
    // A class's layout is taken from the first object of it that is bound.
    std::unique_ptr<FieldTable>& table = ClassTables()[binding.classID];
    if (table == nullptr)
        table = std::make_unique<FieldTable>(BuildFieldTable(*target));
    auto found = std::lower_bound(table->begin(), table->end(), binding.attribute,
                                  [](const FieldEntry& entry, uint32_t hash) { return entry.hash < hash; });
    // The search stops at the first hash not below the wanted one, which may be another field:
    // with 10, 20 and 30 in the table, 25 lands on 30 and is refused.
    if (found == table->end() || found->hash != binding.attribute)
        return -1;
    record = {reinterpret_cast<uint8_t*>(target) + found->offset, found->kind, nullptr, target};
    return found->kind == kBoolFieldValue ? kTruthValue : kFloatValue;
}

// Values from -0.001 to 0.001 count as false, so float noise around zero does not switch anything
// on. NaN fails both comparisons and is false too.
bool AsTruth(float value) { return value > 0.001f || value < -0.001f; }
}  // namespace fieldbinding_detail

using namespace fieldbinding_detail;

int32_t BindFloatValue(const GenericBinding& binding, Transform& transform, BoundGenericValue& record)
{
    // Clearing first means each -1 below leaves an empty record, even when the caller reuses one
    // that was bound before.
    record = BoundGenericValue();
    if (binding.customType != 0)
        return BindCustom(binding, transform, record);
    if (binding.classID == kFieldScriptClass)
        return -1;  // script fields are not bound
    // The record stays clear although the bind succeeds: reading it gives 0 and writing it does
    // nothing.
    if (binding.classID == kFieldAnimatorClass)
        return kFloatValue;
    if (binding.classID == kFieldGameObjectClass)
    {
        // The animator's own game object cannot be switched off by its curves.
        static const uint32_t s_ActiveHash = CRC32("m_IsActive");
        if (binding.attribute != s_ActiveHash || binding.path == 0 || transform.GetGameObjectPtr() == nullptr)
            return -1;
        // No value address is needed, as this kind is read and written through the target's own
        // methods.
        record = {nullptr, kActiveFlagValue, nullptr, transform.GetGameObjectPtr()};
        return kTruthValue;
    }
    return BindNativeField(binding, transform, record);
}

int32_t BindObjectReference(const GenericBinding& binding, Transform& transform, BoundGenericValue& record)
{
    record = BoundGenericValue();
    return binding.customType != 0 ? BindCustom(binding, transform, record) : -1;
}

float ReadBoundFloat(const BoundGenericValue& record)
{
    switch (record.kind)
    {
        case kFloatFieldValue:
        {
            float value;
            std::memcpy(&value, record.value, sizeof(value));
            return value;
        }
        case kBoolFieldValue: return *static_cast<const uint8_t*>(record.value) != 0 ? 1.0f : 0.0f;
        case kActiveFlagValue: return static_cast<GameObject*>(record.target)->IsActive() ? 1.0f : 0.0f;
        // Custom records carry their custom type as kind, so they arrive here and are served by
        // their binding.
        default: return record.binding != nullptr ? record.binding->ReadFloat(record) : 0.0f;
    }
}

bool WriteBoundFloat(const BoundGenericValue& record, float value)
{
    switch (record.kind)
    {
        case kFloatFieldValue:
        {
            float old;
            std::memcpy(&old, record.value, sizeof(old));
            std::memcpy(record.value, &value, sizeof(value));
            // The value is stored in any case; only the report depends on the comparison. Going
            // from 0 to -0 reports no change, while NaN reports one on every write.
            return !(old == value) || std::isnan(value);
        }
        case kBoolFieldValue:
        {
            auto& byte = *static_cast<uint8_t*>(record.value);
            const uint8_t old = byte;
            byte = AsTruth(value) ? 1 : 0;
            // The raw bytes are compared, so a stored 2 that becomes 1 counts as a change.
            return byte != old;
        }
        // SetActive is called on every write, even when the state stays the same.
        case kActiveFlagValue: static_cast<GameObject*>(record.target)->SetActive(AsTruth(value)); return false;
        default:
            if (record.binding != nullptr)
                record.binding->WriteFloat(record, value);
            return false;
    }
}

int32_t ReadBoundObjectReference(const BoundGenericValue& record)
{
    return record.binding != nullptr ? record.binding->ReadObjectReference(record) : 0;
}

bool WriteBoundObjectReference(const BoundGenericValue& record, int32_t instanceID)
{
    if (record.binding != nullptr)
        record.binding->WriteObjectReference(record, instanceID);
    return false;
}
