/*
 * Lets scripts drive the engine's immediate-mode GUI through native functions that are looked up
 * by name. RegisterGUIInternalCalls binds the names, and the module object carries that function
 * to the scripting start-up. A call on a style, style state or offset reaches its native record
 * through a pointer stored in the script object, while drawing and measuring calls take the style
 * pointer itself and check it against a set of live styles. Script contents are copied into one
 * shared native content before use. Three sets of addresses, for states, offsets and styles,
 * decide what a clean-up may free.
 */
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"

#include <cstddef>
#include <unordered_set>

#include "Platform/Managed/Class.h"
#include "Platform/Managed/String.h"
#include "Runtime/Assets/BuiltinResourceManager.h"
#include "Runtime/Core/Log.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIDefaultFont.h"
#include "Runtime/IMGUI/GUINativeControls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/IMGUI/GUIWindows/GUIWindows.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptFieldGUIStyle.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/CachedInstanceID.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Player/BuiltinModules.h"
#include "Runtime/ProcessState/CopyBuffer.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Utilities/GUIState.h"

namespace guiscriptingcalls_detail
{
// Class ID and path together form the key with which GUIUtility_GetDefaultSkin asks the builtin
// resources for the skin.
constexpr int kMonoBehaviourClassID = 114;
constexpr const char* kBuiltinSkinName = "GameSkin/GameSkin.guiskin";

// The records script objects made with Init: only these are ever freed. A state or offset object
// that points into a style borrows that memory.
std::unordered_set<GUIStyleState*>& OwnedStates()
{
    // A function-local static is built on first use, so code that runs during static
    // initialisation elsewhere still finds a constructed set. The two sets below rely on the same
    // rule.
    static std::unordered_set<GUIStyleState*> s_States;
    return s_States;
}
std::unordered_set<RectOffset*>& OwnedOffsets()
{
    static std::unordered_set<RectOffset*> s_Offsets;
    return s_Offsets;
}
// Serves two purposes: it tells GUIStyle_Cleanup what to free, and IsLiveGUIStyle which raw
// pointers to accept. Besides the styles made by GUIStyle_Init it holds those added through
// AddLiveGUIStyle.
std::unordered_set<GUIStyle*>& LiveStyles()
{
    static std::unordered_set<GUIStyle*> s_Styles;
    return s_Styles;
}

// Finds the native pointer by position, not by name: it is taken to lie directly after the managed
// object header. A script class used here must therefore keep that pointer as its first field,
// with no inherited fields before it. The result is a reference, so callers can both read and
// replace the pointer. Callers check self for null first.
void*& RecordSlot(managed::Object* self)
{
    return *reinterpret_cast<void**>(reinterpret_cast<char*>(self) + sizeof(managed::Object));
}

// Gives typed access to the record behind a script object. The cast from void* is unchecked, so T
// must be the type the object's Init created or the type of the style member it borrows. After a
// clean-up the field is null, and the call raises the exception instead.
template <class T>
T& Record(managed::Object* self)
{
    if (self == nullptr || RecordSlot(self) == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    return *static_cast<T*>(RecordSlot(self));
}

// Makes a default-constructed record and ties it to the script object. The old field value is
// overwritten unread, so the object is expected to hold no record yet.
template <class T>
void InitRecord(managed::Object* self, std::unordered_set<T*>& owned)
{
    if (self == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    T* record = new T();
    // Being listed here is what later lets CleanupRecord delete the record; a pointer stored in
    // the field without this entry counts as borrowed.
    owned.insert(record);
    RecordSlot(self) = record;
}

// Frees what the object owns and clears its field, so that a second clean-up or a later call
// never reaches freed memory; borrowed memory is left alone.
template <class T>
void CleanupRecord(managed::Object* self, std::unordered_set<T*>& owned)
{
    // An object without a record is accepted silently, unlike in Record, because a finaliser may
    // run after an explicit clean-up.
    if (self == nullptr || RecordSlot(self) == nullptr)
        return;
    T* record = static_cast<T*>(RecordSlot(self));
    RecordSlot(self) = nullptr;
    // erase returns 1 for an address in the set and 0 for any other. An offset object that holds
    // &style.offsets[1] gets 0 here, so the style's array is not passed to delete.
    if (owned.erase(record) != 0)
        delete record;
}

// Styles that arrive as pointers: anything but a live record is refused.
GUIStyle& StyleFromPointer(void* pointer)
{
    // The cast reads nothing, and the test below compares addresses only. A pointer to a style
    // that was already cleaned up is thus refused without touching its memory.
    auto* style = static_cast<GUIStyle*>(pointer);
    if (style == nullptr || !IsLiveGUIStyle(style))
        RaiseNullReferenceExceptionFormat("GetRef");
    return *style;
}

// Wraps a native object for return to script; a null object becomes a null reference without
// asking for a wrapper.
managed::Ref<managed::Object> WrapperOf(Object* object)
{
    return managed::Ref<managed::Object>(object != nullptr ? ObjectToScriptingWrapper(object) : nullptr);
}

// Copies a string field, found by name, out of a script object. The object must not be null, since
// its class is read at once.
void ReadStringField(managed::Object* object, const char* name, std::u16string& out)
{
    // Clearing first makes a missing field and a null string both end as empty text, even when out
    // still holds an earlier value.
    out.clear();
    const managed::Field* field = object->GetClass()->FindField(name);
    if (field == nullptr)
        return;
    // The field's offset counts bytes from the start of the object, hence the char pointer
    // arithmetic.
    auto* string = *reinterpret_cast<managed::String**>(reinterpret_cast<char*>(object) + field->offset);
    if (string != nullptr)
        out.assign(string->View());
}

// ---- Script fields holding styles ----

void LoadStoredStyle(const void* record, StoredGUIStyle& stored)
{
    // The hook signature carries the record as void*, so it must really point at a GUIStyle;
    // neither this function nor the next consults the live set.
    LoadStoredGUIStyle(*static_cast<const GUIStyle*>(record), stored);
}

void StoreStoredStyle(const StoredGUIStyle& stored, void* record)
{
    StoreStoredGUIStyle(stored, *static_cast<GUIStyle*>(record));
}

// RegisterGUIInternalCalls hands out this table's address, so it has to outlive the registration;
// at namespace scope it lasts for the whole run.
const GUIStyleRecordHooks kStyleRecordHooks{&LoadStoredStyle, &StoreStoredStyle};

// ---- Graphics ----

// The script-level drawing-arguments record, field by field.
struct DrawTextureArguments
{
    // Order and types of the members mirror the script-level struct, which arrives as a bare
    // pointer. A change on one side needs the same change on the other.
    Rectf screenRect;
    managed::Object* texture;
    Rectf sourceRect;
    int32_t leftBorder, rightBorder, topBorder, bottomBorder;
    ColorRGBA32 color;
    managed::Object* material;
};
// With 8-byte pointers the rectangle takes bytes 0 to 15, the texture 16 to 23, the source
// rectangle 24 to 39 and the four borders 40 to 55. The colour then fills 56 to 59, and four bytes
// of padding bring the material to 64 and the size to 72. The build stops if a member moves.
static_assert(offsetof(DrawTextureArguments, texture) == 16 && offsetof(DrawTextureArguments, sourceRect) == 24 &&
                  offsetof(DrawTextureArguments, color) == 56 && offsetof(DrawTextureArguments, material) == 64 &&
                  sizeof(DrawTextureArguments) == 72,
              "the script-level record's layout");

// Unpacks the script record, turns its two object references into native pointers and passes
// everything on in one call. A null record raises the exception, while a null texture or material
// is passed on as null.
void Graphics_DrawTexture(void* record)
{
    auto* arguments = static_cast<DrawTextureArguments*>(record);
    if (arguments == nullptr)
        RaiseNullReferenceExceptionFormat("GetRef");
    // The static_cast does no check of its own, so the class ID given to the lookup has to match
    // the type in the cast; the same holds for the material.
    auto* texture = static_cast<Texture*>(
        arguments->texture != nullptr ? ScriptingWrapperToObject(arguments->texture, kTextureClassID) : nullptr);
    auto* material = static_cast<Material*>(
        arguments->material != nullptr ? ScriptingWrapperToObject(arguments->material, kMaterialClassID) : nullptr);
    const GUITextureBorders borders{arguments->leftBorder, arguments->rightBorder, arguments->topBorder,
                                    arguments->bottomBorder};
    DrawGUITexture(arguments->screenRect, texture, arguments->sourceRect, borders, arguments->color, material);
}

// ---- GUI ----

void GUI_GetColor(ColorRGBA* color) { *color = GetGUIState().color; }
// Colours cross the script boundary by address. The value is copied into the GUI state, so the
// caller's variable need not outlive the call.
void GUI_SetColor(ColorRGBA* color) { GetGUIState().color = *color; }
void GUI_SetBackgroundColor(ColorRGBA* color) { GetGUIState().backgroundColor = *color; }
// The state keeps this flag as a number, so the bool is stored as exactly 1 or 0; the enabled flag
// is handled the same way.
void GUI_SetChanged(bool changed) { GetGUIState().changed = changed ? 1 : 0; }
void GUI_SetEnabled(bool enabled) { GetGUIState().enabled = enabled ? 1 : 0; }

void GUI_DoLabel(Rectf* rect, managed::Object* content, void* style)
{
    // The style is checked before the content is converted. A refused pointer therefore raises the
    // exception with the shared content still unchanged, and the same order is kept in the button,
    // drawing and measuring calls.
    GUIStyle& native = StyleFromPointer(style);
    DoGUILabel(*rect, GUIContentFromManaged(content), native);
}

bool GUI_DoButton(Rectf* rect, managed::Object* content, void* style)
{
    GUIStyle& native = StyleFromPointer(style);
    // The converted content is the shared instance, so it is used directly in this call and not
    // kept.
    return DoGUIButton(*rect, GUIContentFromManaged(content), native);
}

managed::Ref<managed::Object> GUI_GetBlendMaterial() { return WrapperOf(GetGUIClipMaterial()); }
managed::Ref<managed::Object> GUI_GetBlitMaterial() { return WrapperOf(GetGUIBlitMaterial()); }

// Looks up the native style without raising: a null object, an empty field and a pointer outside
// the live set all give null. DoWindow receives this result next to the script style itself.
const GUIStyle* NativeStyleOf(managed::Object* style)
{
    if (style == nullptr)
        return nullptr;
    const auto* native = static_cast<const GUIStyle*>(RecordSlot(style));
    return IsLiveGUIStyle(native) ? native : nullptr;
}

// Differs from GUI_DoWindow in the last two arguments alone: the rectangle is forced regardless of
// the caller, and the final flag is true where the plain window passes false.
void GUI_DoModalWindow(int32_t id, Rectf* rect, managed::Object* function, managed::Object* title,
                       managed::Object* style, managed::Object* skin, Rectf* result)
{
    *result = DoWindow(GetGUIState(), id, *rect, function, GUIContentFromManaged(title), style, NativeStyleOf(style),
                       skin, true, true);
}

void GUI_DoWindow(int32_t id, Rectf* rect, managed::Object* function, managed::Object* title, managed::Object* style,
                  managed::Object* skin, bool forceRect, Rectf* result)
{
    *result = DoWindow(GetGUIState(), id, *rect, function, GUIContentFromManaged(title), style, NativeStyleOf(style),
                       skin, forceRect, false);
}

// ---- GUILayoutUtility ----

void GUILayoutUtility_GetWindowRect(int32_t id, Rectf* result) { *result = GetWindowRect(id); }
void GUILayoutUtility_MoveWindow(int32_t id, Rectf* rect) { MoveWindow(id, *rect); }

// ---- GUIUtility ----

int32_t GUIUtility_GetControlID(int32_t hint, int32_t focus) { return GetGUIState().GetControlID(hint, focus); }
// The hot control sits in the persistent part of the state, whereas the keyboard control below is
// a direct member.
void GUIUtility_SetHotControl(int32_t id) { GetGUIState().persistent->hotControl = id; }
int32_t GUIUtility_GetKeyboardControl() { return GetGUIState().keyboardControl; }
void GUIUtility_SetKeyboardControl(int32_t id) { GetGUIState().keyboardControl = id; }
managed::Ref<managed::String> GUIUtility_GetSystemCopyBuffer() { return CreateScriptingString(GetCopyBuffer()); }
void GUIUtility_SetSystemCopyBuffer(managed::Object* text) { SetCopyBuffer(ScriptingStringToCpp(text)); }

// Every argument value yields the same skin, as the parameter is ignored.
managed::Ref<managed::Object> GUIUtility_GetDefaultSkin(int32_t)
{
    // The cache holds an instance ID and no pointer, so each call resolves the skin afresh. If it
    // no longer resolves, it is fetched from the builtin resources again and the new ID replaces
    // the old one.
    static CachedInstanceID s_Skin;
    Object* skin = PPtr<Object>(s_Skin.Get()).Get();
    if (skin == nullptr)
    {
        skin = GetBuiltinResourceManager().GetResource(kMonoBehaviourClassID, kBuiltinSkinName);
        // A failed fetch stores 0 and returns null to script, and the next call that finds no skin
        // tries the fetch again.
        s_Skin.Set(skin != nullptr ? skin->GetInstanceID() : 0);
    }
    return WrapperOf(skin);
}

void GUIUtility_ExitGUI() {}
int32_t GUIUtility_GetGUIDepth() { return GetGUIState().onGUIDepth; }

// ---- GUIStyleState ----

void GUIStyleState_Init(managed::Object* self) { InitRecord(self, OwnedStates()); }
void GUIStyleState_Cleanup(managed::Object* self) { CleanupRecord(self, OwnedStates()); }

// Stores the texture's instance ID, with 0 for no background. The state thus holds no pointer to
// the texture, and GetBackground has to resolve it on reading.
void GUIStyleState_SetBackground(managed::Object* self, managed::Object* texture)
{
    GUIStyleState& state = Record<GUIStyleState>(self);
    Object* resolved = texture != nullptr ? ScriptingWrapperToObject(texture, kTexture2DClassID) : nullptr;
    state.background = resolved != nullptr ? resolved->GetInstanceID() : 0;
}

managed::Ref<managed::Object> GUIStyleState_GetBackground(managed::Object* self)
{
    return WrapperOf(Record<GUIStyleState>(self).GetBackground());
}

void GUIStyleState_SetTextColor(managed::Object* self, ColorRGBA* color) { Record<GUIStyleState>(self).textColor = *color; }

// ---- RectOffset ----

void RectOffset_Init(managed::Object* self) { InitRecord(self, OwnedOffsets()); }
void RectOffset_Cleanup(managed::Object* self) { CleanupRecord(self, OwnedOffsets()); }

// The accessors below work alike on an offset object with its own record and on one that points
// into a style. In the second case a set changes the style at once.
int32_t RectOffset_GetLeft(managed::Object* self) { return Record<RectOffset>(self).left; }
void RectOffset_SetLeft(managed::Object* self, int32_t value) { Record<RectOffset>(self).left = value; }
int32_t RectOffset_GetRight(managed::Object* self) { return Record<RectOffset>(self).right; }
void RectOffset_SetRight(managed::Object* self, int32_t value) { Record<RectOffset>(self).right = value; }
int32_t RectOffset_GetTop(managed::Object* self) { return Record<RectOffset>(self).top; }
void RectOffset_SetTop(managed::Object* self, int32_t value) { Record<RectOffset>(self).top = value; }
int32_t RectOffset_GetBottom(managed::Object* self) { return Record<RectOffset>(self).bottom; }
void RectOffset_SetBottom(managed::Object* self, int32_t value) { Record<RectOffset>(self).bottom = value; }
int32_t RectOffset_GetHorizontal(managed::Object* self) { return Record<RectOffset>(self).GetHorizontal(); }
int32_t RectOffset_GetVertical(managed::Object* self) { return Record<RectOffset>(self).GetVertical(); }
// Takes the input and returns the result through pointers, since rectangles are passed by address
// here. With offsets 2, 3, 4, 5 for left, right, top and bottom, the rectangle (10, 10, 100, 50)
// becomes (12, 14, 95, 41).
void RectOffset_Remove(managed::Object* self, Rectf* rect, Rectf* result) { *result = Record<RectOffset>(self).Remove(*rect); }

// ---- GUIStyle ----

void GUIStyle_Init(managed::Object* self) { InitRecord(self, LiveStyles()); }
void GUIStyle_Cleanup(managed::Object* self) { CleanupRecord(self, LiveStyles()); }

managed::Ref<managed::String> GUIStyle_GetName(managed::Object* self)
{
    return CreateScriptingString(Record<GUIStyle>(self).name);
}
void GUIStyle_SetName(managed::Object* self, managed::Object* name) { Record<GUIStyle>(self).name = ScriptingStringToCpp(name); }

// Returns the address of an element inside the style, not a copy. A state object that stores it
// changes the style directly and must not be used once the style has been freed.
void* GUIStyle_GetStyleStatePtr(managed::Object* self, int32_t index)
{
    GUIStyle& style = Record<GUIStyle>(self);
    // Valid indices run from 0 to kStateCount - 1. Anything else raises the same exception as a
    // missing record, before an address outside the array is formed.
    if (index < 0 || index >= GUIStyle::kStateCount)
        RaiseNullReferenceExceptionFormat("GetRef");
    return &style.states[index];
}

// Works as GUIStyle_GetStyleStatePtr does, for the style's offsets; index 1, for example, is the
// margin.
void* GUIStyle_GetRectOffsetPtr(managed::Object* self, int32_t index)
{
    GUIStyle& style = Record<GUIStyle>(self);
    if (index < 0 || index >= GUIStyle::kOffsetCount)
        RaiseNullReferenceExceptionFormat("GetRef");
    return &style.offsets[index];
}

int32_t GUIStyle_GetImagePosition(managed::Object* self) { return Record<GUIStyle>(self).imagePosition; }
void GUIStyle_SetAlignment(managed::Object* self, int32_t value) { Record<GUIStyle>(self).alignment = value; }
bool GUIStyle_GetWordWrap(managed::Object* self) { return Record<GUIStyle>(self).wordWrap; }
void GUIStyle_SetContentOffset(managed::Object* self, Vector2f* value) { Record<GUIStyle>(self).contentOffset = *value; }
float GUIStyle_GetFixedWidth(managed::Object* self) { return Record<GUIStyle>(self).fixedWidth; }
float GUIStyle_GetFixedHeight(managed::Object* self) { return Record<GUIStyle>(self).fixedHeight; }
bool GUIStyle_GetStretchWidth(managed::Object* self) { return Record<GUIStyle>(self).stretchWidth; }
void GUIStyle_SetStretchWidth(managed::Object* self, bool value) { Record<GUIStyle>(self).stretchWidth = value; }
bool GUIStyle_GetStretchHeight(managed::Object* self) { return Record<GUIStyle>(self).stretchHeight; }
void GUIStyle_SetStretchHeight(managed::Object* self, bool value) { Record<GUIStyle>(self).stretchHeight = value; }
// Takes the native pointer where the accessors above take the script object, so it goes through
// the live-set check and not through Record, which tests for null only.
float GUIStyle_GetLineHeight(void* style) { return StyleFromPointer(style).GetLineHeight(); }

managed::Ref<managed::Object> GUIStyle_GetFont(managed::Object* self)
{
    // An ID of 0 means the style names no font of its own; script then gets null without a lookup.
    const int32_t font = Record<GUIStyle>(self).font;
    return WrapperOf(font != 0 ? PPtr<Font>(font).Get() : nullptr);
}

void GUIStyle_SetFontSize(managed::Object* self, int32_t value) { Record<GUIStyle>(self).fontSize = value; }
int32_t GUIStyle_GetFontSize(managed::Object* self) { return Record<GUIStyle>(self).fontSize; }

void GUIStyle_Draw2(void* style, Rectf* rect, managed::Object* content, int32_t controlID, bool on)
{
    GUIStyle& native = StyleFromPointer(style);
    native.Draw(*rect, GUIContentFromManaged(content), controlID, on);
}

void GUIStyle_SetDefaultFont(managed::Object* font)
{
    // A null font is passed on as null, which replaces whatever default was set before.
    SetDefaultGUIFont(font != nullptr ? ScriptingWrapperToObject(font, kFontClassID) : nullptr);
}

void GUIStyle_GetCursorPixelPosition(void* style, Rectf* rect, managed::Object* content, int32_t index, Vector2f* result)
{
    GUIStyle& native = StyleFromPointer(style);
    *result = native.GetCursorPixelPosition(*rect, GUIContentFromManaged(content), index);
}

void GUIStyle_CalcSize(void* style, managed::Object* content, Vector2f* result)
{
    GUIStyle& native = StyleFromPointer(style);
    *result = native.CalcSize(GUIContentFromManaged(content));
}

float GUIStyle_CalcHeight(void* style, managed::Object* content, float width)
{
    GUIStyle& native = StyleFromPointer(style);
    return native.CalcHeight(GUIContentFromManaged(content), width);
}

void GUIStyle_CalcMinMaxWidth(void* style, managed::Object* content, float* minWidth, float* maxWidth)
{
    GUIStyle& native = StyleFromPointer(style);
    // Both widths are bound as references, so the native method writes straight into the caller's
    // two floats.
    native.CalcMinMaxWidth(GUIContentFromManaged(content), *minWidth, *maxWidth);
}
}  // namespace guiscriptingcalls_detail

using namespace guiscriptingcalls_detail;

// Copies text, tooltip and image out of a script object into one reused instance. The reference
// returned is overwritten by the next call, so a caller that needs two contents at once has to
// copy the first.
const GUIContent& GUIContentFromManaged(managed::Object* content)
{
    GUIContent& native = GetTemporaryGUIContent();
    // All three members are reset up front because the instance still carries the previous call's
    // values. Null content and absent fields then read as empty.
    native.text.clear();
    native.tooltip.clear();
    native.image = 0;
    if (content == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        return native;
    }
    ReadStringField(content, "m_Text", native.text);
    ReadStringField(content, "m_Tooltip", native.tooltip);
    // The image is kept as an instance ID, like a state's background. A missing field or a null
    // reference leaves it at 0.
    if (const managed::Field* field = content->GetClass()->FindField("m_Image"))
    {
        auto* image = *reinterpret_cast<managed::Object**>(reinterpret_cast<char*>(content) + field->offset);
        Object* resolved = image != nullptr ? ScriptingWrapperToObject(image, kTextureClassID) : nullptr;
        native.image = resolved != nullptr ? resolved->GetInstanceID() : 0;
    }
    return native;
}

bool IsLiveGUIStyle(const GUIStyle* style)
{
    // The const_cast only matches the set's key type; the style is neither read nor changed.
    return style != nullptr && LiveStyles().count(const_cast<GUIStyle*>(style)) != 0;
}
// Adding an address twice has no further effect, as has removing one that is absent. Removal frees
// nothing, so whoever added the style still owns its memory and should remove the address before
// releasing it.
void AddLiveGUIStyle(GUIStyle* style) { LiveStyles().insert(style); }
void RemoveLiveGUIStyle(GUIStyle* style) { LiveStyles().erase(style); }

void RegisterGUIInternalCalls()
{
    // From here on, code that loads or stores style fields of scripts can reach native records
    // through these hooks.
    SetGUIStyleRecordHooks(&kStyleRecordHooks);
    // Each name joins namespace, class and method, and must match the script-side declaration to
    // the letter. The function's parameters must match too: ResolveInternalCallChecked is given a
    // signature along with the name.
    RegisterInternalCall("ZelvoEngine.Graphics::DrawTexture", &Graphics_DrawTexture);
    RegisterInternalCall("ZelvoEngine.GUI::INTERNAL_get_color", &GUI_GetColor);
    RegisterInternalCall("ZelvoEngine.GUI::INTERNAL_set_color", &GUI_SetColor);
    RegisterInternalCall("ZelvoEngine.GUI::INTERNAL_set_backgroundColor", &GUI_SetBackgroundColor);
    RegisterInternalCall("ZelvoEngine.GUI::set_changed", &GUI_SetChanged);
    RegisterInternalCall("ZelvoEngine.GUI::set_enabled", &GUI_SetEnabled);
    RegisterInternalCall("ZelvoEngine.GUI::INTERNAL_CALL_DoLabel", &GUI_DoLabel);
    RegisterInternalCall("ZelvoEngine.GUI::get_blendMaterial", &GUI_GetBlendMaterial);
    RegisterInternalCall("ZelvoEngine.GUI::get_blitMaterial", &GUI_GetBlitMaterial);
    RegisterInternalCall("ZelvoEngine.GUI::INTERNAL_CALL_DoButton", &GUI_DoButton);
    RegisterInternalCall("ZelvoEngine.GUI::INTERNAL_CALL_DoModalWindow", &GUI_DoModalWindow);
    RegisterInternalCall("ZelvoEngine.GUI::INTERNAL_CALL_DoWindow", &GUI_DoWindow);

    RegisterInternalCall("ZelvoEngine.GUILayoutUtility::Internal_GetWindowRect", &GUILayoutUtility_GetWindowRect);
    RegisterInternalCall("ZelvoEngine.GUILayoutUtility::INTERNAL_CALL_Internal_MoveWindow", &GUILayoutUtility_MoveWindow);

    RegisterInternalCall("ZelvoEngine.GUIUtility::GetControlID", &GUIUtility_GetControlID);
    RegisterInternalCall("ZelvoEngine.GUIUtility::Internal_SetHotControl", &GUIUtility_SetHotControl);
    RegisterInternalCall("ZelvoEngine.GUIUtility::get_keyboardControl", &GUIUtility_GetKeyboardControl);
    RegisterInternalCall("ZelvoEngine.GUIUtility::set_keyboardControl", &GUIUtility_SetKeyboardControl);
    RegisterInternalCall("ZelvoEngine.GUIUtility::get_systemCopyBuffer", &GUIUtility_GetSystemCopyBuffer);
    RegisterInternalCall("ZelvoEngine.GUIUtility::set_systemCopyBuffer", &GUIUtility_SetSystemCopyBuffer);
    RegisterInternalCall("ZelvoEngine.GUIUtility::Internal_GetDefaultSkin", &GUIUtility_GetDefaultSkin);
    RegisterInternalCall("ZelvoEngine.GUIUtility::Internal_ExitGUI", &GUIUtility_ExitGUI);
    RegisterInternalCall("ZelvoEngine.GUIUtility::Internal_GetGUIDepth", &GUIUtility_GetGUIDepth);

    RegisterInternalCall("ZelvoEngine.GUIStyleState::Init", &GUIStyleState_Init);
    RegisterInternalCall("ZelvoEngine.GUIStyleState::Cleanup", &GUIStyleState_Cleanup);
    RegisterInternalCall("ZelvoEngine.GUIStyleState::SetBackgroundInternal", &GUIStyleState_SetBackground);
    RegisterInternalCall("ZelvoEngine.GUIStyleState::GetBackgroundInternal", &GUIStyleState_GetBackground);
    RegisterInternalCall("ZelvoEngine.GUIStyleState::INTERNAL_set_textColor", &GUIStyleState_SetTextColor);

    RegisterInternalCall("ZelvoEngine.RectOffset::Init", &RectOffset_Init);
    RegisterInternalCall("ZelvoEngine.RectOffset::Cleanup", &RectOffset_Cleanup);
    RegisterInternalCall("ZelvoEngine.RectOffset::get_left", &RectOffset_GetLeft);
    RegisterInternalCall("ZelvoEngine.RectOffset::set_left", &RectOffset_SetLeft);
    RegisterInternalCall("ZelvoEngine.RectOffset::get_right", &RectOffset_GetRight);
    RegisterInternalCall("ZelvoEngine.RectOffset::set_right", &RectOffset_SetRight);
    RegisterInternalCall("ZelvoEngine.RectOffset::get_top", &RectOffset_GetTop);
    RegisterInternalCall("ZelvoEngine.RectOffset::set_top", &RectOffset_SetTop);
    RegisterInternalCall("ZelvoEngine.RectOffset::get_bottom", &RectOffset_GetBottom);
    RegisterInternalCall("ZelvoEngine.RectOffset::set_bottom", &RectOffset_SetBottom);
    RegisterInternalCall("ZelvoEngine.RectOffset::get_horizontal", &RectOffset_GetHorizontal);
    RegisterInternalCall("ZelvoEngine.RectOffset::get_vertical", &RectOffset_GetVertical);
    RegisterInternalCall("ZelvoEngine.RectOffset::INTERNAL_CALL_Remove", &RectOffset_Remove);

    RegisterInternalCall("ZelvoEngine.GUIStyle::Init", &GUIStyle_Init);
    RegisterInternalCall("ZelvoEngine.GUIStyle::Cleanup", &GUIStyle_Cleanup);
    RegisterInternalCall("ZelvoEngine.GUIStyle::get_name", &GUIStyle_GetName);
    RegisterInternalCall("ZelvoEngine.GUIStyle::set_name", &GUIStyle_SetName);
    RegisterInternalCall("ZelvoEngine.GUIStyle::GetStyleStatePtr", &GUIStyle_GetStyleStatePtr);
    RegisterInternalCall("ZelvoEngine.GUIStyle::GetRectOffsetPtr", &GUIStyle_GetRectOffsetPtr);
    RegisterInternalCall("ZelvoEngine.GUIStyle::get_imagePosition", &GUIStyle_GetImagePosition);
    RegisterInternalCall("ZelvoEngine.GUIStyle::set_alignment", &GUIStyle_SetAlignment);
    RegisterInternalCall("ZelvoEngine.GUIStyle::get_wordWrap", &GUIStyle_GetWordWrap);
    RegisterInternalCall("ZelvoEngine.GUIStyle::INTERNAL_set_contentOffset", &GUIStyle_SetContentOffset);
    RegisterInternalCall("ZelvoEngine.GUIStyle::get_fixedWidth", &GUIStyle_GetFixedWidth);
    RegisterInternalCall("ZelvoEngine.GUIStyle::get_fixedHeight", &GUIStyle_GetFixedHeight);
    RegisterInternalCall("ZelvoEngine.GUIStyle::get_stretchWidth", &GUIStyle_GetStretchWidth);
    RegisterInternalCall("ZelvoEngine.GUIStyle::set_stretchWidth", &GUIStyle_SetStretchWidth);
    RegisterInternalCall("ZelvoEngine.GUIStyle::get_stretchHeight", &GUIStyle_GetStretchHeight);
    RegisterInternalCall("ZelvoEngine.GUIStyle::set_stretchHeight", &GUIStyle_SetStretchHeight);
    RegisterInternalCall("ZelvoEngine.GUIStyle::Internal_GetLineHeight", &GUIStyle_GetLineHeight);
    RegisterInternalCall("ZelvoEngine.GUIStyle::GetFontInternal", &GUIStyle_GetFont);
    RegisterInternalCall("ZelvoEngine.GUIStyle::set_fontSize", &GUIStyle_SetFontSize);
    RegisterInternalCall("ZelvoEngine.GUIStyle::get_fontSize", &GUIStyle_GetFontSize);
    RegisterInternalCall("ZelvoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", &GUIStyle_Draw2);
    RegisterInternalCall("ZelvoEngine.GUIStyle::SetDefaultFont", &GUIStyle_SetDefaultFont);
    RegisterInternalCall("ZelvoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
                         &GUIStyle_GetCursorPixelPosition);
    RegisterInternalCall("ZelvoEngine.GUIStyle::Internal_CalcSize", &GUIStyle_CalcSize);
    RegisterInternalCall("ZelvoEngine.GUIStyle::Internal_CalcHeight", &GUIStyle_CalcHeight);
    RegisterInternalCall("ZelvoEngine.GUIStyle::Internal_CalcMinMaxWidth", &GUIStyle_CalcMinMaxWidth);
}

const EngineModule& GetIMGUIEngineModule()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Only the address of the registering function is stored here; nothing is registered
    // yet.
    static const EngineModule s_Module{"IMGUI", nullptr, &RegisterGUIInternalCalls};
    return s_Module;
}

void InstallImmediateModeGUI()
{
    InstallGUIWindows();
    AddUpperBuiltinModule(GetIMGUIEngineModule());
}
