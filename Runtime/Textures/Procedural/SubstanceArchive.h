#pragma once
// SubstanceArchive: the package asset that holds a procedural description (the
// kit's assembly bytes) and, per prototype name, linked data that "(Instance)"
// copies share. Only the members the linker needs.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Objects/NamedObject.h"

class SubstanceArchive : public NamedObject
{
public:
    static constexpr int kClassID = 184;

    explicit SubstanceArchive(MemoryLabel label);
    ~SubstanceArchive() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    const uint8_t* GetAssemblyBytes() const { return m_Assembly.data(); }
    uint32_t GetAssemblySize() const { return uint32_t(m_Assembly.size()); }
    void SetAssembly(std::vector<uint8_t> bytes) { m_Assembly = std::move(bytes); }

    bool HasLinkedBinaryData(const std::string& prototypeName) const;
    // Null when none is stored.
    const uint8_t* GetLinkedBinaryData(const std::string& prototypeName) const;
    size_t GetLinkedBinarySize(const std::string& prototypeName) const;
    // Stores a private copy; false (logged) when the name already has one.
    bool SaveLinkedBinaryData(const std::string& prototypeName, const uint8_t* bytes, size_t size);

    // State of one linking run.
    bool pushed = false;
    std::set<std::string> pushedPrototypeNames;

private:
    struct StoredBytes
    {
        uint8_t* bytes = nullptr;
        size_t size = 0;
    };
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);

    std::vector<uint8_t> m_Assembly;
    std::map<std::string, StoredBytes> m_LinkedData;
};

void RegisterSubstanceArchiveClass();
