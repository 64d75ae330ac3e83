/*
 * Keeps the tree of channel groups, the effect chains on them, the units in those chains and the
 * 3D reverbs. Groups, units and reverbs live in slot tables; a handle joins a slot index with a
 * generation, and releasing one changes the generation so that old handles stop matching. Slot 0
 * of the groups is the master, the root that new groups hang from. Links are stored at both ends,
 * parent with children and chain with unit, and must change together. For the reverbs,
 * WeighReverbs sets the weights that AddReverbs then uses to add their sound to the master.
 */
#include "Platform/Audio/SoftwareSystemRecords.h"

// Channel groups and their effect chains, effect units, and the 3D reverbs.
namespace audiokit
{
using namespace softwaresystem_detail;

// ---- channel groups ----

Result SoftwareSystem::getMasterChannelGroup(ChannelGroup* group)
{
    LOCK;
    if (group == nullptr)
        return kErrInvalidParam;
    if (!m_Initialised)
        return kErrInitialization;
    *group = MakeHandle(0, m_Groups[0]->generation);
    return kOk;
}

Result SoftwareSystem::createChannelGroup(const char* name, ChannelGroup* group)
{
    LOCK;
    if (group == nullptr)
        return kErrInvalidParam;
    *group = 0;
    if (!m_Initialised)
        return kErrInitialization;
    // Every field is set below whatever the slot held before, so a reused slot brings no old
    // chain, children or volume along.
    const size_t index = AllocateIn(m_Groups);
    GroupRecord& g = *m_Groups[index];
    g.live = true;
    g.name = name ? name : "";
    g.volume = 1.0f;
    g.paused = false;
    g.chain.clear();
    g.children.clear();
    // Room for one full block: with the default 1024 frames and stereo output, 2048 floats.
    g.buffer.assign(size_t(m_BlockLength) * kOutputChannels, 0.0f);
    g.parent = 0;
    m_Groups[0]->children.push_back(index);
    *group = MakeHandle(index, g.generation);
    return kOk;
}

// Unlinks the group at both ends and leaves it without a parent, so the caller must then attach it
// elsewhere, as groupAddGroup does, or retire it, as groupRelease does. A group that has no parent
// is left as it is.
void SoftwareSystem::DetachGroup(size_t index)
{
    GroupRecord& g = *m_Groups[index];
    if (g.parent != SIZE_MAX)
    {
        auto& siblings = m_Groups[g.parent]->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), index), siblings.end());
    }
    g.parent = SIZE_MAX;
}

Result SoftwareSystem::groupRelease(ChannelGroup group)
{
    GROUP(group);
    const size_t index = HandleIndex(group);
    // The master cannot be released: it is the fallback for channels and groups that lose their
    // own.
    if (index == 0)
        return kErrInvalidParam;
    // Channels and child groups fall back to the parent (or the master).
    const size_t parent = g->parent == SIZE_MAX ? 0 : g->parent;
    // Channels store a bare index, so one left behind would end up in whatever group takes this
    // slot next.
    for (ChannelRecord& c : m_Channels)
        if (c.live && c.group == index)
            c.group = parent;
    for (size_t child : std::vector<size_t>(g->children))
    {
        m_Groups[child]->parent = parent;
        m_Groups[parent]->children.push_back(child);
    }
    // The units outlive the group; they only leave its chain and can be added to another.
    for (size_t unit : g->chain)
        m_Units[unit]->group = SIZE_MAX;
    // Clears g->parent, which is why the parent was read at the top.
    DetachGroup(index);
    g->live = false;
    g->generation = NextGeneration();
    g->children.clear();
    g->chain.clear();
    return kOk;
}

Result SoftwareSystem::groupAddGroup(ChannelGroup parent, ChannelGroup child)
{
    LOCK;
    if (FindGroup(parent) == nullptr || FindGroup(child) == nullptr)
        return kErrInvalidHandle;
    const size_t p = HandleIndex(parent), c = HandleIndex(child);
    if (c == 0)
        return kErrInvalidParam;
    // Climbs from the new parent to the root, starting at the parent itself, so adding a group to
    // itself is refused too. If A holds B and B holds C, adding A to C visits C, B, then A and
    // fails.
    for (size_t at = p; at != SIZE_MAX; at = m_Groups[at]->parent)
        if (at == c)
            return kErrInvalidParam;  // no cycles
    // A group has one parent at a time. Adding it to the parent it already has just moves it to
    // the end of the children.
    DetachGroup(c);
    m_Groups[c]->parent = p;
    m_Groups[p]->children.push_back(c);
    return kOk;
}

Result SoftwareSystem::groupGetParentGroup(ChannelGroup group, ChannelGroup* parent)
{
    GROUP(group);
    if (parent == nullptr)
        return kErrInvalidParam;
    *parent = g->parent == SIZE_MAX ? 0 : MakeHandle(g->parent, m_Groups[g->parent]->generation);
    return kOk;
}

Result SoftwareSystem::groupSetVolume(ChannelGroup group, float volume)
{
    GROUP(group);
    if (!std::isfinite(volume))
        return kErrInvalidParam;
    g->volume = volume;  // not clamped: callers may amplify
    return kOk;
}

Result SoftwareSystem::groupGetVolume(ChannelGroup group, float* volume)
{
    GROUP(group);
    if (volume == nullptr)
        return kErrInvalidParam;
    *volume = g->volume;
    return kOk;
}

Result SoftwareSystem::groupSetPaused(ChannelGroup group, bool paused)
{
    GROUP(group);
    g->paused = paused;
    return kOk;
}

Result SoftwareSystem::groupAddDSP(ChannelGroup group, DSP unit)
{
    LOCK;
    GroupRecord* g = FindGroup(group);
    UnitRecord* u = FindUnit(unit);
    if (g == nullptr || u == nullptr)
        return kErrInvalidHandle;
    // Leaves a unit in one chain at most; adding it again to the same group moves it to the front.
    // The lookup inside dspRemove is repeated under a recursive mutex, so this thread can lock it
    // again.
    dspRemove(unit);
    // The newest unit goes first: adding A and then B gives the chain B, A.
    g->chain.insert(g->chain.begin(), HandleIndex(unit));
    u->group = HandleIndex(group);
    return kOk;
}

// ---- effect units ----

Result SoftwareSystem::createDSPByType(int type, DSP* unit)
{
    LOCK;
    if (unit == nullptr)
        return kErrInvalidParam;
    *unit = 0;
    if (!m_Initialised)
        return kErrInitialization;
    if (!EffectUnit::IsKnownType(type))
        return kErrUnsupported;
    const size_t index = AllocateIn(m_Units);
    UnitRecord& u = *m_Units[index];
    u.live = true;
    // The effect is built for the mixer's rate and channel count, hence the check for
    // initialisation above. A unit has either an effect or a custom read callback, and the other
    // calls tell the two kinds apart by that.
    u.effect = std::make_unique<EffectUnit>(type, m_SampleRate, kOutputChannels);
    u.custom = DSPDescription();
    u.bypass = false;
    u.active = true;
    u.group = SIZE_MAX;
    *unit = MakeHandle(index, u.generation);
    return kOk;
}

Result SoftwareSystem::createDSP(const DSPDescription& description, DSP* unit)
{
    LOCK;
    if (unit == nullptr)
        return kErrInvalidParam;
    *unit = 0;
    if (!m_Initialised)
        return kErrInitialization;
    if (description.read == nullptr)
        return kErrInvalidParam;
    const size_t index = AllocateIn(m_Units);
    UnitRecord& u = *m_Units[index];
    u.live = true;
    // Without an effect, dspSetParameter and dspGetParameter answer kErrUnsupported for this unit.
    u.effect.reset();
    // The description is copied, but what its userData points to still belongs to the caller.
    u.custom = description;
    u.bypass = false;
    u.active = true;
    u.group = SIZE_MAX;
    *unit = MakeHandle(index, u.generation);
    return kOk;
}

// Synchronous under the lock: once release returns, the mixer never calls the unit again.
Result SoftwareSystem::dspRelease(DSP unit)
{
    UNIT(unit);
    // Must come before the generation changes, because dspRemove looks the unit up by this same
    // handle.
    dspRemove(unit);
    const size_t index = HandleIndex(unit);
    // A unit can also be playing on channels through playDSP, outside any chain. Those channels
    // hold its index and would otherwise go on to use whatever unit gets the slot next.
    for (ChannelRecord& c : m_Channels)
        if (c.live && c.unit == index)
            FreeChannel(c);
    u->live = false;
    u->generation = NextGeneration();
    u->effect.reset();
    u->custom = DSPDescription();
    return kOk;
}

Result SoftwareSystem::dspRemove(DSP unit)
{
    UNIT(unit);
    // A unit in no chain is not an error, so groupAddDSP and dspRelease can call this without
    // checking. Channels that play the unit are left alone.
    if (u->group != SIZE_MAX)
    {
        auto& chain = m_Groups[u->group]->chain;
        chain.erase(std::remove(chain.begin(), chain.end(), HandleIndex(unit)), chain.end());
        u->group = SIZE_MAX;
    }
    return kOk;
}

Result SoftwareSystem::dspSetParameter(DSP unit, int index, float value)
{
    UNIT(unit);
    if (!u->effect)
        return kErrUnsupported;
    return u->effect->SetParameter(index, value);
}

Result SoftwareSystem::dspGetParameter(DSP unit, int index, float* value)
{
    UNIT(unit);
    if (!u->effect)
        return kErrUnsupported;
    return u->effect->GetParameter(index, value);
}

Result SoftwareSystem::dspSetBypass(DSP unit, bool bypass)
{
    UNIT(unit);
    u->bypass = bypass;
    return kOk;
}

Result SoftwareSystem::dspGetBypass(DSP unit, bool* bypass)
{
    UNIT(unit);
    if (bypass == nullptr)
        return kErrInvalidParam;
    *bypass = u->bypass;
    return kOk;
}

Result SoftwareSystem::dspSetActive(DSP unit, bool active)
{
    UNIT(unit);
    u->active = active;
    return kOk;
}

Result SoftwareSystem::dspGetUserData(DSP unit, void** userData)
{
    UNIT(unit);
    // For a unit made by createDSPByType this yields the user data of a default description.
    if (userData == nullptr)
        return kErrInvalidParam;
    *userData = u->custom.userData;
    return kOk;
}

// ---- 3D reverbs ----

namespace
{
// The reverb unit's parameters for a property record: wet only, the channels' dry signal is mixed
// already.
void ToReverbParameters(const ReverbProperties& p, float* out)
{
    // The callers pass an uninitialised array of kParameterCount floats, so each index has to be
    // written here; a parameter added to ReverbUnit needs a line too. The dry level is the one
    // value not taken from p.
    out[ReverbUnit::kDryLevel] = -10000.0f;
    out[ReverbUnit::kRoom] = float(p.room);
    out[ReverbUnit::kRoomHF] = float(p.roomHF);
    out[ReverbUnit::kDecayTime] = p.decayTime;
    out[ReverbUnit::kDecayHFRatio] = p.decayHFRatio;
    out[ReverbUnit::kReflectionsLevel] = float(p.reflections);
    out[ReverbUnit::kReflectionsDelay] = p.reflectionsDelay;
    out[ReverbUnit::kReverbLevel] = float(p.reverb);
    out[ReverbUnit::kReverbDelay] = p.reverbDelay;
    out[ReverbUnit::kDiffusion] = p.diffusion;
    out[ReverbUnit::kDensity] = p.density;
    out[ReverbUnit::kHFReference] = p.hfReference;
    out[ReverbUnit::kRoomLF] = float(p.roomLF);
    out[ReverbUnit::kLFReference] = p.lfReference;
}
}  // namespace

Result SoftwareSystem::createReverb(Reverb* reverb)
{
    LOCK;
    if (reverb == nullptr)
        return kErrInvalidParam;
    *reverb = 0;
    if (!m_Initialised)
        return kErrInitialization;
    const size_t index = AllocateIn(m_Reverbs);
    ReverbRecord& r = *m_Reverbs[index];
    r.live = true;
    r.active = false;
    r.position = Vector();
    // With both distances 0 and active false, a new reverb stays silent until it is switched on,
    // and even then is heard only with the listener exactly at its position until distances are
    // set.
    r.minDistance = r.maxDistance = 0.0f;
    r.weight = 0.0f;
    r.properties = ReverbProperties();
    r.unit = std::make_unique<ReverbUnit>(m_SampleRate, kOutputChannels);
    float parameters[ReverbUnit::kParameterCount];
    ToReverbParameters(r.properties, parameters);
    // The unit gets the same defaults that reverbGetProperties would report, so the two agree from
    // the start.
    r.unit->SetParameters(parameters);
    *reverb = MakeHandle(index, r.generation);
    return kOk;
}

Result SoftwareSystem::reverbRelease(Reverb reverb)
{
    REVERB(reverb);
    r->live = false;
    r->generation = NextGeneration();
    // The weight is left as it was while the unit is gone, so WeighReverbs must run before the
    // next AddReverbs, which would otherwise use the missing unit.
    r->unit.reset();
    return kOk;
}

Result SoftwareSystem::reverbSet3DAttributes(Reverb reverb, const Vector* position, float minDistance, float maxDistance)
{
    REVERB(reverb);
    // Equal distances are allowed and give a hard edge with no fade. All checks, the position's
    // included, come before the first store, so a failed call changes nothing.
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance < 0.0f || maxDistance < minDistance)
        return kErrInvalidParam;
    if (position != nullptr)
    {
        if (!std::isfinite(position->x) || !std::isfinite(position->y) || !std::isfinite(position->z))
            return kErrInvalidParam;
        r->position = *position;
    }
    r->minDistance = minDistance;
    r->maxDistance = maxDistance;
    return kOk;
}

Result SoftwareSystem::reverbSetProperties(Reverb reverb, const ReverbProperties& properties)
{
    REVERB(reverb);
    // Kept as given for reverbGetProperties; the unit receives its own converted set.
    r->properties = properties;
    float parameters[ReverbUnit::kParameterCount];
    ToReverbParameters(properties, parameters);
    r->unit->SetParameters(parameters);
    return kOk;
}

Result SoftwareSystem::reverbGetProperties(Reverb reverb, ReverbProperties* properties)
{
    REVERB(reverb);
    if (properties == nullptr)
        return kErrInvalidParam;
    *properties = r->properties;
    return kOk;
}

Result SoftwareSystem::reverbSetActive(Reverb reverb, bool active)
{
    REVERB(reverb);
    r->active = active;
    return kOk;
}

// Each active reverb's share by the listener's distance: full within the minimum, none beyond the
// maximum, linear between. True when some reverb is heard.
bool SoftwareSystem::WeighReverbs()
{
    bool heard = false;
    for (auto& r : m_Reverbs)
    {
        // Zeroed first, so released and inactive reverbs, skipped just below, count as silent.
        r->weight = 0.0f;
        if (!r->live || !r->active)
            continue;
        // With minimum 10 and maximum 30, a listener at distance 15 gives (30 - 15) / (30 - 10) =
        // 0.75. The division is reached only when the distance lies strictly between the two, so
        // the divisor is above zero. Weights are not shared out: two reverbs that both cover the
        // listener each count in full.
        const float d = Length(Sub(m_ListenerPosition, r->position));
        if (d <= r->minDistance)
            r->weight = 1.0f;
        else if (d < r->maxDistance)
            r->weight = (r->maxDistance - d) / (r->maxDistance - r->minDistance);
        // No early exit, as each reverb needs its weight refreshed even after one is found to be
        // heard.
        heard = heard || r->weight > 0.0f;
    }
    return heard;
}

// Needs weights from WeighReverbs for this block, the channels' sends already gathered in
// m_ReverbSend, and m_Scratch with room for frames times kOutputChannels floats.
void SoftwareSystem::AddReverbs(float* master, unsigned frames)
{
    const size_t count = size_t(frames) * kOutputChannels;
    for (auto& r : m_Reverbs)
    {
        if (r->weight <= 0.0f)
            continue;
        // All reverbs read the same send, so the weight is applied to the output instead.
        // m_Scratch is shared as well, so each result is added to the master before the next
        // reverb runs.
        r->unit->Process(m_ReverbSend.data(), m_Scratch.data(), frames);
        for (size_t i = 0; i < count; ++i)
            master[i] += r->weight * m_Scratch[i];
    }
}
}  // namespace audiokit
