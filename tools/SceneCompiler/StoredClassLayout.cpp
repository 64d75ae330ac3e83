#include "tools/SceneCompiler/StoredClassLayout.h"

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/RenamedFieldRegistry.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// Old names that the class or one of its bases registered for its top-level fields, so that a
// description still written with them compiles.
void CollectFormerNames(const TypeRecord& record, StoredClassLayout& layout)
{
    layout.formerNames.clear();
    for (const TypeRecord* owner = &record; owner != nullptr; owner = owner->base)
        for (const TypeTree* field : layout.tree.m_Children)
            for (const char* former : GetRenamedFieldOldNames(owner->name.c_str(), field->m_Name.c_str()))
                layout.formerNames.emplace_back(former, field->m_Name);
}
}

bool DescribeStoredClass(int classID, StoredClassLayout& layout, std::string& message)
{
    const TypeRecord* record = Object::GetTypeRecord(classID);
    if (record == nullptr || record->factory == nullptr || record->isAbstract)
    {
        message = FormatString("class %d (%s) cannot be created", classID, Object::ClassIDToString(classID).c_str());
        return false;
    }
    // Made outside the object table: it is only looked at, never loaded or found.
    Object* object = record->factory(kMemBaseObject, kCreateObjectFromNonMainThread);
    if (object == nullptr)
    {
        message = FormatString("class %s could not be constructed", record->name.c_str());
        return false;
    }
    // The values an object created from code starts with.
    object->Reset();
    layout.classID = classID;
    GenerateTypeTree(*object, layout.tree, kNoTransferInstructionFlags, record->size);
    CollectFormerNames(*record, layout);
    layout.defaults.clear();
    MemoryCacheWriter sink(layout.defaults);
    BinaryWriteTransfer transfer(kReadWriteFromSerializedFile);
    transfer.GetCachedWriter().Init(sink);
    object->TransferWrite(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    DeleteObjectMemory(object);
    return true;
}
