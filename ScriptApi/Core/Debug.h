#pragma once
// Debug: script messages and exceptions into the engine's log, with an optional context object
// (its instance ID goes with the entry). A null message logs a placeholder in Log and in
// LogError without context; the other forms take its text directly, so null raises
// NullReferenceException before anything is logged. Line drawing and Break are accepted and
// ignored by the player.
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine {

class Debug final : public managed::Object {
    MANAGED_CLASS(Debug, managed::Object)
public:
    using Context = managed::Ref<ZelvoEngine::Object>;
    using Message = managed::Ref<managed::Object>;

    // Levels of Internal_Log.
    static constexpr int32_t kLevelMessage = 0;
    static constexpr int32_t kLevelWarning = 1;
    static constexpr int32_t kLevelError = 2;

    static void DrawLine(Vector3 start, Vector3 end);
    static void DrawLine(Vector3 start, Vector3 end, Color color, float duration, bool depthTest);
    static void INTERNAL_CALL_DrawLine(Vector3& start, Vector3& end, Color& color, float duration, bool depthTest);
    // The engine gets the end point start + dir.
    static void DrawRay(Vector3 start, Vector3 dir);
    static void DrawRay(Vector3 start, Vector3 dir, Color color, float duration, bool depthTest);
    static void Break();
    static bool get_isDebugBuild();

    static void Log(Message message);
    static void Log(Message message, Context context);
    static void LogError(Message message);
    static void LogError(Message message, Context context);
    static void LogWarning(Message message);
    static void LogWarning(Message message, Context context);
    static void LogException(managed::Ref<managed::Exception> exception);
    static void LogException(managed::Ref<managed::Exception> exception, Context context);

    static void Internal_Log(int32_t level, managed::Ref<managed::String> message, Context context);
    static void Internal_LogException(managed::Ref<managed::Exception> exception, Context context);
};

}  // namespace ZelvoEngine
