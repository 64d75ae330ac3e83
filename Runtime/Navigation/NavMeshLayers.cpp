/*
 * Holds the fixed table of navigation areas and carries it through reset, validation, saving,
 * loading and the editor's field description. Loading and setting a cost both end in the
 * consistency check, so a bad cost is replaced before either returns. The binary transfers and the
 * type tree visit the same three fields in the same order, and a change to one has to be made in
 * all of them.
 */
#include "Runtime/Navigation/NavMeshLayers.h"

#include <cmath>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace navmeshlayers_detail
{
constexpr int kBuiltInLayers = 3;
constexpr int32_t kEditableName = 1;
constexpr int32_t kEditableCost = 2;
// A field the editor shows but does not let the user change, and one it hides as well.
constexpr int32_t kReadOnlyField = 16;
constexpr int32_t kHiddenReadOnlyField = 17;

struct BuiltInLayer
{
    const char* name;
    float cost;
    int32_t editType;
};
// The last number combines the editable bits above: 2 opens the cost but fixes the name, and 0
// fixes both.
constexpr BuiltInLayer kBuiltIn[kBuiltInLayers] = {{"Default", 1.0f, 2}, {"Not Walkable", 1.0f, 0}, {"Jump", 2.0f, 2}};

bool IsLayer(int index)
{
    return index >= 0 && index < NavMeshLayers::kLayerCount;
}

void RegisterLayersClassRecord()
{
    // The base class record has to exist before a class that names it as its parent is registered.
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kNavMeshLayersClassID, kGlobalGameManagerClassID, "NavMeshLayers", sizeof(NavMeshLayers),
                          ProduceObject<NavMeshLayers>, false);
}
}  // namespace navmeshlayers_detail

using namespace navmeshlayers_detail;

void NavMeshLayers::Reset()
{
    GlobalGameManager::Reset();
    for (int i = 0; i < kLayerCount; ++i)
    {
        if (i < kBuiltInLayers)
        {
            m_Layers[i].name = kBuiltIn[i].name;
            m_Layers[i].cost = kBuiltIn[i].cost;
            m_Layers[i].editType = kBuiltIn[i].editType;
        }
        else
        {
            m_Layers[i].cost = 1.0f;
            m_Layers[i].editType = kEditableName | kEditableCost;
        }
    }
}

void NavMeshLayers::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    // The comparison is negated so that NaN, which fails every comparison, is caught along with
    // negative costs. A cost of 0 passes.
    for (int i = 0; i < kLayerCount; ++i)
        if (!(m_Layers[i].cost >= 0.0f) || std::isinf(m_Layers[i].cost))
        {
            ErrorStringObject(FormatString("NavMeshLayers: the cost of layer %d is not a finite value of 0 or more; "
                                           "1 is used",
                                           i),
                              GetInstanceID());
            m_Layers[i].cost = 1.0f;
        }
}

float NavMeshLayers::GetLayerCost(int index) const
{
    if (!IsLayer(index))
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[index].cost;
}

void NavMeshLayers::SetLayerCost(int index, float cost)
{
    if (!IsLayer(index))
    {
        ErrorString("Index out of bounds");
        return;
    }
    m_Layers[index].cost = cost;
    // The value is stored first and then checked, so setting a cost of -2 logs the error and
    // leaves 1 in the table.
    CheckConsistency();
}

void NavMeshLayers::TransferWrite(BinaryWriteTransfer& transfer)
{
    // No count is written, since the table has a fixed length; changing that length would change
    // the stored format. The alignment after each name pads its variable length, so that the cost
    // starts on an aligned position.
    for (const NavMeshLayerData& layer : m_Layers)
    {
        transfer.TransferString(layer.name);
        transfer.Align();
        transfer.Transfer(layer.cost);
        transfer.Transfer(layer.editType);
    }
}

void NavMeshLayers::TransferRead(BinaryReadTransfer& transfer)
{
    for (NavMeshLayerData& layer : m_Layers)
    {
        transfer.TransferString(layer.name);
        transfer.Align();
        transfer.Transfer(layer.cost);
        transfer.Transfer(layer.editType);
    }
    // Stored data may hold costs that were never checked, so they are corrected before a path
    // search can use them.
    CheckConsistency();
}

void NavMeshLayers::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "NavMeshLayers", this, kNoFieldFlags);
    for (int i = 0; i < kLayerCount; ++i)
    {
        const NavMeshLayerData& layer = m_Layers[i];
        // User layers are numbered from 0 after the built-in ones: index 2 is "Built-in Layer 2",
        // index 3 is "User Layer 0" and index 31 is "User Layer 28".
        const std::string name = i < kBuiltInLayers ? FormatString("Built-in Layer %d", i)
                                                    : FormatString("User Layer %d", i - kBuiltInLayers);
        transfer.BeginTransfer(name.c_str(), "NavMeshLayerData", &layer, kNoFieldFlags);
        // The flags come from each layer's own edit type, so the same field can be open in one
        // layer and read-only in another.
        transfer.TransferString(layer.name, "name", (layer.editType & kEditableName) != 0 ? kNoFieldFlags : kReadOnlyField);
        transfer.Transfer(layer.cost, "cost", (layer.editType & kEditableCost) != 0 ? kNoFieldFlags : kReadOnlyField);
        transfer.Transfer(layer.editType, "editType", kHiddenReadOnlyField);
        transfer.EndTransfer();
    }
    transfer.EndTransfer();
}

NavMeshLayers* GetNavMeshLayers()
{
    Object* layers = GetManagerPtrFromContext(ManagerContext::kNavMeshLayers);
    // The class is checked before the cast, so an empty context slot and an object of another
    // class both give null.
    if (layers == nullptr || !layers->IsDerivedFrom(kNavMeshLayersClassID))
        return nullptr;
    return static_cast<NavMeshLayers*>(layers);
}

void RegisterNavMeshLayersClass()
{
    // Passes the function on without calling it; the class record is made when the registry runs
    // the callback.
    RegisterClassCallbacks(kNavMeshLayersClassID, RegisterLayersClassRecord, nullptr, nullptr, nullptr);
}
