#pragma once
// SecondaryXmlStore: the player's achievement progress on this device (highest percent, completed,
// announced by the game's own pop-up), independent of the platform service, and the table of
// achievement definitions with their thresholds. The progress lives in its own XML file, enciphered
// with the save files' cipher behind a digest keyed with this installation's key, so that a copied
// or edited file is refused. Every change is written at once through a temporary file renamed over
// the old one, under a lock file beside it ("<file>.lock") and merged with what is on disk then, so
// that two copies of the game sharing the file keep both their progress (per entry the highest
// percent, and completed or announced once either copy says so); a save that cannot take the lock
// within the store wait throws as other write failures do, its entries waiting in memory for the
// next save. The store's own saves (a set entry, opening, a pause) catch the failure and tell it
// once (SaveFailureNotice), so the game plays on and the next save that goes through writes
// everything held. Opening clears the temporary files killed writes left; a file that does not read
// whole is reported, set aside under its own name with ".unreadable" and a unique ending added
// (files::SetAside), and replaced by all-zero entries. Files of the older form (an unkeyed digest)
// are read once and written again in the keyed form. Main thread only.
#include <string>

#include "Game/Framework/SingletonBehaviour.h"
#include "Game/Services/AchievementProgressFile.h"
#include "Game/Utility/SaveFailureNotice.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/List.h"

namespace Game
{
class AchievementDefinition final : public managed::Object
{
    MANAGED_CLASS(AchievementDefinition, managed::Object)
public:
    managed::Ref<managed::String> Id;
    // What the screens that list achievements show for it; the store does not read it.
    managed::Ref<managed::Object> Entry;
    // The icon the achievement pop-up shows: a sprite of the icon sheet or a texture resource.
    managed::Ref<managed::String> IconName;
    double Threshold = 0;
    double DebugThreshold = 0;
};

class SecondaryXmlStore : public SingletonBehaviour<SecondaryXmlStore>
{
    MANAGED_CLASS(SecondaryXmlStore, SingletonBehaviour<SecondaryXmlStore>)
public:
    using ProgressTable = AchievementProgressFile::ProgressTable;
    using Snapshot = managed::Dictionary<managed::Ref<managed::String>, double>;
    using DefinitionList = managed::List<managed::Ref<AchievementDefinition>>;
    using DefinitionTable = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<AchievementDefinition>>;

    static constexpr const char* kFileName = "/achievements.dat";
    static constexpr const char* kMissingPrefix = "No achievement definition for ";
    static constexpr const char* kKeyAccount = "achievements.digest";
    static constexpr const char* kUnreadableSuffix = ".unreadable";
    static constexpr const char* kLockSuffix = ".lock";

    bool DefinitionsIndexed = false;
    managed::Ref<managed::String> FilePath;
    bool Encrypted = false;
    // The file's form: its cipher and digest key.
    managed::Ref<AchievementProgressFile> Format;
    managed::Ref<ProgressTable> Progress;
    managed::Ref<DefinitionList> Definitions;
    managed::Ref<DefinitionTable> DefinitionsById;
    // The digest's key (this installation's), when set before Open; else the keychain's.
    managed::Ref<managed::ByteArray> DigestKey;
    // Tells a failed save once, until one goes through (C++ state that script code does not see).
    SaveFailureNotice SaveNotice{"the achievement progress"};

    void Construct();

    managed::Ref<managed::String> get_FilePath() { return FilePath; }
    void set_FilePath(managed::Ref<managed::String> value) { FilePath = std::move(value); }
    managed::Ref<DefinitionTable> get_DefinitionsById() { return DefinitionsById; }

    // Stores the value (replacing any earlier one) and writes the file (once opened); a write that
    // fails is told, not thrown.
    void SetEntry(managed::Ref<managed::String> id, AchievementProgress value);
    // All zero for an id never stored; nothing is added.
    AchievementProgress DictionaryLookupOrDefault(managed::Ref<managed::String> id);
    managed::Ref<Snapshot> GetProgressSnapshot();
    // The debug threshold in a debug build, else the release one, truncated; MissingKeyException for
    // an id without a definition.
    int32_t GetThreshold(managed::Ref<managed::String> id);
    void IndexDefinitions();
    // Write errors reach the caller; the old file stays whole on any failure.
    void Save();
    // False, with the reason logged, when there is no file or it does not read whole; the entries in
    // memory are then unchanged.
    bool Load();
    // Opens the store on its file (the application's persistent data folder in the game).
    void Open(managed::Ref<managed::String> path);
    void Awake();
    void OnApplicationPause(bool paused);

private:
    // Save, its failure told once instead of thrown.
    void SaveOrTell();
    void SeedZeroEntries();
    // The file's entries; null, with the reason, when it does not read whole.
    managed::Ref<ProgressTable> ReadFile(std::string& error, bool& olderForm);
    // Lays what the file holds now (when it reads whole) under the entries in memory.
    void MergeFromFile();
};
}  // namespace Game
