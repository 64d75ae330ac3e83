#pragma once
// AchievementProgressFile: the bytes of the achievement progress file. The plain form is an XML
// document with one element per achievement (id, percent, completed, announced); the file holds
// the 20-byte digest of the ciphertext, keyed with this installation's key (HMAC-SHA1), then the
// ciphertext of the document under the save files' cipher. The older form's digest was the plain
// SHA-1 of the ciphertext; it is still read, and said so.
#include <string>

#include "Game/Utility/SaveFileCipher.h"
#include "Platform/Managed/Collections/Dictionary.h"

namespace Game
{
struct AchievementProgress
{
    MANAGED_VALUE_TYPE(AchievementProgress)
    double Percent = 0;
    bool Completed = false;
    bool Announced = false;
    AchievementProgress() = default;
    AchievementProgress(double percent, bool completed, bool announced)
        : Percent(percent), Completed(completed), Announced(announced)
    {
    }
};

class AchievementProgressFile final : public managed::Object
{
    MANAGED_CLASS(AchievementProgressFile, managed::Object)
public:
    using ProgressTable = managed::Dictionary<managed::Ref<managed::String>, AchievementProgress>;

    bool Encrypted = true;
    managed::Ref<SaveFileCipher> Cipher;
    // Null: the unkeyed digest of the older form.
    managed::Ref<managed::ByteArray> DigestKey;

    managed::Ref<managed::ByteArray> FileBytes(const managed::Ref<ProgressTable>& entries);
    // Null when the bytes do not read whole, with the reason in `error`; `olderForm` tells a file
    // whose digest is the older, unkeyed one.
    managed::Ref<ProgressTable> ReadFileBytes(const managed::Ref<managed::ByteArray>& bytes, std::string& error,
                                              bool& olderForm);

private:
    managed::Ref<managed::ByteArray> Digest(const managed::Ref<managed::ByteArray>& bytes, int32_t offset, bool keyed);
    managed::Ref<ProgressTable> ParseDocument(const managed::Ref<managed::ByteArray>& document);
};
}  // namespace Game
