// ProgressStore's records: each builds its key from fixed texts and the caller's names and reads
// or writes the local store; none saves the file.
#include <array>
#include <cstdint>

#include "Game/Levels/ProgressKeys.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "Platform/Managed/Text/Numbers.h"

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// Numbers enter a key as plain decimal text, so objective 2 of a level named x is stored under
// x_objective2.
Ref<String> Number(int32_t n) { return managed::Int32::ToString(n); }
// Level keys are asked for over and over with the same level names (the level rules walk the whole
// catalogue): the keys made lately are kept in a table of fixed size, one slot per name object and
// suffix (by their addresses), a newer key taking the slot of an older one. A slot holds its name,
// so an address is never reused while it is cached.
struct KeyCacheEntry
{
    Ref<String> name;
    // Compared by address, not by content, so it must point to a text that lives as long as the
    // program, such as the ProgressKeys constants. Null marks a slot that was never filled and
    // matches no real suffix.
    const char* suffix = nullptr;
    Ref<String> key;
};

// The key of a name that is not null; the reference holds until the next call.
const Ref<String>& CachedKey(const Ref<String>& name, const char* suffix)
{
    // 12 bits give 4096 slots. The shift that picks the slot keeps just the top 12 bits of a
    // 64-bit product, so the index runs from 0 to 4095 and needs no range check.
    constexpr int kSlotBits = 12;
    static std::array<KeyCacheEntry, size_t{1} << kSlotBits> s_Slots;
    // The low address bits differ little between aligned objects, so they are dropped. The suffix
    // address is shifted up before the two are mixed, so that one name asked for with two suffixes
    // tends to land in two slots.
    const uint64_t id = (reinterpret_cast<uintptr_t>(name.Get()) >> 4) ^ (reinterpret_cast<uintptr_t>(suffix) << 20);
    // Multiplying by a large odd constant spreads neighbouring ids over the upper bits, the ones
    // used as the index. Two pairs can still meet in one slot, which is why the slot's content is
    // compared next.
    KeyCacheEntry& slot = s_Slots[(id * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
    // Both parts must be the same objects. An equal name held in another string object misses
    // here, but the key built for it has the same text, so a miss costs time and does not lead to
    // a different record.
    if (slot.suffix != suffix || !managed::ReferenceEquals(slot.name, name))
    {
        // The key is built before name and suffix are replaced, so if the concatenation throws,
        // the slot still holds a matching name, suffix and key.
        slot.key = name + ProgressKeys::KeyText(suffix);
        slot.name = name;
        slot.suffix = suffix;
    }
    return slot.key;
}

// Returns a reference of its own, so the caller may keep the key while later calls refill the slot
// it came from. A null name goes round the cache, whose slots are identified by a name object.
Ref<String> Key(const Ref<String>& name, const char* suffix)
{
    return name.IsNull() ? name + ProgressKeys::KeyText(suffix) : CachedKey(name, suffix);
}
// The argument order picks the overload: a fixed text first is a prefix, a name first takes a
// suffix. These keys are not cached; each call joins the two parts anew.
Ref<String> Key(const char* prefix, const Ref<String>& name) { return ProgressKeys::KeyText(prefix) + name; }
// Three-part keys are also built on each call, so level x with separator _collectible_ and id 7
// gives x_collectible_7.
Ref<String> Key(const Ref<String>& level, const char* separator, const Ref<String>& name)
{
    return level + ProgressKeys::KeyText(separator) + name;
}

// The fallback comes back when the key is absent, so with the default of 0 a caller cannot tell a
// stored 0 from a missing record.
int32_t GetStored(const Ref<String>& key, int32_t fallback = 0) { return ProgressStore::Store->Get<int32_t>(key, fallback); }
// The int stored under the level's key with that suffix (0 when absent).
int32_t GetLevelStored(const Ref<String>& level, const char* suffix)
{
    // Reads straight through the cache's own reference, without making another one, as no other
    // key is built before the read ends. Null must take the other branch, because CachedKey needs
    // a name object.
    return level.IsNull() ? GetStored(Key(level, suffix)) : GetStored(CachedKey(level, suffix));
}
// For states and settings, where the new value simply replaces the old one. Records that are added
// to go through SetCount instead, so pick between the two by what the number means.
void SetStored(const Ref<String>& key, int32_t value) { ProgressStore::Store->SetInt(key, value); }
// Counts (coins, stocks, parts, totals) merge with another instance's saves as changes.
void SetCount(const Ref<String>& key, int32_t value) { ProgressStore::Store->SetIntCounter(key, value); }
// Stored + amount with 32-bit wrap-around.
void AddStored(const Ref<String>& key, int32_t amount)
{
    // The sum is done unsigned because signed overflow is undefined in C++; 2147483647 + 1 becomes
    // -2147483648. A negative amount subtracts in the same way.
    SetCount(key, static_cast<int32_t>(static_cast<uint32_t>(GetStored(key)) + static_cast<uint32_t>(amount)));
}
bool GetFlag(const Ref<String>& key) { return ProgressStore::Store->GetBool(key, false); }
void SetFlag(const Ref<String>& key, bool value) { ProgressStore::Store->SetBool(key, value); }
// Hands the addition to the store with the whole int range as its bounds, where AddStored does the
// sum itself and wraps.
void AddClamped(const Ref<String>& key, int32_t amount)
{
    ProgressStore::Store->AddInt(key, amount, INT32_MIN, INT32_MAX);
}
}  // namespace

// Both the increment in MarkCollectibleFound and the read in GetCollectiblesFound depend on this
// suffix, so they must change together.
Ref<String> ProgressStore::CollectibleCountKey(const Ref<String>& level)
{
    return Key(level, ProgressKeys::kCollectibleCountSuffix);
}
Ref<String> ProgressStore::ObjectiveKey(const Ref<String>& level, int32_t n)
{
    return Key(level, ProgressKeys::kObjectiveSeparator, Number(n));
}
Ref<String> ProgressStore::LevelCompletedKey(const Ref<String>& level)
{
    return Key(level, ProgressKeys::kCompletedSuffix);
}

// Exactly 1 means completed; a missing record reads as 0 and is therefore not completed.
bool ProgressStore::IsLevelCompleted(const Ref<String>& level) { return GetLevelStored(level, ProgressKeys::kCompletedSuffix) == 1; }
void ProgressStore::MarkLevelCompleted(Ref<String> level) { SetStored(LevelCompletedKey(level), 1); }
bool ProgressStore::IsLevelUnlocked(Ref<String> level) { return GetStored(Key(level, ProgressKeys::kUnlockedSuffix)) == 1; }
void ProgressStore::MarkLevelUnlocked(Ref<String> level) { SetStored(Key(level, ProgressKeys::kUnlockedSuffix), 1); }
// An objective's record holds 0 for not achieved, 1 for achieved and 2 for achieved with
// distinction, so both 1 and 2 pass here and just 2 passes the distinguished test.
bool ProgressStore::IsObjectiveAchieved(Ref<String> level, int32_t n) { return GetStored(ObjectiveKey(level, n)) > 0; }
bool ProgressStore::IsObjectiveDistinguished(Ref<String> level, int32_t n)
{
    return GetStored(ObjectiveKey(level, n)) > 1;
}
void ProgressStore::MarkObjectiveAchieved(Ref<String> level, int32_t n) { SetStored(ObjectiveKey(level, n), 1); }
// Distinction counts only together with achievement: (true, true) stores 2, (true, false) stores
// 1, and (false, true) stores 0.
void ProgressStore::SetObjectiveState(Ref<String> level, int32_t n, bool achieved, bool distinguished)
{
    SetStored(ObjectiveKey(level, n), achieved ? (distinguished ? 2 : 1) : 0);
}
bool ProgressStore::HasBestTime(Ref<String> level) { return Store->HasKey(Key(level, ProgressKeys::kBestTimeSuffix)); }
// kNoBestTime stands in for a missing record. HasBestTime asks for the key itself, so it does not
// depend on that value.
float ProgressStore::GetBestTime(Ref<String> level)
{
    return Store->GetFloat(Key(level, ProgressKeys::kBestTimeSuffix), kNoBestTime);
}
void ProgressStore::SetBestTime(Ref<String> level, float seconds)
{
    Store->SetFloat(Key(level, ProgressKeys::kBestTimeSuffix), seconds);
}
bool ProgressStore::GetLevelScreenFlag(Ref<String> level) { return GetFlag(Key(level, ProgressKeys::kLevelFlagSuffix)); }
void ProgressStore::SetLevelScreenFlag(Ref<String> level, bool value)
{
    SetFlag(Key(level, ProgressKeys::kLevelFlagSuffix), value);
}

// 0 means not found, 1 found without the reward and 2 found with it; MarkCollectibleFound keeps
// these states.
int32_t ProgressStore::GetCollectibleState(Ref<String> level, Ref<String> id)
{
    return GetStored(Key(level, ProgressKeys::kCollectibleSeparator, id));
}
bool ProgressStore::IsCollectibleFound(Ref<String> level, Ref<String> id) { return GetCollectibleState(level, id) > 0; }

// Counts each collectible of a level once, however often it is reported. The reward may come later
// than the find: a first call without it stores 1 and raises the level's count, a second call with
// it raises the state to 2 and leaves the count alone.
void ProgressStore::MarkCollectibleFound(Ref<String> level, Ref<String> id, bool rewarded)
{
    Ref<String> key = Key(level, ProgressKeys::kCollectibleSeparator, id);
    int32_t state = GetStored(key);
    // The local state stays 1 after this write, so the next test still returns and the level's
    // count is not raised a second time.
    if (state == 1 && rewarded)
        SetStored(key, 2);
    if (state != 0)
        return;
    // Reached just for a collectible with no state yet. The state and the count are two records,
    // so both writes are needed to keep the count equal to the number of finds.
    SetStored(key, rewarded ? 2 : 1);
    AddStored(CollectibleCountKey(level), 1);
}

int32_t ProgressStore::GetCollectiblesFound(const Ref<String>& level)
{
    return GetLevelStored(level, ProgressKeys::kCollectibleCountSuffix);
}

// The box's own record guards the level's box count: the first call stores 1 and adds one, and a
// repeat finds a value other than 0 and changes nothing.
void ProgressStore::MarkPartBoxOpened(Ref<String> level, Ref<String> id)
{
    Ref<String> key = Key(level, ProgressKeys::kPartSeparator, id);
    if (GetStored(key) != 0)
        return;
    SetStored(key, 1);
    AddStored(Key(level, ProgressKeys::kPartBoxCountSuffix), 1);
}
bool ProgressStore::IsPartBoxOpened(Ref<String> level, Ref<String> id)
{
    return GetStored(Key(level, ProgressKeys::kPartSeparator, id)) > 0;
}

// The new parts are a second tally beside the level's total. Adding 3 with markNew raises both by
// 3; without it just the total grows, so the new tally can be reset without touching the total.
void ProgressStore::AddLevelParts(Ref<String> level, Ref<String> kind, int32_t amount, bool markNew)
{
    if (markNew)
        AddStored(Key(level, ProgressKeys::kLevelNewPartsSeparator, kind), amount);
    AddStored(Key(level, ProgressKeys::kPartSeparator, kind), amount);
}
int32_t ProgressStore::GetLevelParts(Ref<String> level, Ref<String> kind)
{
    return GetStored(Key(level, ProgressKeys::kPartSeparator, kind));
}
int32_t ProgressStore::GetLevelNewParts(Ref<String> level, Ref<String> kind)
{
    return GetStored(Key(level, ProgressKeys::kLevelNewPartsSeparator, kind));
}
// Replaces the tally, yet writes it as a count, because AddLevelParts changes the same record that
// way.
void ProgressStore::SetLevelNewParts(Ref<String> level, Ref<String> kind, int32_t value)
{
    SetCount(Key(level, ProgressKeys::kLevelNewPartsSeparator, kind), value);
}

// The same two tallies as AddLevelParts, but for the whole game: the key holds the kind alone,
// with no level, and the additions go through AddClamped.
void ProgressStore::AddParts(Ref<String> kind, int32_t amount, bool markNew)
{
    if (markNew)
        AddClamped(Key(ProgressKeys::kNewPartsPrefix, kind), amount);
    AddClamped(Key(ProgressKeys::kPartsEarnedPrefix, kind), amount);
}
int32_t ProgressStore::GetParts(Ref<String> kind) { return GetStored(Key(ProgressKeys::kPartsEarnedPrefix, kind)); }
int32_t ProgressStore::GetNewParts(Ref<String> kind) { return GetStored(Key(ProgressKeys::kNewPartsPrefix, kind)); }
void ProgressStore::SetNewParts(Ref<String> kind, int32_t value) { SetCount(Key(ProgressKeys::kNewPartsPrefix, kind), value); }

// Open and available are separate flags of a set; setting one does not change the other, and both
// are false until written.
bool ProgressStore::IsLevelSetOpen(Ref<String> set) { return GetFlag(Key(ProgressKeys::kSetOpenPrefix, set)); }
void ProgressStore::SetLevelSetOpen(Ref<String> set, bool value) { SetFlag(Key(ProgressKeys::kSetOpenPrefix, set), value); }
bool ProgressStore::IsLevelSetAvailable(Ref<String> set) { return GetFlag(Key(ProgressKeys::kSetAvailablePrefix, set)); }
void ProgressStore::SetLevelSetAvailable(Ref<String> set, bool value)
{
    SetFlag(Key(ProgressKeys::kSetAvailablePrefix, set), value);
}
int32_t ProgressStore::GetNotice(Ref<String> set) { return GetStored(Key(ProgressKeys::kNoticePrefix, set)); }
void ProgressStore::SetNotice(Ref<String> set, int32_t value) { SetStored(Key(ProgressKeys::kNoticePrefix, set), value); }
// Raises a notice to 2 only from 0, which is also what a missing record reads as. A notice already
// at 1 or 2 keeps its value, so calling this again is harmless.
void ProgressStore::MarkNoticeNew(Ref<String> set)
{
    if (GetNotice(set) == 0)
        SetNotice(set, 2);
}

namespace
{
// The separator keeps the numbers apart: groups (1, 23) and (12, 3) become group_1_23 and
// group_12_3, which would be the same text without it. Order matters, so (1, 2) and (2, 1) are two
// records.
Ref<String> GroupKey(int32_t first, int32_t second)
{
    return ProgressKeys::KeyText(ProgressKeys::kPairPrefix) + Number(first) + ProgressKeys::KeyText(ProgressKeys::kPairSeparator) + Number(second);
}
// Order matters here too: the pair (a, b) is stored under shownpair_a_b and (b, a) under
// shownpair_b_a, so readers and writers must pass the names the same way round.
Ref<String> PairKey(const Ref<String>& first, const Ref<String>& second)
{
    return ProgressKeys::KeyText(ProgressKeys::kNamePairPrefix) + first + ProgressKeys::KeyText(ProgressKeys::kNamePairSeparator) + second;
}
}  // namespace

bool ProgressStore::IsLevelGroupOpened(int32_t first, int32_t second) { return GetFlag(GroupKey(first, second)); }
void ProgressStore::SetLevelGroupOpened(int32_t first, int32_t second, bool value) { SetFlag(GroupKey(first, second), value); }
bool ProgressStore::GetShownOncePair(Ref<String> first, Ref<String> second) { return GetFlag(PairKey(first, second)); }
void ProgressStore::SetShownOncePair(Ref<String> first, Ref<String> second, bool value)
{
    SetFlag(PairKey(first, second), value);
}

Ref<String> ProgressStore::GetConfigCopy()
{
    return Store->GetString(ProgressKeys::KeyText(ProgressKeys::kConfigCopyKey), ProgressKeys::KeyText(ProgressKeys::kConfigCopyDefault));
}
// -1 marks a timer with no stored start, since 0 could be a stored value.
int32_t ProgressStore::GetTimerStart() { return GetStored(ProgressKeys::KeyText(ProgressKeys::kTimerKey), -1); }
void ProgressStore::SetTimerStart(int32_t value) { SetStored(ProgressKeys::KeyText(ProgressKeys::kTimerKey), value); }
int32_t ProgressStore::GetEventCount() { return GetStored(ProgressKeys::KeyText(ProgressKeys::kEventCountKey)); }
void ProgressStore::IncrementEventCount() { AddStored(ProgressKeys::KeyText(ProgressKeys::kEventCountKey), 1); }
int32_t ProgressStore::GetHighValue() { return GetStored(ProgressKeys::KeyText(ProgressKeys::kHighValueKey)); }
void ProgressStore::SetHighValue(int32_t value) { SetStored(ProgressKeys::KeyText(ProgressKeys::kHighValueKey), value); }
// A missing record reads as 1000000 rather than 0, because a default of 0 would already be lower
// than any positive value compared with it. The setter does no comparison and stores what it is
// given.
int32_t ProgressStore::GetLowValue() { return GetStored(ProgressKeys::KeyText(ProgressKeys::kLowValueKey), 1000000); }
void ProgressStore::SetLowValue(int32_t value) { SetStored(ProgressKeys::KeyText(ProgressKeys::kLowValueKey), value); }

namespace
{
// The index is one less than the number in the method names and must stay within 0 to 4, the
// bounds of the key array.
Ref<String> ConsumableKey(int index) { return ProgressKeys::KeyText(ProgressKeys::kConsumableKeys[index]); }
}  // namespace

int32_t ProgressStore::GetConsumable1() { return GetStored(ConsumableKey(0)); }
int32_t ProgressStore::GetConsumable2() { return GetStored(ConsumableKey(1)); }
int32_t ProgressStore::GetConsumable3() { return GetStored(ConsumableKey(2)); }
int32_t ProgressStore::GetConsumable4() { return GetStored(ConsumableKey(3)); }
int32_t ProgressStore::GetConsumable5() { return GetStored(ConsumableKey(4)); }
void ProgressStore::SetConsumable1(int32_t value) { SetCount(ConsumableKey(0), value); }
void ProgressStore::SetConsumable2(int32_t value) { SetCount(ConsumableKey(1), value); }
void ProgressStore::SetConsumable3(int32_t value) { SetCount(ConsumableKey(2), value); }
void ProgressStore::SetConsumable4(int32_t value) { SetCount(ConsumableKey(3), value); }
void ProgressStore::SetConsumable5(int32_t value) { SetCount(ConsumableKey(4), value); }
void ProgressStore::AddConsumable1(int32_t amount) { AddStored(ConsumableKey(0), amount); }
void ProgressStore::AddConsumable2(int32_t amount) { AddStored(ConsumableKey(1), amount); }
void ProgressStore::AddConsumable3(int32_t amount) { AddStored(ConsumableKey(2), amount); }
void ProgressStore::AddConsumable4(int32_t amount) { AddStored(ConsumableKey(3), amount); }
void ProgressStore::AddConsumable5(int32_t amount) { AddStored(ConsumableKey(4), amount); }

int32_t ProgressStore::GetCoins() { return GetStored(ProgressKeys::KeyText(ProgressKeys::kCoinsKey)); }
void ProgressStore::SetCoins(int32_t value) { SetCount(ProgressKeys::KeyText(ProgressKeys::kCoinsKey), value); }
void ProgressStore::AddCoins(int32_t amount) { AddStored(ProgressKeys::KeyText(ProgressKeys::kCoinsKey), amount); }
// Pays the whole price or nothing: with 100 coins a price of 30 leaves 70 and returns true, while
// a price of 130 returns false and writes nothing.
bool ProgressStore::TrySpendCoins(int32_t price)
{
    // A negative price would pay the player.
    if (price < 0)
        return false;
    int32_t coins = GetCoins();
    if (coins < price)
        return false;
    // Coins are at least the price and the price is not negative, so the difference can neither
    // overflow nor fall below zero.
    SetCoins(coins - price);
    return true;
}

int32_t ProgressStore::GetCounterA() { return GetStored(ProgressKeys::KeyText(ProgressKeys::kCounterAKey)); }
void ProgressStore::IncrementCounterA() { AddStored(ProgressKeys::KeyText(ProgressKeys::kCounterAKey), 1); }
int32_t ProgressStore::GetCounterB() { return GetStored(ProgressKeys::KeyText(ProgressKeys::kCounterBKey)); }
void ProgressStore::IncrementCounterB() { AddStored(ProgressKeys::KeyText(ProgressKeys::kCounterBKey), 1); }
int32_t ProgressStore::GetCounterC() { return GetStored(ProgressKeys::KeyText(ProgressKeys::kCounterCKey)); }
void ProgressStore::AddCounterC(int32_t amount) { AddStored(ProgressKeys::KeyText(ProgressKeys::kCounterCKey), amount); }

// Tolerates a call before OpenStore has created the store: the increment is then dropped, and the
// matching getter reports 0.
void ProgressStore::IncrementSecretCount()
{
    if (Store)
        AddStored(ProgressKeys::KeyText(ProgressKeys::kSecretCountKey), 1);
}

int32_t ProgressStore::GetSecretCount() { return Store ? GetStored(ProgressKeys::KeyText(ProgressKeys::kSecretCountKey)) : 0; }

void ProgressStore::IncrementSecondSecretCount()
{
    if (Store)
        AddStored(ProgressKeys::KeyText(ProgressKeys::kSecondSecretCountKey), 1);
}

int32_t ProgressStore::GetSecondSecretCount()
{
    return Store ? GetStored(ProgressKeys::KeyText(ProgressKeys::kSecondSecretCountKey)) : 0;
}

Ref<String> ProgressStore::SecretFlagKey(const Ref<String>& level)
{
    return Key(ProgressKeys::kSecretFlagPrefix, level);
}

// Built on the first secret's key, so level x has secret_x and secret_x_second, and a change of
// prefix moves both.
Ref<String> ProgressStore::SecondSecretFlagKey(const Ref<String>& level)
{
    return SecretFlagKey(level) + ProgressKeys::KeyText(ProgressKeys::kSecondSecretSuffix);
}

// The item's name is the whole key, with no prefix, so an item must not be named like another
// record, for example coins.
int32_t ProgressStore::GetItemCount(Ref<String> item) { return GetStored(item); }
void ProgressStore::SetItemCount(Ref<String> item, int32_t value) { SetCount(item, value); }

// Raises the item's stock and the total over all items by the same amount. Zero and negative
// amounts are ignored, so this cannot be used to take items away.
void ProgressStore::AddItems(Ref<String> item, int32_t amount)
{
    if (amount <= 0)
        return;
    AddStored(item, amount);
    AddStored(ProgressKeys::KeyText(ProgressKeys::kItemTotalKey), amount);
}

// Takes at most what is in stock. With 3 in stock and 5 asked for, the stock becomes 0 and 3, not
// 5, is added to the used count and taken off the total.
void ProgressStore::UseItems(Ref<String> item, int32_t amount)
{
    if (amount <= 0)
        return;
    int32_t have = GetStored(item);
    int32_t taken = amount;
    // Widened to 64 bits so that the subtraction cannot overflow before it is compared with zero.
    if (static_cast<int64_t>(have) - amount < 0)
    {
        taken = have;
        SetCount(item, 0);
    }
    else
    {
        SetCount(item, have - amount);
    }
    AddStored(ProgressKeys::KeyText(ProgressKeys::kItemsUsedKey), taken);
    // The total can be smaller than what was taken, because SetItemCount changes a stock without
    // changing the total. A total of 2 with 3 taken gives -1 and is stored as 0.
    const int64_t total = static_cast<int64_t>(GetItemTotal()) - taken;
    SetCount(ProgressKeys::KeyText(ProgressKeys::kItemTotalKey), total < 0 ? 0 : static_cast<int32_t>(total));
}

int32_t ProgressStore::GetItemTotal() { return GetStored(ProgressKeys::KeyText(ProgressKeys::kItemTotalKey)); }
int32_t ProgressStore::GetItemsUsed() { return GetStored(ProgressKeys::KeyText(ProgressKeys::kItemsUsedKey)); }
void ProgressStore::SetItemsUsed(int32_t value) { SetCount(ProgressKeys::KeyText(ProgressKeys::kItemsUsedKey), value); }
int32_t ProgressStore::GetBonusCount() { return GetStored(ProgressKeys::KeyText(ProgressKeys::kBonusCountKey)); }
void ProgressStore::SetBonusCount(int32_t value) { SetCount(ProgressKeys::KeyText(ProgressKeys::kBonusCountKey), value); }
void ProgressStore::AddBonusCount(int32_t amount) { AddStored(ProgressKeys::KeyText(ProgressKeys::kBonusCountKey), amount); }

bool ProgressStore::GetFlagE() { return GetBool(ProgressKeys::KeyText(ProgressKeys::kFlagEKey), false, LocalStore, nullptr); }
bool ProgressStore::GetNamedFlag(Ref<String> name)
{
    return GetBool(Key(ProgressKeys::kNamedFlagPrefix, name), false, LocalStore, nullptr);
}
// Can only turn a flag on; clearing one means deleting or overwriting its key by other means.
void ProgressStore::SetNamedFlag(Ref<String> name) { SetBool(Key(ProgressKeys::kNamedFlagPrefix, name), true, LocalStore); }

// An episode with no record reads as 6, not as 0, so a stored 6 and a missing record look the same
// to the caller.
int32_t ProgressStore::GetEpisodeProgress(int32_t episode)
{
    return GetStored(Key(ProgressKeys::kEpisodeProgressPrefix, Number(episode)), 6);
}
void ProgressStore::SetEpisodeProgress(int32_t episode, int32_t value)
{
    SetStored(Key(ProgressKeys::kEpisodeProgressPrefix, Number(episode)), value);
}
int32_t ProgressStore::GetLevelRating(Ref<String> level) { return GetStored(Key(level, ProgressKeys::kRatingSuffix)); }
void ProgressStore::AddConfigCounter(Ref<String> name, int32_t amount)
{
    AddStored(Key(ProgressKeys::kConfigCounterPrefix, name), amount);
}
}  // namespace Game
