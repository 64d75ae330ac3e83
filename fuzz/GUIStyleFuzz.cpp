// Reads a GUI style (states, offsets, font, alignment, wrapping, clipping,
// image placement, content offset, fixed sizes, font size and style) and a
// content and rectangle from arbitrary bytes, then measures and draws them with
// rich text on through the recording device; then reads the same bytes as a
// style stored in a script field, as skins in files and bundles store them, and
// measures and draws that one too. Styles come from skins in files
// and bundles and contents from script code, so NaN, huge and negative values
// must give plain results, never a crash or a sanitizer report.

#include <cstdint>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUINativeControls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Mono/ScriptFieldGUIStyle.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/Utilities/ControlIDList.h"
#include "Runtime/Utilities/GUIState.h"
#include "TestSupport/GfxDevice/ChunkKeepingDevice.h"
#include "TestSupport/IMGUI/GUIDrawingSetup.h"

namespace
{
int Quiet(int, const char*, va_list) { return 0; }

struct World
{
    ChunkDevice device;
    Font* font = nullptr;
    Texture2D* texture = nullptr;
    // An ID that resolves to nothing, as a missing texture or font from a file does.
    int32_t missing = 0;
    ControlIDList controls;
};

World& Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterSettingsClasses();
    RegisterGUIDrawingClasses();
    static World world;
    GetDeviceCaps().hasFixedFunction = true;
    world.device.SetRenderer(kGfxRendererOpenGLES20);
    SetGfxDevice(&world.device);
    InitializeShaderRuntime();
    InstallPlainGUIMaterials();
    world.font = MakeBoxGlyphFont(256, 10, 8, 12);
    world.texture = static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
    world.texture->Reset();
    world.texture->InitTexture(8, 4, kTexFormatRGBA32, 0, 1, 0);
    world.texture->AwakeFromLoad(kCreatedAwakeFromLoad);
    world.missing = world.texture->GetInstanceID() + 1000000;
    return world;
}

class Bytes
{
public:
    Bytes(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    // Zero once the input runs out.
    template <class T>
    T Take()
    {
        T value{};
        const size_t count = std::min(sizeof(T), m_Size);
        std::memcpy(&value, m_Data, count);
        m_Data += count;
        m_Size -= count;
        return value;
    }
    std::u16string Rest()
    {
        std::u16string text(m_Size / 2, u'\0');
        std::memcpy(text.data(), m_Data, text.size() * 2);
        m_Size = 0;
        return text;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
};

int32_t PickReference(uint8_t choice, int32_t present, int32_t missing)
{
    switch (choice % 3)
    {
        case 0: return 0;
        case 1: return present;
        default: return missing;
    }
}

GUIStyle ReadStyle(Bytes& bytes, const World& world)
{
    GUIStyle style;
    for (GUIStyleState& state : style.states)
    {
        state.background = PickReference(bytes.Take<uint8_t>(), world.texture->GetInstanceID(), world.missing);
        state.textColor = ColorRGBA(bytes.Take<uint8_t>() / 255.0f, 0.5f, 0.5f, bytes.Take<uint8_t>() / 255.0f);
    }
    for (RectOffset& offset : style.offsets)
        offset = RectOffset{bytes.Take<int32_t>(), bytes.Take<int32_t>(), bytes.Take<int32_t>(), bytes.Take<int32_t>()};
    style.font = PickReference(bytes.Take<uint8_t>(), world.font->GetInstanceID(), world.missing);
    style.alignment = bytes.Take<int32_t>();
    const uint8_t flags = bytes.Take<uint8_t>();
    style.wordWrap = (flags & 1) != 0;
    style.richText = true;
    style.stretchWidth = (flags & 2) != 0;
    style.stretchHeight = (flags & 4) != 0;
    style.textClipping = bytes.Take<int32_t>();
    style.imagePosition = bytes.Take<int32_t>();
    style.contentOffset = Vector2f(bytes.Take<float>(), bytes.Take<float>());
    style.clipOffset = Vector2f(bytes.Take<float>(), bytes.Take<float>());
    style.fixedWidth = bytes.Take<float>();
    style.fixedHeight = bytes.Take<float>();
    style.fontSize = bytes.Take<int32_t>();
    style.fontStyle = bytes.Take<int32_t>();
    return style;
}
// The bytes as a style stored in a script field; what runs past the end reads as zeros.
GUIStyle ReadStoredStyle(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> stream(data, data + size);
    stream.resize(std::max(stream.size(), kStoredGUIStyleMinimumSize), 0);
    MemoryCacheReader source(stream);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(source, 0, stream.size());
    StoredGUIStyle stored;
    ReadStoredGUIStyle(transfer, stored);
    GUIStyle style;
    StoreStoredGUIStyle(stored, style);
    return style;
}

void MeasureAndDraw(World& world, const GUIStyle& style, const Rectf& rect, float width, int32_t cursor,
                    uint8_t drawFlags, const GUIContent& content)
{
    GUIState& gui = GetGUIState();
    gui.GetCurrentEvent() = InputEvent();
    gui.GetCurrentEvent().SetType(GUIState::kRepaint);
    gui.enabled = (drawFlags & 16) != 0 ? 0 : 1;
    gui.BeginOnGUI(world.controls);
    GUIClipStack& clip = GetGUIClipStack();
    clip.BeginOnGUI(gui.GetCurrentEvent());
    clip.Push(gui.GetCurrentEvent(), Rectf(0, 0, 640, 480), Vector2f(0, 0), Vector2f(0, 0), false);

    (void)style.CalcSize(content);
    (void)style.CalcHeight(content, width);
    float minWidth = 0, maxWidth = 0;
    style.CalcMinMaxWidth(content, minWidth, maxWidth);
    (void)style.GetCursorPixelPosition(rect, content, cursor);
    (void)style.GetLineHeight();
    style.Draw(rect, content, (drawFlags & 1) != 0, (drawFlags & 2) != 0, (drawFlags & 4) != 0, (drawFlags & 8) != 0);
    DoGUILabel(rect, content, style);
    (void)DoGUIButton(rect, content, style);

    clip.EndThroughException();
    gui.EndOnGUI();
    gui.enabled = 1;
    TextMeshCache::Clear();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static World& world = Start();
    Bytes bytes(data, size);
    const GUIStyle style = ReadStyle(bytes, world);
    const Rectf rect(bytes.Take<float>(), bytes.Take<float>(), bytes.Take<float>(), bytes.Take<float>());
    const float width = bytes.Take<float>();
    const int32_t cursor = bytes.Take<int32_t>();
    const uint8_t drawFlags = bytes.Take<uint8_t>();
    GUIContent content;
    content.image = PickReference(bytes.Take<uint8_t>(), world.texture->GetInstanceID(), world.missing);
    content.text = bytes.Rest();
    MeasureAndDraw(world, style, rect, width, cursor, drawFlags, content);
    MeasureAndDraw(world, ReadStoredStyle(data, size), rect, width, cursor, drawFlags, content);
    return 0;
}
