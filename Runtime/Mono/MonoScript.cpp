/*
 * Holds the names that identify a script class and keeps a reference on the cache record they
 * resolve to. There are two ways in: loading fills the fields through a transfer, creating fills
 * them through Init, and in both cases an awake step then resolves the class from the names. Each
 * Rebuild swaps one cache reference for another and the destructor gives back the last. One
 * template defines the stored layout for reading, writing and the type tree.
 */
#include "Runtime/Mono/MonoScript.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace monoscript_detail
{
constexpr int32_t kScriptAssetMetaFlag = 16;
constexpr int32_t kEditorFlagMetaFlag = 1;
constexpr int kNoScriptFlagByte = 2;

void RegisterMonoScriptClassRecord()
{
    // TextAsset's record must exist first, because MonoScript is registered as its child.
    RegisterBaseClassIfMissing(kTextAssetClassID);
    Object::RegisterClass(kMonoScriptClassID, kTextAssetClassID, "MonoScript", sizeof(MonoScript),
                          ProduceObject<MonoScript>, false);
}

// A write transfer takes strings by const reference, the others by reference: one body for all.
template <class TransferFunction>
void TransferText(TransferFunction& transfer, std::string& text, const char* name)
{
    transfer.TransferString(text, name, kScriptAssetMetaFlag);
    transfer.Align();
}

// Overload resolution prefers this plain function to the template for a TypeTreeTransfer, so that
// transfer gets no separate Align call while TransferScriptFields stays the same for all.
inline void TransferText(TypeTreeTransfer& transfer, std::string& text, const char* name)
{
    transfer.TransferString(text, name, kScriptAssetMetaFlag);
}
}  // namespace monoscript_detail

using namespace monoscript_detail;

MonoScript::MonoScript(MemoryLabel label) : TextAsset(label) {}

MonoScript::~MonoScript()
{
    // Gives back the reference that Rebuild took; the pointer is still null if no Rebuild ever
    // ran.
    MonoScriptCache::Release(m_ScriptCache);
}

void MonoScript::AwakeFromLoad(AwakeFromLoadMode mode)
{
    TextAsset::AwakeFromLoad(mode);
    if ((mode & kSceneLoadAwakeFromLoad) == 0)
        RebuildFromNames();
}

void MonoScript::AwakeFromLoadThreaded()
{
    RebuildFromNames();
}

// The order of these calls is the stored layout, so moving a field makes existing data unreadable
// unless it is converted. The cache pointer is left out because it is derived again from the names
// after loading.
template <class TransferFunction>
void MonoScript::TransferScriptFields(TransferFunction& transfer)
{
    TransferName(transfer);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", kScriptAssetMetaFlag);
    transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", kScriptAssetMetaFlag);
    TransferText(transfer, m_ClassName, "m_ClassName");
    TransferText(transfer, m_Namespace, "m_Namespace");
    TransferText(transfer, m_AssemblyName, "m_AssemblyName");
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", kEditorFlagMetaFlag);
}

void MonoScript::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferScriptFields(transfer);
}

void MonoScript::TransferRead(BinaryReadTransfer& transfer)
{
    TransferScriptFields(transfer);
}

void MonoScript::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "MonoScript", this, kNoFieldFlags);
    TransferScriptFields(transfer);
    transfer.EndTransfer();
}

// Does not touch the cache record: until Rebuild runs, GetScriptClass still answers for the
// earlier names. Registration comes last, when the names are in place.
void MonoScript::Init(const std::string& scriptText, const std::string& className, const std::string& nameSpace,
                      const std::string& assemblyName, bool isEditorScript)
{
    SetScript(scriptText);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_PropertiesHash = 0;
    m_IsEditorScript = isEditorScript;
    GetMonoManager().RegisterScript(this);
}

void MonoScript::InitFromClass(managed::Class* scriptClass)
{
    managed::Image* image = scriptClass != nullptr ? ScriptingClassGetImage(scriptClass) : nullptr;
    // Images of this runtime are named with their extension already.
    std::string assembly = image != nullptr ? image->GetName() : "";
    const std::string extension = ".dll";
    // The size test guards the subtraction, which would wrap around for a name shorter than the
    // extension and make compare throw. "Game.dll" is compared from position 4 and kept, while
    // "Game" is compared from position 0, differs and gets the extension. The comparison is
    // case-sensitive.
    if (assembly.size() < extension.size() || assembly.compare(assembly.size() - extension.size(), extension.size(), extension) != 0)
        assembly = AppendPathNameExtension(assembly, "dll");
    Init(std::string(), scriptClass != nullptr ? ScriptingClassGetName(scriptClass) : "",
         scriptClass != nullptr ? ScriptingClassGetNamespace(scriptClass) : "", assembly, false);
}

void MonoScript::Rebuild(managed::Class* scriptClass)
{
    MonoScriptCache* previous = m_ScriptCache;
    // The new record is acquired before the old one is released. If both are the same record,
    // releasing first could drop its last reference and destroy it just before it is needed again.
    m_ScriptCache = AcquireMonoScriptCache(scriptClass, m_IsEditorScript ? 1 : 0, this);
    MonoScriptCache::Release(previous);
}

void MonoScript::RebuildFromNames()
{
    // The assembly name is passed along, but MonoManager::FindClass ignores it, so namespace and
    // class name alone decide which class is found.
    Rebuild(FindClassInAssemblies(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str()));
}

managed::Class* MonoScript::GetScriptClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptClass() : nullptr;
}

int MonoScript::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptType() : kScriptClassNotInitialized;
}

std::string MonoScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}

MonoScript* CreateMonoScriptForClass(managed::Class* scriptClass)
{
    auto* script = static_cast<MonoScript*>(NewObjectOfClass<MonoScript>(kMemScriptManager));
    // The ID is assigned before InitFromClass, because that call enters the script into the
    // manager's registry, which hands out its scripts as instance IDs.
    Object::AllocateInstanceID(script);
    script->Reset();
    script->InitFromClass(scriptClass);
    // Builds the cache record by looking the class up through the names just set. The class passed
    // in supplies names only, so the record is for whichever class the manager finds first under
    // them.
    script->AwakeFromLoad(kCreatedAwakeFromLoad);
    return script;
}

void RegisterMonoScriptClass()
{
    RegisterClassCallbacks(kMonoScriptClassID, RegisterMonoScriptClassRecord, nullptr, nullptr, nullptr);
}
