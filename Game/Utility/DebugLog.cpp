/*
 * Passes log messages and debug lines on to the engine's Debug class and registers these calls for
 * managed code. Log, LogWarning and LogFormat write nothing outside a debug build, while LogError
 * and LogFormatAlways write in any build. The formatted calls meet in WriteFormatted, which either
 * fills in the format or logs it with an engine object as its context. The build test and the
 * break handler come from DebugUtil.
 */
#include "Game/Utility/DebugLog.h"

#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/DebugUtil.h"
#include "Platform/Managed/Text/Format.h"
#include "ScriptApi/Core/Debug.h"

namespace
{
using LineFromTo = void (*)(ZelvoEngine::Vector3, ZelvoEngine::Vector3);
using LineInFull = void (*)(ZelvoEngine::Vector3, ZelvoEngine::Vector3, ZelvoEngine::Color, float, bool);
using LineColoured = void (*)(ZelvoEngine::Vector3, ZelvoEngine::Vector3, ZelvoEngine::Color);
using FormatList = void (*)(managed::Ref<managed::String>, managed::Ref<Game::DebugLog::Arguments>);
using FormatOne = void (*)(managed::Ref<managed::String>, managed::Ref<managed::Object>);
}  // namespace

MANAGED_REGISTER(Game::DebugLog, Game::kGameImage, "", "DebugLog")
{
    // Abstract and sealed together are how .NET metadata marks a static class, one that can be
    // neither created nor derived from.
    builder.Abstract().Sealed();
    MANAGED_METHOD(IsDebugBuild);
    MANAGED_METHOD(Break);
    MANAGED_METHOD(DrawRay);
    // The function pointer types above pick one overload each, so they must match the declared
    // parameter lists exactly.
    MANAGED_METHOD_OVERLOAD(DrawLine, LineFromTo);
    MANAGED_METHOD_OVERLOAD(DrawLine, LineInFull);
    MANAGED_METHOD_OVERLOAD(DrawLine, LineColoured);
    MANAGED_METHOD(Log);
    MANAGED_METHOD(LogWarning);
    MANAGED_METHOD(LogError);
    MANAGED_METHOD(LogFormat);
    MANAGED_METHOD_OVERLOAD(LogFormatAlways, FormatList);
    MANAGED_METHOD_OVERLOAD(LogFormatAlways, FormatOne);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Debug;

namespace
{
void WriteFormatted(const Ref<managed::String>& format, const Ref<DebugLog::Arguments>& arguments)
{
    // A single argument that is an engine object serves as the message's context, and the format
    // is then logged as it stands, with its placeholders unfilled.
    if (!arguments.IsNull() && arguments->GetLength() == 1)
    {
        Ref<ZelvoEngine::Object> context = managed::As<ZelvoEngine::Object>(arguments->Data()[0]);
        if (!context.IsNull())
        {
            Debug::Log(format, context);
            return;
        }
    }
    if (format.IsNull())
        managed::Throw<managed::ArgumentNullException>("Value cannot be null.\nParameter name: format");
    std::vector<managed::FormatArg> list;
    const int32_t count = arguments.IsNull() ? 0 : arguments->GetLength();
    for (int32_t i = 0; i < count; ++i)
        list.emplace_back(arguments->Data()[i]);
    // A spare element keeps data() pointing at a real entry when there are no arguments. It is not
    // included in count, so the formatter is not told of it.
    list.emplace_back(nullptr);
    Debug::Log(managed::FormatToString(format->View(), list.data(), count));
}
}  // namespace

bool DebugLog::IsDebugBuild() { return DebugUtil::IsDebugBuild(); }

void DebugLog::Break() { DebugUtil::breakHandler(); }

void DebugLog::DrawRay(ZelvoEngine::Vector3 start, ZelvoEngine::Vector3 direction) { Debug::DrawRay(start, direction); }

void DebugLog::DrawLine(ZelvoEngine::Vector3 start, ZelvoEngine::Vector3 end) { Debug::DrawLine(start, end); }

void DebugLog::DrawLine(ZelvoEngine::Vector3 start, ZelvoEngine::Vector3 end, ZelvoEngine::Color color, float duration,
                        bool depthTest)
{
    Debug::DrawLine(start, end, color, duration, depthTest);
}

void DebugLog::DrawLine(ZelvoEngine::Vector3 start, ZelvoEngine::Vector3 end, ZelvoEngine::Color color)
{
    // Fills in a duration of 0 and depth testing switched on.
    Debug::DrawLine(start, end, color, 0, true);
}

void DebugLog::Log(Ref<managed::Object> message)
{
    if (IsDebugBuild())
        Debug::Log(message);
}

void DebugLog::LogWarning(Ref<managed::Object> message)
{
    if (IsDebugBuild())
        Debug::LogWarning(message);
}

void DebugLog::LogError(Ref<managed::Object> message) { Debug::LogError(message); }

void DebugLog::LogFormat(Ref<managed::String> format, Ref<Arguments> arguments)
{
    if (IsDebugBuild())
        WriteFormatted(format, arguments);
}

void DebugLog::LogFormatAlways(Ref<managed::String> format, Ref<Arguments> arguments) { WriteFormatted(format, arguments); }

// Wraps the argument in an array of one, so a lone engine object becomes the context here as well.
void DebugLog::LogFormatAlways(Ref<managed::String> format, Ref<managed::Object> argument)
{
    Ref<Arguments> arguments = Arguments::New(1);
    arguments->Data()[0] = std::move(argument);
    WriteFormatted(format, arguments);
}
}  // namespace Game
