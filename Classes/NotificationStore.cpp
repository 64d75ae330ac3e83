#include "Classes/NotificationStore.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdlib>
#include <optional>

#include "Classes/VersionCompare.h"
#include "Platform/UIKit/Device.h"
#include "Runtime/Core/Log.h"

namespace
{
using nlohmann::json;

struct Store
{
    std::vector<LocalNotification> local;
    std::vector<RemoteNotificationRecord> remote;
    std::vector<uint8_t> token;
    std::string registrationError;
    std::optional<CalendarTables> calendars;
};

Store& GetStore()
{
    static Store store;
    return store;
}

// The deepest nesting of arrays and objects, counted outside strings; stops past the limit.
int NestingDepth(const std::string& text, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size() && deepest <= limit; ++i)
    {
        const char c = text[i];
        if (inString)
        {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
            deepest = std::max(deepest, ++depth);
        else if (c == ']' || c == '}')
            --depth;
    }
    return deepest;
}

int32_t ClampToInt32(double value)
{
    if (value >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (value <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

// A number, a truth value, or a text's leading whole number; none for other kinds.
std::optional<int32_t> IntegerValue(const json& value)
{
    if (value.is_number())
        return ClampToInt32(value.get<double>());
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_string())
    {
        const std::string& text = value.get_ref<const std::string&>();
        const double parsed = std::strtod(text.c_str(), nullptr);
        return ClampToInt32(parsed == parsed ? parsed : 0.0);
    }
    return std::nullopt;
}

std::optional<bool> TruthValue(const json& value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0.0;
    return std::nullopt;
}

void ReadAlert(RemoteNotificationRecord& record, const json& alert)
{
    if (alert.is_string())
        record.alertBody = alert.get<std::string>();
    else if (alert.is_number())
        record.alertBody = alert.dump();
    else if (alert.is_object())
    {
        const auto body = alert.find("body");
        if (body != alert.end() && body->is_string())
            record.alertBody = body->get<std::string>();
        const auto showView = alert.find("show-view");
        if (showView != alert.end())
            if (const std::optional<bool> shown = TruthValue(*showView))
                record.hasAction = *shown ? 1 : 0;
    }
}

void ReadAps(RemoteNotificationRecord& record, const json& aps)
{
    if (!aps.is_object())
        return;
    const auto alert = aps.find("alert");
    if (alert != aps.end())
        ReadAlert(record, *alert);
    const auto badge = aps.find("badge");
    if (badge != aps.end())
        if (const std::optional<int32_t> value = IntegerValue(*badge))
            record.badge = *value;
    const auto sound = aps.find("sound");
    if (sound != aps.end() && sound->is_string())
        record.soundName = sound->get<std::string>();
}
}  // namespace

bool ParseRemoteNotification(RemoteNotificationRecord& record, const std::string& payload, std::string* reason)
{
    record = RemoteNotificationRecord();
    const char* refusal = nullptr;
    json document;
    if (payload.size() > kMaxRemotePayloadBytes)
        refusal = "the payload is too large";
    else if (NestingDepth(payload, kMaxRemotePayloadDepth) > kMaxRemotePayloadDepth)
        refusal = "the payload is nested too deeply";
    else
    {
        document = json::parse(payload, nullptr, false);
        if (!document.is_object())
            refusal = "the payload is not a JSON object";
    }
    if (refusal != nullptr)
    {
        if (reason != nullptr)
            *reason = refusal;
        return false;
    }
    for (const auto& [key, value] : document.items())
    {
        if (key == "aps")
        {
            ReadAps(record, value);
            continue;
        }
        record.hasUserInfo = true;
        record.userInfo[key] = value.dump(-1, ' ', false, json::error_handler_t::replace);
    }
    return true;
}

CalendarTables BuildCalendarTables(const std::string& systemVersion)
{
    static const char* const kIdentifiers[] = {
        "NSGregorianCalendar",      "NSBuddhistCalendar", "NSChineseCalendar", "NSHebrewCalendar",
        "NSIslamicCalendar",        "NSIslamicCivilCalendar", "NSJapaneseCalendar", "NSRepublicOfChinaCalendar",
        "NSPersianCalendar",        "NSIndianCalendar",   "NSISO8601Calendar",
    };
    const int count = IsVersionAtLeast(systemVersion, "4.0") ? 11 : 7;
    CalendarTables tables;
    for (int number = 0; number < count; ++number)
    {
        tables.numbers.push_back(number);
        tables.identifiers[number] = kIdentifiers[number];
        tables.numbersByIdentifier[kIdentifiers[number]] = number;
    }
    return tables;
}

void AddLocalNotification(const LocalNotification& notification) { GetStore().local.push_back(notification); }

bool AddRemoteNotification(const std::string& payload)
{
    RemoteNotificationRecord record;
    std::string reason;
    if (!ParseRemoteNotification(record, payload, &reason))
    {
        ErrorString(("Remote notification refused: " + reason).c_str());
        return false;
    }
    GetStore().remote.push_back(std::move(record));
    return true;
}

void SetDeviceToken(const std::vector<uint8_t>& token) { GetStore().token = token; }

void SetRegistrationError(const char* localizedDescription)
{
    GetStore().registrationError = localizedDescription != nullptr ? localizedDescription : "unknown error";
}

void ReceiveLocalNotification(const LocalNotification& notification) { AddLocalNotification(notification); }
void ReceiveRemoteNotification(const std::string& payload) { AddRemoteNotification(payload); }
void ReceiveDeviceToken(const std::vector<uint8_t>& token) { SetDeviceToken(token); }
void ReceiveRegistrationError(const char* localizedDescription) { SetRegistrationError(localizedDescription); }

const std::vector<LocalNotification>& GetLocalNotifications() { return GetStore().local; }
const std::vector<RemoteNotificationRecord>& GetRemoteNotifications() { return GetStore().remote; }
const std::vector<uint8_t>& GetDeviceToken() { return GetStore().token; }
const std::string& GetRegistrationError() { return GetStore().registrationError; }

const CalendarTables& GetCalendarTables()
{
    Store& store = GetStore();
    if (!store.calendars)
        store.calendars = BuildCalendarTables(uikit::GetDeviceProfile().systemVersion);
    return *store.calendars;
}

void ResetNotificationStore() { GetStore() = Store(); }
