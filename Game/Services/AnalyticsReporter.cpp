/*
 * Sends analytics events to the shell's plug-in, to the sender delegate and to a log file, and
 * decides when the session and the daily report go out. Awake picks the session key, starts the
 * session, logs the start event and runs CheckDailyEvents, which OnApplicationPause runs again on
 * each resume. That check compares an hour stamp in the save store with the clock and reports
 * through LogEvent and LogDayMilestone. The two log methods are static: only their file line
 * depends on a living reporter.
 */
#include "Game/Services/AnalyticsReporter.h"

#include <string>

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/Time/DateTime.h"
#include "Platform/Managed/Time/TimeSpan.h"
// The shell's plug-ins are native entries that script code binds by name, as the script API binds
// the engine's functions: script-level code reaches what lies below it only through internal calls.
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::AnalyticsReporter, Game::kGameImage, "", "AnalyticsReporter")
{
    MANAGED_FIELD(ContextParameters).Private();
    MANAGED_FIELD(LastStampHours).Private();
    MANAGED_FIELD(SessionKey).Private();
    MANAGED_FIELD(LogToFile).Private();
    MANAGED_STATIC_FIELD(sender);
    MANAGED_METHOD(get_Parameters);
    MANAGED_METHOD(get_LogToFile);
    MANAGED_METHOD(set_LogToFile);
    MANAGED_METHOD(LogEvent);
    MANAGED_METHOD(LogSimpleEvent);
    MANAGED_METHOD(StartSession);
    MANAGED_METHOD(EndSession);
    MANAGED_METHOD(WriteToLogFile);
    MANAGED_METHOD(KeyForFlags);
    MANAGED_METHOD(CheckDailyEvents);
    MANAGED_METHOD(LogDayMilestone);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnApplicationPause);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
const char* const kSpecialSessionKey = "analytics-session-special";
const char* const kSessionKeys[4] = {"analytics-session-a", "analytics-session-b", "analytics-session-c",
                                     "analytics-session-d"};
const char* const kKeyForFlagsTexts[2] = {"analytics-flags-off", "analytics-flags-on"};
// The key is a secret of the build: the log file says only that a session started.
const char* const kSessionStartLine = "session start";
const char* const kSessionEndLine = "session end";

Ref<String> ReporterText(const char* text) { return String::FromUtf8(text); }

// Each C++ signature has to agree with the parameter list in its text, where managed::String*
// stands for System.String.
const InternalCall<void(managed::String*)> s_StartSession("ShellPlugins::AnalyticsStartSession(System.String)");
const InternalCall<void()> s_EndSession("ShellPlugins::AnalyticsEndSession()");
const InternalCall<void(managed::String*)> s_LogEvent("ShellPlugins::AnalyticsLogEvent(System.String)");
const InternalCall<void(managed::String*, managed::String*)> s_LogEventWithParameters(
    "ShellPlugins::AnalyticsLogEventWithParameters(System.String,System.String)");

// Null becomes the empty text, so a pair with a null value is still sent, with nothing after its
// "::".
std::string ReporterPluginText(const Ref<String>& text) { return text ? text->ToUtf8() : std::string(); }
}  // namespace

Ref<AnalyticsReporter::Sender> AnalyticsReporter::sender;

// Gives the map and the key a value before Awake runs, so neither is null for an early caller.
void AnalyticsReporter::Construct()
{
    MonoBehaviour::Construct();
    ContextParameters = managed::New<Parameters>();
    SessionKey = String::Empty();
}

bool AnalyticsReporter::InEditor() { return ZelvoEngine::Application::get_isEditor(); }

// Guards events only. StartSession and EndSession test just for the editor, and Awake and the
// bootstrap check the configuration before they start a session.
bool AnalyticsReporter::Silenced() { return InEditor() || !GameConfig::get_AnalyticsEnabled(); }

Ref<AnalyticsReporter> AnalyticsReporter::FileWriter()
{
    Ref<AnalyticsReporter> reporter = instance;
    return reporter && reporter->LogToFile ? reporter : nullptr;
}

// The pairs "days" = "2" and "config" = "x" give "days::2##config::x##". An empty map gives the
// empty text.
Ref<String> AnalyticsReporter::ParameterText(const Ref<Parameters>& parameters, int32_t& leftOut)
{
    std::string text;
    leftOut = 0;
    for (const auto& [key, value] : *parameters)
    {
        const std::string keyText = ReporterPluginText(key);
        const std::string valueText = ReporterPluginText(value);
        // A key ending in ':' or a value ending in '#' would make a separator where the texts are joined.
        bool malformed = (!keyText.empty() && keyText.back() == ':') || (!valueText.empty() && valueText.back() == '#');
        // A separator inside either part would split the pair in the wrong place for whoever reads
        // the text back. The test above covers the joints: key "a:" would give "a:::", which
        // splits after "a" and leaves a stray colon on the value.
        for (const std::string& part : {keyText, valueText})
            malformed = malformed || part.find(kKeySeparator) != std::string::npos || part.find(kPairTerminator) != std::string::npos;
        if (malformed)
        {
            ++leftOut;
            continue;
        }
        text += keyText + kKeySeparator + valueText + kPairTerminator;
    }
    return String::FromUtf8(text);
}

void AnalyticsReporter::LogSimpleEvent(Ref<String> name)
{
    if (Silenced())
        return;
    s_LogEvent(name.Get());
    if (Ref<Sender> to = sender)
        to->Invoke(name, nullptr);
    if (Ref<AnalyticsReporter> writer = FileWriter())
        writer->WriteToLogFile(name);
}

void AnalyticsReporter::LogEvent(Ref<String> name, Ref<Parameters> parameters)
{
    if (Silenced())
        return;
    if (!parameters)
        managed::Throw<managed::NullReferenceException>("An analytics event needs a parameter map.");
    int32_t leftOut = 0;
    Ref<String> text = ParameterText(parameters, leftOut);
    // The error does not stop the event, which goes out with the pairs that remain.
    if (leftOut > 0)
        ZelvoEngine::Debug::LogError(name + ReporterText(": an analytics parameter holding \"::\" or \"##\" was left out."));
    s_LogEventWithParameters(name.Get(), text.Get());
    if (Ref<AnalyticsReporter> writer = FileWriter())
        writer->WriteToLogFile(name + ReporterText(kLogLineSeparator) + text);
    if (Ref<Sender> to = sender)
    {
        // The listener gets its own map because callers reuse theirs: CheckDailyEvents clears and
        // refills one map between events. The copy is made from the caller's map, so it also holds
        // the pairs left out of the text.
        Ref<Parameters> copy = managed::New<Parameters>();
        for (const auto& [key, value] : *parameters)
            copy->set_Item(key, value);
        to->Invoke(name, copy);
    }
}

void AnalyticsReporter::StartSession()
{
    if (InEditor())
        return;
    s_StartSession(SessionKey.Get());
    if (LogToFile)
        WriteToLogFile(ReporterText(kSessionStartLine));
}

void AnalyticsReporter::EndSession()
{
    if (InEditor())
        return;
    s_EndSession();
    if (LogToFile)
        WriteToLogFile(ReporterText(kSessionEndLine));
}

// The file name begins with a slash, so it joins the folder path directly. AppendAllText makes the
// file when it is missing.
void AnalyticsReporter::WriteToLogFile(Ref<String> text)
{
    managed::File::AppendAllText(ZelvoEngine::Application::get_persistentDataPath() + ReporterText(kLogFileName),
                                 text + ReporterText("\n"));
}

// The second flag counts only when the first is clear: (false, true) gives "analytics-flags-on".
Ref<String> AnalyticsReporter::KeyForFlags(bool first, bool second)
{
    return first ? String::Empty() : ReporterText(kKeyForFlagsTexts[second ? 1 : 0]);
}

void AnalyticsReporter::CheckDailyEvents()
{
    const managed::DateTime epoch = managed::DateTime::FromDate(2012, 5, 7);
    // Ticks are counted from a fixed UTC date, so the stamp is a small whole number of hours that
    // does not depend on the device's time zone.
    const int64_t elapsedTicks = managed::DateTime::get_UtcNow().get_Ticks() - epoch.get_Ticks();
    const int32_t hours = static_cast<int32_t>(elapsedTicks / managed::TimeSpan::TicksPerHour);
    const int32_t last = SaveFileStoreHost::GetInt(ReporterText(kStampKey), -1);
    LastStampHours = last;
    // A missing stamp reads as -1 and is passed on as -1, which gets past the 24-hour test below
    // and later triggers the first-run event.
    const int32_t elapsed = last == -1 ? -1 : hours - last;
    if (elapsed != -1 && elapsed < kDailyHours)
        return;
    // Stored before anything is sent, so another check within the day returns above whatever
    // became of the events. An editor run moves the stamp too.
    SaveFileStoreHost::SetInt(ReporterText(kStampKey), hours);
    if (InEditor())
        return;
    // Counts whole days since the last stamp, not since installation: a stamp of 100 and a clock
    // at 150 give 50 hours, so 2 days. On a first run -1 / 24 rounds toward zero, which gives 0
    // and so matches the first milestone.
    const int32_t days = elapsed / kDailyHours;
    Ref<Parameters> parameters = managed::New<Parameters>();
    parameters->set_Item(ReporterText(kDaysParameter), String::FromUtf8(std::to_string(days)));
    parameters->set_Item(ReporterText(kConfigParameter), GameConfig::get_StringA());
    parameters->set_Item(ReporterText(kCounterParameter), String::FromUtf8(std::to_string(ProgressStore::GetCounterA())));
    LogEvent(ReporterText(kDailyEventA), parameters);
    // LogEvent has finished with the map when it returns, so it can be emptied here; without this
    // the second event would also carry the days and the counter.
    parameters->Clear();
    parameters->set_Item(ReporterText(kConfigParameter), GameConfig::get_StringA());
    LogEvent(ReporterText(kDailyEventB), parameters);
    if (elapsed == -1)
    {
        parameters->Clear();
        parameters->set_Item(ReporterText(kConfigParameter), GameConfig::get_StringA());
        LogEvent(ReporterText(kFirstRunEvent), parameters);
    }
    for (int32_t milestone : kMilestoneDays)
        if (days == milestone)
            LogDayMilestone(days);
}

// For 7 days the event is "return_day_7" and its flag in the local store "logged_return_day_7".
// The flag outlives the launch, so a later gap of 7 days does not log the event again.
void AnalyticsReporter::LogDayMilestone(int32_t days)
{
    Ref<String> key = String::FromUtf8(std::string(kMilestonePrefix) + std::to_string(days) + kMilestoneSuffix);
    Ref<String> loggedKey = ReporterText(kMilestoneLoggedPrefix) + key;
    if (ProgressStore::GetBool(loggedKey, false, ProgressStore::LocalStore, nullptr))
        return;
    LogSimpleEvent(key);
    ProgressStore::SetBool(loggedKey, true, ProgressStore::LocalStore);
}

void AnalyticsReporter::Awake()
{
    // Comes before the events below, whose file lines look for the reporter through the shared
    // instance.
    SetPersistentInstance();
    if (!GameConfig::get_AnalyticsEnabled())
    {
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
        return;
    }
    // The key must be settled before StartSession passes it on. A set flag counts as 0 in the
    // index: both set give 0, only FlagA 1, only FlagB 2, neither 3.
    if (GameConfig::IsStringAEqualToLiteral())
        SessionKey = ReporterText(kSpecialSessionKey);
    else
        SessionKey = ReporterText(kSessionKeys[2 * (GameConfig::get_FlagA() ? 0 : 1) + (GameConfig::get_FlagB() ? 0 : 1)]);
    StartSession();
    LogSimpleEvent(ReporterText(kStartEvent));
    CheckDailyEvents();
}

// Catches a game that stays in the background past the 24 hours, which would otherwise report only
// at its next launch.
void AnalyticsReporter::OnApplicationPause(bool paused)
{
    if (!paused)
        CheckDailyEvents();
}
}  // namespace Game
