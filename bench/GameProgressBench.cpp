// The game's progress against the same work done directly:
// - a 200-unit contraption saved (serialised, enciphered, written by temporary file and rename)
//   and loaded again, against the same document written and read with pugixml and enciphered with
//   libcrypto directly, put in place the same way;
// - IsLevelPlayable for every level of a catalogue of 6 episodes of 30 levels plus the collectible
//   total, against the same number of direct SaveFileStore::GetInt reads of the keys they read.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/DocumentStore.h"
#include "Game/Levels/LevelProgress.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/EpisodeSelection.h"
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/RuntimeType.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"

namespace
{
using managed::Ref;
using managed::String;

// Units are laid 20 to a row, so 200 of them fill x 0 to 19 and y 0 to 9 with no two in one cell.
// Both contraption benchmarks write this count and check it after reading back.
constexpr int kUnits = 200;
constexpr int kEpisodes = 6;
constexpr int kLevels = 30;

Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// The folder is made on the first call and its path kept in a static, so later calls cost no file
// system work and all the benchmarks share one place.
std::string Folder()
{
    static const std::string folder = [] {
        std::string path = (std::filesystem::temp_directory_path() / "gameprogressbench").string();
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// One routine for both directions: the context is told by a flag whether to encipher or decipher.
// AES-256-CBC reads 32 bytes of key and 16 of iv, so the caller's arrays must be at least that
// long.
std::string Crypt(const std::string& input, const unsigned char* key, const unsigned char* iv, bool encrypt)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(context, EVP_aes_256_cbc(), nullptr, key, iv, encrypt ? 1 : 0);
    // Padding adds 1 to 16 bytes when enciphering, so 16 spare bytes are enough: an input of 96
    // bytes becomes 112, and so does one of 100.
    std::string output(input.size() + 16, '\0');
    int length = 0;
    int tail = 0;
    EVP_CipherUpdate(context, reinterpret_cast<unsigned char*>(output.data()), &length,
                     reinterpret_cast<const unsigned char*>(input.data()), static_cast<int>(input.size()));
    // The final call must write behind what the update wrote. For 100 bytes the update gives 96
    // and this adds the last padded block of 16; when deciphering it takes the padding off
    // instead.
    EVP_CipherFinal_ex(context, reinterpret_cast<unsigned char*>(output.data()) + length, &tail);
    EVP_CIPHER_CTX_free(context);
    output.resize(static_cast<size_t>(length + tail));
    return output;
}

// The bytes go to a neighbouring temporary file first, so that the path holds either the old
// document or the whole new one, not a half-written one.
void WriteByRename(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // The stdio buffer has to reach the kernel before fsync, which writes out only what the kernel
    // already holds.
    std::fflush(file);
    ::fsync(::fileno(file));
    std::fclose(file);
    // Both names are in the same folder and so on one file system, where rename replaces the
    // target in a single step. It comes after the close, once the data is complete.
    std::rename(temporary.c_str(), path.c_str());
}

std::string ReadAll(const std::string& path)
{
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    char buffer[65536];
    size_t count = 0;
    // fread gives 0 at the end of the file, so an empty file yields an empty string. The last
    // chunk is usually shorter than the buffer, hence the append by count.
    while ((count = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, count);
    std::fclose(file);
    return bytes;
}
}  // namespace

static void BM_DocumentStoreSaveThenLoadContraption(benchmark::State& state)
{
    StartRenderingTestEngine();
    // The dataset is built once, outside the timed loop. Unit 47, for example, is at x 7, y 2,
    // with part type 1, rotation 7 and not flipped.
    Ref<Game::ContraptionDataset> dataset = managed::New<Game::ContraptionDataset>();
    for (int i = 0; i < kUnits; ++i)
        dataset->AddUnit(i % 20, i / 20, i % 46, i % 8, i % 3 == 0);
    const Ref<String> folder = S(Folder() + "/contraptions");
    int32_t read = 0;
    for (auto _ : state)
    {
        // The name stays the same, so each iteration replaces the document of the one before and
        // then reads back what it has just written.
        Game::DocumentStore::SaveContraptionAt(folder, S("1-1"), dataset);
        read = Game::DocumentStore::LoadContraptionAt(folder, S("1-1"))->GetUnits()->get_Count();
        benchmark::DoNotOptimize(read);
    }
    // The count left by the last iteration is compared; a document that lost units reports an
    // error instead of passing as a fast run.
    if (read != kUnits)
        state.SkipWithError("the contraption did not read back whole");
}
BENCHMARK(BM_DocumentStoreSaveThenLoadContraption)->Unit(benchmark::kMicrosecond);

static void BM_PugixmlAndLibcryptoSaveThenLoadContraption(benchmark::State& state)
{
    unsigned char key[32];
    unsigned char iv[16];
    // A fixed pattern whose largest byte is 31 * 7 = 217, so nothing wraps. The same key and iv
    // serve both directions, or the text would not come back.
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<unsigned char>(i * 7);
    for (int i = 0; i < 16; ++i)
        iv[i] = static_cast<unsigned char>(i * 3);
    const std::string path = Folder() + "/direct.contraption";
    size_t read = 0;
    for (auto _ : state)
    {
        // The tree is built anew in each iteration, so building it is part of the measured time.
        pugi::xml_document document;
        pugi::xml_node list = document.append_child("ContraptionDataset").append_child("ContraptionDatasetList");
        for (int i = 0; i < kUnits; ++i)
        {
            // The values follow the same formulas as the dataset of the other benchmark, so both
            // sides store the same units.
            pugi::xml_node unit = list.append_child("ContraptionDatasetUnit");
            unit.append_attribute("x") = i % 20;
            unit.append_attribute("y") = i / 20;
            unit.append_attribute("partType") = i % 46;
            unit.append_attribute("rot") = i % 8;
            unit.append_attribute("flipped") = i % 3 == 0;
        }
        std::ostringstream text;
        document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
        WriteByRename(path, Crypt(text.str(), key, iv, true));

        const std::string plain = Crypt(ReadAll(path), key, iv, false);
        pugi::xml_document loaded;
        // load_buffer parses a copy of its own, so the deciphered text stays unchanged.
        loaded.load_buffer(plain.data(), plain.size());
        // The attributes are turned into typed fields, so that the time includes parsing the
        // numbers and not just walking the tree.
        struct Unit
        {
            int x, y, partType, rot;
            bool flipped;
        };
        std::vector<Unit> units;
        // A missing node gives an empty range rather than a failure; a document that did not parse
        // therefore ends with too few units and is caught by the check after the loop.
        for (pugi::xml_node unit : loaded.child("ContraptionDataset").child("ContraptionDatasetList").children())
            units.push_back({unit.attribute("x").as_int(), unit.attribute("y").as_int(),
                             unit.attribute("partType").as_int(), unit.attribute("rot").as_int(),
                             unit.attribute("flipped").as_bool()});
        read = units.size();
        benchmark::DoNotOptimize(read);
    }
    if (read != kUnits)
        state.SkipWithError("the document did not read back whole");
}
BENCHMARK(BM_PugixmlAndLibcryptoSaveThenLoadContraption)->Unit(benchmark::kMicrosecond);

namespace
{
// A catalogue of 6 episodes of 30 levels, every level completed with 2 collectibles, and the keys
// the rules read, in the order they read them.
std::vector<Ref<String>>& CatalogueKeys()
{
    // Filled by the initialiser of s_Ready below, which runs once however many benchmarks ask. The
    // vector is declared first so that it exists when that initialiser appends to it.
    static std::vector<Ref<String>> keys;
    static const bool s_Ready = [] {
        StartRenderingTestEngine();
        // The store is opened before the loops, which write completions and collectible counts
        // through it.
        Game::ProgressStore::OpenStore(S(Folder() + "/progress.dat"));
        Ref<Game::GameDataRegistry> data = managed::Cast<Game::GameDataRegistry>(
            ZelvoEngine::ScriptableObject::CreateInstance(managed::TypeObjectOf<Game::GameDataRegistry>()));
        data->episodes = managed::New<Game::GameDataRegistry::Episodes>();
        // The sandbox sets and extra levels stay empty, so the collectible total comes from the
        // episodes alone: 6 * 30 * 2 = 360.
        data->sandboxSets = managed::New<Game::GameDataRegistry::LevelSets>();
        data->extraLevels = managed::New<Game::GameDataRegistry::ExtraLevels>();
        for (int e = 0; e < kEpisodes; ++e)
        {
            Ref<Game::LevelList> episode = managed::New<Game::LevelList>();
            for (int i = 0; i < kLevels; ++i)
            {
                // Names count from zero, "0-0" to "5-29". The key loops below rebuild them by the
                // same formula, and a difference would make the direct reads miss their entries.
                Ref<String> name = S(std::to_string(e) + "-" + std::to_string(i));
                episode->content->Add(managed::New<Game::LevelInfo>(name));
                Game::ProgressStore::MarkLevelCompleted(name);
                Game::ProgressStore::Store->SetInt(Game::ProgressStore::CollectibleCountKey(name), 2);
            }
            // One requirement for each five levels, 6 to an episode. Four regular levels with 2
            // collectibles each give exactly the 8 asked for, so the bonus levels come out
            // playable.
            for (int g = 0; g < kLevels / 5; ++g)
                episode->collectibleRequirements->Add(8);
            data->episodes->Add(episode);
        }
        // The rules are called with indices alone, so the catalogue is published through the two
        // static instances before any of them runs.
        Ref<Game::LevelContext> context = managed::New<Game::LevelContext>();
        context->gameData = data;
        Game::LevelContext::instance = context;
        Ref<Game::ProgressStore> store = managed::New<Game::ProgressStore>();
        store->gameData = data;
        Game::ProgressStore::Instance = store;
        // The rules: a regular level reads the completion of the one before it, a bonus level the
        // collectibles of its four; the total reads every level's collectibles.
        for (int e = 0; e < kEpisodes; ++e)
            for (int i = 1; i < kLevels; ++i)
            {
                // A bonus level at index 9 would add the keys of levels 8, 7, 6 and 5. Level 0
                // adds none, as the loop starts at 1.
                if (Game::LevelProgress::IsBonusLevel(e, i))
                    for (int k = 1; k <= 4; ++k)
                        keys.push_back(Game::ProgressStore::CollectibleCountKey(S(std::to_string(e) + "-" + std::to_string(i - k))));
                else
                    keys.push_back(Game::ProgressStore::LevelCompletedKey(
                        S(std::to_string(e) + "-" + std::to_string(Game::LevelProgress::GetPreviousRegularLevel(i)))));
            }
        for (int e = 0; e < kEpisodes; ++e)
            for (int i = 0; i < kLevels; ++i)
                keys.push_back(Game::ProgressStore::CollectibleCountKey(S(std::to_string(e) + "-" + std::to_string(i))));
        return true;
    }();
    (void)s_Ready;
    return keys;
}
}  // namespace

static void BM_LevelRulesOverTheCatalogue(benchmark::State& state)
{
    // Called for its set-up; the keys themselves are not used here.
    CatalogueKeys();
    int playable = 0;
    int32_t total = 0;
    for (auto _ : state)
    {
        // Reset in each iteration, or the count would grow past the 180 that the check expects.
        playable = 0;
        for (int e = 0; e < kEpisodes; ++e)
            for (int i = 0; i < kLevels; ++i)
                playable += Game::LevelProgress::IsLevelPlayable(e, i) ? 1 : 0;
        total = Game::ProgressStore::GetTotalCollectiblesFound();
        benchmark::DoNotOptimize(playable);
        benchmark::DoNotOptimize(total);
    }
    if (playable != kEpisodes * kLevels || total != 2 * kEpisodes * kLevels)
        state.SkipWithError("the rules did not answer as set up");
}
BENCHMARK(BM_LevelRulesOverTheCatalogue)->Unit(benchmark::kMicrosecond);

static void BM_DirectSaveFileStoreReads(benchmark::State& state)
{
    // The keys are made before timing starts, so the loop measures the reads and not the building
    // of strings.
    const std::vector<Ref<String>>& keys = CatalogueKeys();
    int64_t sum = 0;
    for (auto _ : state)
    {
        sum = 0;
        // Summing uses each value read, so the reads cannot be dropped as dead work.
        for (const Ref<String>& key : keys)
            sum += Game::ProgressStore::Store->GetInt(key, 0);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["reads"] = static_cast<double>(keys.size());
}
BENCHMARK(BM_DirectSaveFileStoreReads)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
