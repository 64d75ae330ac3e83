#pragma once
// MonoBehaviour: the engine component behind a script component. Its real state lives in the
// fields of its managed instance; its transfers move "m_Script" and "m_Name" and then hand the
// instance to the script-field transfer. What the scripting bridge adds later (messages,
// coroutines, manager registration by the script's methods) extends this class.

#include <cstdint>
#include <string>

#include "Platform/Managed/Ref.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"

namespace managed
{
class Class;
}
class MonoScript;
class MonoScriptCache;

class MonoBehaviour : public Behaviour
{
public:
    static constexpr int kClassID = kMonoBehaviourClassID;

    explicit MonoBehaviour(MemoryLabel label);
    ~MonoBehaviour() override;

    int GetClassIDVirtual() const override { return kClassID; }
    bool IsScriptComponent() const override { return true; }

    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Joining the behaviour managers by the script's update methods comes with the scripting bridge.
    void AddToManager() override {}
    void RemoveFromManager() override {}

    // Marks the behaviour as being destroyed, then runs the script's disable and destroy steps.
    // A second call only logs: the script's destroy steps never run twice.
    void OnWillDestroy() override;
    bool IsBeingDestroyed() const override { return m_BeingDestroyed; }

    // Binds the script object; its class and cache become the behaviour's.
    void SetScript(MonoScript* script);
    PPtr<MonoScript> GetScript() const { return m_Script; }
    // A script class without a script object (no cache: each transfer builds its own commands).
    void SetScriptClass(managed::Class* scriptClass);
    managed::Class* GetScriptingClass() const { return m_ScriptClass; }

    // The managed instance whose fields are serialized; null when there is none. The behaviour
    // holds it through a GC handle, as native code holds script objects, so that the reachability
    // walk sees the hold and does not take the instance for a root.
    managed::Object* GetInstance() const { return m_Instance; }
    void SetInstance(managed::Ref<managed::Object> instance);

    const std::string& GetScriptName() const { return m_Name; }
    void SetScriptName(const std::string& name) { m_Name = name; }

private:
    MonoScriptCache* GetScriptCache() const;
    // Calling the script's disable and destroy methods comes with the scripting bridge's script calls.
    void RunScriptDestroySteps() {}

    PPtr<MonoScript> m_Script;
    std::string m_Name;
    managed::Class* m_ScriptClass = nullptr;
    uint32_t m_InstanceHandle = 0;
    managed::Object* m_Instance = nullptr;  // valid while the handle lives
    bool m_BeingDestroyed = false;
};
