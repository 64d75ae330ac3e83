#pragma once
// AnalyticsReporter: the game's one channel for usage analytics. Every event (a name and optional
// text parameters) goes to the shell's analytics plug-in and to the installed analytics log (the
// cloud client's, once it is linked; none in the default run), and, when LogToFile is on, as a line
// to "analytics.log" in the persistent data folder. The reporter also starts the session once per
// launch and makes the daily report (at most once per 24 hours, with return-day milestones once per
// installation). Keys and values travel joined with "::" and "##": a pair that holds either, or
// makes one where it is joined, is left out with an error. Nothing reaches the shell in the editor, and no
// event goes anywhere while the configuration turns analytics off. Main thread only.
#include "Game/Framework/SingletonBehaviour.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/String.h"

namespace Game
{
class AnalyticsReporter : public SingletonBehaviour<AnalyticsReporter>
{
    MANAGED_CLASS(AnalyticsReporter, SingletonBehaviour<AnalyticsReporter>)
public:
    using Parameters = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::String>>;
    // The analytics log's entry: a name and its parameters (null for a simple event).
    using Sender = managed::Delegate<void(managed::Ref<managed::String>, managed::Ref<Parameters>)>;

    static constexpr const char* kKeySeparator = "::";
    static constexpr const char* kPairTerminator = "##";
    static constexpr const char* kLogFileName = "/analytics.log";
    static constexpr const char* kLogLineSeparator = " | ";
    static constexpr const char* kStampKey = "analytics_daily_stamp";
    static constexpr const char* kStartEvent = "app_start";
    static constexpr const char* kDailyEventA = "daily_active";
    static constexpr const char* kDailyEventB = "daily_config";
    static constexpr const char* kFirstRunEvent = "first_run";
    static constexpr const char* kDaysParameter = "days";
    static constexpr const char* kConfigParameter = "config";
    static constexpr const char* kCounterParameter = "counter";
    static constexpr const char* kMilestonePrefix = "return_day_";
    static constexpr const char* kMilestoneSuffix = "";
    static constexpr const char* kMilestoneLoggedPrefix = "logged_";
    static constexpr int32_t kDailyHours = 24;
    static constexpr int32_t kMilestoneDays[9] = {0, 1, 2, 3, 7, 14, 30, 60, 90};

    managed::Ref<Parameters> ContextParameters;
    int32_t LastStampHours = -1;
    managed::Ref<managed::String> SessionKey;
    bool LogToFile = true;

    // The analytics log the events also go to; null: none.
    static managed::Ref<Sender> sender;

    void Construct();
    managed::Ref<Parameters> get_Parameters() { return ContextParameters; }
    bool get_LogToFile() { return LogToFile; }
    void set_LogToFile(bool value) { LogToFile = value; }

    // On the reporter when there is one; the plug-in and the analytics log hear it either way.
    // Both return at once in the editor and with analytics off.
    static void LogSimpleEvent(managed::Ref<managed::String> name);
    // NullReferenceException, before anything is sent, for a null map (unless the event is dropped).
    static void LogEvent(managed::Ref<managed::String> name, managed::Ref<Parameters> parameters);
    // The plug-in's parameter text: key "::" value "##" per pair in the map's order; pairs holding a
    // separator, or making one where key and value meet, are left out (counted in `leftOut`; LogEvent reports them).
    static managed::Ref<managed::String> ParameterText(const managed::Ref<Parameters>& parameters, int32_t& leftOut);
    void StartSession();
    void EndSession();
    void WriteToLogFile(managed::Ref<managed::String> text);
    // The session key of the two configuration flags (the empty text when the first is set).
    static managed::Ref<managed::String> KeyForFlags(bool first, bool second);

    void CheckDailyEvents();
    void LogDayMilestone(int32_t days);

    void Awake();
    void OnApplicationPause(bool paused);

private:
    static bool InEditor();
    // Events are dropped in the editor and whenever the configuration turns analytics off, whoever sends them.
    static bool Silenced();
    // The reporter that writes the log file, when its flag is on.
    static managed::Ref<AnalyticsReporter> FileWriter();
};

}  // namespace Game
