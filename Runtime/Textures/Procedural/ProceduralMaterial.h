#pragma once
// ProceduralMaterial: a material whose textures are outputs of a procedural
// description held in a package. It keeps the description's inputs with their
// values, its output textures, the prototype name under which the package
// keeps the description and, once linked, shared linked data. Generation goes
// through the procedural generation queue; this class owns the value rules,
// when generation or loading is asked for, the "(Instance)" copy and reloads.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Textures/Procedural/SubstanceInput.h"

class ProceduralTexture;
class SubstanceArchive;
class Texture2D;
struct LinkedSubstanceData;

namespace proctex
{
class Engine;
}

// The resolved texture of an image input; the worker's buffers beside it.
struct ImageInputSlot
{
    Texture2D* texture = nullptr;
    std::vector<uint8_t> pixels; // RGBA8 rows top-down, filled by the worker
};

class ProceduralMaterial : public Material
{
public:
    static constexpr int kClassID = 185;

    enum Flags : uint32_t
    {
        kFlagAnimated = 0x4,
        kFlagInstanceSharesTextures = 0x8,
        kFlagConstantSizeAndSeed = 0x20,
        kFlagDeferredLoad = 0x40,
        kFlagSharePackageLinkedData = 0x80,
        kFlagUnusable = 0x800,
        kFlagKeepReadableCopy = 0x1000,
        kFlagRemovedFromQueue = 0x4000,
        kFlagInputsChangedSinceTransfer = 0x10000,
    };

    explicit ProceduralMaterial(MemoryLabel label);
    ~ProceduralMaterial() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadThreaded() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Under the procedural input lock; see the value rules in the source.
    void SetInputValue(const std::string& name, const SubstanceValue& value);
    void QueueInputValue(const std::string& name, const float values[4]);
    void RebuildTextures();
    void AnimationStep(float time);
    ProceduralMaterial* Clone();
    static void ReloadAll(bool unload, bool load);

    proctex::Engine* IsLinked() const;
    void ReleaseLinkedData();
    // Takes one reference of data (the linker's hand-over).
    void SetLinkedData(LinkedSubstanceData* data);
    LinkedSubstanceData* GetLinkedData() const { return m_LinkedData; }
    SubstanceInput* FindInput(const std::string& name);
    // Thread-safe lookups accept only objects of the expected classes.
    void ResolveReferences(bool threadSafe);
    void FixAlphaSourceUIDs();

    // ---- fields ----
    uint32_t GetFlags() const { return m_Flags; }
    bool HasFlag(uint32_t flag) const { return (m_Flags & flag) != 0; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    void AddFlags(uint32_t flags) { m_Flags |= flags; }
    void ClearFlags(uint32_t flags) { m_Flags &= ~flags; }
    int GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior = behavior; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }
    bool GetGenerateMipmaps() const { return m_GenerateMipmaps; }
    void SetGenerateMipmaps(bool generate) { m_GenerateMipmaps = generate; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int milliseconds) { m_AnimationUpdateRate = milliseconds; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    std::vector<int32_t>& GetTextureIDs() { return m_Textures; }
    const std::vector<ProceduralTexture*>& GetResolvedTextures() const { return m_ResolvedTextures; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    int GetPackageID() const { return m_SubstancePackage; }
    void SetPackageID(int instanceID) { m_SubstancePackage = instanceID; }
    SubstanceArchive* GetPackage() const { return m_Package; }
    std::vector<ImageInputSlot>& GetImageInputSlots() { return m_ImageInputs; }
    int GetLoadingBatch() const { return m_LoadingBatch; }
    float GetLastAnimationTime() const { return m_LastAnimationTime; }

protected:
    Material* CreateInstanceCopy() override { return Clone(); }

private:
    template <class TransferFunction>
    void TransferFields(TransferFunction& transfer);
    void ApplyPrototypeNameRule();
    void ReinitialiseInstance();
    bool ApplyValueRules(SubstanceInput& input, SubstanceValue& value) const;

    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<int32_t> m_Textures;
    uint32_t m_Flags = 0;
    int32_t m_LoadingBehavior = 1;
    int32_t m_SubstancePackage = 0;
    std::vector<SubstanceInput> m_Inputs;
    std::string m_PrototypeName;
    int32_t m_AnimationUpdateRate = 42;
    uint8_t m_Hash[16] = {};

    SubstanceArchive* m_Package = nullptr;
    LinkedSubstanceData* m_LinkedData = nullptr;
    std::vector<ProceduralTexture*> m_ResolvedTextures;
    std::vector<ImageInputSlot> m_ImageInputs;
    float m_LastAnimationTime = 0.0f;
    int32_t m_LoadingBatch = 0;
};

ProceduralMaterial* CreateProceduralMaterial(AwakeFromLoadMode mode);
// The process-wide lock around every write to procedural input values.
class Mutex;
Mutex& GetProceduralInputLock();
void RegisterProceduralMaterialClass();
