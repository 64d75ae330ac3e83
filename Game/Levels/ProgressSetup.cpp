// ProgressStore's first-run defaults and the upgrade of data written by older versions of the game,
// run once at start-up after the save file is loaded.
#include "Game/Framework/GameConfig.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/LevelProgress.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/SaveFileStoreHost.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/Boxing.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/Debug.h"

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{

void UpgradeFromVersion1()
{
    // Just the digits 1 to 4 are handled, each with its own keys, so a save holding some of them
    // upgrades those and passes over the rest.
    for (int32_t i = 1; i <= 4; ++i)
    {
        Ref<String> digit = managed::Int32::ToString(i);
        Ref<String> oldOpenKey = ProgressKeys::KeyText(ProgressKeys::kSetOpenPrefix) + digit;
        if (ProgressStore::Store->GetBool(oldOpenKey, false))
        {
            // The flag is written under its new key before the old one is deleted. A false or
            // missing flag is not moved, as it would read as false under the new key anyway.
            ProgressStore::Store->SetBool(ProgressKeys::KeyText(ProgressKeys::kMovedOpenPrefix) + digit, true);
            ProgressStore::Store->DeleteKey(oldOpenKey);
        }
        if (ProgressStore::GetNotice(ProgressKeys::KeyText(ProgressKeys::kLegacyNoticeName) + digit) == 1)
        {
            ProgressStore::SetNotice(ProgressKeys::KeyText(ProgressKeys::kCurrentNoticeName) + digit, 1);
            ProgressStore::Store->DeleteKey(ProgressKeys::KeyText(ProgressKeys::kLegacyNoticeKey) + digit);
        }
    }
}

// A bool true under the key becomes int 1; false, an int already there or no key stay as they are.
void ConvertObjective(const Ref<String>& key)
{
    // The stored object itself is examined, because its class tells an old bool from an int that
    // is already converted.
    Ref<managed::Object> value;
    if (!ProgressStore::Store->entries->TryGetValue(key, value) || value.IsNull() ||
        value->GetClass() != managed::ClassOf<bool>() || !managed::Unbox<bool>(value.Get()))
        return;
    ProgressStore::Store->DeleteKey(key);
    // 1 is the state for achieved without distinction, the most an old true can say.
    ProgressStore::Store->SetInt(key, 1);
}

void ConvertLevelObjectives(const Ref<String>& level)
{
    for (int32_t n = 1; n <= 2; ++n)
        ConvertObjective(ProgressStore::ObjectiveKey(level, n));
}

// Objectives 1 and 2 of every level were bools before version 5. True when every level was seen.
bool ConvertObjectives()
{
    try
    {
        // Stops at the first episode that is not valid, and after episode 5 at the latest.
        for (int32_t e = 0; e <= 5 && LevelProgress::IsValidEpisode(e); ++e)
        {
            Ref<LevelProgress::Names> names = LevelProgress::GetLevelNames(e);
            for (int32_t i = 0; i < names->get_Count(); ++i)
                ConvertLevelObjectives((*names)[i]);
        }
        // Set-up runs before anything in it has needed the selector, so it is created here if
        // absent and then kept in the shared static.
        if (!ProgressStore::LevelNameSelector)
            ProgressStore::LevelNameSelector = ProgressStore::NameSelector::FromFunction(&ProgressStore::GetLevelEntryName);
        Ref<GameDataRegistry::ExtraLevels> extra = LevelContext::GetGameData()->get_ExtraLevels();
        for (int32_t i = 0; i < extra->get_Count(); ++i)
            ConvertLevelObjectives(ProgressStore::LevelNameSelector->Invoke((*extra)[i]));
        return true;
    }
    catch (const managed::ManagedException& error)
    {
        // The version stays at 4, so the next start tries again; nothing converted so far is lost.
        ZelvoEngine::Debug::LogError(String::FromUtf8("The objectives of the save data were not converted: " +
                                                      error.GetException()->get_Message()->ToUtf8()));
        return false;
    }
}

// The version lies in the same local store as the records it describes, so a save of the store
// writes them together.
void WriteVersion(int32_t version)
{
    ProgressStore::SetInt(ProgressKeys::KeyText(ProgressKeys::kDataVersionKey), version, ProgressStore::LocalStore);
}
}  // namespace

// Defaults come before the upgrade. New data has no version record, reads as version 1 and so
// passes through the upgrade steps as well.
void ProgressStore::SetUpData()
{
    if (!GetBool(ProgressKeys::KeyText(ProgressKeys::kFirstRunKey), false, LocalStore, nullptr))
        WriteFirstRunDefaults();
    UpgradeData();
}

// Each set is tested on its own before it is written, so progress that exists without the
// first-run flag keeps its sets and notices. The flag is written after the defaults it stands for.
void ProgressStore::WriteFirstRunDefaults()
{
    if (!IsLevelSetAvailable(ProgressKeys::KeyText(ProgressKeys::kDefaultSetName)))
    {
        SetLevelSetAvailable(ProgressKeys::KeyText(ProgressKeys::kDefaultSetName), true);
        SetNotice(ProgressKeys::KeyText(ProgressKeys::kDefaultSetNoticeName), 1);
    }
    if (!IsLevelSetOpen(ProgressKeys::KeyText(ProgressKeys::kStartSetName)))
    {
        SetLevelSetOpen(ProgressKeys::KeyText(ProgressKeys::kStartSetName), true);
        SetNotice(ProgressKeys::KeyText(ProgressKeys::kStartSetNoticeName), 0);
    }
    SetBool(ProgressKeys::KeyText(ProgressKeys::kFirstRunKey), true, LocalStore);
    SetString(ProgressKeys::KeyText(ProgressKeys::kConfigCopyKey), GameConfig::get_StringB(), LocalStore);
}

void ProgressStore::UpgradeData()
{
    // Data without a version record counts as version 1.
    const int32_t version = GetInt(ProgressKeys::KeyText(ProgressKeys::kDataVersionKey), 1, LocalStore, nullptr);
    // Values below 1, current data and data from a newer version are left untouched.
    if (version < 1 || version >= kCurrentDataVersion)
        return;
    // Enters at the stored version and falls through the later steps: version 2 runs cases 2, 3
    // and default, but not 1. Each step records its version after its work, so if the objectives
    // fail to convert, the next run enters at default and does not repeat the earlier steps.
    switch (version)
    {
    case 1:
        UpgradeFromVersion1();
        WriteVersion(2);
        [[fallthrough]];
    case 2:
        SaveFileStoreHost::SetInt(ProgressKeys::KeyText(ProgressKeys::kSettingsResetKey), 0);
        WriteVersion(3);
        [[fallthrough]];
    case 3:
        WriteVersion(4);
        [[fallthrough]];
    default:
        if (ConvertObjectives())
            WriteVersion(kCurrentDataVersion);
    }
}
}  // namespace Game
