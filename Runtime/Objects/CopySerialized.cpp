#include "Runtime/Objects/CopySerialized.h"

#include <cstdint>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace copyserialized_detail
{
bool HaveSameScriptFields(Object& source, Object& destination)
{
    const TypeRecord* record = Object::GetTypeRecord(source.GetClassID());
    const int32_t size = record != nullptr ? record->size : 0;
    TypeTree sourceTree;
    TypeTree destinationTree;
    GenerateTypeTree(source, sourceTree, kCloneTransferFlag, size);
    GenerateTypeTree(destination, destinationTree, kCloneTransferFlag, size);
    return sourceTree == destinationTree;
}
}  // namespace copyserialized_detail

using namespace copyserialized_detail;

void CopySerialized(Object& source, Object& destination)
{
    if (source.GetClassID() != destination.GetClassID() ||
        (source.IsScriptComponent() && !HaveSameScriptFields(source, destination)))
    {
        ErrorString("Source and Destination Types do not match");
        return;
    }
    std::vector<uint8_t> buffer;
    WriteObjectToVector(source, buffer, kCloneTransferFlag);
    ReadObjectFromVector(destination, buffer, kCloneTransferFlag);
    destination.AwakeFromLoad(kCreatedAwakeFromLoad);
}
