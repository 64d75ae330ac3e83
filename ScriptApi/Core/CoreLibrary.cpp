/*
 * Gathers the managed class objects of the core script API into one list, which is built on the
 * first call and shared by later ones.
 */
#include "ScriptApi/Core/CoreLibrary.h"

#include "ScriptApi/Core/AsyncOperation.h"
#include "ScriptApi/Core/Coroutine.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/EngineReferenceException.h"
#include "ScriptApi/Core/HideFlags.h"
#include "ScriptApi/Core/SendMessageOptions.h"
#include "ScriptApi/Core/SetupCoroutine.h"
#include "ScriptApi/Core/Space.h"
#include "ScriptApi/Core/StackTraceUtility.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/ZelvoException.h"

namespace ZelvoEngine {

// Enums cannot have a static member function, so they go through ClassOf, while the classes supply
// their own StaticClass().
const std::vector<managed::Class*>& RegisterCoreLibrary() {
    // A local static is initialized once, even when several threads make the first call together.
    // The braces fix the evaluation order, so the class lookups run from top to bottom.
    static const std::vector<managed::Class*> classes = {
        managed::ClassOf<HideFlags>(),
        managed::ClassOf<SendMessageOptions>(),
        managed::ClassOf<Space>(),
        ZelvoException::StaticClass(),
        EngineReferenceException::StaticClass(),
        StackTraceUtility::StaticClass(),
        SetupCoroutine::StaticClass(),
        Time::StaticClass(),
        WaitInstruction::StaticClass(),
        WaitForSeconds::StaticClass(),
        WaitForFixedUpdate::StaticClass(),
        WaitForEndOfFrame::StaticClass(),
        Coroutine::StaticClass(),
        AsyncOperation::StaticClass(),
        DisallowMultipleInclusionAttribute::StaticClass(),
        RequiredComponentsAttribute::StaticClass(),
        EditorScriptAttribute::StaticClass(),
        ComponentMenuPathAttribute::StaticClass(),
        ActionMenuLabelAttribute::StaticClass(),
        InternalCallMemberAttribute::StaticClass(),
        HiddenFromDocumentationAttribute::StaticClass(),
        WrittenByHandAttribute::StaticClass(),
    };
    // The vector holds plain pointers and does not own the classes.
    return classes;
}

}  // namespace ZelvoEngine
