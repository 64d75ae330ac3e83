#pragma once
// TextAsset (class 49): a piece of text or raw bytes that script code reads whole (data tables,
// localisation texts). Its contents are a counted byte string: any byte, zero included. It is
// also the base of script assets and shaders, which reuse its text and its setter.
#include <string>

#include "Runtime/Objects/NamedObject.h"

class TextAsset : public NamedObject
{
public:
    static constexpr int kClassID = kTextAssetClassID;

    explicit TextAsset(MemoryLabel label);
    ~TextAsset() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Replaces the contents; true.
    virtual bool StoreScript(const std::string& text);
    // The setter callers use; a shader parses the text instead and answers
    // whether it can draw with it.
    virtual bool SetScript(const std::string& text) { return StoreScript(text); }
    // Empty for a plain text asset; a script asset's class name.
    virtual const std::string& GetScriptClassName() const;

    void SetScriptText(const std::string& text) { m_Script = text; }
    const std::string& GetScript() const { return m_Script; }
    const std::string& GetPathName() const { return m_PathName; }
    void SetPathName(const std::string& path) { m_PathName = path; }

private:
    template <class TransferFunction>
    void TransferTextFields(TransferFunction& transfer);

    std::string m_PathName;
    std::string m_Script;
};

// Registers TextAsset (and NamedObject when missing).
void RegisterTextAssetClass();
