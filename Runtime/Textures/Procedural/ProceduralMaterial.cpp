/*
 * A material whose textures are generated from a list of named inputs, together with its
 * serialization. Loading turns the stored instance IDs into pointers, completes the textures'
 * alpha source IDs and hands the material to the generation queue if its loading behaviour asks
 * for that. Input values arrive either directly through SetInputValue or by way of the queue
 * through QueueInputValue; both hold one input lock shared by every material. RebuildTextures then
 * requests new pixels, first giving a clone textures of its own if it still shares those of its
 * source. The engine data is reference counted, and dropping it marks the inputs to be sent again.
 */
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"

#include <cmath>
#include <cstring>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Settings/TransferRecord.h"
#include "Runtime/Textures/Procedural/LinkedSubstanceData.h"
#include "Runtime/Textures/Procedural/ProceduralGenerationQueue.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Procedural/SubstanceArchive.h"
#include "Runtime/Textures/Procedural/SubstanceLinker.h"
#include "Runtime/Textures/Texture2D.h"

namespace proceduralmaterial_detail
{
// Bits that a read drops whatever the stored data says; the other transfers drop only the
// inputs-changed bit.
constexpr uint32_t kFlagsClearedOnRead = 0x1 | ProceduralMaterial::kFlagInputsChangedSinceTransfer;

void RegisterClass()
{
    // The base goes first, because the registration below names it as the parent class.
    RegisterBaseClassIfMissing(kMaterialClassID);
    Object::RegisterClass(ProceduralMaterial::kClassID, kMaterialClassID, "ProceduralMaterial",
                          sizeof(ProceduralMaterial), ProduceObject<ProceduralMaterial>, false);
}

// A string has variable length, so the stream is realigned after it and the next field starts at
// an aligned position.
template <class TransferFunction>
void TransferAlignedString(TransferFunction& transfer, std::string& text, const char* name)
{
    transfer.TransferString(text, name);
    transfer.Align();
}

// The four scalars and the texture reference are transferred whatever the input's type, so the
// record has one fixed layout.
template <class TransferFunction>
void TransferValue(TransferFunction& transfer, SubstanceValue& value)
{
    BeginTransferRecord(transfer, "value", "SubstanceValue", &value);
    static const char* const kNames[4] = { "scalar[0]", "scalar[1]", "scalar[2]", "scalar[3]" };
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(value.scalar[i], kNames[i]);
    transfer.TransferPPtr(value.texture, "texture", "PPtr<Texture2D>");
    EndTransferRecord(transfer);
}

// The set passes through a vector, which keeps the written order ascending and so the same for
// equal sets. Only a read copies the vector back, and duplicates in the data collapse there.
template <class TransferFunction>
void TransferTextureSet(TransferFunction& transfer, std::set<uint32_t>& values)
{
    std::vector<uint32_t> ordered(values.begin(), values.end());
    transfer.TransferVectorOfValues(ordered, "alteredTexturesUID");
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        values = std::set<uint32_t>(ordered.begin(), ordered.end());
}

void TransferTextureSet(RemapPPtrTransfer&, std::set<uint32_t>&) {}

// The order of these calls is the stored layout. Reading, writing and the type tree share it, so
// moving or adding a field changes all three together and breaks data stored in the former order.
template <class TransferFunction>
void TransferInput(TransferFunction& transfer, SubstanceInput& input)
{
    TransferAlignedString(transfer, input.name, "name");
    TransferAlignedString(transfer, input.label, "label");
    TransferAlignedString(transfer, input.group, "group");
    transfer.Transfer(input.type, "type");
    TransferValue(transfer, input.value);
    transfer.Transfer(input.internalType, "internalType");
    transfer.Transfer(input.internalIndex, "internalIndex");
    transfer.Transfer(input.internalIdentifier, "internalIdentifier");
    transfer.TransferStringVector(input.componentLabels, "componentLabels");
    transfer.Transfer(input.minimum, "minimum");
    transfer.Transfer(input.maximum, "maximum");
    transfer.Transfer(input.step, "step");
    transfer.Transfer(input.flags, "flags");
    TransferTextureSet(transfer, input.alteredTexturesUID);
    TransferRecordVector(transfer, input.enumValues, "enumValues", "SubstanceEnumItem", 8,
                         [](TransferFunction& t, SubstanceEnumItem& item)
                         {
                             t.Transfer(item.value, "value");
                             TransferAlignedString(t, item.text, "text");
                         });
}

// Compares bits, not numbers: 0.0 and -0.0 count as different, while a NaN equals the same NaN and
// so is not taken for a change each time it is set. A count of 0 gives true.
bool SameScalars(const float* a, const float* b, int count) { return std::memcmp(a, b, sizeof(float) * size_t(count)) == 0; }

// A local static is built on first use, so the lock exists even if another static initialiser
// needs it early.
Mutex& InputLock()
{
    static Mutex lock;
    return lock;
}
} // namespace proceduralmaterial_detail

using namespace proceduralmaterial_detail;

Mutex& GetProceduralInputLock() { return InputLock(); }

// Stamps the material with the batch current at its creation. Without an installed queue the
// member keeps its default.
ProceduralMaterial::ProceduralMaterial(MemoryLabel label) : Material(label)
{
    if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue())
        m_LoadingBatch = queue->batchNumber.load();
}

// The caller must hold the object creation lock, since it is released here and taken again. The
// queue lets go of the material first; only then can the linked data and texture links be taken
// down without the worker still using them.
ProceduralMaterial::~ProceduralMaterial()
{
    if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue())
    {
        // The removal may wait for the worker, which must be able to create and find objects meanwhile.
        UnlockObjectCreation();
        queue->RemoveMaterial(*this);
        LockObjectCreation();
    }
    ReleaseLinkedData();
    // Live textures forget this material; ones already destroyed are found by their IDs no more.
    for (int32_t id : m_Textures)
        if (ProceduralTexture* texture = dynamic_cast<ProceduralTexture*>(Object::IDToPointer(id));
            texture != nullptr && texture->GetMaterial() == this)
            texture->SetMaterial(nullptr);
}

// Returns the engine itself, so callers can test it or use it. It is null without linked data, and
// also when the data has no engine.
proctex::Engine* ProceduralMaterial::IsLinked() const { return m_LinkedData != nullptr ? m_LinkedData->engine : nullptr; }

// Takes one reference on the data, which must not be null. Releasing the former data also marks
// the inputs for resending, so a newly linked engine does not miss values set earlier.
void ProceduralMaterial::SetLinkedData(LinkedSubstanceData* data)
{
    ReleaseLinkedData();
    m_LinkedData = data;
    ++data->referenceCount;
}

void ProceduralMaterial::ReleaseLinkedData()
{
    if (m_LinkedData != nullptr)
    {
        // The last holder frees the data, the others only count down: with two materials sharing
        // it, the first release takes 2 to 1 and the second frees it.
        if (m_LinkedData->referenceCount <= 1)
            FreeLinkedSubstanceData(m_LinkedData);
        else
            --m_LinkedData->referenceCount;
        m_LinkedData = nullptr;
    }
    // Done even when nothing was linked, so the marks do not depend on the earlier state.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kFlagResend;
}

// The first match wins if a name occurs twice; null means no such input. The pointer leads into
// m_Inputs, so callers here hold the input lock while they use it.
SubstanceInput* ProceduralMaterial::FindInput(const std::string& name)
{
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

namespace proceduralmaterial_detail
{
// The ID is both input and output: it is set to 0 when the object is missing or of the wrong type,
// so a dead reference is not looked up again. The thread-safe path tests the class ID before the
// cast, the other relies on the cast alone.
template <class T>
T* Resolve(int32_t& instanceID, bool threadSafe, int classID)
{
    Object* object = threadSafe ? InstanceIDToObjectThreadSafe(instanceID) : ResolveInstanceID(instanceID);
    if (object == nullptr || (threadSafe && !object->IsDerivedFrom(classID)))
    {
        instanceID = 0;
        return nullptr;
    }
    T* typed = dynamic_cast<T*>(object);
    if (typed == nullptr)
        instanceID = 0;
    return typed;
}
} // namespace proceduralmaterial_detail

// Runs in the order package, image inputs, textures, and stops at the first failure with
// kFlagUnusable set. A missing package is tolerated only for loading behaviour 3. If a texture
// fails, those before it stay resolved and the new entries after it stay null, so users of
// m_ResolvedTextures must test for null.
void ProceduralMaterial::ResolveReferences(bool threadSafe)
{
    if (m_Textures.empty())
    {
        AddFlags(kFlagUnusable);
        return;
    }
    m_Package = Resolve<SubstanceArchive>(m_SubstancePackage, threadSafe, SubstanceArchive::kClassID);
    if (m_Package == nullptr && m_LoadingBehavior != 3)
    {
        AddFlags(kFlagUnusable);
        return;
    }
    // Slots count image inputs only. With inputs float, image, image, the images get slots 0 and
    // 1. The list grows on demand, and a repeated call refills the existing slots.
    size_t slot = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != SubstanceInput::kInternalTypeImage)
            continue;
        if (m_ImageInputs.size() < slot + 1)
            m_ImageInputs.emplace_back();
        m_ImageInputs[slot++].texture = Resolve<Texture2D>(input.value.texture, threadSafe, kTexture2DClassID);
    }
    m_ResolvedTextures.resize(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = Resolve<ProceduralTexture>(m_Textures[i], threadSafe, ProceduralTexture::kClassID);
        if (texture == nullptr)
        {
            AddFlags(kFlagUnusable);
            return;
        }
        m_ResolvedTextures[i] = texture;
        // The first material to resolve a texture becomes its owner. A clone that shares the
        // texture leaves the owner as it is, which is why the destructor clears only links that
        // point to itself.
        if (texture->GetMaterial() == nullptr)
            texture->SetMaterial(this);
    }
}

// Fills in the upper half of 64-bit alpha source IDs that hold only the lower 32 bits. The upper
// half comes from the first texture whose type matches the alpha source: a stored 0x5 and a source
// ID of 0x1200000003 give 0x1200000005. IDs with a non-zero upper half are left alone, so a second
// run does no harm. Must run after ResolveReferences, whose pointers it walks.
void ProceduralMaterial::FixAlphaSourceUIDs()
{
    for (ProceduralTexture* texture : m_ResolvedTextures)
    {
        if (texture == nullptr || texture->GetAlphaSource() == 0 || (texture->GetAlphaSourceUID() >> 32) != 0)
            continue;
        for (ProceduralTexture* source : m_ResolvedTextures)
            if (source != nullptr && source->GetType() == texture->GetAlphaSource())
            {
                const uint64_t upper = source->GetSubstanceTextureUID() & 0xFFFFFFFF00000000ull;
                texture->SetAlphaSourceUID(upper | (texture->GetAlphaSourceUID() & 0xFFFFFFFFull));
                break;
            }
    }
}

void ProceduralMaterial::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Material::AwakeFromLoad(mode);
    ProceduralGenerationQueue* queue = GetProceduralGenerationQueue();
    // With this bit set, resolving and queueing are skipped here; AwakeFromLoadThreaded does the
    // same resolving by thread-safe lookup.
    if ((mode & 2) == 0)
    {
        ResolveReferences(false);
        FixAlphaSourceUIDs();
        // Behaviours 0 and 5 request no generation at this point.
        if (queue != nullptr && m_LoadingBehavior != 0 && m_LoadingBehavior != 5)
            queue->QueueGeneration(*this);
    }
    // Outside the test above, so animated materials are registered whichever way they were loaded.
    if (queue != nullptr && HasFlag(kFlagAnimated))
        queue->RegisterAnimated(*this);
}

// Looks objects up by the thread-safe route. Only behaviours 1 and 4 are queued for loading from
// here, a narrower choice than in AwakeFromLoad.
void ProceduralMaterial::AwakeFromLoadThreaded()
{
    ResolveReferences(true);
    FixAlphaSourceUIDs();
    if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue();
        queue != nullptr && (m_LoadingBehavior == 1 || m_LoadingBehavior == 4))
        queue->QueueLoading(*this);
}

// Enumerations snap to an item; numeric inputs are rounded and clamped as
// their type says. Returns false when there is nothing to store.
bool ProceduralMaterial::ApplyValueRules(SubstanceInput& input, SubstanceValue& value) const
{
    // The value is compared as a whole number. With items 1 and 4, a request for 4 stays and one
    // for 7 becomes 1, the first item. An enumeration without items falls through to the numeric
    // rules.
    if (input.type == SubstanceInput::kTypeEnumeration && !input.enumValues.empty())
    {
        bool listed = false;
        for (const SubstanceEnumItem& item : input.enumValues)
            listed = listed || item.value == int32_t(value.scalar[0]);
        if (!listed)
            value.scalar[0] = float(input.enumValues.front().value);
        return true;
    }
    const int n = SubstanceInput::ComponentCount(input.internalType);
    const bool integer = SubstanceInput::IsIntegerType(input.internalType);
    const bool clamp = (input.flags & SubstanceInput::kFlagClamp) != 0;
    for (int c = 0; c < n; ++c)
    {
        float& v = value.scalar[c];
        if (integer)
        {
            // Adding a half before cutting rounds positive values to the nearest: 2.5 becomes 3.
            // The limits are cut to whole numbers too, so the result stays an integer: with a
            // maximum of 7.9, 7.6 rounds to 8 and is then clamped to 7.
            float rounded = std::trunc(v + 0.5f);
            if (clamp)
                rounded = rounded < std::trunc(input.minimum) ? std::trunc(input.minimum)
                                                               : std::min(rounded, std::trunc(input.maximum));
            v = rounded;
        }
        else if (clamp)
            v = v < input.minimum ? input.minimum : (v > input.maximum ? input.maximum : v);
    }
    // A texture has no components to adjust but still has something to store; any other input
    // without components is refused.
    return n > 0 || input.type == SubstanceInput::kTypeTexture;
}

// Stores a value after applying the rules and marks the input as changed; it does not request new
// textures. An unknown name is ignored. The input lock stays held to the end, including the
// relinking, so no other holder sees a material between two sets of linked data.
void ProceduralMaterial::SetInputValue(const std::string& name, const SubstanceValue& requested)
{
    Mutex::AutoLock lock(InputLock());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    SubstanceValue value = requested;
    // Only behaviours 4 and 5 keep track of changes made since the last transfer.
    const bool changesSetFlag = m_LoadingBehavior == 4 || m_LoadingBehavior == 5;
    if (ApplyValueRules(*input, value))
    {
        // A texture is marked as changed even if the same one is set again, unlike scalars, which
        // are compared first.
        if (input->type == SubstanceInput::kTypeTexture)
        {
            input->value.texture = value.texture;
            input->flags |= SubstanceInput::kFlagChanged;
            if (changesSetFlag)
                AddFlags(kFlagInputsChangedSinceTransfer);
        }
        else
        {
            // An enumeration keeps its choice in scalar[0], so at least that one is compared and
            // copied even if the internal type reports no components.
            const int n = input->type == SubstanceInput::kTypeEnumeration
                              ? std::max(1, SubstanceInput::ComponentCount(input->internalType))
                              : SubstanceInput::ComponentCount(input->internalType);
            if (!SameScalars(input->value.scalar, value.scalar, n))
            {
                std::memcpy(input->value.scalar, value.scalar, sizeof(float) * size_t(n));
                input->flags |= SubstanceInput::kFlagChanged;
                if (changesSetFlag)
                    AddFlags(kFlagInputsChangedSinceTransfer);
            }
        }
    }
    // While the flag is set, size and seed are treated as constants of the linked data, so setting
    // either one drops that data and links this material again by itself. This happens even if the
    // value is unchanged, but the flag is cleared, so later calls skip it.
    if (HasFlag(kFlagConstantSizeAndSeed) && (name == "$outputsize" || name == "$randomseed"))
    {
        ClearFlags(kFlagConstantSizeAndSeed);
        ReleaseLinkedData();
        std::vector<ProceduralMaterial*> alone{ this };
        PackSubstances(alone);
    }
}

// Hands the raw scalars to the queue without touching the stored input or applying the value
// rules. The array must hold four floats. Unknown names are dropped here, so they do not take up a
// place in the waiting list.
void ProceduralMaterial::QueueInputValue(const std::string& name, const float values[4])
{
    Mutex::AutoLock lock(InputLock());
    ProceduralGenerationQueue* queue = GetProceduralGenerationQueue();
    if (queue == nullptr || FindInput(name) == nullptr)
        return;
    SubstanceValue value;
    std::memcpy(value.scalar, values, sizeof(value.scalar));
    queue->QueueInput(*this, name, value);
}

void ProceduralMaterial::AnimationStep(float time)
{
    const int rate = m_AnimationUpdateRate;
    // The rate is in milliseconds, and 0 or less turns animation off. With a rate of 40 and a last
    // step at 1.0 s, the next one comes after 1.04 s. A time that runs backwards, as after a
    // restart, steps at once instead of waiting to catch up.
    if (rate <= 0 || !(time < m_LastAnimationTime || time > m_LastAnimationTime + float(rate) / 1000.0f))
        return;
    m_LastAnimationTime = time;
    const float values[4] = { time, 0, 0, 0 };
    // The time is queued before the rebuild, so the generation requested next can take it in.
    QueueInputValue("$time", values);
    RebuildTextures();
}

void ProceduralMaterial::RebuildTextures()
{
    // A clone must get its own textures first, or the new pixels would land in those it shares
    // with its source.
    if (HasFlag(kFlagInstanceSharesTextures))
    {
        ReinitialiseInstance();
        return;
    }
    // In play mode, behaviour 3 keeps the textures it has.
    if (IsPlayMode() && m_LoadingBehavior == 3)
        return;
    if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue())
        queue->QueueGeneration(*this);
}

// Turns a clone that shares textures into one that owns copies. The flag is cleared before the
// early return, so with behaviour 3 in play mode the shared textures stay and later rebuilds do
// not come back here.
void ProceduralMaterial::ReinitialiseInstance()
{
    ClearFlags(kFlagInstanceSharesTextures);
    if (IsPlayMode() && m_LoadingBehavior == 3)
        return;
    for (int32_t& entry : m_Textures)
    {
        ProceduralTexture* source = dynamic_cast<ProceduralTexture*>(ResolveInstanceID(entry));
        // A source that cannot be found leaves 0 in the list, and ResolveReferences below then
        // marks the material unusable.
        entry = source != nullptr ? ProceduralTexture::CloneForMaterial(*source, *this)->GetInstanceID() : 0;
    }
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kFlagResend;
    // Emptied first so that no pointer to a shared texture survives if resolving stops early.
    m_ResolvedTextures.clear();
    ResolveReferences(false);
    if (m_LoadingBehavior == 0 || m_LoadingBehavior == 5)
        AddFlags(kFlagDeferredLoad);
    if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue())
        queue->QueueLoading(*this);
}

// The copy takes over the texture IDs, not the textures, so cloning is cheap and the copying waits
// until RebuildTextures is first called. Linked data is not carried over.
ProceduralMaterial* ProceduralMaterial::Clone()
{
    ProceduralMaterial* copy = CreateProceduralMaterial(kCreatedAwakeFromLoad);
    copy->m_SubstancePackage = m_SubstancePackage;
    copy->m_PrototypeName = m_PrototypeName;
    copy->m_Width = m_Width;
    copy->m_Height = m_Height;
    copy->m_Textures = m_Textures;
    copy->m_AnimationUpdateRate = m_AnimationUpdateRate;
    copy->m_Inputs = m_Inputs;
    copy->m_LoadingBehavior = m_LoadingBehavior;
    // Of the three bits masked out, two are set again, so the net effect is to drop
    // kFlagConstantSizeAndSeed and force both sharing flags. The assignment also replaces any
    // flags set while the copy was still empty, so it must precede ResolveReferences, which may
    // add kFlagUnusable.
    copy->m_Flags = (m_Flags & ~uint32_t(kFlagInstanceSharesTextures | kFlagConstantSizeAndSeed |
                                         kFlagSharePackageLinkedData)) |
                    kFlagInstanceSharesTextures | kFlagSharePackageLinkedData;
    copy->ResolveReferences(false);
    return copy;
}

// Unloads or restores the textures of the existing materials. For most behaviours a load means
// generating again; behaviour 3 uploads directly, since RebuildTextures does nothing for it in
// play mode. With unload alone, textures are unloaded and nothing is rebuilt.
void ProceduralMaterial::ReloadAll(bool unload, bool load)
{
    std::vector<int> ids;
    Object::FindInstanceIDsOfType(kClassID, &ids, true);
    if (ids.empty())
        return;
    ProceduralGenerationQueue* queue = GetProceduralGenerationQueue();
    // Outstanding work is finished first, so no late result is uploaded while the textures are
    // being unloaded.
    if (queue != nullptr)
        queue->WaitForBatch(nullptr);
    for (int id : ids)
    {
        ProceduralMaterial* material = dynamic_cast<ProceduralMaterial*>(ResolveInstanceID(id));
        if (material == nullptr)
            continue;
        bool rebuild = false;
        // Only textures that had reached the device count. One such texture is enough to rebuild
        // the whole material, and only if loading was asked for.
        for (ProceduralTexture* texture : material->m_ResolvedTextures)
            if (texture != nullptr && (texture->GetUploadState() == ProceduralTexture::kBakedUploaded ||
                                       texture->GetUploadState() == ProceduralTexture::kGeneratedUploaded))
            {
                texture->ResetUploadedParameters();
                rebuild = rebuild || load;
            }
        if (material->m_LoadingBehavior == 3 || (unload && !load))
            for (ProceduralTexture* texture : material->m_ResolvedTextures)
            {
                if (texture == nullptr)
                    continue;
                if (unload)
                    texture->UnloadFromGfxDevice(false);
                if (load)
                    texture->UploadToGfxDevice();
            }
        if (rebuild)
            material->RebuildTextures();
    }
    // Waits for the rebuilds requested above, so they are done when the call returns.
    if (queue != nullptr)
        queue->WaitForBatch(nullptr);
}

// Fills the prototype name once from the object's own name. Clone passes it on, so a copy still
// carries the name of the material it came from.
void ProceduralMaterial::ApplyPrototypeNameRule()
{
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
}

// One body serves reading, writing and the type tree, so the three cannot drift apart. The order
// of the calls is the stored layout.
template <class TransferFunction>
void ProceduralMaterial::TransferFields(TransferFunction& transfer)
{
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    // Realigns after the mipmap setting so that the texture list starts at an aligned position.
    transfer.Align();
    TransferRecordVector(transfer, m_Textures, "m_Textures", "PPtr<ProceduralTexture>", 8,
                         [](TransferFunction& t, int32_t& id)
                         {
                             // The element node is the reference itself.
                             if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
                                 t.TransferPPtrFields(id);
                             else
                                 t.TransferPPtr(id, "data", "PPtr<ProceduralTexture>");
                         });
    transfer.Transfer(m_Flags, "m_Flags");
    // This comes after the transfer, so a write still stores the inputs-changed bit and then
    // clears it in memory. Writing therefore alters the object: changes are counted afresh from
    // here.
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        m_Flags &= ~kFlagsClearedOnRead;
    else
        m_Flags &= ~uint32_t(kFlagInputsChangedSinceTransfer);
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.TransferPPtr(m_SubstancePackage, "m_SubstancePackage", "PPtr<SubstanceArchive>");
    TransferRecordVector(transfer, m_Inputs, "m_Inputs", "SubstanceInput", 64,
                         [](TransferFunction& t, SubstanceInput& input) { TransferInput(t, input); });
    TransferAlignedString(transfer, m_PrototypeName, "m_PrototypeName");
    ApplyPrototypeNameRule();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    BeginTransferRecord(transfer, "m_Hash", "Hash128", m_Hash);
    static const char* const kByteNames[16] = { "bytes[0]", "bytes[1]", "bytes[2]",  "bytes[3]",  "bytes[4]",  "bytes[5]",
                                                "bytes[6]", "bytes[7]", "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                                "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]" };
    for (int i = 0; i < 16; ++i)
        transfer.Transfer(m_Hash[i], kByteNames[i]);
    EndTransferRecord(transfer);
}

// The base fields come first; TransferRead and TransferTypeTree must keep the same order.
void ProceduralMaterial::TransferWrite(BinaryWriteTransfer& transfer)
{
    Material::TransferWrite(transfer);
    TransferFields(transfer);
}

void ProceduralMaterial::TransferRead(BinaryReadTransfer& transfer)
{
    Material::TransferRead(transfer);
    TransferFields(transfer);
}

// Base and own fields go under a single root node, in the order in which they are read and
// written.
void ProceduralMaterial::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", "ProceduralMaterial", this, kNoFieldFlags);
    TransferMaterialTypeTree(transfer);
    TransferFields(transfer);
    transfer.EndTransfer();
}

// Visits only the object references rather than running TransferFields, so a new reference field
// must be added here as well. The flag and name rules are repeated to leave the object as the
// other transfers do.
void ProceduralMaterial::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    Material::TransferRemapPPtrs(transfer);
    for (int32_t& id : m_Textures)
        transfer.RemapPPtr(id);
    m_Flags &= ~uint32_t(kFlagInputsChangedSinceTransfer);
    transfer.RemapPPtr(m_SubstancePackage);
    for (SubstanceInput& input : m_Inputs)
        transfer.RemapPPtr(input.value.texture);
    ApplyPrototypeNameRule();
}

// The class must be registered beforehand. Its factory makes this very type, which is what makes
// the static cast valid. Reset comes before AwakeFromLoad so that waking works on default values.
ProceduralMaterial* CreateProceduralMaterial(AwakeFromLoadMode mode)
{
    ProceduralMaterial* material = static_cast<ProceduralMaterial*>(
        Object::CreateByClassID(ProceduralMaterial::kClassID, 0, kMemShader, kCreateObjectDefault));
    material->Reset();
    material->AwakeFromLoad(mode);
    return material;
}

// Only hands over the callback; the class itself is registered when that callback runs.
void RegisterProceduralMaterialClass()
{
    RegisterClassCallbacks(ProceduralMaterial::kClassID, proceduralmaterial_detail::RegisterClass, nullptr, nullptr,
                           nullptr);
}
