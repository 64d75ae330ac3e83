#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

MonoBehaviour::MonoBehaviour(MemoryLabel label) : Behaviour(label) {}

MonoBehaviour::~MonoBehaviour()
{
    ScriptingGCHandleFree(m_InstanceHandle);
}

void MonoBehaviour::SetInstance(managed::Ref<managed::Object> instance)
{
    ScriptingGCHandleFree(m_InstanceHandle);
    m_Instance = instance.Get();
    m_InstanceHandle = m_Instance != nullptr ? ScriptingGCHandleNew(m_Instance) : 0;
}

void MonoBehaviour::SetScript(MonoScript* script)
{
    m_Script = PPtr<MonoScript>(script);
    m_ScriptClass = script != nullptr ? script->GetScriptClass() : nullptr;
}

void MonoBehaviour::SetScriptClass(managed::Class* scriptClass)
{
    m_Script = PPtr<MonoScript>();
    m_ScriptClass = scriptClass;
}

void MonoBehaviour::OnWillDestroy()
{
    // Reached again when the script's destroy step destroys its own game object immediately.
    if (m_BeingDestroyed)
    {
        ErrorStringObject("DestroyImmediate should not be called on the same game object when destroying a "
                          "MonoBehaviour",
                          GetInstanceID());
        return;
    }
    m_BeingDestroyed = true;
    RunScriptDestroySteps();
}

MonoScriptCache* MonoBehaviour::GetScriptCache() const
{
    // Resolved without the kind-of table, which the script classes may not have joined yet; the
    // read transfer also runs on the loading thread, where lookups go under the table's lock.
    auto* script = dynamic_cast<MonoScript*>(InstanceIDToObjectThreadSafe(m_Script.GetInstanceID()));
    return script != nullptr && script->GetScriptClass() == m_ScriptClass ? script->GetScriptCache() : nullptr;
}

void MonoBehaviour::TransferWrite(BinaryWriteTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.TransferPPtr(m_Script.GetInstanceID(), "m_Script", "PPtr<MonoScript>");
    transfer.TransferString(m_Name, "m_Name");
    transfer.Align();
    if (m_Instance != nullptr)
        TransferScriptFieldsWrite(transfer, m_Instance, m_ScriptClass, GetScriptCache());
}

void MonoBehaviour::TransferRead(BinaryReadTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    int32_t scriptID = 0;
    transfer.TransferPPtr(scriptID, "m_Script", "PPtr<MonoScript>");
    m_Script.SetInstanceID(scriptID);
    transfer.TransferString(m_Name, "m_Name");
    transfer.Align();
    if (m_Instance != nullptr)
        TransferScriptFieldsRead(transfer, m_Instance, m_ScriptClass, GetScriptCache());
}

void MonoBehaviour::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Behaviour::Transfer(transfer);
    int32_t scriptID = m_Script.GetInstanceID();
    transfer.RemapPPtr(scriptID);
    m_Script.SetInstanceID(scriptID);
    if (m_Instance != nullptr)
        TransferScriptFieldsRemap(transfer, m_Instance, m_ScriptClass, GetScriptCache());
}

void MonoBehaviour::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "MonoBehaviour", this, kNoFieldFlags);
    Behaviour::Transfer(transfer);
    int32_t scriptID = m_Script.GetInstanceID();
    transfer.TransferPPtr(scriptID, "m_Script", "PPtr<MonoScript>");
    transfer.TransferString(m_Name, "m_Name");
    if (m_Instance != nullptr)
        TransferScriptFieldsTypeTree(transfer, m_Instance, m_ScriptClass, GetScriptCache());
    transfer.EndTransfer();
}
