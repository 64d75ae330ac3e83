// Arbitrary bytes read as the achievement progress file, keyed, unkeyed and plain. Nothing may
// crash or throw; what reads must write and read back to the same entries; the first input byte
// picks the form (bit 0: plain, bit 1: no digest key).

#include <cstdint>
#include <cstdlib>
#include <string>

#include "Game/Services/AchievementProgressFile.h"
#include "Platform/Managed/Text/Encoding.h"

namespace
{
using Game::AchievementProgress;
using Game::AchievementProgressFile;
using managed::Ref;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

bool SameEntries(const Ref<AchievementProgressFile::ProgressTable>& a, const Ref<AchievementProgressFile::ProgressTable>& b)
{
    if (a->get_Count() != b->get_Count())
        return false;
    for (const auto& [id, value] : *a)
    {
        AchievementProgress other;
        if (!b->TryGetValue(id, other) || other.Completed != value.Completed || other.Announced != value.Announced)
            return false;
        if (!(other.Percent == value.Percent) && !(other.Percent != other.Percent && value.Percent != value.Percent))
            return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static Ref<Game::SaveFileCipher> cipher = managed::New<Game::SaveFileCipher>(managed::String::FromUtf8("fuzz"));
    Ref<AchievementProgressFile> file = managed::New<AchievementProgressFile>();
    file->Encrypted = (data[0] & 1) == 0;
    file->Cipher = cipher;
    file->DigestKey = (data[0] & 2) == 0 ? managed::NewByteArray("fuzz key") : nullptr;
    Ref<managed::ByteArray> bytes = managed::NewByteArray(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::string error;
    bool olderForm = false;
    Ref<AchievementProgressFile::ProgressTable> read = file->ReadFileBytes(bytes, error, olderForm);
    Check(read || !error.empty());
    if (!read)
        return 0;
    Ref<managed::ByteArray> written = file->FileBytes(read);
    std::string againError;
    bool againOlder = false;
    Ref<AchievementProgressFile::ProgressTable> again = file->ReadFileBytes(written, againError, againOlder);
    Check(again && !againOlder);
    Check(SameEntries(read, again));
    return 0;
}
