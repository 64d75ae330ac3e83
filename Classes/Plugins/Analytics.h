#pragma once
// The analytics plug-in: sessions and events are appended, one JSON object a
// line, to a local event log in the application's caches folder
// ("AnalyticsEvents.log"); nothing leaves the machine. The session key is not
// written down.

#include <map>
#include <string>

void AnalyticsStartSession(const char* key);
void AnalyticsLogEvent(const char* eventName);
// Parameters are written as key "::" value "##" each.
void AnalyticsLogEventWithParameters(const char* eventName, const char* parameters);
// Does nothing.
void AnalyticsEndSession();

// Splits at every "##": one piece means no parameters; otherwise every piece
// but the last is split at "::" into a key and its value (later keys win), and
// a piece without "::" is skipped.
std::map<std::string, std::string> SplitAnalyticsParameters(const std::string& text);
std::string GetAnalyticsLogPath();
