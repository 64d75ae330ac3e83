#include "tools/SceneCompiler/ScriptComponentLayout.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

ScriptManagerForCompile::ScriptManagerForCompile(const std::vector<std::string>& assemblyNames)
{
    if (HasLoadedMonoManager())
        return;
    // Made as a loaded one is: its assembly names first, then one wake-up, which loads them and
    // looks up the engine's common classes. Woken before it had names, it would look them up in no
    // assembly and log every one as missing.
    m_Manager = static_cast<MonoManager*>(
        Object::CreateByClassID(kMonoManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (m_Manager == nullptr)
        return;
    m_Manager->Reset();
    m_Manager->SetAssemblyNames(assemblyNames);
    m_Manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    m_Manager->SetName(Object::ClassIDToString(kMonoManagerClassID).c_str());
}

ScriptManagerForCompile::~ScriptManagerForCompile()
{
    if (m_Manager == nullptr)
        return;
    const bool inContext = GetManagerFromContext(ManagerContext::kMonoManager) == m_Manager;
    DestroySingleObject(m_Manager);
    if (inContext)
        SetManagerInContext(ManagerContext::kMonoManager, nullptr);
}

namespace
{
const managed::Field* FindFieldInHierarchy(managed::Class* klass, const std::string& name)
{
    for (; klass != nullptr; klass = klass->GetParent())
        if (const managed::Field* field = klass->FindField(name))
            return field;
    return nullptr;
}

// The former names of the stored script fields under the node, and of the fields of the records
// among them (a colour block inside a control), as paths: the current names of the records above,
// then the field's former name and its own.
void CollectScriptFormerNames(const TypeTree& node, managed::Class* klass, const std::string& path,
                              std::vector<std::pair<std::string, std::string>>& formerNames)
{
    for (const TypeTree* child : node.m_Children)
    {
        const managed::Field* field = FindFieldInHierarchy(klass, child->m_Name);
        if (field == nullptr)
            continue;
        const std::string prefix = path.empty() ? std::string() : path + ".";
        for (const std::string& former : ScriptingFieldFormerNames(field))
            formerNames.emplace_back(prefix + former, prefix + child->m_Name);
        if (!child->m_Children.empty() && field->type != nullptr && field->type->klass != nullptr)
            CollectScriptFormerNames(*child, field->type->klass, prefix + child->m_Name, formerNames);
    }
}
}  // namespace

managed::Class* FindScriptClassForScene(const std::string& assemblyName, const std::string& nameSpace,
                                        const std::string& className)
{
    managed::Image* image = OpenScriptAssembly(assemblyName);
    return image != nullptr ? image->FindClass(nameSpace, className) : nullptr;
}

bool DescribeScriptComponent(const StoredClassLayout& behaviour, managed::Class* scriptClass,
                             StoredClassLayout& layout, std::string& message)
{
    managed::Ref<managed::Object> instance = scriptClass->CreateInstance();
    if (instance.IsNull())
    {
        message = FormatString("the script class %s cannot be made", scriptClass->GetFullName().c_str());
        return false;
    }
    // The script's fields come after the behaviour's own, inside the same root.
    TypeTree scriptFields;
    {
        TypeTreeTransfer transfer(scriptFields, kNoTransferInstructionFlags, nullptr, 0);
        transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, kNoFieldFlags);
        TransferScriptFieldsTypeTree(transfer, instance.Get(), scriptClass, nullptr);
        transfer.EndTransfer();
    }
    layout.classID = behaviour.classID;
    layout.tree = behaviour.tree;
    for (const TypeTree* field : scriptFields.m_Children)
        layout.tree.AddChild() = *field;
    layout.tree.m_ByteSize = -1;

    // The behaviour's stream ends aligned, so the script's fields follow it as they would in one stream.
    layout.defaults = behaviour.defaults;
    std::vector<uint8_t> fields;
    MemoryCacheWriter sink(fields);
    BinaryWriteTransfer transfer(kReadWriteFromSerializedFile);
    transfer.GetCachedWriter().Init(sink);
    TransferScriptFieldsWrite(transfer, instance.Get(), scriptClass, nullptr);
    transfer.GetCachedWriter().CompleteWriting();
    layout.defaults.insert(layout.defaults.end(), fields.begin(), fields.end());

    CollectScriptFormerNames(scriptFields, scriptClass, std::string(), layout.formerNames);
    return true;
}
