#pragma once
// MonoScript (class 115): the asset that names one script class by assembly, namespace and name,
// with the class's execution order and the hash of its serialized properties. Loading (or
// creating) it resolves the class through the script manager and takes a reference on the class's
// MonoScriptCache, which the script's behaviours share. The script manager's registry maps a class
// back to its asset.
#include <cstdint>
#include <string>

#include "Runtime/Mono/TextAsset.h"

namespace managed
{
class Class;
}
class MonoScriptCache;

class MonoScript : public TextAsset
{
public:
    static constexpr int kClassID = kMonoScriptClassID;

    explicit MonoScript(MemoryLabel label);
    ~MonoScript() override;

    int GetClassIDVirtual() const override { return kClassID; }
    // Resolves the class unless the loading thread did so already (mode bit 2).
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    bool SkipInUnusedAssetScan() const override { return true; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override {}
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    bool StoreScript(const std::string& text) override { return TextAsset::StoreScript(text); }
    const std::string& GetScriptClassName() const override { return m_ClassName; }

    // Sets the text and the names and joins the script manager's registry; the execution order stays.
    void Init(const std::string& scriptText, const std::string& className, const std::string& nameSpace,
              const std::string& assemblyName, bool isEditorScript);
    // Init from the class: its name, namespace and image name with ".dll", not an editor script.
    void InitFromClass(managed::Class* scriptClass);
    // Replaces the cache record: releases the old one, then builds or finds the class's and retains it.
    void Rebuild(managed::Class* scriptClass);
    // Rebuild with the class the script manager finds by namespace and name (null when none).
    void RebuildFromNames();

    // The class of the cache record (null without one or for a missing class).
    managed::Class* GetScriptClass() const;
    // The cache record's script type, -1 without a record.
    int GetScriptType() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }

    const std::string& GetNameSpace() const { return m_Namespace; }
    const std::string& GetAssemblyName() const { return m_AssemblyName; }
    // Namespace, a point and class name; the class name alone without namespace.
    std::string GetScriptFullClassName() const;
    int GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int order) { m_ExecutionOrder = order; }
    uint32_t GetPropertiesHash() const { return m_PropertiesHash; }
    bool IsEditorScript() const { return m_IsEditorScript; }

private:
    template <class TransferFunction>
    void TransferScriptFields(TransferFunction& transfer);

    int32_t m_ExecutionOrder = 0;
    uint32_t m_PropertiesHash = 0;
    MonoScriptCache* m_ScriptCache = nullptr;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;
};

// A new script asset for a class that has none: run-time instance ID, names from the class, in the
// script manager's registry and with its cache record before it returns.
MonoScript* CreateMonoScriptForClass(managed::Class* scriptClass);

// Registers MonoScript (and TextAsset when missing).
void RegisterMonoScriptClass();
