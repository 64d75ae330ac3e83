#pragma once
// What the platform tells the application about notifications, kept for the
// engine: received local notifications, received remote notifications parsed
// into records, the device token of the remote registration, the text of a
// registration failure, and the calendar tables. The lists only grow. A remote
// payload is the notification's JSON text; one that is not a JSON object, too
// large or too deeply nested is refused with one log line, and wrong types in
// it are skipped. Main thread.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct LocalNotification
{
    std::string alertBody;
    std::string alertAction;
    std::string soundName;
    int32_t badge = 0;
    // Seconds since 1970.
    double fireDate = 0.0;
};

struct RemoteNotificationRecord
{
    std::string alertBody;
    uint8_t hasAction = 1;
    int32_t badge = 0;
    std::string soundName;
    // Every top-level key but "aps", with its value as JSON text.
    bool hasUserInfo = false;
    std::map<std::string, std::string> userInfo;
};

// The engine's calendar numbers and the calendar identifiers, both ways.
struct CalendarTables
{
    std::vector<int> numbers;
    std::map<int, std::string> identifiers;
    std::map<std::string, int> numbersByIdentifier;
};

// Payloads above this many bytes or nested deeper than this are refused.
constexpr size_t kMaxRemotePayloadBytes = 256 * 1024;
constexpr int kMaxRemotePayloadDepth = 64;

// Fills the record (from its defaults) with the payload; false, with the reason, when it is refused.
bool ParseRemoteNotification(RemoteNotificationRecord& record, const std::string& payload, std::string* reason);
// 0 to 6, and 7 to 10 from system version 4.0 on.
CalendarTables BuildCalendarTables(const std::string& systemVersion);

// The store.
void AddLocalNotification(const LocalNotification& notification);
// False when the payload was refused (nothing is added then).
bool AddRemoteNotification(const std::string& payload);
void SetDeviceToken(const std::vector<uint8_t>& token);
// Null stores "unknown error".
void SetRegistrationError(const char* localizedDescription);

// The shell's entry points: each hands its argument to the store.
void ReceiveLocalNotification(const LocalNotification& notification);
void ReceiveRemoteNotification(const std::string& payload);
void ReceiveDeviceToken(const std::vector<uint8_t>& token);
void ReceiveRegistrationError(const char* localizedDescription);

const std::vector<LocalNotification>& GetLocalNotifications();
const std::vector<RemoteNotificationRecord>& GetRemoteNotifications();
const std::vector<uint8_t>& GetDeviceToken();
const std::string& GetRegistrationError();
// Built on first use from the device profile's system version.
const CalendarTables& GetCalendarTables();
// Empties the lists and forgets the token, the error and the tables (tests).
void ResetNotificationStore();
