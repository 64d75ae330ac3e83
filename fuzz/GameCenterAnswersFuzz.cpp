// The player services' store file from arbitrary bytes (a text is refused, or read into contents
// that write out and read back unchanged), and arbitrary answers of the player services through
// the records Game Center hands to script code and their script-level conversions: texts that are
// no UTF-8, scores and dates of any value, NaN and huge dates, lists of any length, indices
// outside the lists, and pictures of any bytes. A crash, a sanitizer report or a record that does
// not carry what it was made from is a finding.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/GameCenterImages.h"
#include "Classes/GameCenterRecords.h"
#include "Platform/Managed/Managed.h"
#include "Platform/PlayerServices/PlayerStore.h"
#include "Platform/PlayerServices/ServiceLog.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Textures/TextureSystem.h"
#include "ScriptApi/Platform/AchievementInfo.h"
#include "ScriptApi/Platform/AchievementProgress.h"
#include "ScriptApi/Platform/GameCenterPlatform.h"
#include "ScriptApi/Platform/PlayerProfile.h"
#include "ScriptApi/Platform/ScoreEntry.h"
#include "ScriptApi/Platform/ScriptApiPlatform.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace gamecenteranswersfuzz
{
using managed::Ref;
using namespace ZelvoEngine::SocialPlatforms;
using namespace ZelvoEngine::SocialPlatforms::GameCenter;

// abort works in builds where assert is compiled out, and the fuzzer keeps the input that led to
// it.
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

class Reader
{
public:
    Reader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
    bool Empty() const { return m_Offset >= m_Size; }
    uint8_t Byte() { return m_Offset < m_Size ? m_Data[m_Offset++] : 0; }
    // Copies as many bytes as are left and leaves the rest of the value zero: an int64_t with 3
    // bytes left gets those 3 and 5 zeros. A double can take any bit pattern, NaN included.
    template <class T>
    T Value()
    {
        T value{};
        const size_t count = std::min(sizeof(T), m_Size - std::min(m_Offset, m_Size));
        std::memcpy(&value, m_Data + m_Offset, count);
        m_Offset += count;
        return value;
    }
    // At most 23 bytes of any value, so the text may hold NULs or broken UTF-8, which Carried
    // accounts for.
    std::string Text()
    {
        std::string text;
        for (size_t length = Byte() % 24; length > 0 && !Empty(); --length)
            text += static_cast<char>(Byte());
        return text;
    }
    // An index near a list of that length more often than anywhere.
    int32_t Index(int32_t length) { return Byte() % 2 == 0 ? static_cast<int32_t>(Byte() % 8) - 2 + length / 2 : Value<int32_t>(); }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

void Store(const uint8_t* data, size_t size)
{
    playerservices::StoreContents contents;
    std::string reason;
    if (!playerservices::ParseStoreText(std::string(reinterpret_cast<const char*>(data), size), contents, reason))
        return;
    playerservices::StoreContents again;
    // The written form must itself be accepted and give equal contents. Comparing contents rather
    // than text lets the input be laid out differently from what FormatStoreText writes.
    Check(playerservices::ParseStoreText(playerservices::FormatStoreText(contents), again, reason) && again == contents);
}

// A null string counts as empty, so a record may give either for a text that was not carried.
std::string Utf8(const Ref<managed::String>& text) { return text.IsNull() ? std::string() : text->ToUtf8(); }

// The text as a record carries it: up to its first NUL when it is UTF-8, else empty.
std::string Carried(const std::string& text)
{
    // Without a NUL, find gives npos and substr keeps the whole text; the bytes a, b, NUL, c
    // become "ab".
    return playerservices::IsUtf8(text) ? text.substr(0, text.find('\0')) : std::string();
}

// The value of a boxed struct lies right behind the object header. T must be the boxed type, as
// nothing checks it here, and the reference is valid while the box lives, so the callers copy the
// value at once.
template <class T>
T& Unboxed(const Ref<managed::Object>& boxed)
{
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(boxed.Get()) + sizeof(managed::Object));
}

void Player(Reader& reader)
{
    // Braces evaluate their parts from left to right, so the input bytes map to the fields in a
    // fixed order.
    playerservices::Player player{reader.Text(), reader.Text(), reader.Byte() % 2 == 0};
    Ref<managed::Object> boxed = MakeUserProfileData(player, nullptr);
    Check(!boxed.IsNull());
    GcUserProfileData data = Unboxed<GcUserProfileData>(boxed);
    Ref<PlayerProfile> profile = data.ToPlayerProfile();
    Check(Utf8(profile->get_alias()) == Carried(player.alias) && profile->get_isFriend() == player.isFriend);
    // The list has 0 to 5 entries and the index is not fitted to it: with length 2 the near choice
    // gives -1 to 6.
    Ref<RecordArray<PlayerProfile>> list = RecordArray<PlayerProfile>::New(reader.Byte() % 6);
    data.StoreInto(list, reader.Index(list->GetLength()));
    // The friends are static state of GameCenterPlatform. The argument runs from -3 to 8,
    // unrelated to the indices after it, so the two calls below may name a place that does not
    // exist.
    GameCenterPlatform::ClearFriends(static_cast<int32_t>(reader.Byte() % 12) - 3);
    GameCenterPlatform::SetFriends(data, reader.Index(4));
    GameCenterPlatform::SetFriendImage(nullptr, reader.Index(4));
}

playerservices::Score NewScore(Reader& reader)
{
    playerservices::Score score;
    score.category = reader.Text();
    score.value = reader.Value<int64_t>();
    score.date = reader.Value<double>();
    score.formattedValue = reader.Text();
    score.playerID = reader.Text();
    score.rank = reader.Value<int32_t>();
    return score;
}

void Score(Reader& reader)
{
    const playerservices::Score score = NewScore(reader);
    Ref<managed::Object> boxed = MakeScoreData(score);
    Check(!boxed.IsNull());
    GcScoreData data = Unboxed<GcScoreData>(boxed);
    Ref<ScoreEntry> entry = data.ToScoreEntry();
    Check(entry->get_value() == score.value && entry->get_rank() == score.rank);
    Check(Utf8(entry->get_category()) == Carried(score.category));
    // Ticks are 100 ns long, so 10000000 make a second: a date of 1.0 lies one second after the
    // epoch and gives 1. SecondsSince1970 is the yardstick because the raw double may be NaN or
    // far outside what a DateTime holds.
    const int64_t seconds = (entry->get_date().get_Ticks() - managed::DateTime::UnixEpochTicks) / 10000000;
    Check(seconds == SecondsSince1970(score.date));
    Check(!DescribeDate(score.date).empty());
}

void Lists(Reader& reader)
{
    std::vector<playerservices::Achievement> achievements(reader.Byte() % 6);
    for (playerservices::Achievement& achievement : achievements)
    {
        achievement.identifier = reader.Text();
        achievement.percentComplete = reader.Value<double>();
        achievement.hidden = reader.Byte() % 2 == 0;
        achievement.lastReportedDate = reader.Value<double>();
    }
    Ref<managed::ArrayBase> array = MakeAchievementDataArray(achievements);
    Check(!array.IsNull() && ScriptingArrayLength(array.Get()) == static_cast<int>(achievements.size()));
    auto* records = static_cast<managed::Array<GcAchievementData>*>(array.Get());
    for (int32_t i = 0; i < records->GetLength(); ++i)
    {
        Ref<AchievementProgress> progress = (*records)[i].ToAchievementProgress();
        Check(progress->get_isCompleted() == achievements[i].IsCompleted());
    }

    std::vector<playerservices::Score> scores(reader.Byte() % 4);
    for (playerservices::Score& score : scores)
        score = NewScore(reader);
    // The array may be asked for up to 2 entries more than there are scores: 3 scores and 2 extra
    // must give a length of 5.
    const size_t count = scores.size() + reader.Byte() % 3;
    Ref<managed::ArrayBase> scoreArray = MakeScoreDataArray(scores, count);
    Check(!scoreArray.IsNull() && ScriptingArrayLength(scoreArray.Get()) == static_cast<int>(count));
}

void Descriptions(Reader& reader)
{
    playerservices::AchievementDescription description{reader.Text(), reader.Text(), reader.Text(), reader.Text(),
                                                       reader.Byte() % 2 == 0, reader.Value<int32_t>()};
    Ref<managed::Object> boxed = MakeAchievementDescriptionData(description);
    Check(!boxed.IsNull());
    GcAchievementDescriptionData data = Unboxed<GcAchievementDescriptionData>(boxed);
    GameCenterPlatform::ClearAchievementDescriptions(static_cast<int32_t>(reader.Byte() % 12) - 3);
    GameCenterPlatform::SetAchievementDescription(data, reader.Index(4));
    GameCenterPlatform::SetAchievementDescriptionImage(nullptr, reader.Index(4));
    Check(data.ToAchievementInfo()->get_maximumPoints() == description.maximumPoints);
}

void Picture(Reader& reader)
{
    std::vector<uint8_t> bytes;
    // Up to 511 bytes. If the input ends here, the next Byte is 0, which is even, so a picture of
    // 16 bytes or more then gets the PNG header.
    for (size_t length = reader.Value<uint16_t>() % 512; length > 0 && !reader.Empty(); --length)
        bytes.push_back(reader.Byte());
    // Often a PNG signature and header, so that the decoder is reached.
    if (reader.Byte() % 2 == 0 && bytes.size() >= 16)
        std::memcpy(bytes.data(), "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Even bytes that are no picture must give a texture object, never null.
    Ref<managed::Object> image = CreateTextureFromPNG(bytes);
    Check(!image.IsNull());
    ::Object* texture = static_cast<::Object*>(ScriptingWrapperToCachedPtr(image.Get()));
    Check(texture != nullptr);
    // Removes the native texture, which would otherwise stay behind for up to 64 pictures per
    // input.
    DestroySingleObject(texture);
}

void Start()
{
    SetConsolePrintHook([](int, const char*, va_list) { return 0; });
    playerservices::SetLogFunction([](const char*) {});
    RegisterTextureClasses();
    StartScriptingEngineOnce();
    RegisterScriptApiPlatformClasses();
    RegisterScriptApiRenderingClasses();
    CreateScriptManager({"ZelvoEngine.dll"});
    RegisterScriptingCalls();
}
}  // namespace gamecenteranswersfuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace gamecenteranswersfuzz;
    static bool s_Started = (Start(), true);
    (void)s_Started;
    Store(data, size);
    // Starts again at byte 0: the bytes that served as the store text are now read as steps.
    Reader reader(data, size);
    // Each step takes at least its selector byte, so short inputs end the loop early; 64 bounds
    // the time for long ones.
    for (int step = 0; step < 64 && !reader.Empty(); ++step)
    {
        switch (reader.Byte() % 5)
        {
        case 0: Player(reader); break;
        case 1: Score(reader); break;
        case 2: Lists(reader); break;
        case 3: Descriptions(reader); break;
        default: Picture(reader); break;
        }
    }
    // Friends and achievement descriptions would otherwise carry over to the next input, and a
    // finding might not repeat from its input alone.
    GameCenterPlatform::ResetStaticState();
    return 0;
}
