#pragma once
// DebugLog: the game's logging and debug drawing over the engine's. Plain logs and warnings are
// written in debug builds only; errors and the "always" forms in every build.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class DebugLog final : public managed::Object
{
    MANAGED_CLASS(DebugLog, managed::Object)
public:
    using Arguments = managed::Array<managed::Ref<managed::Object>>;

    static bool IsDebugBuild();
    static void Break();
    static void DrawRay(ZelvoEngine::Vector3 start, ZelvoEngine::Vector3 direction);
    static void DrawLine(ZelvoEngine::Vector3 start, ZelvoEngine::Vector3 end);
    static void DrawLine(ZelvoEngine::Vector3 start, ZelvoEngine::Vector3 end, ZelvoEngine::Color color, float duration,
                         bool depthTest);
    static void DrawLine(ZelvoEngine::Vector3 start, ZelvoEngine::Vector3 end, ZelvoEngine::Color color);
    static void Log(managed::Ref<managed::Object> message);
    static void LogWarning(managed::Ref<managed::Object> message);
    static void LogError(managed::Ref<managed::Object> message);
    // Composite formatting ("{0}"); a single argument that is an engine object is instead the
    // log's context object and the format is written as it is.
    static void LogFormat(managed::Ref<managed::String> format, managed::Ref<Arguments> arguments);
    // The same in every build.
    static void LogFormatAlways(managed::Ref<managed::String> format, managed::Ref<Arguments> arguments);
    static void LogFormatAlways(managed::Ref<managed::String> format, managed::Ref<managed::Object> argument);
};
}  // namespace Game
