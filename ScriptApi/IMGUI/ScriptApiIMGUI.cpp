/*
 * Collects the class records of the input, mouse-message, gizmo and immediate-mode GUI types in a
 * single list. Types declared as managed classes, such as Input, are asked through their own
 * StaticClass, value types such as SendMouseEvents::HitInfo through managed::ClassOf. Naming a
 * type in the list is what ties its code into the program, so a new type needs both its header and
 * an entry.
 */
#include "ScriptApi/IMGUI/ScriptApiIMGUI.h"

#include "ScriptApi/IMGUI/Display.h"
#include "ScriptApi/IMGUI/Event.h"
#include "ScriptApi/IMGUI/Gizmos.h"
#include "ScriptApi/IMGUI/GUIContent.h"
#include "ScriptApi/IMGUI/GUIStyle.h"
#include "ScriptApi/IMGUI/GUIStyleState.h"
#include "ScriptApi/IMGUI/GUI.h"
#include "ScriptApi/IMGUI/GUISkin.h"
#include "ScriptApi/IMGUI/GUILayout.h"
#include "ScriptApi/IMGUI/GUILayoutUtility.h"
#include "ScriptApi/IMGUI/GUIScrollGroup.h"
#include "ScriptApi/IMGUI/GUIWordWrapSizer.h"
#include "ScriptApi/IMGUI/GUIUtility.h"
#include "ScriptApi/IMGUI/TextFieldEditor.h"
#include "ScriptApi/IMGUI/Input.h"
#include "ScriptApi/IMGUI/SendMouseEvents.h"
#include "ScriptApi/IMGUI/Touch.h"
#include "ScriptApi/IMGUI/TouchPhase.h"
#include "ScriptApi/IMGUI/TouchScreenKeyboard.h"
#include "ScriptApi/IMGUI/UnhandledExceptionHandler.h"

// Nested types need entries of their own: HitInfo has a registration separate from that of
// SendMouseEvents, and so appears beside it.
const std::vector<managed::Class*>& RegisterScriptApiIMGUIClasses()
{
    // A function-local static is filled on the first call only, and C++ guarantees that this
    // happens once even with several threads.
    static const std::vector<managed::Class*> s_Classes = {
        managed::ClassOf<ZelvoEngine::TouchPhase>(),
        managed::ClassOf<ZelvoEngine::Touch>(),
        ZelvoEngine::Input::StaticClass(),
        managed::ClassOf<ZelvoEngine::TouchScreenKeyboard_InternalConstructorHelperArguments>(),
        ZelvoEngine::TouchScreenKeyboard::StaticClass(),
        managed::ClassOf<ZelvoEngine::RenderBuffer>(),
        ZelvoEngine::Display::StaticClass(),
        ZelvoEngine::Gizmos::StaticClass(),
        ZelvoEngine::UnhandledExceptionHandler::StaticClass(),
        managed::ClassOf<ZelvoEngine::SendMouseEvents::HitInfo>(),
        ZelvoEngine::SendMouseEvents::StaticClass(),
        ZelvoEngine::GUIContent::StaticClass(),
        ZelvoEngine::GUIStyleState::StaticClass(),
        ZelvoEngine::RectOffset::StaticClass(),
        ZelvoEngine::GUIStyle::StaticClass(),
        ZelvoEngine::ExitGUIException::StaticClass(),
        ZelvoEngine::GUIUtility::StaticClass(),
        ZelvoEngine::GUIControlStateStore::StaticClass(),
        ZelvoEngine::GUISkin::StaticClass(),
        ZelvoEngine::GUISettings::StaticClass(),
        ZelvoEngine::GUI::StaticClass(),
        ZelvoEngine::GUILayoutOption::StaticClass(),
        ZelvoEngine::GUILayoutEntry::StaticClass(),
        ZelvoEngine::GUIWordWrapSizer::StaticClass(),
        ZelvoEngine::GUILayoutGroup::StaticClass(),
        ZelvoEngine::GUIScrollGroup::StaticClass(),
        ZelvoEngine::LayoutCache::StaticClass(),
        ZelvoEngine::GUILayoutUtility::StaticClass(),
        ZelvoEngine::GUILayout::StaticClass(),
        ZelvoEngine::Event::StaticClass(),
        ZelvoEngine::TextFieldEditor::StaticClass(),
    };
    // The reference is to the static list, so it stays valid after the return, and repeated calls
    // give the same list.
    return s_Classes;
}
