// The contraption's controls: the count tables the HUD reads, the HUD button groups, and carrying
// out a button press; engines that follow their group.
#include <algorithm>
#include <vector>

#include "Game/Contraption/BalloonPart.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

// Turns contraption parts into HUD buttons, and button presses into part state. RecountParts fills
// rows of slot counts per kind, BuildButtonGroups merges parts that share a category and slot into
// one positioned group, and PressButton routes a category to the farthest-part, all-engines or
// same-slot path. Engine state also drives the sources: RefreshGroupPower looks for running
// consumers in a group and switches that group's power sources to match. Methods that switch
// several parts first copy the references they need, because a switch may change the parts list.
int32_t Contraption::ButtonCategoryOfKind(int32_t kind)
{
    if (kind == 25 || kind == 26)
        return 16;
    return PartBase::BaseKind(kind);
}

// Rows are created on first use, with kButtonSlots cells. An index outside that range is dropped
// here, so callers may pass a part's button index unchecked.
void Contraption::AddToTable(const Ref<CountTable>& table, int32_t kind, int32_t index, int32_t amount)
{
    if (index < 0 || index >= kButtonSlots)
        return;
    Ref<managed::Array<int32_t>> cells;
    if (table->TryGetValue(kind, cells) && cells)
    {
        cells->Data()[index] += amount;
        return;
    }
    // A decrease for a kind that has no row is ignored, so it cannot create a row holding a
    // negative count.
    if (amount < 1)
        return;
    cells = managed::Array<int32_t>::New(kButtonSlots);
    cells->Data()[index] = amount;
    table->set_Item(kind, cells);
}

void Contraption::AddControlCount(int32_t kind, int32_t index, int32_t amount)
{
    AddToTable(controlCounts, kind, index, amount);
}

// Rebuilds the powered and unpowered tables from the parts list and leaves controlCounts alone,
// since that one is kept through AddControlCount.
void Contraption::RecountParts()
{
    // Rows are zeroed in place rather than removed, so a kind whose parts are all gone keeps a row
    // of zeros. Readers must therefore test the cell value, not the presence of the row.
    for (const Ref<CountTable>& table : {poweredCounts, unpoweredCounts})
        for (const auto& entry : *table)
            for (int32_t i = 0; entry.Value && i < entry.Value->GetLength(); ++i)
                entry.Value->Data()[i] = 0;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        // Power sources (power above 0) and parts that cannot be activated are left out of both
        // tables.
        if (!part || !part->CanActivate() || part->power > 0)
            continue;
        AddToTable(part->HasPower() ? poweredCounts : unpoweredCounts, part->kind, part->GetButtonIndex(), 1);
    }
}

bool Contraption::HasCountedPart(int32_t kind, int32_t index)
{
    if (index < 0 || index >= kButtonSlots)
        return false;
    for (const Ref<CountTable>& table : {controlCounts, poweredCounts, unpoweredCounts})
    {
        Ref<managed::Array<int32_t>> cells;
        if (table->TryGetValue(kind, cells) && cells && cells->Data()[index] > 0)
            return true;
    }
    return false;
}

// Counts filled cells rather than distinct kinds: a kind with powered parts in slots 0 and 2 adds
// 2 to the result. Kind 6 is skipped, and the fixed loop needs rows of at least four cells.
int32_t Contraption::CountPoweredKinds()
{
    int32_t count = 0;
    for (const auto& entry : *poweredCounts)
        if (entry.Key != 6 && entry.Value)
            for (int32_t i = 0; i < 4; ++i)
                if (entry.Value->Data()[i] > 0)
                    ++count;
    return count;
}

void Contraption::BuildButtonGroups()
{
    buttonGroups->Clear();
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!part)
            continue;
        const int32_t category = ButtonCategoryOfKind(part->kind);
        const int32_t index = part->GetButtonIndex();
        const Vector3 position = part->get_transform()->get_position();
        Ref<ButtonGroup> found;
        // The search stops at the first match, and a group is created below only when none
        // matches, so a category and slot pair never gets two groups.
        for (int32_t g = 0; g < buttonGroups->get_Count() && !found; ++g)
            if (Ref<ButtonGroup> group = buttonGroups->get_Item(g); group->category == category && group->buttonIndex == index)
                found = group;
        if (!found)
        {
            found = managed::New<ButtonGroup>();
            found->category = category;
            found->buttonIndex = index;
            buttonGroups->Add(found);
        }
        // Positions are summed here and divided by the count once all parts are in. Two parts at x
        // 2 and x 4 give 6 / 2 = 3. The count is at least 1 by then, so the division cannot be by
        // zero.
        found->position = found->position + position;
        found->count += 1;
    }
    std::vector<Ref<ButtonGroup>> ordered;
    for (int32_t g = 0; g < buttonGroups->get_Count(); ++g)
    {
        Ref<ButtonGroup> group = buttonGroups->get_Item(g);
        group->position = group->position / static_cast<float>(group->count);
        ordered.push_back(group);
    }
    // A strict order, sorted stably: category-1 groups first in list order, then the others by
    // their mean x, ties in list order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Ref<ButtonGroup>& a, const Ref<ButtonGroup>& b) {
        const bool aFirst = ButtonCategoryOfKind(a->category) == 1;
        const bool bFirst = ButtonCategoryOfKind(b->category) == 1;
        if (aFirst != bFirst)
            return aFirst;
        // Two category-1 groups compare as equal, and the stable sort then keeps their list order.
        if (aFirst)
            return false;
        return a->position.x < b->position.x;
    });
    buttonGroups->Clear();
    for (const Ref<ButtonGroup>& group : ordered)
        buttonGroups->Add(group);
}

// For an ordinary category the toggles of one slot move together: if one or more is off they are
// switched on, otherwise they are switched off. With one on and two off, s is 2 and the two are
// activated; the next press finds s at 0 and activates all three to turn them off.
void Contraption::PressButton(int32_t category, int32_t index)
{
    if (category == 1 || category == 9)
    {
        ActivateFarthest(category);
        return;
    }
    if (category == 16)
    {
        ToggleEngines();
        return;
    }
    int32_t s = 0;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        // CanActivate matters in this count: an off part that cannot act would otherwise hold s
        // above 0, and the button could never switch the rest off.
        if (part && part->kind == category && part->GetButtonIndex() == index && !part->IsOn() && part->CanActivate())
            s += part->IsToggleable() ? 1 : 0;
    }
    const bool switchOn = s > 0;
    // Collected first: activations may change the list.
    std::vector<Ref<PartBase>> selected;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        // Parts already in the wanted state are skipped, because activating a toggle again would
        // reverse it. Parts that are not toggleable are selected on every press.
        if (part && part->kind == category && part->GetButtonIndex() == index &&
            (part->IsOn() != switchOn || !part->IsToggleable()))
            selected.push_back(part);
    }
    for (const Ref<PartBase>& part : selected)
        if (part)
            part->Activate();
}

void Contraption::ActivateMatching(Ref<PartSelector> selector)
{
    if (!selector)
        return;
    std::vector<Ref<PartBase>> snapshot;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        snapshot.push_back(parts->get_Item(i));
    // The selector is asked just before each activation, so its answer can reflect what the
    // earlier activations did.
    for (const Ref<PartBase>& part : snapshot)
        if (part && selector->Invoke(part))
            part->Activate();
}

// Activates a single part of the kind per call: the one farthest from the mean position of the
// parts in the core's group.
void Contraption::ActivateFarthest(int32_t kind)
{
    Vector3 centre = Vector3::get_zero();
    int32_t members = 0;
    // Without a core the group index is -2. If no part carries the index, members stays 0 and
    // distances are measured from the zero vector.
    const int32_t coreGroup = corePart ? corePart->groupIndex : -2;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && part->groupIndex == coreGroup)
        {
            centre = centre + part->get_transform()->get_position();
            ++members;
        }
    if (members > 0)
        centre = centre / static_cast<float>(members);
    Ref<PartBase> farthest;
    float best = 0;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!part || part->kind != kind)
            continue;
        if (kind == 9)
        {
            // Released balloons are passed over, so a repeated press moves on to the farthest one
            // still attached.
            Ref<BalloonPart> balloon = managed::As<BalloonPart>(part);
            if (!balloon || balloon->IsReleased())
                continue;
        }
        const float distance = (part->get_transform()->get_position() - centre).get_magnitude();
        // The strict comparison keeps the earlier part in the list when two are equally far.
        if (distance > best)
        {
            best = distance;
            farthest = part;
        }
    }
    if (farthest)
        farthest->Activate();
}

// Works across all groups on parts that can activate and have HasPower. A single one that is off
// makes the call a switch-on; the count is taken before the first SetOn, so the direction stays
// the same for the whole pass.
void Contraption::ToggleEngines()
{
    int32_t s = 0;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && part->CanActivate() && !part->IsOn() && part->HasPower())
            ++s;
    std::vector<Ref<PartBase>> snapshot;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        snapshot.push_back(parts->get_Item(i));
    for (const Ref<PartBase>& part : snapshot)
    {
        if (!part || !part->CanActivate() || !part->HasPower())
            continue;
        // IsOn is read again here, since an earlier SetOn in this loop may already have changed
        // this part.
        if (s < 1 && part->IsOn())
            part->SetOn(false);
        else if (s >= 1 && !part->IsOn())
            part->SetOn(true);
    }
}

// Follows the rule of ToggleEngines within one group and returns how many parts qualified, not how
// many changed; 0 means the group has nothing to switch.
int32_t Contraption::ToggleGroupEngines(int32_t group)
{
    int32_t s = 0;
    int32_t members = 0;
    std::vector<Ref<PartBase>> snapshot;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!part || part->groupIndex != group || !part->CanActivate() || !part->HasPower())
            continue;
        snapshot.push_back(part);
        ++members;
        if (!part->IsOn())
            ++s;
    }
    for (const Ref<PartBase>& part : snapshot)
    {
        if (!part)
            continue;
        if (s < 1 && part->IsOn())
            part->SetOn(false);
        else if (s >= 1 && !part->IsOn())
            part->SetOn(true);
    }
    return members;
}

// Runs the group's sources while at least one activatable consumer in it is on, and stops them
// when the last one goes off.
void Contraption::RefreshGroupPower(int32_t group)
{
    // A power source that refreshes its group from its own SetOn would recurse without end.
    if (!refreshingGroups->Add(group))
        return;
    int32_t s = 0;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i);
            part && part->groupIndex == group && part->CanActivate() && part->IsOn() && part->HasPower())
            ++s;
    SetGroupPowerSources(group, s > 0);
    // The group must stay marked until the sources have been switched, and must be released
    // afterwards, or later refreshes of it would return at once.
    refreshingGroups->Remove(group);
}

void Contraption::SetGroupPowerSources(int32_t group, bool on)
{
    std::vector<Ref<PartBase>> sources;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && part->groupIndex == group && part->power > 0)
            sources.push_back(part);
    for (const Ref<PartBase>& part : sources)
        if (part)
            part->SetOn(on);
}

bool Contraption::GroupHasRunningPoweredPart(int32_t group)
{
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && part->groupIndex == group && part->IsOn() && part->HasPower())
            return true;
    return false;
}

// Stops consumers and sources alike, but leaves parts that are neither as they are. StopRun is
// broader.
void Contraption::SwitchOffPowered()
{
    std::vector<Ref<PartBase>> snapshot;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        snapshot.push_back(parts->get_Item(i));
    for (const Ref<PartBase>& part : snapshot)
        if (part && (part->HasPower() || part->power > 0) && part->IsOn())
            part->SetOn(false);
}

void Contraption::StopRun()
{
    std::vector<Ref<PartBase>> snapshot;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        snapshot.push_back(parts->get_Item(i));
    // Unlike SwitchOffPowered, this sends SetOn(false) to power sources even when they already
    // report off, and to every other part that is on.
    for (const Ref<PartBase>& part : snapshot)
        if (part && (part->IsOn() || part->power > 0))
            part->SetOn(false);
}

bool Contraption::IsButtonOn(int32_t kind, int32_t index)
{
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i);
            part && part->kind == kind && part->GetButtonIndex() == index && part->IsOn())
            return true;
    return false;
}

bool Contraption::AnyLoadedPartOn()
{
    for (int32_t i = 0; i < parts->get_Count(); ++i)
        if (Ref<PartBase> part = parts->get_Item(i); part && part->weight > 0 && part->IsOn())
            return true;
    return false;
}

// Loaded parts that are off but cannot be activated do not count against the result. With no part
// of positive weight the answer is false, not vacuously true.
bool Contraption::AllActivatableLoadedPartsOn()
{
    bool anyLoaded = false;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!part || !(part->weight > 0))
            continue;
        anyLoaded = true;
        if (!part->IsOn() && part->CanActivate())
            return false;
    }
    return anyLoaded;
}
}  // namespace Game
