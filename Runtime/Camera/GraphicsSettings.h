#pragma once
// GraphicsSettings (class 30): the global settings that list shaders which are
// always loaded with the global settings. Its class start-up and shutdown also
// create and destroy the camera manager.

#include <cstdint>
#include <vector>

#include "Runtime/Objects/GameManager.h"

class GraphicsSettings : public GlobalGameManager
{
public:
    static constexpr int kClassID = kGraphicsSettingsClassID;

    explicit GraphicsSettings(MemoryLabel label) : GlobalGameManager(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Holding the references keeps the shaders loaded while the settings live.
    const std::vector<int32_t>& GetAlwaysIncludedShaders() const { return m_AlwaysIncludedShaders; }
    std::vector<int32_t>& GetAlwaysIncludedShaders() { return m_AlwaysIncludedShaders; }

private:
    std::vector<int32_t> m_AlwaysIncludedShaders;
};

// The manager at context index 6, or null.
GraphicsSettings* GetGraphicsSettings();
void RegisterGraphicsSettingsClass();
