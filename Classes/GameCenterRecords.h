#pragma once
// The records Game Center hands to script code, filled field by field in their declaration order
// from what the player services answered: a player (GcUserProfileData), an achievement
// description, an achievement and a score. Each record class comes from the common script classes;
// a class whose fields do not have the kinds written is left unfilled and logged once. Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Managed/Ref.h"
#include "Platform/PlayerServices/PlayerRecords.h"

namespace managed
{
class ArrayBase;
class Class;
class Object;
class String;
struct Field;
}  // namespace managed

// Writes the fields of one value of a script-level value type, in order, each of the kind asked.
class GameCenterRecordWriter
{
public:
    // `data` is the bare value: a boxed record's contents or an array element.
    GameCenterRecordWriter(managed::Class* klass, void* data);

    // A text of the player services (empty when it is not UTF-8).
    GameCenterRecordWriter& Text(const std::string& utf8);
    GameCenterRecordWriter& Int(int32_t value);
    GameCenterRecordWriter& Double(double value);
    // A reference field (a texture); null leaves it null.
    GameCenterRecordWriter& Object(managed::Object* object);
    // Every field was written, each of its kind.
    bool IsComplete() const;

private:
    void* Next(int typeCode);

    void* m_Data;
    std::vector<const managed::Field*> m_Fields;
    size_t m_Next = 0;
    bool m_Fits;
};

// A script string of a text of the player services; the empty string for bytes that are not UTF-8.
managed::Ref<managed::String> PlatformString(const std::string& utf8);
// Seconds since 1970 as a whole number, truncated toward zero, kept within 32 bits (NaN: 0).
int32_t SecondsSince1970(double seconds);
// The date as the system log writes it ("1970-01-01 00:00:01 +0000").
std::string DescribeDate(double seconds);

// Boxed records; null without the record class.
managed::Ref<managed::Object> MakeUserProfileData(const playerservices::Player& player, managed::Object* image);
managed::Ref<managed::Object> MakeAchievementDescriptionData(const playerservices::AchievementDescription& description);
managed::Ref<managed::Object> MakeScoreData(const playerservices::Score& score);
// Arrays of records: one per achievement; `count` scores, of which the first `scores.size()` filled.
managed::Ref<managed::ArrayBase> MakeAchievementDataArray(const std::vector<playerservices::Achievement>& achievements);
managed::Ref<managed::ArrayBase> MakeScoreDataArray(const std::vector<playerservices::Score>& scores, size_t count);
