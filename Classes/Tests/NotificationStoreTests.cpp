// Notification payloads: parsing remote payloads into records, the store's
// entry points, the calendar tables, and payloads that are not sound.

#include <gtest/gtest.h>

#include <string>

#include "Classes/NotificationStore.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace notificationtests
{
// Feeds JSON payloads to the remote notification parser and checks the resulting record, then
// drives the store through its Receive functions and reads it back through its getters. The store
// is shared by the whole process, so its tests run in a fixture that resets it, while the parser
// and calendar tests work on plain values. Parse is for payloads expected to be accepted: a
// refusal fails the test with the parser's reason, but the record is still returned and the
// caller's checks go on.
RemoteNotificationRecord Parse(const std::string& payload)
{
    RemoteNotificationRecord record;
    std::string reason;
    EXPECT_TRUE(ParseRemoteNotification(record, payload, &reason)) << payload << ": " << reason;
    return record;
}

TEST(RemoteNotification, TheApsEntriesFillTheRecordAndOtherKeysTheUserInfo)
{
    RemoteNotificationRecord plain = Parse(R"({"aps":{"alert":"Hello"}})");
    EXPECT_EQ(plain.alertBody, "Hello");
    EXPECT_EQ(plain.hasAction, 1);
    EXPECT_EQ(plain.badge, 0);
    EXPECT_EQ(plain.soundName, "");
    EXPECT_FALSE(plain.hasUserInfo) << "a payload with only aps has no user info";

    RemoteNotificationRecord full =
        Parse(R"({"aps":{"alert":{"body":"Body","show-view":false},"badge":5,"sound":"ding.caf"},"level":3,"who":{"a":[1]}})");
    EXPECT_EQ(full.alertBody, "Body");
    EXPECT_EQ(full.hasAction, 0);
    EXPECT_EQ(full.badge, 5);
    EXPECT_EQ(full.soundName, "ding.caf");
    ASSERT_TRUE(full.hasUserInfo);
    // Only level and who count, as aps never enters the user info. Each value is kept as its JSON
    // text, so the number 3 becomes "3".
    EXPECT_EQ(full.userInfo.size(), 2u);
    EXPECT_EQ(full.userInfo["level"], "3");
    EXPECT_EQ(full.userInfo["who"], R"({"a":[1]})");

    // Without aps the alert stays empty, and a null value still keeps its key.
    RemoteNotificationRecord custom = Parse(R"({"x":"1","y":null})");
    EXPECT_EQ(custom.alertBody, "");
    EXPECT_EQ(custom.userInfo.size(), 2u);
}

TEST(RemoteNotification, WrongTypesAreSkippedAndUnsoundPayloadsRefused)
{
    // An aps that is not an object is skipped rather than refused, and the 1 here is k alone.
    EXPECT_EQ(Parse(R"({"aps":7,"k":1})").userInfo.size(), 1u);
    RemoteNotificationRecord odd = Parse(R"({"aps":{"alert":["a","b"],"badge":"x","sound":4}})");
    EXPECT_EQ(odd.alertBody, "");
    EXPECT_EQ(odd.badge, 0);
    EXPECT_EQ(odd.soundName, "");
    // A badge given as text yields its leading digits, so "12abc" gives 12, while "x" above has
    // none and gives 0.
    EXPECT_EQ(Parse(R"({"aps":{"badge":"12abc"}})").badge, 12);
    // A number beyond the int range is clamped to the largest int.
    EXPECT_EQ(Parse(R"({"aps":{"badge":1e300}})").badge, 2147483647);
    EXPECT_EQ(Parse(R"({"aps":{"alert":{"body":3,"show-view":"no"}}})").hasAction, 1);

    // Nesting 10000 levels deep must be refused with a reason, both at the top level and below
    // aps.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    const std::string deepObject = "{\"aps\":" + std::string(10000, '[') + std::string(10000, ']') + "}";
    // 8 << 20 is 8388608 characters, so this payload is well-formed JSON refused for its size.
    const std::string huge = "{\"k\":\"" + std::string(8 << 20, 'a') + "\"}";
    for (const std::string& payload :
         {std::string("not json"), std::string("[1,2]"), std::string("{\"a\":"), deep, deepObject, huge,
          std::string("{\"k\":\"\xff\"}"), std::string()})
    {
        RemoteNotificationRecord record;
        std::string reason;
        // The message shows 20 characters at most, since some payloads run to thousands or
        // millions.
        EXPECT_FALSE(ParseRemoteNotification(record, payload, &reason)) << payload.substr(0, 20);
        EXPECT_FALSE(reason.empty());
    }
}

class NotificationStoreTest : public ::testing::Test
{
protected:
    // Resetting before and after each test keeps entries from leaking in either direction.
    NotificationStoreTest() { ResetNotificationStore(); }
    ~NotificationStoreTest() override { ResetNotificationStore(); }
};

TEST_F(NotificationStoreTest, TheEntryPointsFillTheStoreInArrivalOrder)
{
    LogMessageCapture log;
    LocalNotification local;
    local.alertBody = "wake up";
    ReceiveLocalNotification(local);
    ReceiveRemoteNotification(R"({"aps":{"alert":"one"}})");
    // The refused payload is logged once and takes no slot, so "two" lands at index 1.
    ReceiveRemoteNotification("garbage");
    ReceiveRemoteNotification(R"({"aps":{"alert":"two"}})");
    ReceiveDeviceToken({1, 2, 3});
    // A later token replaces the earlier one whole.
    ReceiveDeviceToken({9});
    ReceiveRegistrationError(nullptr);
    ASSERT_EQ(GetLocalNotifications().size(), 1u);
    EXPECT_EQ(GetLocalNotifications()[0].alertBody, "wake up");
    ASSERT_EQ(GetRemoteNotifications().size(), 2u);
    EXPECT_EQ(GetRemoteNotifications()[1].alertBody, "two");
    EXPECT_EQ(log.CountContaining("Remote notification refused"), 1u);
    EXPECT_EQ(GetDeviceToken(), (std::vector<uint8_t>{9}));
    EXPECT_EQ(GetRegistrationError(), "unknown error");
    ReceiveRegistrationError("no network");
    EXPECT_EQ(GetRegistrationError(), "no network");
}

TEST(CalendarTables, HoldSevenOrElevenCalendarsByTheSystemVersion)
{
    const CalendarTables old = BuildCalendarTables("3.2");
    EXPECT_EQ(old.numbers.size(), 7u);
    // Seven calendars use the keys 0 to 6, so 7 is the first absent one.
    EXPECT_EQ(old.identifiers.count(7), 0u);
    const CalendarTables current = BuildCalendarTables("4.0");
    ASSERT_EQ(current.numbers.size(), 11u);
    EXPECT_EQ(current.identifiers.at(0), "NSGregorianCalendar");
    EXPECT_EQ(current.identifiers.at(10), "NSISO8601Calendar");
    EXPECT_EQ(current.numbersByIdentifier.at("NSPersianCalendar"), 8);
    // Compared as text, "10.1" would sort before "4.0" and get the shorter tables.
    EXPECT_EQ(BuildCalendarTables("10.1").numbers.size(), 11u) << "versions compare by number";
}
}  // namespace
