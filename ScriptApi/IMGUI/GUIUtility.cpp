#include "ScriptApi/IMGUI/GUIUtility.h"

#include <unordered_map>

#include "Platform/Managed/Class.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "Runtime/Utilities/GUIState.h"

namespace
{
const InternalCall<int32_t(int32_t, int32_t)> s_GetControlID(
    "ZelvoEngine.GUIUtility::GetControlID(System.Int32,ZelvoEngine.FocusType)");
const InternalCall<void(int32_t)> s_SetHotControl("ZelvoEngine.GUIUtility::Internal_SetHotControl(System.Int32)");
const InternalCall<int32_t()> s_GetKeyboardControl("ZelvoEngine.GUIUtility::get_keyboardControl()");
const InternalCall<void(int32_t)> s_SetKeyboardControl("ZelvoEngine.GUIUtility::set_keyboardControl(System.Int32)");
const InternalCall<managed::Ref<managed::String>()> s_GetCopyBuffer("ZelvoEngine.GUIUtility::get_systemCopyBuffer()");
const InternalCall<void(managed::Object*)> s_SetCopyBuffer("ZelvoEngine.GUIUtility::set_systemCopyBuffer(System.String)");
const InternalCall<managed::Ref<managed::Object>(int32_t)> s_GetDefaultSkin(
    "ZelvoEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)");
const InternalCall<void()> s_ExitGUI("ZelvoEngine.GUIUtility::Internal_ExitGUI()");
const InternalCall<int32_t()> s_GetGUIDepth("ZelvoEngine.GUIUtility::Internal_GetGUIDepth()");
const InternalCall<void(bool)> s_UtilitySetChanged("ZelvoEngine.GUI::set_changed(System.Boolean)");

bool IsExactlyExitGUI(const managed::Ref<managed::Exception>& exception)
{
    return !exception.IsNull() && exception->GetClass() == ZelvoEngine::ExitGUIException::StaticClass();
}

std::unordered_map<int32_t, managed::Ref<managed::Object>>& ControlStates()
{
    static std::unordered_map<int32_t, managed::Ref<managed::Object>> s_States;
    return s_States;
}
}  // namespace

namespace ZelvoEngine
{
int32_t GUIUtility::s_SkinMode = 0;
int32_t GUIUtility::s_OwnerID = 0;

int32_t GUIUtility::GetControlID(int32_t hint, int32_t focus) { return s_GetControlID(hint, focus); }
int32_t GUIUtility::GetControlID(int32_t focus) { return s_GetControlID(0, focus); }
void GUIUtility::set_hotControl(int32_t value) { s_SetHotControl(value); }
int32_t GUIUtility::get_keyboardControl() { return s_GetKeyboardControl(); }
void GUIUtility::set_keyboardControl(int32_t value) { s_SetKeyboardControl(value); }
managed::Ref<managed::String> GUIUtility::get_systemCopyBuffer() { return s_GetCopyBuffer(); }
void GUIUtility::set_systemCopyBuffer(managed::Ref<managed::String> value) { s_SetCopyBuffer(value.Get()); }

managed::Ref<managed::Object> GUIUtility::GetStateObject(managed::Ref<managed::Object> type, int32_t controlID)
{
    return GUIControlStateStore::GetOrCreate(type, controlID);
}

void GUIUtility::CheckOnGUI()
{
    if (s_GetGUIDepth() <= 0)
        managed::Throw<managed::ArgumentException>("You can only call GUI functions from inside OnGUI.");
}

managed::Ref<GUISkin> GUIUtility::GetDefaultSkin()
{
    return managed::As<GUISkin>(s_GetDefaultSkin(s_SkinMode));
}

void GUIUtility::ExitGUI() { managed::Throw(managed::Ref<managed::Exception>(managed::New<ExitGUIException>())); }

void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useLayout)
{
    s_SkinMode = skinMode;
    s_OwnerID = instanceID;
    GUI::set_skin(nullptr);
    if (useLayout != 0)
    {
        GUILayoutUtility::SelectCache(instanceID, false);
        GUILayoutUtility::Begin(instanceID);
    }
    s_UtilitySetChanged(false);
}

void GUIUtility::EndGUI(int32_t layoutType)
{
    // The engine's side of the pass ends whatever the layout or the clearing does.
    struct ExitAtEnd
    {
        ~ExitAtEnd() { s_ExitGUI(); }
    } exitAtEnd;
    if (GetGUIState().GetCurrentEvent().GetType() == GUIState::kLayout)
    {
        if (layoutType == 1)
            GUILayoutUtility::Layout();
        else if (layoutType == 2)
            GUILayoutUtility::LayoutToScreen();
    }
    GUILayoutUtility::SelectCache(s_OwnerID, false);
    GUIContent::ClearTemporaryContents();
}

bool GUIUtility::EndGUIFromException(managed::Ref<managed::Exception> exception)
{
    if (exception.IsNull())
        return false;
    if (!IsExactlyExitGUI(exception) && !IsExactlyExitGUI(exception->get_InnerException()))
        return false;
    s_ExitGUI();
    return true;
}

managed::Ref<managed::Object> GUIControlStateStore::GetOrCreate(managed::Ref<managed::Object> type, int32_t controlID)
{
    managed::Class* klass = managed::Class::FromSystemType(type.Get());
    managed::Ref<managed::Object>& slot = ControlStates()[controlID];
    if (!slot.IsNull() && slot->GetClass() == klass)
        return slot;
    managed::Ref<managed::Object> created = klass->CreateInstance();
    ScriptingRunDefaultConstructor(created.Get());
    slot = created;
    return created;
}
}  // namespace ZelvoEngine

namespace
{
using ControlIDWithHint = int32_t (*)(int32_t, int32_t);
using ControlIDWithoutHint = int32_t (*)(int32_t);
}  // namespace

MANAGED_REGISTER(ZelvoEngine::ExitGUIException, ZelvoEngine::kEngineImage, "ZelvoEngine", "ExitGUIException") {}

MANAGED_REGISTER(ZelvoEngine::GUIUtility, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUIUtility")
{
    MANAGED_STATIC_FIELD(s_SkinMode).Private();
    MANAGED_STATIC_FIELD(s_OwnerID).Private();
    MANAGED_METHOD_OVERLOAD(GetControlID, ControlIDWithHint);
    MANAGED_METHOD_OVERLOAD(GetControlID, ControlIDWithoutHint);
    MANAGED_METHOD(set_hotControl);
    MANAGED_METHOD(get_keyboardControl);
    MANAGED_METHOD(set_keyboardControl);
    MANAGED_METHOD(get_systemCopyBuffer);
    MANAGED_METHOD(set_systemCopyBuffer);
    MANAGED_METHOD(GetStateObject);
    MANAGED_METHOD(CheckOnGUI);
    MANAGED_METHOD(ExitGUI);
    MANAGED_METHOD(GetDefaultSkin);
    MANAGED_METHOD(BeginGUI);
    MANAGED_METHOD(EndGUI);
    MANAGED_METHOD(EndGUIFromException);
}

MANAGED_REGISTER(ZelvoEngine::GUIControlStateStore, ZelvoEngine::kEngineImage, "ZelvoEngine", "GUIControlStateStore")
{
    MANAGED_METHOD(GetOrCreate);
}
