// Loading an achievement progress file of 200 entries against decrypting and parsing the same
// bytes with the cipher and the XML reader directly (aim: at most 1.5 times as long). Both sides
// read the file from disk; they alternate in one loop (bench/AlternatingPair.h).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "Game/Services/AchievementProgressFile.h"
#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/Text/Encoding.h"
#include "Platform/Managed/Xml/XmlDocument.h"
#include "Platform/Managed/Xml/XmlNode.h"
#include "bench/AlternatingPair.h"

namespace
{
using Game::AchievementProgressFile;
using managed::Ref;
using managed::String;

constexpr int kEntries = 200;

void BM_LoadAchievementFileAgainstDecryptAndParse(benchmark::State& state)
{
    Ref<AchievementProgressFile> file = managed::New<AchievementProgressFile>();
    // The cipher and the digest key go in before FileBytes writes the file, and the same object
    // reads it back, so both directions use the same keys.
    file->Cipher = managed::New<Game::SaveFileCipher>(String::FromUtf8("bench"));
    file->DigestKey = managed::NewByteArray("bench key");
    Ref<AchievementProgressFile::ProgressTable> entries = managed::New<AchievementProgressFile::ProgressTable>();
    // The entries differ in value and flags: number 15 gets 7.5 with both flags true, number 9
    // gets 4.5 with only the first.
    for (int i = 0; i < kEntries; ++i)
        entries->set_Item(String::FromUtf8("achievement_" + std::to_string(i)), Game::AchievementProgress(i * 0.5, i % 3 == 0, i % 5 == 0));
    const std::string path = (std::filesystem::temp_directory_path() / "achievementfilebench.dat").string();
    const Ref<String> filePath = String::FromUtf8(path);
    managed::File::WriteAllBytes(filePath, file->FileBytes(entries));

    int32_t loaded = 0;
    int32_t parsed = 0;
    const alternatingpair::SideTimes times = alternatingpair::TimeAlternating(
        state,
        [&] {
            std::string error;
            bool olderForm = false;
            Ref<AchievementProgressFile::ProgressTable> read = file->ReadFileBytes(managed::File::ReadAllBytes(filePath), error, olderForm);
            // A refused file gives -1, which can never equal kEntries, so the check after the loop
            // catches it.
            loaded = read ? read->get_Count() : -1;
        },
        [&] {
            Ref<managed::ByteArray> bytes = managed::File::ReadAllBytes(filePath);
            Ref<managed::XmlDocument> xml = managed::New<managed::XmlDocument>();
            xml->Load(file->Cipher->Decrypt(bytes, Game::SaveFileCipher::kDigestSize));
            // Counting the root's child elements expects one element per entry.
            parsed = xml->get_DocumentElement()->GetChildElements()->GetLength();
        });
    std::filesystem::remove(path);
    // Only the last iteration's counts are left here; the file is already removed, whichever way
    // the check goes.
    if (loaded != kEntries || parsed != kEntries)
        state.SkipWithError("the file did not read whole");
    // The side times are seconds per iteration, so 0.0003 shows as 300. A ratio above 1 means the
    // game's loader is the slower side.
    state.counters["load_us"] = times.first * 1e6;
    state.counters["decrypt_parse_us"] = times.second * 1e6;
    state.counters["ratio"] = times.first / times.second;
}
// Manual time is needed because TimeAlternating reports the sum of both sides as the iteration
// time; the counters tell them apart.
BENCHMARK(BM_LoadAchievementFileAgainstDecryptAndParse)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
