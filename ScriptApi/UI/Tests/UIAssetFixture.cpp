/*
 * Puts a recording graphics device, a hand-driven frame clock and a delayed-call manager into the
 * engine's global slots for one test, and takes them out again afterwards. The factory methods
 * create native objects, note their instance IDs in the shared state and return managed wrappers.
 * TearDown destroys what is left of them while the device is still installed. Derived fixtures
 * must call this SetUp before any factory method, because the methods work through the state it
 * allocates.
 */
#include "ScriptApi/UI/Tests/UIAssetFixture.h"

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameTimeSource.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "TestSupport/GfxDevice/RecordingGfxDevice.h"

// Generated at configure time from the shader files.
#include "UIShaderTexts.inc"

namespace uitest
{
namespace
{
// Frames counted by the test; the time stands still.
struct FrameClock final : GameTimeSource
{
    // Advanced only by RunDelayedCalls, so a test decides when a new frame begins.
    int frame = 0;
    double GetCurTime() const override { return 0; }
    int GetFrameCount() const override { return frame; }
};
}  // namespace

// The clock and the device live here by value and are registered globally by address, so both
// registrations must be cleared before the state is deleted.
struct UIAssetTest::State
{
    FrameClock clock;
    RecordingGfxDevice device;
    DeviceCaps savedCaps;
    ::Shader* shader = nullptr;
    DelayedCallManager* delayedCalls = nullptr;
    // IDs and not pointers: an object destroyed earlier, by the test or by a deferred destroy,
    // then looks up as null in TearDown instead of leaving a dangling pointer.
    std::vector<int> made;
};

namespace
{
// Goes from the native object to its scripting wrapper. The names with a leading :: are the native
// classes, those in ZelvoEngine the managed ones.
template <class T>
managed::Ref<T> Wrap(::Object* object)
{
    return managed::Cast<T>(managed::Ref<managed::Object>(ObjectToScriptingWrapper(object)));
}
}  // namespace

void UIAssetTest::SetUp()
{
    CanvasUITest::SetUp();
    m_State = new State;
    // Copied before the device is installed, because the caps are global and TearDown writes this
    // copy back.
    m_State->savedCaps = GetDeviceCaps();
    m_State->device.SetRenderer(kGfxRendererOpenGLES20);
    SetGfxDevice(&m_State->device);
    InitializeShaderRuntime();
    SetGameTimeSource(&m_State->clock);
    m_State->delayedCalls = static_cast<DelayedCallManager*>(CreateManagerFromCode(kDelayedCallManagerClassID));
    SetManagerInContext(ManagerContext::kDelayedCallManager, m_State->delayedCalls);
    m_State->shader = static_cast<::Shader*>(::Object::CreateByClassID(kShaderClassID, 0, kMemShader, kCreateObjectDefault));
    m_State->shader->SetScript(kUIDefaultShaderText);
    // The shader is the first entry, so the backward walk in TearDown destroys it after the
    // materials made from it.
    m_State->made.push_back(m_State->shader->GetInstanceID());
}

void UIAssetTest::TearDown()
{
    // Comes first, while the device, the clock and the call manager are all still in place; the
    // run that follows carries out destroys that were deferred.
    DestroyMade();
    RunDelayedCalls();
    m_State->delayedCalls->ClearAll();
    // The slot is emptied before the manager is deleted, so the context never holds a pointer to a
    // deleted manager.
    SetManagerInContext(ManagerContext::kDelayedCallManager, nullptr);
    DeleteObject(m_State->delayedCalls);
    SetGameTimeSource(nullptr);
    // Newest first: with shader, texture and sprite made in that order, the sprite goes first and
    // the shader last.
    for (auto it = m_State->made.rbegin(); it != m_State->made.rend(); ++it)
        if (::Object* object = ::Object::IDToPointer(*it))
            DestroySingleObject(object);
    SetGfxDevice(nullptr);
    GetDeviceCaps() = m_State->savedCaps;
    delete m_State;
    m_State = nullptr;
    CanvasUITest::TearDown();
}

// A derived fixture that installed its own device calls this before UIAssetTest::TearDown, so that
// the shader from SetUp is destroyed on the device it was made for.
void UIAssetTest::UseRecordingDevice() { SetGfxDevice(&m_State->device); }

void UIAssetTest::RunDelayedCalls()
{
    // Counted up before the update, so that calls waiting for the next frame find it begun.
    ++m_State->clock.frame;
    m_State->delayedCalls->Update(kRunAfterUpdate);
}

// Leaves the frame count alone: this is still the same frame.
void UIAssetTest::RunEndOfFrame() { m_State->delayedCalls->Update(kRunEndOfFrame); }

managed::Ref<ZelvoEngine::Material> UIAssetTest::UIMaterial()
{
    ::Material* material = ::Material::CreateMaterial(*m_State->shader, 0);
    m_State->made.push_back(material->GetInstanceID());
    return Wrap<ZelvoEngine::Material>(material);
}

managed::Ref<ZelvoEngine::Texture2D> UIAssetTest::FlatTexture(int width, int height, uint32_t rgba)
{
    // The width is widened to size_t first, so the product is not computed in int. A 4 x 4 texture
    // gets 16 equal values.
    return TextureOfTexels(width, height, std::vector<uint32_t>(size_t(width) * height, rgba));
}

// Texels run row by row from the bottom left. The copy loop is bounded by the vector and not by
// the texture, so rgba must hold no more than width * height values.
managed::Ref<ZelvoEngine::Texture2D> UIAssetTest::TextureOfTexels(int width, int height, const std::vector<uint32_t>& rgba)
{
    auto* texture = static_cast<::Texture2D*>(::Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
    m_State->made.push_back(texture->GetInstanceID());
    texture->Reset();
    texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0);
    texture->SetFilterMode(0);
    texture->SetIsReadable(true);
    uint8_t* bytes = texture->GetRawImageData();
    for (size_t i = 0; i < rgba.size(); ++i)
    {
        // Red sits in the top byte, so 0xFF0000FF becomes the bytes 255, 0, 0, 255. Shifting keeps
        // this order whatever the machine's endianness.
        bytes[i * 4 + 0] = uint8_t(rgba[i] >> 24);
        bytes[i * 4 + 1] = uint8_t(rgba[i] >> 16);
        bytes[i * 4 + 2] = uint8_t(rgba[i] >> 8);
        bytes[i * 4 + 3] = uint8_t(rgba[i]);
    }
    // Has to follow the loop, since it passes the finished bytes on to the texture.
    texture->Apply(false, false);
    return Wrap<ZelvoEngine::Texture2D>(texture);
}

void UIAssetTest::SetReadable(const managed::Ref<ZelvoEngine::Texture2D>& texture, bool readable)
{
    static_cast<::Texture2D*>(texture->cachedPtr)->SetIsReadable(readable);
}

managed::Ref<ZelvoEngine::Sprite> UIAssetTest::MakeSprite(const managed::Ref<ZelvoEngine::Texture2D>& texture, ZelvoEngine::Rect rect,
                                                          ZelvoEngine::Vector4 border, float pixelsPerUnit)
{
    auto* sprite = static_cast<::Sprite*>(::Object::CreateByClassID(kSpriteClassID, 0, kMemTexture, kCreateObjectDefault));
    m_State->made.push_back(sprite->GetInstanceID());
    sprite->SetRect(Rectf(rect.x, rect.y, rect.width, rect.height));
    sprite->SetBorder(Vector4f(border.x, border.y, border.z, border.w));
    sprite->SetPixelsToUnits(pixelsPerUnit);
    // A reference, so the assignments below change the sprite itself.
    SpriteRenderData& data = sprite->GetRenderData();
    // The same rectangle as the sprite's own, with no offset: the sprite shows its whole area of
    // the texture, untrimmed.
    data.textureRect = Rectf(rect.x, rect.y, rect.width, rect.height);
    data.textureRectOffset = Vector2f(0, 0);
    data.settingsRaw = 0;
    // The sprite refers to its texture by instance ID; with a null texture the field keeps its
    // initial value.
    if (texture.IsAlive())
        data.texture = texture->GetInstanceID();
    return Wrap<ZelvoEngine::Sprite>(sprite);
}
}  // namespace uitest
