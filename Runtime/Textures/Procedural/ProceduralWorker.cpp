/*
 * Runs procedural texture generation on a thread of its own, from queued materials to finished
 * pixel buffers. The thread sleeps on the queue, and each wake runs one pass, in which linking
 * comes before rendering because only a material with an engine can be rendered. For one item, the
 * changed inputs go into the material's engine, the engine renders, and the results are copied
 * into the item's output images. SendChangedInputs holds the procedural input lock while it reads
 * the inputs and clears their flags. A material that cannot be linked or rendered does not stop
 * the loop.
 */
#include "Runtime/Textures/Procedural/ProceduralWorker.h"

#include <algorithm>
#include <cstring>

#include "Platform/ProcTex/ProcTexKit.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Procedural/LinkedSubstanceData.h"
#include "Runtime/Textures/Procedural/ProceduralGenerationQueue.h"
#include "Runtime/Textures/Procedural/ProceduralMaterial.h"
#include "Runtime/Textures/Procedural/ProceduralTexture.h"
#include "Runtime/Textures/Procedural/SubstanceLinker.h"
#include "Runtime/Textures/Texture2D.h"

namespace proceduralworker_detail
{
// "m_Width" and "m_Height" hold the base-2 logarithm of the output size.
int OutputSide(int log2Side) { return 1 << std::clamp(log2Side, 0, 12); }

// The slot's texture as RGBA8 rows top-down, as the kit takes images; false when it has no pixels to read.
bool ConvertImageInput(ImageInputSlot& slot)
{
    const Texture2D* texture = slot.texture;
    if (texture == nullptr || texture->GetRawImageData() == nullptr)
        return false;
    const int width = texture->GetDataWidth(), height = texture->GetDataHeight();
    if (width <= 0 || height <= 0)
        return false;
    // Four bytes a pixel: a 256 by 128 texture has rows of 1024 bytes and needs 131072 bytes.
    const size_t rowBytes = size_t(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * size_t(height));
    if (!texture->DecodeMipToRGBA32(0, bottomUp.data()))
        return false;
    slot.pixels.resize(bottomUp.size());
    // The rows swap ends: with a height of 4, row 0 is written to row 3 and row 1 to row 2.
    for (int row = 0; row < height; ++row)
        std::memcpy(&slot.pixels[size_t(height - 1 - row) * rowBytes], &bottomUp[size_t(row) * rowBytes], rowBytes);
    return true;
}

void SendImageInput(proctex::Engine* engine, ProceduralMaterial& material, const SubstanceInput& input,
                    ImageInputSlot& slot)
{
    // A texture set since the material loaded replaces the one resolved then.
    if (slot.texture == nullptr || slot.texture->GetInstanceID() != input.value.texture)
        slot.texture = dynamic_cast<Texture2D*>(InstanceIDToObjectThreadSafe(input.value.texture));
    // A null texture, which the cast also gives for an object of another type, simply means
    // nothing is sent; only a texture that exists but cannot be read is logged.
    if (!ConvertImageInput(slot))
    {
        if (slot.texture != nullptr)
            ErrorStringObject(FormatString("Procedural material input '%s': its texture has no pixels to read",
                                           input.name.c_str()),
                              material.GetInstanceID());
        return;
    }
    const Texture2D& texture = *slot.texture;
    // The pixels sit in the slot, not in a local, so the buffer outlasts this call.
    if (const int error = proctex::GetKit().SetInputImage(engine, input.internalIndex, slot.pixels.data(),
                                                          texture.GetDataWidth(), texture.GetDataHeight());
        error != 0)
        ErrorStringObject(FormatString("Procedural material input '%s': the image was refused (error %d)",
                                       input.name.c_str(), error),
                          material.GetInstanceID());
}

void SendChangedInputs(proctex::Engine* engine, ProceduralMaterial& material)
{
    // Held over the whole walk, image conversion and kit calls included, so other holders of this
    // lock wait until the inputs have been sent.
    Mutex::AutoLock lock(GetProceduralInputLock());
    proctex::Kit& kit = proctex::GetKit();
    std::vector<ImageInputSlot>& slots = material.GetImageInputSlots();
    size_t imageSlot = 0;
    for (SubstanceInput& input : material.GetInputs())
    {
        const bool image = input.internalType == SubstanceInput::kInternalTypeImage;
        ImageInputSlot* slot = image && imageSlot < slots.size() ? &slots[imageSlot] : nullptr;
        // Slots pair with image inputs by order, so the count moves on before the flag test. If
        // the first of two image inputs is unchanged and skipped, the second must still get slot
        // 1.
        imageSlot += image ? 1 : 0;
        if ((input.flags & (SubstanceInput::kFlagChanged | SubstanceInput::kFlagResend)) == 0)
            continue;
        // MatchInputIndices stores this index for an input the engine does not list, such as a
        // size or seed baked in at link time. There is nothing to send then, but the flags are
        // still cleared.
        if (input.internalIndex != 0xFFFFFFFFu)
        {
            if (!image)
                kit.SetInputValues(engine, input.internalIndex, input.value.scalar);
            else if (slot != nullptr)
                SendImageInput(engine, material, input, *slot);
        }
        input.flags &= ~uint32_t(SubstanceInput::kFlagChanged | SubstanceInput::kFlagResend);
    }
}

ProceduralTexture* TextureForOutput(ProceduralMaterial& material, uint32_t outputIdentifier)
{
    // Matches the identifier of the output copy made at link time, not the one the package gave
    // the output.
    for (ProceduralTexture* texture : material.GetResolvedTextures())
        if (texture != nullptr && texture->GetLinkedOutputIdentifier() == outputIdentifier)
            return texture;
    return nullptr;
}
} // namespace proceduralworker_detail

using namespace proceduralworker_detail;

ProceduralWorker::ProceduralWorker(ProceduralGenerationQueue& queue) : m_Queue(queue) {}

ProceduralWorker::~ProceduralWorker() { Stop(); }

bool ProceduralWorker::Start()
{
    m_Started = m_Thread.Run(ThreadEntry, this);
    return m_Started;
}

void ProceduralWorker::Stop()
{
    // Makes a second call harmless, such as the destructor's after an explicit Stop, and skips the
    // wait when the thread never ran.
    if (!m_Started)
        return;
    // The shutdown must come first: it is what ends WaitForWork, and without it the wait for the
    // thread would not return.
    m_Queue.Shutdown();
    m_Thread.WaitForExit();
    m_Started = false;
}

void* ProceduralWorker::ThreadEntry(void* worker)
{
    ProceduralWorker* self = static_cast<ProceduralWorker*>(worker);
    while (self->m_Queue.WaitForWork())
    {
        // Cleared before the pass, not after it, so that a flag set while the pass runs is not
        // wiped out.
        self->m_Queue.ClearWakeFlag();
        self->RunOnce();
    }
    return nullptr;
}

void ProceduralWorker::RunOnce()
{
    LinkPending();
    while (ProceduralWorkItem* item = m_Queue.BeginNextRequest())
    {
        if (beforeGenerate)
            beforeGenerate(*item);
        Generate(*item);
        m_Queue.FinishItemInProcess();
    }
}

// Removal waits on the loading lock, so the taken materials stay alive here.
void ProceduralWorker::LinkPending()
{
    Mutex::AutoLock loading(m_Queue.GetLoadingLock());
    std::vector<ProceduralMaterial*> pending = m_Queue.CopyPending();
    if (pending.empty())
        return;
    m_Queue.SetMaterialBeingLoaded(pending.front());
    std::vector<ProceduralMaterial*> unlinked;
    // Materials that already have an engine are not linked again, but they still get a request
    // below. Those marked unusable get neither and just leave the pending list.
    for (ProceduralMaterial* material : pending)
        if (material->IsLinked() == nullptr && !material->HasFlag(ProceduralMaterial::kFlagUnusable))
            unlinked.push_back(material);
    PackSubstances(unlinked);
    for (ProceduralMaterial* material : pending)
        if (material->IsLinked() != nullptr)
            m_Queue.AppendRequest(*material);
    m_Queue.RemovePending(pending);
    m_Queue.SetMaterialBeingLoaded(nullptr);
}

void ProceduralWorker::Generate(ProceduralWorkItem& item)
{
    ProceduralMaterial& material = *item.material;
    // Applied before SendChangedInputs, so that this render uses the item's values.
    for (const auto& [name, value] : item.inputValues)
        material.SetInputValue(name, value);
    proctex::Engine* engine = material.IsLinked();
    if (engine == nullptr)
        return;
    SendChangedInputs(engine, material);
    // Both sides are powers of two from 1 to 4096: a stored width of 10 gives 1024.
    const proctex::RenderOptions options{ OutputSide(material.GetWidth()), OutputSide(material.GetHeight()),
                                          material.GetGenerateMipmaps() };
    std::vector<proctex::RenderedOutput> outputs;
    // On failure the item keeps no images from this render, yet RunOnce still finishes it, so the
    // queue moves on.
    if (const int error = proctex::GetKit().Render(engine, options, &outputs); error != 0)
    {
        ErrorStringObject(FormatString("Failed to generate procedural textures (error %d)", error),
                          material.GetInstanceID());
        return;
    }
    for (proctex::RenderedOutput& output : outputs)
    {
        ProceduralTexture* texture = TextureForOutput(material, output.outputIdentifier);
        // Only a chain of exactly the size the texture uploads is handed over.
        if (texture == nullptr || output.width > 0xFFFF || output.height > 0xFFFF ||
            ComputeMipmapSize(output.width, output.height, texture->GetDeviceFormat(), output.mipCount) !=
                output.pixels.size())
            continue;
        uint8_t* pixels = static_cast<uint8_t*>(AllocateWithLabel(output.pixels.size(), 32, kMemSubstance,
                                                                  kAllocateOptionReturnNullIfOutOfMemory, __FILE__,
                                                                  __LINE__));
        if (pixels == nullptr)
            continue;
        std::memcpy(pixels, output.pixels.data(), output.pixels.size());
        // The item owns one buffer per texture. If two outputs map to the same texture the later
        // one wins, and the earlier buffer is released before its pointer is overwritten.
        GeneratedImage& image = item.outputImages[texture];
        FreeWithLabel(image.pixels, kMemSubstance);
        image = GeneratedImage{ pixels, uint16_t(output.width), uint16_t(output.height), uint8_t(output.mipCount) };
    }
}
