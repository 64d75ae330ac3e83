// Edits an input field of each content type in place with arbitrary key events, pasted texts,
// composition strings, caret positions, character limits, line types and label sizes. Any crash or
// sanitizer report is a finding, and so is a caret or selection outside the text, a negative window,
// or a label longer than the text and composition it shows.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/Managed/Managed.h"
#include "Runtime/Core/Log.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/IMGUI/TextScriptingCalls.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/ProcessState/CopyBuffer.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/ScriptingCalls/ScriptingGameObjectCreation.h"
#include "Runtime/UI/CanvasInternalCalls.h"
#include "Runtime/UI/UICanvasModule.h"
#include "Runtime/Utilities/GUIEventQueue.h"
#include "ScriptApi/Core/RectTransform.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/Rendering/Canvas.h"
#include "ScriptApi/Rendering/Font.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "ScriptApi/UI/BaseEventData.h"
#include "ScriptApi/UI/InputField.h"
#include "ScriptApi/UI/ScriptApiUI.h"
#include "ScriptApi/UI/Text.h"
#include "TestSupport/IMGUI/GUIDrawingSetup.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace uiinputfieldfuzz
{
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::UI::InputField;
using ZelvoEngine::UI::Text;

// Takes raw values and texts from the input one after the other; single bytes and fixed-size
// values read as zero once it is used up.
class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool Empty() const { return m_Offset >= m_Size; }
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    template <class T>
    T Value()
    {
        // Zeroed first, since a value cut off by the end of the input fills only its first bytes.
        // An int32_t with one byte left gets that byte and three zeros.
        T value{};
        const size_t count = std::min(sizeof(T), m_Size - std::min(m_Offset, m_Size));
        std::memcpy(&value, m_Data + m_Offset, count);
        m_Offset += count;
        return value;
    }
    // Up to 255 raw bytes, read as UTF-8 by whoever takes them.
    std::string Text()
    {
        const size_t length = std::min<size_t>(Byte(), m_Size - std::min(m_Offset, m_Size));
        // Built from pointer and length, so zero bytes stay inside the text instead of ending it.
        std::string text(reinterpret_cast<const char*>(m_Data + m_Offset), length);
        m_Offset += length;
        return text;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

template <class T>
Ref<T> Wrap(::Object* object)
{
    return managed::As<T>(Ref<managed::Object>(ObjectToScriptingWrapper(object)));
}

// Adds the script class T to the object and returns its script-side reference, going through the
// engine object that the add call returns.
template <class T>
Ref<T> AddScript(::GameObject& gameObject)
{
    return managed::As<T>(Wrap<managed::Object>(ScriptingAddComponentByType(gameObject, T::StaticClass()->GetSystemType())));
}

::InputManager* s_Input = nullptr;
::Font* s_Font = nullptr;

// Only queues the event. The field sees it at the next OnUpdateSelected, so several keys can pile
// up and be handled in one go.
void QueueKey(Reader& reader)
{
    InputEvent event;
    event.SetType(4);
    // Mostly the keys the field knows, sometimes any code.
    static const uint16_t kKeys[] = {0, 8, 13, 127, 271, 273, 274, 275, 276, 278, 279, 97, 99, 118, 120};
    const uint8_t pick = reader.Byte();
    // Picks below 200 choose from the table, so 17 gives entry 17 % 15 = 2, key code 13. The other
    // 56 picks read a 16-bit code from the input.
    event.keyCode = pick < 200 ? kKeys[pick % std::size(kKeys)] : reader.Value<uint16_t>();
    // Drawn apart from the key code, so the two can form pairs that no keyboard sends.
    event.character = reader.Value<uint16_t>();
    event.modifiers = reader.Byte() & 0x0f;
    GetGUIEventQueue().QueueEvent(event);
}

// Checks what the field reports between edits. It also updates the label, so it has to run while
// the field and its label still exist.
void Check(const Ref<InputField>& field)
{
    const int32_t length = field->get_text()->get_Length();
    const int32_t composition = ZelvoEngine::Input::get_compositionString()->get_Length();
    // The reported positions are taken to count the composition string as well, so its length
    // comes off first. With a text of 5 and a composition of 2, reported values from 2 to 7 pass
    // and 8 aborts.
    const int32_t anchor = field->get_selectionAnchorPosition() - composition;
    const int32_t focus = field->get_selectionFocusPosition() - composition;
    if (anchor < 0 || anchor > length || focus < 0 || focus > length)
        std::abort();
    // Script calls to Append change the text without a label update.
    field->UpdateLabel();
    if (field->get_drawStart() < 0 || field->get_drawEnd() < 0)
        std::abort();
    // The label may show less than the whole text, but no more than text and composition together:
    // 7 characters for 5 and 2.
    if (field->get_textComponent()->get_text()->get_Length() > length + composition)
        std::abort();
}

// Plays one input on a new label and field. Setup happens inside the try block as well, so an
// exception there still reaches the cleanup below.
void Run(Reader& reader)
{
    ::GameObject& labelObject = CreateGameObjectWithComponents("label", {"RectTransform", "CanvasRenderer"});
    ::GameObject& fieldObject = CreateGameObjectWithComponents("field", {"RectTransform"});
    try
    {
        Ref<Text> label = AddScript<Text>(labelObject);
        label->set_font(Wrap<ZelvoEngine::Font>(s_Font));
        label->set_fontSize(10);
        Wrap<ZelvoEngine::RectTransform>(labelObject.QueryTransform())->set_sizeDelta(Vector2(reader.Value<float>(), reader.Value<float>()));
        Ref<InputField> field = AddScript<InputField>(fieldObject);
        field->set_textComponent(label);
        field->set_caretBlinkRate(0);
        field->set_contentType(InputField::ContentType(reader.Byte() % 10));
        // Set after the content type, and only when the byte is odd; otherwise the line type stays
        // as the content type left it.
        if ((reader.Byte() & 1) != 0)
            field->set_lineType(InputField::LineType(reader.Byte() % 3));
        // The remainder keeps its sign, so limits run from -299 to 299 and negative ones are tried
        // too.
        field->set_characterLimit(reader.Value<int32_t>() % 300);
        field->set_hideMobileInput(true);
        // Comes after the content type, line type and limit, so the first text already meets those
        // rules.
        field->set_text(managed::String::FromUtf8(reader.Text()));
        field->ActivateInputField();
        // Called by hand because no player loop runs here to do it after the activation.
        field->LateUpdate();
        for (int step = 0; step < 64 && !reader.Empty(); ++step)
        {
            // Only the value 7 runs the field and checks it; the other steps just change state, so
            // a check often follows a mix of keys, pasted text and caret moves.
            switch (reader.Byte() % 8)
            {
            case 0:
            case 1: QueueKey(reader); break;
            case 2: SetCopyBuffer(reader.Text()); break;
            case 3: s_Input->SetCompositionString(reader.Text()); break;
            // This is state of the input manager, not of the field, so it stays in force for later
            // steps until it is replaced.
            case 4: field->set_caretPosition(reader.Value<int32_t>()); break;
            case 5: field->set_selectionFocusPosition(reader.Value<int32_t>()); break;
            case 6: field->Append(managed::String::FromUtf8(reader.Text())); break;
            default:
                field->OnUpdateSelected(Ref<ZelvoEngine::UI::BaseEventData>());
                ZelvoEngine::Canvas::SendWillRenderCanvases();
                Check(field);
                break;
            }
        }
        // Handles the keys queued since the last update step, so that the end state is checked
        // even if the input never chose that step.
        field->OnUpdateSelected(Ref<ZelvoEngine::UI::BaseEventData>());
        field->UpdateLabel();
        ZelvoEngine::Canvas::SendWillRenderCanvases();
        Check(field);
    }
    catch (const managed::ManagedException&)
    {
        // Script-level errors are answers, not findings.
    }
    // The queue and the composition string outlive this input. An exception can leave keys unread,
    // and they would otherwise reach the next field.
    GetGUIEventQueue().Clear();
    s_Input->SetCompositionString("");
    DestroyObjectHighLevel(&fieldObject, false);
    DestroyObjectHighLevel(&labelObject, false);
    ZelvoEngine::Canvas::SendWillRenderCanvases();  // the queues drop the destroyed objects
}

// One-time setup. Class registration comes first, since the managers and the font are created from
// registered classes further down.
void Start()
{
    SetConsolePrintHook([](int, const char*, va_list) { return 0; });
    RegisterUICanvasClasses();
    RegisterInputManagerClass();
    RegisterTextureClasses();
    RegisterShaderAndMaterialClasses();
    RegisterMeshClass();
    RegisterFontClass();
    RegisterScriptApiRenderingClasses();
    RegisterScriptApiUIClasses();
    StartScriptingEngineOnce();
    CreateScriptManager({kEngineAssemblyName});
    RegisterScriptingCalls();
    RegisterCanvasInternalCalls();
    RegisterGUIInternalCalls();
    RegisterTextInternalCalls();
    s_Input = static_cast<::InputManager*>(CreateManagerFromCode(kInputManagerClassID));
    // Makes the created manager the current one, so that the composition string set through
    // s_Input is the one the field and Check() read.
    SetManagerInContext(ManagerContext::kInputManager, s_Input);
    s_Font = MakeBoxGlyphFont(128, 10, 8, 10);
    // The same size that Run gives the label.
    s_Font->SetFontSize(10);
    // This platform edits through its on-screen keyboard; the fuzzer edits in place.
    InputField::s_OnScreenKeyboardTurnedOff = true;
}
}  // namespace uiinputfieldfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Start() runs while this static is initialized, on the first input only; later inputs reuse
    // the engine it set up.
    static bool s_Started = (uiinputfieldfuzz::Start(), true);
    (void)s_Started;
    uiinputfieldfuzz::Reader reader(data, size);
    uiinputfieldfuzz::Run(reader);
    return 0;
}
