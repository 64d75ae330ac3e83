/*
 * Turns answers of the player services into script-level records by walking the record class's own
 * instance fields. Each Make function finds its class among the common script classes, creates a
 * boxed object or an array, and lets a GameCenterRecordWriter fill the bare value behind the
 * header. The order of the writer calls is the contract: it must match the field order of the
 * script class, kind by kind. A misfit stops the writing at that field, and the record is still
 * handed back with what was written before it.
 */
#include "Classes/GameCenterRecords.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "Platform/Managed/Managed.h"
#include "Platform/PlayerServices/ServiceLog.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace gamecenterrecords_detail
{
// Field offsets count from the start of a boxed object, header included, while the writer works on
// the bare value, so this size is added in BoxedData and taken off again in Next.
constexpr uint32_t kHeaderSize = sizeof(managed::Object);

// Null until a Mono manager is loaded; the Make functions then answer with a null reference.
const CommonScriptingClasses* Common() { return HasLoadedMonoManager() ? &GetCommonScriptingClasses() : nullptr; }

void LogMisfitOnce(managed::Class* klass)
{
    // One flag serves all record classes: after the first misfit, a misfit of another class is not
    // logged either.
    static bool s_Logged = false;
    if (s_Logged)
        return;
    s_Logged = true;
    ErrorString(std::string("Game Center: the script record ") + (klass != nullptr ? klass->GetName() : "(none)") +
                " does not have the fields the platform fills");
}

bool FillScore(managed::Class* klass, void* data, const playerservices::Score& score)
{
    GameCenterRecordWriter writer(klass, data);
    // The 64-bit score fills two Int32 fields, low half first: 4294967301 (2^32 + 5) is written as
    // 5 and then 1. The unsigned copy keeps the bit pattern of a negative score, so -1 is written
    // as -1 and -1.
    const uint64_t value = static_cast<uint64_t>(score.value);
    writer.Text(score.category)
        .Int(static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFFu)))
        .Int(static_cast<int32_t>(static_cast<uint32_t>(value >> 32)))
        .Int(SecondsSince1970(score.date))
        .Text(score.formattedValue)
        .Text(score.playerID)
        .Int(score.rank);
    return writer.IsComplete();
}

bool FillAchievement(managed::Class* klass, void* data, const playerservices::Achievement& achievement)
{
    GameCenterRecordWriter writer(klass, data);
    // Both flags go out as Int32, so the class must declare them as 32-bit integers; a boolean
    // field there would count as a misfit.
    writer.Text(achievement.identifier)
        .Double(achievement.percentComplete)
        .Int(achievement.IsCompleted() ? 1 : 0)
        .Int(achievement.hidden ? 1 : 0)
        .Int(SecondsSince1970(achievement.lastReportedDate));
    return writer.IsComplete();
}

managed::Ref<managed::Object> NewBoxed(managed::Class* klass)
{
    return klass != nullptr ? ScriptingObjectNew(klass) : managed::Ref<managed::Object>();
}

// Rule out a null reference before calling: null plus the header size is no longer null, and the
// writer's own null check would let it through.
void* BoxedData(const managed::Ref<managed::Object>& boxed) { return reinterpret_cast<char*>(boxed.Get()) + kHeaderSize; }

void* Element(const managed::Ref<managed::ArrayBase>& array, managed::Class* klass, size_t index)
{
    // The stride is the bare value size, since elements of a value type lie in the array without
    // headers; the result can go to the writer just like BoxedData's.
    return ScriptingArrayElementPtr(array.Get(), static_cast<int>(index), static_cast<int>(klass->GetValueSize()));
}
}  // namespace gamecenterrecords_detail

using namespace gamecenterrecords_detail;

// A null class or null data makes the writer unfit from the start: each write then does nothing
// and IsComplete is false. Static fields are left out because they have no place inside a value.
GameCenterRecordWriter::GameCenterRecordWriter(managed::Class* klass, void* data)
    : m_Data(data), m_Fits(klass != nullptr && data != nullptr)
{
    if (!m_Fits)
        return;
    for (const managed::Field* field : klass->GetFields())
        if (!field->IsStatic())
            m_Fields.push_back(field);
}

void* GameCenterRecordWriter::Next(int typeCode)
{
    if (!m_Fits)
        return nullptr;
    // Running out of fields and meeting another kind are treated alike. Clearing m_Fits is final,
    // so the rest of a call chain falls through without writing into a later field that happens to
    // match.
    if (m_Next >= m_Fields.size() || static_cast<int>(m_Fields[m_Next]->type->code) != typeCode)
    {
        m_Fits = false;
        return nullptr;
    }
    const managed::Field* field = m_Fields[m_Next++];
    // With a 16-byte header, for example, a field at offset 24 lies 8 bytes into the bare value.
    return static_cast<char*>(m_Data) + (field->offset - kHeaderSize);
}

GameCenterRecordWriter& GameCenterRecordWriter::Text(const std::string& utf8)
{
    // The temporary reference to the new string lasts until the end of the statement, so the
    // string is still held while it is stored.
    if (void* slot = Next(static_cast<int>(managed::TypeCode::String)))
        ScriptingSetReferenceField(slot, PlatformString(utf8).Get());
    return *this;
}

GameCenterRecordWriter& GameCenterRecordWriter::Int(int32_t value)
{
    if (void* slot = Next(static_cast<int>(managed::TypeCode::Int32)))
        *static_cast<int32_t*>(slot) = value;
    return *this;
}

GameCenterRecordWriter& GameCenterRecordWriter::Double(double value)
{
    if (void* slot = Next(static_cast<int>(managed::TypeCode::Double)))
        *static_cast<double*>(slot) = value;
    return *this;
}

GameCenterRecordWriter& GameCenterRecordWriter::Object(managed::Object* object)
{
    // A null object still uses up its field, which keeps the following writes in step.
    if (void* slot = Next(static_cast<int>(managed::TypeCode::Class)))
        ScriptingSetReferenceField(slot, object);
    return *this;
}

// Writing too little fails as well: a class with one more field than was written leaves m_Next
// short of the field count.
bool GameCenterRecordWriter::IsComplete() const { return m_Fits && m_Next == m_Fields.size(); }

managed::Ref<managed::String> PlatformString(const std::string& utf8)
{
    return CreateScriptingString(playerservices::IsUtf8(utf8) ? utf8 : std::string());
}

int32_t SecondsSince1970(double seconds)
{
    // NaN must go first: it fails both comparisons below and would reach the cast, which is
    // undefined for it. The range checks guard the cast in the same way: 4e9 gives 2147483647, and
    // -1.5 passes through and gives -1.
    if (std::isnan(seconds))
        return 0;
    if (seconds >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (seconds <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(seconds);
}

std::string DescribeDate(double seconds)
{
    // Going through the 32-bit range keeps the year between 1901 and 2038, so the text is 25
    // characters and fits the buffer. The zone can be written literally because gmtime_r breaks
    // the time down in UTC.
    const std::time_t time = static_cast<std::time_t>(SecondsSince1970(seconds));
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[40];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S +0000", &parts);
    return text;
}

managed::Ref<managed::Object> MakeUserProfileData(const playerservices::Player& player, managed::Object* image)
{
    managed::Class* klass = Common() != nullptr ? Common()->gcUserProfileData : nullptr;
    managed::Ref<managed::Object> boxed = NewBoxed(klass);
    if (boxed.IsNull())
        return boxed;
    GameCenterRecordWriter writer(klass, BoxedData(boxed));
    writer.Text(player.alias).Text(player.playerID).Int(player.isFriend ? 1 : 0).Object(image);
    if (!writer.IsComplete())
        LogMisfitOnce(klass);
    return boxed;
}

managed::Ref<managed::Object> MakeAchievementDescriptionData(const playerservices::AchievementDescription& description)
{
    managed::Class* klass = Common() != nullptr ? Common()->gcAchievementDescriptionData : nullptr;
    managed::Ref<managed::Object> boxed = NewBoxed(klass);
    if (boxed.IsNull())
        return boxed;
    GameCenterRecordWriter writer(klass, BoxedData(boxed));
    // The null reference holds the place of the third field. Without it the next Text would meet a
    // reference field of another kind and the rest of the record would stay unwritten.
    writer.Text(description.identifier)
        .Text(description.title)
        .Object(nullptr)
        .Text(description.achievedDescription)
        .Text(description.unachievedDescription)
        .Int(description.hidden ? 1 : 0)
        .Int(description.maximumPoints);
    if (!writer.IsComplete())
        LogMisfitOnce(klass);
    return boxed;
}

managed::Ref<managed::Object> MakeScoreData(const playerservices::Score& score)
{
    managed::Class* klass = Common() != nullptr ? Common()->gcScoreData : nullptr;
    managed::Ref<managed::Object> boxed = NewBoxed(klass);
    // The null test has to come first, as BoxedData may only be asked about an object that exists.
    if (!boxed.IsNull() && !FillScore(klass, BoxedData(boxed), score))
        LogMisfitOnce(klass);
    return boxed;
}

managed::Ref<managed::ArrayBase> MakeAchievementDataArray(const std::vector<playerservices::Achievement>& achievements)
{
    managed::Class* klass = Common() != nullptr ? Common()->gcAchievementData : nullptr;
    // A missing class gives a null reference, while an empty list still asks for an array of
    // length 0.
    if (klass == nullptr)
        return {};
    managed::Ref<managed::ArrayBase> array = CreateScriptingArray(klass, 0, static_cast<int>(achievements.size()));
    for (size_t i = 0; !array.IsNull() && i < achievements.size(); ++i)
        if (!FillAchievement(klass, Element(array, klass, i), achievements[i]))
            LogMisfitOnce(klass);
    return array;
}

managed::Ref<managed::ArrayBase> MakeScoreDataArray(const std::vector<playerservices::Score>& scores, size_t count)
{
    managed::Class* klass = Common() != nullptr ? Common()->gcScoreData : nullptr;
    // The array length is an int, so a larger count is refused before the cast could change it.
    if (klass == nullptr || count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return {};
    managed::Ref<managed::ArrayBase> array = CreateScriptingArray(klass, 0, static_cast<int>(count));
    // The shorter of the two lengths ends the loop. With 3 scores and a count of 5, elements 3 and
    // 4 stay as the array was created; with 5 scores and a count of 3, the last two scores are
    // dropped.
    for (size_t i = 0; !array.IsNull() && i < scores.size() && i < count; ++i)
        if (!FillScore(klass, Element(array, klass, i), scores[i]))
            LogMisfitOnce(klass);
    return array;
}
