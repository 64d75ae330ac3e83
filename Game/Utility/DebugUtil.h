#pragma once
// DebugUtil: whether this is a debug build of the game (debug keys and tools are on), and the
// game's assertions. The build answer is the engine's, unless a test sets its own
// (-1 none, 0 release, 1 debug).
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/Object.h"

namespace Game
{
class DebugUtil final : public managed::Object
{
    MANAGED_CLASS(DebugUtil, managed::Object)
public:
    static int32_t buildOverride;
    // Where a failed assertion breaks: the engine's debug break (a pause point where a debugger
    // or editor listens, nothing in a release run). Tests put a recorder here.
    static void (*breakHandler)();

    static bool IsDebugBuild();
    // True when the object is a live engine object; otherwise a debug break and false. The message
    // only names the check for whoever reads the call; it is not shown.
    static bool AssertNotNull(managed::Ref<ZelvoEngine::Object> object, managed::Ref<managed::String> message);
    // A debug break; the message is not shown.
    static void Fail(managed::Ref<managed::String> message);
    // A debug break when the condition is false.
    static void Assert(bool condition);
};
}  // namespace Game
