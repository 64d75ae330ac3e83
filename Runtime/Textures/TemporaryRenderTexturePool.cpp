/*
 * Hands out render textures for short use and keeps the returned ones in a linked list for later
 * requests. Get turns default formats and camera-relative sizes into concrete values, then
 * searches the free list from its head and creates a texture only when nothing matches. An ID
 * moves from the free list to the taken set in Reuse and back to the list's tail in Release, so
 * the longest-released match is found first. ReleaseStale moves the frame counter that Release
 * stamps entries with, so ages grow only when it is called. The pool object itself is a single
 * global with explicit creation and destruction.
 */
#include "Runtime/Textures/TemporaryRenderTexturePool.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryPool.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/Modules/ActiveColorSpace.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TextureSize.h"

namespace temporaryrendertexturepool_detail
{
constexpr int kEntryBubbleBytes = 32768;
// The hide flags of temporary render textures.
constexpr int kHideTemporary = 4;

TemporaryRenderTexturePool* g_Pool = nullptr;

// The pool holds IDs, so a texture may have been destroyed elsewhere in the meantime. Such an ID,
// or one whose object is not a render texture, gives null instead of a bad cast.
RenderTexture* ResolveRenderTexture(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->IsDerivedFrom(kRenderTextureClassID) ? static_cast<RenderTexture*>(object)
                                                                             : nullptr;
}

// (width, height) of the current camera's pixel rectangle; false without a camera.
bool CurrentCameraSize(int& width, int& height)
{
    CurrentCameraSource* source = GetCurrentCameraSource();
    CurrentCameraState camera;
    if (source == nullptr || !source->GetCurrentCamera(camera))
        return false;
    const RectInt rect = RoundRectToInt(camera.pixelRect);
    width = rect.width;
    height = rect.height;
    return true;
}

// Zero and positive requests both take the full camera size; a negative one divides it as
// integers. With a camera 1920 wide, 0 gives 1920, -2 gives 960 and -7 gives 274.
int FromCamera(int requested, int cameraSize)
{
    return requested >= 0 ? cameraSize : cameraSize / -requested;
}
}

using namespace temporaryrendertexturepool_detail;

TemporaryRenderTexturePool::TemporaryRenderTexturePool()
    : m_Entries(new MemoryPool(true, "mempoolalloc", int(sizeof(FreeEntry)), kEntryBubbleBytes, kMemPoolAlloc))
{
}

// Frees the list nodes only, not the textures they name. Unlink moves m_FreeHead on, which is what
// ends the loop.
TemporaryRenderTexturePool::~TemporaryRenderTexturePool()
{
    while (m_FreeHead != nullptr)
    {
        FreeEntry* entry = m_FreeHead;
        Unlink(entry);
        m_Entries->Deallocate(entry);
    }
    delete m_Entries;
}

// Counts by walking the list, so the cost grows with the number of free textures.
size_t TemporaryRenderTexturePool::GetFreeCount() const
{
    size_t count = 0;
    for (const FreeEntry* entry = m_FreeHead; entry != nullptr; entry = entry->next)
        ++count;
    return count;
}

// Each conditional picks the field that points at the entry: a neighbour's link, or the list's
// head or tail when there is no neighbour. First, last, middle and sole entries thus need no
// separate cases. The node stays allocated; callers deallocate it.
void TemporaryRenderTexturePool::Unlink(FreeEntry* entry)
{
    (entry->previous != nullptr ? entry->previous->next : m_FreeHead) = entry->next;
    (entry->next != nullptr ? entry->next->previous : m_FreeTail) = entry->previous;
    entry->previous = entry->next = nullptr;
}

// The caller must have checked that the entry's ID resolves, since the texture is used here
// without a null test. The ID is read before the node is deallocated.
RenderTexture* TemporaryRenderTexturePool::Reuse(FreeEntry* entry, uint32_t flags)
{
    RenderTexture* texture = ResolveRenderTexture(entry->instanceID);
    m_Taken.insert(entry->instanceID);
    Unlink(entry);
    m_Entries->Deallocate(entry);
    // The previous user may have changed wrap mode, filtering or anisotropy, so the sampler
    // settings start afresh.
    texture->GetSettings().Reset();
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    texture->GetSettings().m_Aniso = 0;
    texture->ApplySettings();
    texture->SetNoRestoreHint((flags & kTempRTNoRestore) != 0);
    if (flags & kTempRTNoRestore)
        texture->DiscardContents();
    return texture;
}

RenderTexture* TemporaryRenderTexturePool::Get(int width, int height, int depthFormat, int colorFormat,
                                               uint32_t flags, int readWrite, int antiAliasing)
{
    GfxDevice* device = GetGfxDevice();
    // Default formats are replaced before the search because new textures store the concrete
    // format, and the comparison below is with that stored value.
    if (colorFormat == kRTFormatDefault && device != nullptr)
        colorFormat = device->GetDefaultRTFormat();
    const int hdrFormat = device != nullptr ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    if (colorFormat == kRTFormatDefaultHDR)
        colorFormat = hdrFormat;
    const bool linear = PlayerSettingsIntOrMinusOne() == 1;
    // The default mode means sRGB only when the colour space query returned 1. The HDR format is
    // never sRGB, even when the request asks for it explicitly.
    const bool sRGB =
        (readWrite == kRTReadWriteSRGB || (readWrite == kRTReadWriteDefault && linear)) && colorFormat != hdrFormat;
    const bool cubemap = (flags & kTempRTCubemap) != 0;
    const int dimension = cubemap ? kTexDimCube : kTexDim2D;

    // One size below 1 replaces both: a request of (-2, 512) with a 1920 x 1080 camera becomes 960
    // x 1080.
    if (width < 1 || height < 1)
    {
        int cameraWidth = 0, cameraHeight = 0;
        if (cubemap || !CurrentCameraSize(cameraWidth, cameraHeight))
            return nullptr;
        width = FromCamera(width, cameraWidth);
        height = FromCamera(height, cameraHeight);
    }
    if (cubemap && (width != height || !IsPowerOfTwoSize(width)))
        return nullptr;
    if (antiAliasing != 1 && antiAliasing != 2 && antiAliasing != 4 && antiAliasing != 8)
        return nullptr;

    const bool depthOption = (flags & kTempRTDepthOption) != 0;
    // The comparison reads each texture's present properties, not a copy taken at release. Entries
    // whose texture is gone are passed over and stay listed until ReleaseStale or DestroyAll
    // removes them.
    for (FreeEntry* entry = m_FreeHead; entry != nullptr; entry = entry->next)
    {
        const RenderTexture* texture = ResolveRenderTexture(entry->instanceID);
        if (texture != nullptr && texture->GetDepthFormat() == depthFormat && texture->GetColorFormat() == colorFormat &&
            texture->GetDimension() == dimension && texture->GetSRGBReadWrite() == sRGB &&
            texture->GetAntiAliasing() == antiAliasing && texture->GetDepthOption() == depthOption &&
            texture->GetDataWidth() == width && texture->GetDataHeight() == height)
            return Reuse(entry, flags);
    }

    // Counted before creation, so the first name is "TempBuffer 1" and a failed creation still
    // uses up a number.
    ++m_CreatedCount;
    RenderTexture* texture = static_cast<RenderTexture*>(
        Object::CreateByClassID(kRenderTextureClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kHideTemporary);
    texture->SetName(FormatString("TempBuffer %d", m_CreatedCount).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(sRGB);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthOption(depthOption);
    texture->AwakeFromLoad(kCreatedAwakeFromLoad);
    m_Taken.insert(texture->GetInstanceID());
    return texture;
}

void TemporaryRenderTexturePool::Release(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    // Membership in the taken set also stops a second release of the same texture, which would
    // otherwise put it in the free list twice and let two requests share it.
    auto taken = m_Taken.find(texture->GetInstanceID());
    if (taken == m_Taken.end())
    {
        ErrorStringObject("Attempting to release RenderTexture that were not gotten as a temp buffer",
                          texture->GetInstanceID());
        return;
    }
    m_Taken.erase(taken);
    FreeEntry* entry = static_cast<FreeEntry*>(m_Entries->Allocate());
    if (entry == nullptr)
        return;
    entry->stamp = m_FrameCounter;
    entry->instanceID = texture->GetInstanceID();
    entry->next = nullptr;
    entry->previous = m_FreeTail;
    (m_FreeTail != nullptr ? m_FreeTail->next : m_FreeHead) = entry;
    m_FreeTail = entry;
}

// With maxAge 1, a texture released at counter 5 has age 1 in the next call and survives, then age
// 2 in the one after and is destroyed.
void TemporaryRenderTexturePool::ReleaseStale(int maxAge)
{
    // The counter wraps as a signed 32-bit value; a negative age counts as stale.
    m_FrameCounter = int32_t(uint32_t(m_FrameCounter) + 1u);
    FreeEntry* entry = m_FreeHead;
    while (entry != nullptr)
    {
        // Read before the entry is unlinked and deallocated, as both make entry->next unusable.
        FreeEntry* next = entry->next;
        // Unsigned subtraction keeps the age right across the wrap: stamp 2147483647 and counter
        // -2147483648 give 1.
        const int32_t age = int32_t(uint32_t(m_FrameCounter) - uint32_t(entry->stamp));
        if (age > maxAge || age < 0)
        {
            DestroySingleObject(ResolveRenderTexture(entry->instanceID));
            Unlink(entry);
            m_Entries->Deallocate(entry);
        }
        entry = next;
    }
}

// Callers still holding a texture from Get are left with a destroyed object, so this belongs where
// nobody draws with one any more.
void TemporaryRenderTexturePool::DestroyAll()
{
    for (int32_t instanceID : m_Taken)
        DestroySingleObject(ResolveRenderTexture(instanceID));
    m_Taken.clear();
    while (m_FreeHead != nullptr)
    {
        FreeEntry* entry = m_FreeHead;
        DestroySingleObject(ResolveRenderTexture(entry->instanceID));
        Unlink(entry);
        m_Entries->Deallocate(entry);
    }
}

TemporaryRenderTexturePool* GetTemporaryRenderTexturePool()
{
    return g_Pool;
}

void CreateTemporaryRenderTexturePool()
{
    // A repeated call keeps the existing pool together with its taken and free textures.
    if (g_Pool == nullptr)
        g_Pool = new TemporaryRenderTexturePool();
}

void DestroyTemporaryRenderTexturePool()
{
    delete g_Pool;
    g_Pool = nullptr;
}
