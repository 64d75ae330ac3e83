/*
 * Links a group of procedural materials into one block of engine data and gives them a shared
 * engine. PackSubstances drives a run: it pushes the packages, makes an output copy for each
 * texture, selects those copies, links, starts an engine and hands the record to the materials.
 * Identifiers may be renamed during a push, so they are reset before it and read again after it. A
 * material that fails a step is marked unusable and leaves the run while the others continue; a
 * failure of the link itself marks the whole run. Package push state lasts for one run only.
 */
#include "Runtime/Textures/Procedural/SubstanceLinker.h"

#include <algorithm>
#include <cstring>

#include "Platform/ProcTex/ProcTexKit.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Mutex.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Textures/Procedural/LinkedSubstanceData.h"
#include "Runtime/Textures/Procedural/ProceduralGenerationQueue.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Procedural/SubstanceArchive.h"

namespace substancelinker_detail
{
constexpr int32_t kLinkerPlatform = 19;
constexpr int kOutputCopyFlags = 2;

// The material whose push is under way; the collision callback renames its identifiers.
ProceduralMaterial* g_MaterialBeingLinked = nullptr;

// A texture UID packs two identifiers: the upper half keeps the original output, the lower half
// the current one. For 0x0000000500000009 Upper gives 5 and Lower gives 9; WithLower with 12 gives
// 0x000000050000000C.
uint32_t Upper(uint64_t uid) { return uint32_t(uid >> 32); }
uint32_t Lower(uint64_t uid) { return uint32_t(uid); }
uint64_t WithLower(uint64_t uid, uint32_t lower) { return (uid & 0xFFFFFFFF00000000ull) | lower; }

// Called by the kit when an identifier clashes with one already in the linker. Matching goes by
// the original identifier, and only the current one changes, so the original is still there for
// the next link. With no material being pushed there is nothing to rename.
void OnCollision(int kind, uint32_t previous, uint32_t renamed)
{
    ProceduralMaterial* material = g_MaterialBeingLinked;
    if (material == nullptr)
        return;
    if (kind == proctex::kCollisionOutput)
    {
        for (ProceduralTexture* texture : material->GetResolvedTextures())
        {
            if (texture == nullptr)
                continue;
            if (Upper(texture->GetSubstanceTextureUID()) == previous)
                texture->SetSubstanceTextureUID(WithLower(texture->GetSubstanceTextureUID(), renamed));
            if (Upper(texture->GetAlphaSourceUID()) == previous)
                texture->SetAlphaSourceUID(WithLower(texture->GetAlphaSourceUID(), renamed));
        }
    }
    else if (kind == proctex::kCollisionInput)
    {
        for (SubstanceInput& input : material->GetInputs())
            if (input.internalIdentifier == previous)
            {
                input.linkedIdentifier = renamed;
                break;
            }
    }
}

void LogFailure(const std::string& message, int instanceID = 0) { ErrorStringObject(message, instanceID); }

void MarkUnusable(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        material->AddFlags(ProceduralMaterial::kFlagUnusable);
}

proctex::EngineContext* KitContext()
{
    ProceduralGenerationQueue* queue = GetProceduralGenerationQueue();
    return queue != nullptr ? queue->GetKitContext() : nullptr;
}

// Reads each input's package identifier from a separate link of the assembly.
bool DiscoverIdentifiers(ProceduralMaterial& m)
{
    // This link has its own context with no collision callback and holds a single assembly, so the
    // identifiers read are the package's own and not renamed ones.
    proctex::Kit& kit = proctex::GetKit();
    SubstanceArchive* package = m.GetPackage();
    proctex::LinkerContext* context = nullptr;
    proctex::Linker* linker = nullptr;
    proctex::Engine* engine = nullptr;
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    // The chain stops at the first failure, and handles not yet created stay null, which is how
    // the cleanup below knows what to release.
    bool ok = package != nullptr && kit.CreateLinkerContext(&context, proctex::kLinkerVersion, kLinkerPlatform) == 0 &&
              kit.CreateLinker(&linker, context) == 0 &&
              kit.PushAssemblyMemory(linker, package->GetAssemblyBytes(), package->GetAssemblySize()) == 0;
    if (ok)
    {
        // Every output, so that the link has something to keep.
        kit.SelectOutputs(linker, proctex::kSelectClearAll, 0);
        for (ProceduralTexture* texture : m.GetResolvedTextures())
            if (texture != nullptr)
                kit.SelectOutputs(linker, proctex::kSelectAdd, Upper(texture->GetSubstanceTextureUID()));
        ok = kit.Link(linker, &bytes, &size) == 0;
    }
    if (ok && kit.HandleInit(&engine, KitContext(), bytes, size, 0) == 0)
    {
        for (SubstanceInput& input : m.GetInputs())
        {
            // Relies on the index the input already has, before MatchInputIndices replaces it with
            // the index in the shared engine.
            proctex::InputDescription description;
            if (kit.GetInputDescription(engine, input.internalIndex, &description) == 0)
                input.internalIdentifier = description.identifier;
        }
    }
    // Released in reverse order of creation; the engine was started from bytes that the linker
    // produced.
    if (engine != nullptr)
        kit.ReleaseEngine(engine);
    if (linker != nullptr)
        kit.ReleaseLinker(linker);
    if (context != nullptr)
        kit.ReleaseLinkerContext(context);
    if (!ok)
        LogFailure("Failed to initialize substance linker", m.GetInstanceID());
    return ok;
}

void SetConstantSizeAndSeed(proctex::Linker* linker, ProceduralMaterial& m)
{
    proctex::Kit& kit = proctex::GetKit();
    for (SubstanceInput& input : m.GetInputs())
    {
        if (input.name != "$outputsize" && input.name != "$randomseed")
            continue;
        // The kit takes these constants as integers, so the stored floats are truncated: 10.0
        // becomes 10.
        int32_t values[4];
        for (int i = 0; i < 4; ++i)
            values[i] = int32_t(input.value.scalar[i]);
        // Uses the linked identifier because the push may have renamed the input.
        if (kit.SetConstantInput(linker, input.linkedIdentifier, values) != 0)
            return;
    }
}

// Finds each input's index in the engine handle; false when one the handle must have is missing.
bool MatchInputIndices(proctex::Engine* engine, ProceduralMaterial& m)
{
    proctex::Kit& kit = proctex::GetKit();
    std::vector<uint32_t> listed;
    proctex::InputDescription description;
    // Asks for descriptions from index 0 up until the kit refuses one, so the position in the list
    // is the engine's index. If the engine lists 7, 3, 9, an input linked as 9 gets index 2.
    while (kit.GetInputDescription(engine, uint32_t(listed.size()), &description) == 0)
        listed.push_back(description.identifier);
    bool complete = true;
    for (SubstanceInput& input : m.GetInputs())
    {
        auto it = std::find(listed.begin(), listed.end(), input.linkedIdentifier);
        input.internalIndex = it != listed.end() ? uint32_t(it - listed.begin()) : 0xFFFFFFFFu;
        // A size or seed made constant before linking may be gone from the engine, so its absence
        // does not count as a mismatch.
        const bool baked = (input.name == "$outputsize" || input.name == "$randomseed") &&
                           m.HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed);
        if (it == listed.end() && !baked)
            complete = false;
    }
    return complete;
}

// The caller owns the result and must free it under the same label; null means that memory ran
// out, even for size 0.
uint8_t* PrivateCopy(const uint8_t* bytes, size_t size)
{
    uint8_t* copy = static_cast<uint8_t*>(
        AllocateWithLabel(size > 0 ? size : 1, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (copy != nullptr && size > 0)
        std::memcpy(copy, bytes, size);
    return copy;
}

// Pushes each material of the run; returns those still in it.
std::vector<ProceduralMaterial*> PushMaterials(proctex::Linker* linker, const std::vector<ProceduralMaterial*>& materials)
{
    proctex::Kit& kit = proctex::GetKit();
    std::vector<ProceduralMaterial*> run;
    for (ProceduralMaterial* m : materials)
    {
        if (m->HasFlag(ProceduralMaterial::kFlagUnusable))
            continue;
        // Set before the push, since OnCollision finds the material to rename through this global.
        g_MaterialBeingLinked = m;
        // An earlier link left the identifier of its output copy in the lower half. Starting again
        // from the original, a UID of 5 and 12 becomes 5 and 5, and a collision can then rename
        // it.
        for (ProceduralTexture* t : m->GetResolvedTextures())
            if (t != nullptr)
                t->SetSubstanceTextureUID(WithLower(t->GetSubstanceTextureUID(), Upper(t->GetSubstanceTextureUID())));
        // A zero in the first input stands for identifiers that have not been read yet; once they
        // are known, later links skip this extra one.
        if (!m->GetInputs().empty() && m->GetInputs().front().internalIdentifier == 0 && !DiscoverIdentifiers(*m))
        {
            m->AddFlags(ProceduralMaterial::kFlagUnusable);
            continue;
        }
        // Must come before the push, as a rename reported during it overwrites this default.
        for (SubstanceInput& input : m->GetInputs())
            input.linkedIdentifier = input.internalIdentifier;
        for (ProceduralTexture* t : m->GetResolvedTextures())
            if (t != nullptr)
                t->SetAlphaSourceUID(WithLower(t->GetAlphaSourceUID(), Upper(t->GetAlphaSourceUID())));
        SubstanceArchive* package = m->GetPackage();
        if (package == nullptr)
        {
            m->AddFlags(ProceduralMaterial::kFlagUnusable);
            continue;
        }
        // Materials with different prototype names can share one push of the package, but a
        // repeated name needs its own copy. For prototypes A, B, A in one package, the first A
        // pushes, B reuses that push, and the second A pushes again, with clashing identifiers
        // renamed.
        if (!package->pushed || package->pushedPrototypeNames.count(m->GetPrototypeName()) != 0)
        {
            if (kit.PushAssemblyMemory(linker, package->GetAssemblyBytes(), package->GetAssemblySize()) != 0)
            {
                LogFailure("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", m->GetInstanceID());
                m->AddFlags(ProceduralMaterial::kFlagUnusable);
                continue;
            }
            package->pushed = true;
        }
        package->pushedPrototypeNames.insert(m->GetPrototypeName());
        // Runs after the push, because it reads the identifiers as the collisions left them.
        if (const int error = ShuffleOutputs(linker, *m); error != 0)
        {
            LogFailure(FormatString("Failed to pack substance (ShuffleOutputs, %d)", error));
            m->AddFlags(ProceduralMaterial::kFlagUnusable);
            continue;
        }
        if (m->HasFlag(ProceduralMaterial::kFlagConstantSizeAndSeed))
            SetConstantSizeAndSeed(linker, *m);
        run.push_back(m);
    }
    g_MaterialBeingLinked = nullptr;
    return run;
}

// Selects every output of the run; materials whose selection fails leave it.
void SelectOutputs(proctex::Linker* linker, std::vector<ProceduralMaterial*>& run)
{
    proctex::Kit& kit = proctex::GetKit();
    // Clears the selection so that only the output copies added below are linked.
    if (kit.SelectOutputs(linker, proctex::kSelectClearAll, 0) != 0)
    {
        LogFailure("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
        MarkUnusable(run);
        run.clear();
        return;
    }
    // Walks backwards so that erasing an entry does not shift those still to be visited. The run
    // may end up empty, which the caller checks again.
    for (size_t i = run.size(); i-- > 0;)
        for (ProceduralTexture* t : run[i]->GetResolvedTextures())
        {
            if (t == nullptr)
                continue;
            // This is the identifier of the copy from ShuffleOutputs, not that of the package's
            // own output.
            if (const int error = kit.SelectOutputs(linker, proctex::kSelectAdd, t->GetLinkedOutputIdentifier()); error != 0)
            {
                LogFailure(FormatString("Failed to pack substance (Substance_Linker_Select_Select, %d)", error));
                run[i]->AddFlags(ProceduralMaterial::kFlagUnusable);
                run.erase(run.begin() + std::ptrdiff_t(i));
                break;
            }
        }
}

// The linked bytes of the run into record; false (logged, run marked) on failure.
bool LinkBytes(proctex::Linker* linker, std::vector<ProceduralMaterial*>& run, LinkedSubstanceData& record)
{
    // Needs a run with at least one material. The package is not null either, since PushMaterials
    // drops materials without one.
    ProceduralMaterial* first = run.front();
    // Linked data can be shared through the package only if it holds this one material; a larger
    // run mixes in the outputs of others.
    const bool alone = run.size() == 1 && first->HasFlag(ProceduralMaterial::kFlagSharePackageLinkedData);
    SubstanceArchive* package = first->GetPackage();
    if (alone && package->HasLinkedBinaryData(first->GetPrototypeName()))
    {
        // The bytes stay the package's, so ownsBytes is left alone and the record will not free
        // them.
        record.bytes = package->GetLinkedBinaryData(first->GetPrototypeName());
        record.size = package->GetLinkedBinarySize(first->GetPrototypeName());
        return true;
    }
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    if (proctex::GetKit().Link(linker, &bytes, &size) != 0)
    {
        LogFailure("Failed to pack substances (substanceLinkerHandleLink)", first->GetInstanceID());
        MarkUnusable(run);
        return false;
    }
    if (alone)
    {
        // On success the record points to the package's copy, not to the linker's buffer. On
        // failure the code goes on to a private copy, so the material still links but without
        // sharing.
        if (package->SaveLinkedBinaryData(first->GetPrototypeName(), bytes, size))
        {
            record.bytes = package->GetLinkedBinaryData(first->GetPrototypeName());
            record.size = size;
            return true;
        }
        LogAtLine(kLogModeWarning, FormatString("Failed to save SBSBIN data for material %s", first->GetName()), __LINE__);
    }
    // The linker is released at the end of the run while the record lives on, hence a copy that
    // the record owns.
    uint8_t* copy = PrivateCopy(bytes, size);
    if (copy == nullptr)
    {
        LogFailure("Could not allocate memory for Substance linked data");
        MarkUnusable(run);
        return false;
    }
    record.bytes = copy;
    record.size = size;
    record.ownsBytes = true;
    return true;
}

void HandOut(LinkedSubstanceData* record, std::vector<ProceduralMaterial*>& run)
{
    proctex::Kit& kit = proctex::GetKit();
    if (kit.HandleInit(&record->engine, KitContext(), record->bytes, record->size, 0) != 0)
    {
        // Keeps FreeLinkedSubstanceData from releasing an engine that failed to start.
        record->engine = nullptr;
        LogFailure("Failed to pack substances (substanceHandleInit)", run.front()->GetInstanceID());
        MarkUnusable(run);
    }
    else
        for (ProceduralMaterial* m : run)
        {
            // One material's mismatch costs only that material; the rest of the run still takes
            // the record.
            if (!MatchInputIndices(record->engine, *m))
            {
                LogFailure("Failed to pack substances (SubstanceInputDesc)", m->GetInstanceID());
                m->AddFlags(ProceduralMaterial::kFlagUnusable);
                continue;
            }
            m->SetLinkedData(record);
        }
    // Covers both a failed engine and a run in which no material matched: with no reference to it,
    // the record would otherwise leak.
    if (record->referenceCount == 0)
        FreeLinkedSubstanceData(record);
}
} // namespace substancelinker_detail

using namespace substancelinker_detail;

void FreeLinkedSubstanceData(LinkedSubstanceData* data)
{
    if (data == nullptr)
        return;
    // The engine goes before the bytes it was started from.
    if (data->engine != nullptr)
        proctex::GetKit().ReleaseEngine(data->engine);
    // Bytes borrowed from a package are left to the archive, which frees them in its destructor.
    if (data->ownsBytes)
        FreeWithLabel(const_cast<uint8_t*>(data->bytes), kMemSubstance);
    delete data;
}

// Gives each texture its own output copy, with channels arranged for its format. Returns 0, or the
// kit's error for the first texture that fails; textures handled before that keep their new
// identifiers.
int ShuffleOutputs(proctex::Linker* linker, ProceduralMaterial& m)
{
    for (ProceduralTexture* t : m.GetResolvedTextures())
    {
        if (t == nullptr)
            continue;
        const uint32_t u = Lower(t->GetSubstanceTextureUID());
        t->SetLinkedOutputIdentifier(u);
        proctex::ChannelDescription d;
        switch (t->GetLightmapFormat())
        {
        case 3:
            d.levels = 1;
            // The first three channels all read source channel 1 and the fourth reads channel 0,
            // so two source channels fill the whole copy.
            for (int c = 0; c < 3; ++c)
                d.channels[c] = { u, 1, 1.0f, 0.0f };
            d.channels[3] = { u, 0, 0.0f, 1.0f };
            break;
        case 4:
            d.levels = 1;
            d.channels[0] = { u, 0, 0.0f, 1.0f };
            d.channels[1] = { u, 1, 1.0f, 0.0f };
            d.channels[2] = { u, 2, 0.0f, 1.0f };
            d.channels[3] = { u, 3, 0.0f, 1.0f };
            break;
        default:
        {
            d.levels = 0;
            d.channels[0].sourceOutput = d.channels[1].sourceOutput = d.channels[2].sourceOutput = u;
            d.channels[0].sourceChannel = 0;
            d.channels[1].sourceChannel = 1;
            d.channels[2].sourceChannel = 2;
            const uint32_t alphaLower = Lower(t->GetAlphaSourceUID());
            // Alpha comes from another output if one is assigned and has an identifier, otherwise
            // from the texture's own output. With u = 5 and a grayscale alpha source 9, channel 3
            // reads output 9, channel 0; if that source is not grayscale, it reads channel 3.
            d.channels[3].sourceOutput = t->GetAlphaSource() != 0 && alphaLower != 0 ? alphaLower : u;
            d.channels[3].sourceChannel = t->IsAlphaSourceGrayscale() ? 0 : 3;
            break;
        }
        }
        uint32_t copy = 0;
        const int error = proctex::GetKit().CreateOutputCopy(
            linker, &copy, ProceduralTexture::KitFormatCode(t->GetDeviceFormat()), t->GetMipmaps(), kOutputCopyFlags, d);
        if (error != 0)
            return error;
        // Only the lower half changes; the original in the upper half is what the next link resets
        // from.
        t->SetSubstanceTextureUID(WithLower(t->GetSubstanceTextureUID(), copy));
        // The copy is what the run selects and what the worker hands to this texture.
        t->SetLinkedOutputIdentifier(copy);
        // The copy now depends on the alpha output too, so inputs that alter that output must also
        // list this texture. If texture 5 takes its alpha from 9, an input listing 9 gains 5.
        // Original identifiers are used, and the set ignores repeats.
        if (t->GetAlphaSource() != 0)
            for (SubstanceInput& input : m.GetInputs())
                if (input.alteredTexturesUID.count(Upper(t->GetAlphaSourceUID())) != 0)
                    input.alteredTexturesUID.insert(Upper(t->GetSubstanceTextureUID()));
    }
    return 0;
}

void PackSubstances(const std::vector<ProceduralMaterial*>& materials)
{
    if (materials.empty())
        return;
    // The worker's runs and a relink on the main thread share the collision record.
    static Mutex runLock;
    Mutex::AutoLock serialised(runLock);
    proctex::Kit& kit = proctex::GetKit();
    proctex::LinkerContext* context = nullptr;
    proctex::Linker* linker = nullptr;
    // The callback is installed before the linker exists, so no push can happen without it.
    if (kit.CreateLinkerContext(&context, proctex::kLinkerVersion, kLinkerPlatform) != 0 ||
        kit.SetCollisionCallback(context, proctex::kCollisionCallbackKind, OnCollision) != 0 ||
        kit.CreateLinker(&linker, context) != 0)
    {
        LogFailure("Failed to initialize substance linker");
        MarkUnusable(materials);
        if (context != nullptr)
            kit.ReleaseLinkerContext(context);
        return;
    }
    std::vector<ProceduralMaterial*> run = PushMaterials(linker, materials);
    if (!run.empty())
        SelectOutputs(linker, run);
    LinkedSubstanceData* record = nullptr;
    // Tested again because SelectOutputs may have removed the last material.
    if (!run.empty())
    {
        record = new (std::nothrow) LinkedSubstanceData;
        if (record == nullptr)
        {
            LogFailure("Could not allocate memory for Substance data (PackSubstances)");
            MarkUnusable(run);
        }
        else if (!LinkBytes(linker, run, *record))
        {
            // A plain delete is enough: when LinkBytes fails, the record has neither an engine nor
            // bytes of its own.
            delete record;
            record = nullptr;
        }
    }
    // Goes over the full list, not just the run, because a material that dropped out may already
    // have marked its package as pushed. A stale mark would make the next run skip a push it
    // needs.
    for (ProceduralMaterial* m : materials)
        if (SubstanceArchive* package = m->GetPackage())
        {
            package->pushed = false;
            package->pushedPrototypeNames.clear();
        }
    if (record != nullptr)
        HandOut(record, run);
    kit.ReleaseLinker(linker);
    kit.ReleaseLinkerContext(context);
}
