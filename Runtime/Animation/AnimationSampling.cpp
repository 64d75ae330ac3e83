// Turning the states of an Animation into values on the animated objects: the
// bindings, the state order, the weights by layer, the blend of every target,
// the additive states on top, and the change messages to the transforms.
#include <algorithm>
#include <cmath>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// A state at or below this weight does not blend at all; the same limit guards the division by the
// weight total in ComputeBlendWeights.
constexpr float kMinimumWeight = 0.0001f;
// Added to the channel flags of the change message when the component animates physics.
constexpr int kFixedStepChange = 16;

// The single test for whether a state takes part in the blend or the additive pass. A state
// without a clip never does, whatever its weight.
bool IsBlending(const AnimationState& state, int blendMode)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kMinimumWeight &&
           state.GetBlendMode() == blendMode;
}

// A weighted sum of unit quaternions is shorter than 1 unless they agree, so it has to be scaled
// back. A length near zero, as from an empty sum, has no direction to keep, and dividing by it
// would give huge or non-finite components.
Quaternionf NormalizedOrIdentity(const Quaternionf& q)
{
    const float length = std::sqrt(Dot(q, q));
    if (length < 0.00001f)
        return Quaternionf::identity();
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}

// The quaternion product a * b. It does not commute, so the argument order in BlendAdditive
// matters.
Quaternionf Multiply(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                       a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

// The value of a state's curve for a target at the state's wrapped time.
template <class Curve>
auto SampleCurve(const AnimationState& state, int target)
{
    // The slot is an untyped pointer: Curve must be the record type that belongs to the target's
    // kind, and the slot must not be null. Callers ensure the latter by sampling only states that
    // have a curve for the target.
    auto* curve = static_cast<Curve*>(const_cast<void*>(state.GetCurves()[target]));
    return curve->curve.Evaluate(state.GetWrappedTime());
}

// Weights for one target; `takesPart` says which states contribute. The weights of the
// contributing states sum to 1, each layer getting what the higher layers left.
void ComputeBlendWeights(AnimationState* const* states, int count, const bool* takesPart, float* weights,
                         int* groups, float* groupSums)
{
    int group = 0;
    int previousLayer = count > 0 ? states[0]->GetLayer() : 0;
    // The caller's buffers are reused from target to target, so the sums start again from zero.
    // One slot per state is enough, since there can be no more groups than states.
    std::fill(groupSums, groupSums + count, 0.0f);
    for (int i = 0; i < count; ++i)
    {
        if (takesPart[i])
        {
            if (states[i]->GetLayer() != previousLayer)
                ++group;
            groupSums[group] += states[i]->GetWeight();
            weights[i] = states[i]->GetWeight();
            groups[i] = group;
        }
        else
        {
            weights[i] = 0.0f;
            groups[i] = 0;
        }
        previousLayer = states[i]->GetLayer();
    }
    float remaining = 1.0f;
    for (int k = 0; k <= group; ++k)
    {
        // A group that sums to less than 1 keeps its weights as they are, and one above 1 is
        // scaled down to 1. Two states of weight 1 in one layer get the factor 0.5 each.
        const float sum = std::max(groupSums[k], 1.0f);
        const float factor = sum > kMinimumWeight ? remaining * (1.0f / sum) : 0.0f;
        // With 0.25 in the higher layer and 1 in the lower, 0.75 remains after the first group,
        // and the results are 0.25 and 0.75. A group of 1 or more leaves nothing for those after
        // it.
        remaining = std::max(remaining - remaining * groupSums[k], 0.0f);
        // From here on the slot holds the group's factor and no longer its sum.
        groupSums[k] = factor;
    }
    float total = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        weights[i] = takesPart[i] ? weights[i] * groupSums[groups[i]] : 0.0f;
        total += weights[i];
    }
    // Weights that do not fill up to 1 are stretched: a lone state of weight 0.5 ends at 1 and
    // gives its full value. Without any contributor the total is 0 and all weights stay 0.
    const float scale = total > kMinimumWeight ? 1.0f / total : 0.0f;
    for (int i = 0; i < count; ++i)
        weights[i] *= scale;
}

// Calls AwakeFromLoad once per run of field writes on one object.
class FieldWriteNotifier
{
public:
    void Wrote(Object* object)
    {
        // The previous object is told only when writing moves on to another one, so several fields
        // of one object cost a single call. Targets of the order A, A, B tell A once, at the first
        // write to B.
        if (object != m_Last && m_Last != nullptr)
            m_Last->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_Last = object;
    }
    // The last object of the pass has no successor to trigger its call, so it is told when the
    // notifier goes out of scope.
    ~FieldWriteNotifier()
    {
        if (m_Last != nullptr)
            m_Last->AwakeFromLoad(kDefaultAwakeFromLoad);
    }

private:
    Object* m_Last = nullptr;
};

// The hash is computed on every call here, whereas the other curve records keep theirs. The key
// points into the record's strings, so the record must outlive it.
CurveKey ReferenceCurveKey(const PPtrCurve& record)
{
    CurveKey key{record.path.c_str(), record.classID, record.attribute.c_str(), record.script.Get(), 0};
    key.ComputeHash();
    return key;
}

bool IsReferenceKind(CurveTargetKind kind)
{
    return kind == kBindMaterialReference || kind == kBindSpriteReference;
}

// The object a reference curve holds at a time: the last key at or before it, the first key before
// the curve starts.
int SampleReferenceCurve(const PPtrCurve& record, float time)
{
    // With keys at 0, 1 and 2, time 1.5 finds the key at 2 and steps back to the one at 1; time 1
    // also gives the key at 1. The curve must have a key, which RebuildStateCurves ensures by
    // giving empty ones no slot.
    auto after = std::upper_bound(record.curve.begin(), record.curve.end(), time,
                                  [](float t, const PPtrKeyframe& key) { return t < key.time; });
    const PPtrKeyframe& key = after == record.curve.begin() ? record.curve.front() : *(after - 1);
    return key.value.GetInstanceID();
}

// References do not blend: the contributing state of the largest weight gives the object.
void WriteReferenceTarget(const CurveTarget& target, int index, AnimationState* const* states, const float* weights,
                          int count, FieldWriteNotifier& notifier)
{
    int chosen = -1;
    // The strict comparison lets the earlier state win a tie, so the order made by SortStates
    // decides between equal weights.
    for (int i = 0; i < count; ++i)
        if (weights[i] > 0.0f && (chosen < 0 || weights[i] > weights[chosen]))
            chosen = i;
    if (chosen < 0)
        return;
    const auto* record = static_cast<const PPtrCurve*>(states[chosen]->GetCurves()[index]);
    const int32_t instanceID = SampleReferenceCurve(*record, states[chosen]->GetWrappedTime());
    auto* field = static_cast<int32_t*>(target.value);
    // An unchanged reference is neither written nor reported, which spares the object an
    // AwakeFromLoad on every sample.
    if (*field == instanceID)
        return;
    *field = instanceID;
    notifier.Wrote(target.target);
}

// One contributing state of a run of targets with the same states: its curves, wrapped time and
// final weight, read once per run instead of once per target.
struct Contributor
{
    const void* const* curves;
    float time;
    float weight;
};

// Packs the states with a weight to the front and keeps their order; the caller provides room for
// count entries. Every packed state has a curve for the targets of the run, as only states that
// take part get a weight.
int CollectContributors(AnimationState* const* states, const float* weights, int count, Contributor* contributors)
{
    int used = 0;
    for (int i = 0; i < count; ++i)
        if (weights[i] > 0.0f)
            contributors[used++] = {states[i]->GetCurves(), states[i]->GetWrappedTime(), weights[i]};
    return used;
}

template <class Curve>
auto SampleContributor(const Contributor& contributor, int target)
{
    auto* curve = static_cast<Curve*>(const_cast<void*>(contributor.curves[target]));
    return curve->curve.Evaluate(contributor.time);
}

// The transform kinds of BlendTarget over a contributor list; false for any other kind. The sums
// run in state order, as BlendTarget's do, so both give the same values.
inline bool BlendTransformTarget(const CurveTarget& target, int index, const Contributor* contributors, int count)
{
    const CurveTargetKind kind = target.GetKind();
    if (kind == kBindLocalPosition || kind == kBindLocalScale)
    {
        Vector3f sum(0.0f, 0.0f, 0.0f);
        if (count == 2)
        {
            // Two blending states is the common case: unrolled, with the same additions in the same order.
            const Vector3f first = SampleContributor<Vector3Curve>(contributors[0], index) * contributors[0].weight;
            const Vector3f second = SampleContributor<Vector3Curve>(contributors[1], index) * contributors[1].weight;
            sum += first;
            sum += second;
        }
        else
        {
            for (int i = 0; i < count; ++i)
                sum += SampleContributor<Vector3Curve>(contributors[i], index) * contributors[i].weight;
        }
        // The setter is the deferred one: the change message follows from NotifyTransforms after
        // all channels are written, and not once per channel.
        auto& transform = *static_cast<Transform*>(target.target);
        if (kind == kBindLocalPosition)
            transform.SetLocalPositionDeferred(sum);
        else
            transform.SetLocalScaleDeferred(sum);
        return true;
    }
    if (kind == kBindLocalRotation)
    {
        Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
        for (int i = 0; i < count; ++i)
        {
            Quaternionf q = SampleContributor<QuaternionCurve>(contributors[i], index);
            // q and -q are the same rotation, but adding opposite signs would cancel them out.
            // Each one is flipped to the side of the sum so far; the first meets a zero sum and is
            // taken as it is.
            if (Dot(q, sum) < 0.0f)
                q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
            const float w = contributors[i].weight;
            sum = Quaternionf(sum.x + w * q.x, sum.y + w * q.y, sum.z + w * q.z, sum.w + w * q.w);
        }
        static_cast<Transform*>(target.target)->SetLocalRotationDeferred(NormalizedOrIdentity(sum));
        return true;
    }
    return false;
}

// Blends one target from the states that contribute to it (weights already final).
void BlendTarget(const CurveTarget& target, int index, AnimationState* const* states, const float* weights, int count,
                 bool fromZero, FieldWriteNotifier& notifier)
{
    // BlendPerCurve sends every kind through here, while BlendMasked sends only those that
    // BlendTransformTarget turned down. A change to the transform cases therefore has to be made
    // in both functions.
    switch (target.GetKind())
    {
        // A key that found no object to bind to keeps its place in the list, but nothing is
        // written for it.
        case kBindNone:
            return;
        case kBindLocalPosition:
        case kBindLocalScale:
        {
            Vector3f sum(0.0f, 0.0f, 0.0f);
            for (int i = 0; i < count; ++i)
                if (weights[i] > 0.0f)
                    sum += SampleCurve<Vector3Curve>(*states[i], index) * weights[i];
            auto& transform = *static_cast<Transform*>(target.target);
            if (target.GetKind() == kBindLocalPosition)
                transform.SetLocalPositionDeferred(sum);
            else
                transform.SetLocalScaleDeferred(sum);
            return;
        }
        case kBindLocalRotation:
        {
            auto& transform = *static_cast<Transform*>(target.target);
            Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
            for (int i = 0; i < count; ++i)
            {
                if (weights[i] <= 0.0f)
                    continue;
                Quaternionf q = SampleCurve<QuaternionCurve>(*states[i], index);
                if (Dot(q, sum) < 0.0f)
                    q = Quaternionf(-q.x, -q.y, -q.z, -q.w);
                sum = Quaternionf(sum.x + weights[i] * q.x, sum.y + weights[i] * q.y, sum.z + weights[i] * q.z,
                                  sum.w + weights[i] * q.w);
            }
            (void)fromZero;
            transform.SetLocalRotationDeferred(NormalizedOrIdentity(sum));
            return;
        }
        case kBindMaterialReference:
        case kBindSpriteReference:
            WriteReferenceTarget(target, index, states, weights, count, notifier);
            return;
        default:
        {
            // The weights already sum to about 1, so this is a plain weighted average: 4 at 0.25
            // and 8 at 0.75 give 7.
            float sum = 0.0f;
            for (int i = 0; i < count; ++i)
                if (weights[i] > 0.0f)
                    sum += SampleCurve<FloatCurve>(*states[i], index) * weights[i];
            const CurveTargetKind kind = target.GetKind();
            // Announcing the object ahead of the write is fine, because the notifier only finishes
            // the previous object here; this one is told after its value is in place.
            if (kind == kBindFloatField || kind == kBindBoolField)
                notifier.Wrote(target.target);
            SetCurveTargetFloat(target, sum);
            return;
        }
    }
}
}  // namespace

// One sample of all states. Bindings and order are brought up to date first, since the blend
// relies on both; the additive pass then builds on the blended values, and the transforms are told
// last, when their values are final.
void Animation::ApplyStates()
{
    if ((m_DirtyFlags & AnimationState::kDirtyRebuildBindings) != 0)
        RebuildStateCurves();
    if ((m_DirtyFlags & AnimationState::kDirtySortStates) != 0)
        SortStates();
    // Leaving here also keeps NotifyTransforms away from m_AnimatedTransforms, which is not
    // cleared along with the bindings when a bound object goes or no root transform exists.
    if (m_BoundCurves.empty())
        return;
    // True means that the active states fit the fixed array and the masks are current; there may
    // still be none. False selects the slower path, which has no limit on the number of states.
    if (CollectActiveStates())
    {
        if (m_ActiveStateCount != 0)
            BlendMasked();
    }
    else
    {
        BlendPerCurve();
    }
    BlendAdditive();
    NotifyTransforms();
}

// The bindings hold raw pointers into their targets: a target that goes drops them all, and the
// next sample binds again. The targets report it through their about-to-be-destroyed event, so no
// lookup is needed per sample.
void Animation::WatchBoundObjects()
{
    for (const CurveTarget& target : m_BoundCurves)
    {
        // Unbound entries have no object to watch.
        if (target.instanceID == 0)
            continue;
        const std::pair<int, Object*> bound(target.instanceID, target.target);
        // Many curves usually drive the same object, which needs to be watched only once.
        if (std::find(m_BoundObjects.begin(), m_BoundObjects.end(), bound) != m_BoundObjects.end())
            continue;
        m_BoundObjects.push_back(bound);
        if (!target.target->HasEvent(BoundObjectEvent, this))
            target.target->AddEvent(BoundObjectEvent, this);
    }
}

// Stops watching all bound objects. The one being destroyed is passed in and skipped, as it is in
// the middle of sending its event; null skips none.
void Animation::ReleaseBoundObjects(Object* destroyed)
{
    for (const std::pair<int, Object*>& bound : m_BoundObjects)
        if (bound.second != destroyed)
            bound.second->RemoveEvent(BoundObjectEvent, this);
    m_BoundObjects.clear();
}

void Animation::BoundObjectEvent(void* userData, Object* sender, int eventIndex)
{
    if (eventIndex != kWillDestroyEvent)
        return;
    auto& animation = *static_cast<Animation*>(userData);
    animation.ReleaseBoundObjects(sender);
    // The raw target pointers are dropped at once, while the new binding waits for the next
    // ApplyStates. That way several objects destroyed together cost one rebuild.
    animation.m_BoundCurves.clear();
    animation.m_DirtyFlags |= AnimationState::kDirtyRebuildBindings;
}

// Collects the distinct curve keys of all clips, binds each to an object, and gives every state an
// array of its own curves in the same index order. Index j thus means the same target in
// m_BoundCurves and in each state's curve array, which the blend functions depend on.
void Animation::RebuildStateCurves()
{
    // The old objects have to be released while their list still describes the old bindings;
    // WatchBoundObjects registers the new ones.
    ReleaseBoundObjects(nullptr);
    CurveKeyLookup lookup;
    GameObject* gameObject = GetGameObjectPtr();
    auto* root = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
    if (root != nullptr)
    {
        auto addTransformCurves = [&lookup](auto& curves, const char* attribute) {
            for (auto& record : curves)
            {
                CurveKey key{record.path.c_str(), kTransformClassID, attribute, nullptr, record.hash};
                // A hash of 0 means not computed yet. The result is stored in the clip's record,
                // so later rebuilds and other users of the clip skip the work.
                if (key.hash == 0)
                {
                    key.ComputeHash();
                    record.hash = key.hash;
                }
                lookup.Insert(key);
            }
        };
        for (AnimationState* state : m_States)
        {
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            addTransformCurves(clip->GetRotationCurves(), "m_LocalRotation");
            addTransformCurves(clip->GetPositionCurves(), "m_LocalPosition");
            addTransformCurves(clip->GetScaleCurves(), "m_LocalScale");
            for (FloatCurve& record : clip->GetFloatCurves())
            {
                CurveKey key{record.path.c_str(), record.classID, record.attribute.c_str(), record.script.Get(),
                             record.hash};
                if (key.hash == 0)
                {
                    key.ComputeHash();
                    record.hash = key.hash;
                }
                lookup.Insert(key);
            }
            for (const PPtrCurve& record : clip->GetPPtrCurves())
                lookup.Insert(ReferenceCurveKey(record));
        }
        BindAllCurves(lookup, *root, m_BoundCurves, m_AnimatedTransforms, m_AnimatedChannels);
    }
    else
    {
        // Without a root transform no path can be resolved. The lookup is empty too, so the states
        // get arrays of length 0 and ApplyStates stops early.
        m_BoundCurves.clear();
    }
    WatchBoundObjects();
    const int count = lookup.GetCount();
    // An index beyond the bound list counts as unbound, so the kind can be asked for any index the
    // lookup returns.
    auto targetKindAt = [this](int index) {
        return static_cast<size_t>(index) < m_BoundCurves.size() ? m_BoundCurves[static_cast<size_t>(index)].GetKind()
                                                                 : kBindNone;
    };
    for (AnimationState* state : m_States)
    {
        // States without a clip get an array as well, because the mask and blend loops index the
        // array of any state they consider.
        state->AllocateCurves(count);
        AnimationClip* clip = state->GetClip();
        if (clip == nullptr)
            continue;
        auto slot = [&](auto& curves, int classID, const char* fixedAttribute) {
            for (auto& record : curves)
            {
                // A curve with fewer than two keys gets no slot, so its state does not contribute
                // to that target even though the key was bound. It also means that BlendAdditive
                // always finds a first key.
                if (record.curve.GetKeyCount() < 2)
                    continue;
                CurveKey key{record.path.c_str(), classID, fixedAttribute, nullptr, record.hash};
                // Transform curves share a fixed class and attribute, but a float curve names its
                // own, so the placeholders passed for it are replaced here. The hash does not
                // cover for this: the key's fields must be complete before the lookup.
                if constexpr (std::is_same_v<std::decay_t<decltype(record)>, FloatCurve>)
                {
                    key.classID = record.classID;
                    key.attribute = record.attribute.c_str();
                    key.script = record.script.Get();
                }
                if (key.hash == 0)
                    key.ComputeHash();
                const int index = lookup.Find(key);
                if (index >= 0 && !IsReferenceKind(targetKindAt(index)))
                    state->SetCurve(index, &record);
            }
        };
        slot(clip->GetRotationCurves(), kTransformClassID, "m_LocalRotation");
        slot(clip->GetPositionCurves(), kTransformClassID, "m_LocalPosition");
        slot(clip->GetScaleCurves(), kTransformClassID, "m_LocalScale");
        slot(clip->GetFloatCurves(), 0, "");
        // A reference curve feeds only a reference field, and a float curve never does: a key of
        // each would otherwise read one record as the other.
        for (const PPtrCurve& record : clip->GetPPtrCurves())
        {
            if (record.curve.empty())
                continue;
            const int index = lookup.Find(ReferenceCurveKey(record));
            if (index >= 0 && IsReferenceKind(targetKindAt(index)))
                state->SetCurve(index, &record);
        }
    }
    // The state masks belong to the old bindings. A count of 0 makes CollectActiveStates compute
    // them again as soon as a state is active.
    m_ActiveStateCount = 0;
    m_DirtyFlags &= ~static_cast<uint32_t>(AnimationState::kDirtyRebuildBindings);
}

void Animation::SortStates()
{
    // Higher layers come first because ComputeBlendWeights hands out the weight from the front.
    // Within a layer the names run in descending order, "Walk" before "Idle", which keeps the
    // order independent of when states were added.
    std::sort(m_States.begin(), m_States.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        return a->GetName() > b->GetName();
    });
    m_DirtyFlags &= ~static_cast<uint32_t>(AnimationState::kDirtySortStates);
    // The cached active states follow the old order, and the mask bits count positions in it, so
    // both have to be made anew.
    m_ActiveStateCount = 0;
}

// Gathers the blending states into m_ActiveStates and refreshes each target's mask if the set
// changed. Returns false, with the cache untouched, when the fixed array fills up before all
// states were looked at, even if the rest would not blend.
bool Animation::CollectActiveStates()
{
    // Collected aside so that the cached list stays intact for the comparison and matches the
    // existing masks if the function gives up.
    AnimationState* collected[kMaxActiveStates];
    int count = 0;
    bool changed = false;
    size_t walked = 0;
    for (; walked < m_States.size() && count < kMaxActiveStates; ++walked)
    {
        AnimationState* state = m_States[walked];
        if (!IsBlending(*state, AnimationState::kBlendModeBlend))
            continue;
        changed = changed || m_ActiveStates[count] != state;
        collected[count++] = state;
    }
    if (walked < m_States.size())
        return false;
    // Both tests are needed. Going from A, B to A alone leaves every compared entry equal and only
    // the count differs; swapping B for C keeps the count and only an entry differs.
    if (!changed && count == m_ActiveStateCount)
        return true;
    std::copy(collected, collected + count, m_ActiveStates);
    m_ActiveStateCount = count;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        // Bit k stands for active state k: curves in states 0 and 2 give 1 + 4 = 5. The mask has
        // 32 bits, so kMaxActiveStates must not exceed that.
        uint32_t mask = 0;
        for (int k = 0; k < count; ++k)
            if (m_ActiveStates[k]->GetCurves()[j] != nullptr)
                mask |= 1u << k;
        m_BoundCurves[j].stateMask = mask;
    }
    return true;
}

// The usual path. Neighbouring targets are mostly driven by the same states, so weights and
// contributors are computed once per run of equal masks and reused.
void Animation::BlendMasked()
{
    const int count = m_ActiveStateCount;
    float weights[kMaxActiveStates], sums[kMaxActiveStates];
    int groups[kMaxActiveStates];
    bool takesPart[kMaxActiveStates];
    Contributor contributors[kMaxActiveStates];
    int contributorCount = 0;
    uint32_t previousMask = 0;
    bool computed = false;
    FieldWriteNotifier notifier;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        const CurveTarget& target = m_BoundCurves[j];
        // No active state has a curve for this target, so it keeps the value it has.
        if (target.stateMask == 0)
            continue;
        // Masks of the order 3, 3, 1 compute the weights twice, not three times. Only the mask can
        // change them within a pass, as the states are the same for every target.
        if (!computed || target.stateMask != previousMask)
        {
            for (int k = 0; k < count; ++k)
                takesPart[k] = (target.stateMask & (1u << k)) != 0;
            ComputeBlendWeights(m_ActiveStates, count, takesPart, weights, groups, sums);
            contributorCount = CollectContributors(m_ActiveStates, weights, count, contributors);
            previousMask = target.stateMask;
            computed = true;
        }
        if (!BlendTransformTarget(target, static_cast<int>(j), contributors, contributorCount))
            BlendTarget(target, static_cast<int>(j), m_ActiveStates, weights, count, false, notifier);
    }
}

// The path for more states than the fixed array holds. It gives up masks and runs, and works out
// for each target anew which states take part, indexing m_States directly.
void Animation::BlendPerCurve()
{
    const int count = static_cast<int>(m_States.size());
    std::vector<float> weights(static_cast<size_t>(count)), sums(static_cast<size_t>(count));
    std::vector<int> groups(static_cast<size_t>(count));
    // A plain array, because std::vector<bool> packs its elements and cannot supply the bool
    // pointer that ComputeBlendWeights takes.
    std::unique_ptr<bool[]> takesPart(new bool[static_cast<size_t>(count)]);
    FieldWriteNotifier notifier;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        bool any = false;
        for (int i = 0; i < count; ++i)
        {
            takesPart[i] = IsBlending(*m_States[i], AnimationState::kBlendModeBlend) &&
                           m_States[i]->GetCurves()[j] != nullptr;
            any = any || takesPart[i];
        }
        if (!any)
            continue;
        ComputeBlendWeights(m_States.data(), count, takesPart.get(), weights.data(), groups.data(), sums.data());
        // Tiny shares are dropped after normalisation and the others are not rescaled, so the sum
        // may end a trace below 1.
        for (float& weight : weights)
            if (weight <= kMinimumWeight)
                weight = 0.0f;
        bool contributes = false;
        for (float weight : weights)
            contributes = contributes || weight > 0.0f;
        if (contributes)
            BlendTarget(m_BoundCurves[j], static_cast<int>(j), m_States.data(), weights.data(), count, true, notifier);
    }
}

// Adds the movement of the additive states to what the transforms hold after the blend. Only
// position, scale and rotation are handled; additive states have no effect on float and reference
// targets.
void Animation::BlendAdditive()
{
    std::vector<AnimationState*> additive;
    for (AnimationState* state : m_States)
        if (IsBlending(*state, AnimationState::kBlendModeAdditive))
            additive.push_back(state);
    if (additive.empty())
        return;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        const CurveTarget& target = m_BoundCurves[j];
        const int index = static_cast<int>(j);
        const CurveTargetKind kind = target.GetKind();
        if (kind == kBindLocalPosition || kind == kBindLocalScale)
        {
            auto& transform = *static_cast<Transform*>(target.target);
            Vector3f value = kind == kBindLocalPosition ? transform.GetLocalPosition() : transform.GetLocalScale();
            bool wrote = false;
            for (AnimationState* state : additive)
            {
                const auto* record = static_cast<const Vector3Curve*>(state->GetCurves()[index]);
                if (record == nullptr)
                    continue;
                const float w = std::clamp(state->GetWeight(), 0.0f, 1.0f);
                // What is added is the distance from the curve's first key, so a curve resting at
                // its first key changes nothing. With a first key of 1, a sample of 1.4 and weight
                // 0.5, the value grows by 0.2.
                value += (SampleCurve<Vector3Curve>(*state, index) - record->curve.GetKey(0).value) * w;
                wrote = true;
            }
            if (wrote && kind == kBindLocalPosition)
                transform.SetLocalPositionDeferred(value);
            else if (wrote)
                transform.SetLocalScaleDeferred(value);
        }
        else if (kind == kBindLocalRotation)
        {
            auto& transform = *static_cast<Transform*>(target.target);
            Quaternionf current = transform.GetLocalRotation();
            bool wrote = false;
            for (AnimationState* state : additive)
            {
                const auto* record = static_cast<const QuaternionCurve*>(state->GetCurves()[index]);
                if (record == nullptr)
                    continue;
                const Quaternionf& r = record->curve.GetKey(0).value;
                const Quaternionf q = SampleCurve<QuaternionCurve>(*state, index);
                // The first key is inverted by negating its vector part, which holds for unit
                // quaternions, so d is the rotation that leads from the first key to the sample.
                const Quaternionf d = Multiply(Quaternionf(-r.x, -r.y, -r.z, r.w), q);
                const float w = std::clamp(state->GetWeight(), 0.0f, 1.0f);
                // Moves from identity towards d by w, with d negated when its w is below 0 so that
                // the shorter way is taken. A half turn about z, (0, 0, 1, 0), at weight 0.5 gives
                // (0, 0, 0.5, 0.5), which normalises to a quarter turn.
                Quaternionf p = d.w < 0.0f ? Quaternionf(-w * d.x, -w * d.y, -w * d.z, 1 - w - w * d.w)
                                           : Quaternionf(w * d.x, w * d.y, w * d.z, 1 + w * (d.w - 1));
                // The scaled rotation is multiplied on the right, so it acts in the frame of the
                // rotation reached so far, and several additive states build on one another in
                // state order.
                current = Multiply(current, NormalizedOrIdentity(p));
                wrote = true;
            }
            if (wrote)
                transform.SetLocalRotationDeferred(NormalizedOrIdentity(current));
        }
    }
}

// Tells each animated transform once per sample, with the same flags for all: the channels found
// at binding, not just those that this sample wrote.
void Animation::NotifyTransforms()
{
    const int flags = static_cast<int>(m_AnimatedChannels) | (m_AnimatePhysics ? kFixedStepChange : 0);
    for (Transform* transform : m_AnimatedTransforms)
        transform->SendTransformChanged(flags);
}
