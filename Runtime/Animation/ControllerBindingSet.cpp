/*
 * Merges the bindings of a controller's clips into one list of distinct values and tells each
 * playable clip which of its curves drives which value. Clips are resolved first, their bindings
 * are then gathered in an EntryTable, and the sorted entries receive a slot number per value type.
 * The curve maps, the dynamic value list, the layer masks and the parameter map all index by those
 * slots, so they can only be built once the slots are given out. Table entries are referred to by
 * index through one flat list, in which each clip owns the range that starts at its firstEntry.
 */
#include "Runtime/Animation/ControllerBindingSet.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Stridon/Allocator.h"
#include "Runtime/Animator/Stridon/ClipMuscleConstant.h"
#include "Runtime/Animator/Stridon/ConstantValidation.h"
#include "Runtime/Animator/Stridon/ControllerClipSet.h"
#include "Runtime/Animator/Stridon/ControllerConstant.h"
#include "Runtime/Animator/Stridon/PortNames.h"
#include "Runtime/Animator/Stridon/ValueArray.h"
#include "Runtime/Animator/Stridon/ValueArrayConstant.h"
#include "Runtime/Animator/Stridon/ValueArrayOperations.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"

using namespace stridon;

namespace
{
constexpr uint16_t kTransformClass = 4;
constexpr uint16_t kAnimatorClass = 95;
// Bytes of one reference table entry: FillClipEntry points the table at a vector of int32_t.
constexpr int32_t kReferenceEntrySize = 4;
// Curve map entries of all clips together (64 MB).
constexpr uint64_t kMaxCurveMapEntries = uint64_t(1) << 25;

// Signed, so that -1 lies below every 16-bit class ID; compared by their own ID, transforms (4)
// would come after classes 0 to 3.
int32_t OrderedClass(uint16_t classID) { return classID == kTransformClass ? -1 : static_cast<int32_t>(classID); }

// The order of the combined list: transforms first (by attribute, then path), then by class,
// float curves before object references, custom type, path, script and attribute.
struct BindingOrder
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const
    {
        // Script and custom type are left out here just as KeyOf leaves them out, so two transform
        // entries of the table never compare equal. With the attribute first, all positions come
        // before all rotations, and those before all scales.
        if (a.classID == kTransformClass && b.classID == kTransformClass)
        {
            if (a.attribute != b.attribute)
                return a.attribute < b.attribute;
            return a.path < b.path;
        }
        if (OrderedClass(a.classID) != OrderedClass(b.classID))
            return OrderedClass(a.classID) < OrderedClass(b.classID);
        if (a.isObjectReference != b.isObjectReference)
            return a.isObjectReference < b.isObjectReference;
        if (a.customType != b.customType)
            return a.customType < b.customType;
        if (a.path != b.path)
            return a.path < b.path;
        if (a.script != b.script)
            return a.script < b.script;
        return a.attribute < b.attribute;
    }
};

// Transform bindings with an attribute outside 1 to 3 are not vectors: they count as one float and
// go through the same paths as other classes' values.
bool IsTransformValue(const GenericBinding& b)
{
    return b.classID == kTransformClass && b.attribute >= 1 && b.attribute <= 3;
}

// How many consecutive curves of the clip the binding takes up. Classify and FillClipEntry both
// add these up to find where a binding starts: a position, a rotation and a float start at curves
// 0, 3 and 7, and end at 8.
uint32_t FloatCount(const GenericBinding& b)
{
    if (!IsTransformValue(b))
        return 1;
    return b.attribute == 2 ? 4 : 3;
}

// An entry moves only forward, from new to constant to animated. Classify gives every entry it
// finds one of the last two, so none is new once all clips are classified.
enum class EntryState
{
    kNew,
    kConstant,
    kAnimated
};

struct Entry
{
    // The type and the slot stay at these defaults until every clip is classified and the entries
    // are ordered; a slot of -1 keeps the value out of the curve maps.
    uint32_t valueType = kUnusedValueType;
    int32_t slot = -1;
    EntryState state = EntryState::kNew;
    // A position or scale uses the first three floats and leaves the fourth 0, so that all four
    // can be compared at once.
    float constants[4] = {};
};

// The type picks both the slot counter and the curve map of a value. Skipped animator bindings get
// the unused type, and with it no slot, no map and no place in the float list.
uint32_t ValueTypeOf(const GenericBinding& b)
{
    if (b.isObjectReference)
        return kIntValueType;
    if (IsTransformValue(b))
        return b.attribute == 1 ? kPositionValueType : (b.attribute == 2 ? kQuaternionValueType : kScaleValueType);
    return IsSkippedAnimatorBinding(b) ? kUnusedValueType : kFloatValueType;
}

// The resolved clips, with their muscle clips where those pass their checks.
struct ClipSource
{
    // The muscle is set only together with the clip. A clip without a muscle is not played or
    // mapped, but its events still count.
    const AnimationClip* clip = nullptr;
    const ClipMuscleConstant* muscle = nullptr;
};

ClipSource ResolveClip(int32_t instanceID)
{
    ClipSource source;
    Object* object = ResolveInstanceID(instanceID);
    // The class check is what makes the cast below valid, as an instance ID may name an object of
    // another class.
    if (object == nullptr || !object->IsDerivedFrom(kAnimationClipClassID))
        return source;
    source.clip = static_cast<const AnimationClip*>(object);
    const ClipMuscleConstant* muscle = source.clip->GetMuscleClip();
    if (muscle == nullptr)
        return source;
    std::string fault;
    // A clip that fails is reported and returned without its muscle. The later steps test only the
    // muscle for null, so they rely on this check having passed.
    if (!ValidateClipMuscleConstant(*muscle, fault))
    {
        ErrorStringObject(FormatString("The AnimationClip '%s' cannot be played by an Animator: %s.",
                                       source.clip->GetName(), fault.c_str()),
                          source.clip->GetInstanceID());
        return source;
    }
    source.muscle = muscle;
    return source;
}

// Curves are numbered through the streamed part, then the dense part, then the constant part. With
// 4 streamed, 3 dense and 3 constant curves, the constant ones are 7 to 9 and the total is 10.
uint32_t TotalCurves(const ClipMuscleConstant& muscle)
{
    const Clip& clip = *muscle.m_Clip;
    return clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount + clip.m_ConstantClip.data.size();
}

// Transform values are told apart by path and attribute alone, as the binding order does.
GenericBinding KeyOf(const GenericBinding& binding)
{
    if (binding.classID != kTransformClass)
        return binding;
    // Only class, path and attribute are carried over, so clips that differ in the other fields of
    // a transform binding still share one entry.
    GenericBinding key;
    key.classID = kTransformClass;
    key.path = binding.path;
    key.attribute = binding.attribute;
    return key;
}

// Must use no field that SameKey ignores, or equal keys could start probing at different places
// and be entered twice.
uint64_t HashOf(const GenericBinding& b)
{
    uint64_t h = (static_cast<uint64_t>(b.path) << 32) ^ b.attribute;
    h ^= (static_cast<uint64_t>(static_cast<uint32_t>(b.script)) << 17) ^ (static_cast<uint64_t>(b.classID) << 40) ^
         (static_cast<uint64_t>(b.customType) << 56) ^ (static_cast<uint64_t>(b.isObjectReference) << 63);
    h *= 0x9E3779B97F4A7C15ull;
    // The path sits in the upper half and a multiplication carries bits only upwards, so the shift
    // is what brings the path into the low bits that the table's mask keeps.
    return h ^ (h >> 29);
}

bool SameKey(const GenericBinding& a, const GenericBinding& b)
{
    return a.path == b.path && a.attribute == b.attribute && a.script == b.script && a.classID == b.classID &&
           a.customType == b.customType && a.isObjectReference == b.isObjectReference;
}

// The distinct bindings of every clip, in order of first appearance, found through an open
// addressing table sized once for every binding of every clip.
struct EntryTable
{
    std::vector<uint32_t> slots;  // entry index + 1, 0 empty
    // The keys, bindings and entries run parallel under one index. Keys hold the reduced form used
    // for comparison, bindings the full form from the clip that named the value first.
    std::vector<GenericBinding> keys;
    std::vector<GenericBinding> bindings;
    std::vector<Entry> entries;

    explicit EntryTable(size_t bindingCount)
    {
        size_t capacity = 16;
        // A power of two, so that a mask can replace the modulo, and at least twice the binding
        // count, so that empty slots always remain. Twenty bindings need 40 and get 64.
        while (capacity < bindingCount * 2)
            capacity *= 2;
        slots.assign(capacity, 0);
        keys.reserve(bindingCount);
        bindings.reserve(bindingCount);
        entries.reserve(bindingCount);
    }
    // Returns the entry's index and adds a new entry when the key is not there yet. The loop has
    // no other end than a match or an empty slot, so it must not be given more bindings than the
    // table was sized for.
    uint32_t Find(const GenericBinding& binding)
    {
        const GenericBinding key = KeyOf(binding);
        const size_t mask = slots.size() - 1;
        for (size_t at = static_cast<size_t>(HashOf(key)) & mask;; at = (at + 1) & mask)
        {
            if (slots[at] == 0)
            {
                // The index is taken before the entry is added, so it is the new entry's own; the
                // added 1 keeps entry 0 apart from an empty slot.
                slots[at] = static_cast<uint32_t>(entries.size()) + 1;
                keys.push_back(key);
                bindings.push_back(binding);
                entries.emplace_back();
                return slots[at] - 1;
            }
            if (SameKey(keys[slots[at] - 1], key))
                return slots[at] - 1;
        }
    }
};

// Records the entry of each binding of one clip in clipEntries and updates what is known of the
// value over the clips so far. Must run for every clip with a muscle before the entries are
// ordered, since a later clip can still turn a constant value into an animated one.
void Classify(const ClipSource& source, EntryTable& table, uint32_t* clipEntries)
{
    const Clip& clip = *source.muscle->m_Clip;
    const uint32_t animated = clip.m_StreamedClip.curveCount + clip.m_DenseClip.m_CurveCount;
    const BlobArray<float>& constants = clip.m_ConstantClip.data;
    const std::vector<GenericBinding>& bindings = source.clip->GetClipBindingConstant().genericBindings;
    uint64_t offset = 0;
    for (size_t b = 0; b < bindings.size(); ++b)
    {
        const GenericBinding& binding = bindings[b];
        clipEntries[b] = table.Find(binding);
        Entry& entry = table.entries[clipEntries[b]];
        const uint32_t floats = FloatCount(binding);
        // The first test also keeps the subtraction from wrapping below zero. With 7 animated
        // curves and 3 constants, a position at curve 7 lies in the constant part (0 + 3 <= 3),
        // while a rotation at curve 7 would need four floats and counts as animated.
        const bool inConstantPart = offset >= animated && offset - animated + floats <= constants.size();
        // Only transform values keep a constant default, so floats and object references count as
        // animated even when their curve is constant.
        if (!IsTransformValue(binding) || !inConstantPart)
        {
            entry.state = EntryState::kAnimated;
        }
        else
        {
            float values[4] = {};
            for (uint32_t k = 0; k < floats; ++k)
                values[k] = constants[static_cast<uint32_t>(offset - animated) + k];
            // The first clip to hold the value constant sets the default. A value already animated
            // matches neither branch and stays animated.
            if (entry.state == EntryState::kNew)
            {
                entry.state = EntryState::kConstant;
                std::memcpy(entry.constants, values, sizeof(values));
            }
            else if (entry.state == EntryState::kConstant && std::memcmp(entry.constants, values, sizeof(values)) != 0)
            {
                // Two clips hold different constants, so no single default can stand for both. The
                // comparison is by bytes, so 0 and -0 also count as different.
                entry.state = EntryState::kAnimated;
            }
        }
        offset += floats;
    }
}

// Copies byte by byte, so T must be trivially copyable. An empty list gives null without asking
// the allocator for a block.
template <class T>
T* CopyOut(const std::vector<T>& values, memory::Allocator& allocator)
{
    if (values.empty())
        return nullptr;
    void* memory = allocator.Allocate(sizeof(T) * values.size(), 4);
    if (memory == nullptr)
        return nullptr;
    std::memcpy(memory, values.data(), sizeof(T) * values.size());
    return static_cast<T*>(memory);
}

// Takes count entries from the block, all -1; null for none.
int16_t* TakeCurveMap(uint32_t count, int16_t*& block)
{
    // Without a block every map stays null, and FillClipEntry then binds no curve.
    if (count == 0 || block == nullptr)
        return nullptr;
    int16_t* map = block;
    std::fill(map, map + count, int16_t(-1));
    // The caller's pointer moves on, so the next map starts right behind this one.
    block += count;
    return map;
}

// The value kind of a slot's map in a clip entry.
int16_t* MapOf(ControllerClipEntry& entry, uint32_t valueType)
{
    switch (valueType)
    {
        case kPositionValueType: return entry.m_PositionCurves;
        case kQuaternionValueType: return entry.m_QuaternionCurves;
        case kScaleValueType: return entry.m_ScaleCurves;
        case kFloatValueType: return entry.m_FloatCurves;
        case kIntValueType: return entry.m_IntCurves;
        default: return nullptr;
    }
}

// Writes, for each slot that the clip drives, the number of the first curve of its value. Slots of
// values that only other clips bind keep the -1 from TakeCurveMap.
void FillClipEntry(const ClipSource& source, const EntryTable& table, const uint32_t* clipEntries,
                   const uint32_t* slotCounts, ControllerClipEntry& record, int16_t*& block)
{
    // These five takes add up to the perClip count in MapClips; a map added here has to be added
    // there too, or the last clips would write past the block.
    record.m_PositionCurves = TakeCurveMap(slotCounts[kPositionValueType], block);
    record.m_QuaternionCurves = TakeCurveMap(slotCounts[kQuaternionValueType], block);
    record.m_ScaleCurves = TakeCurveMap(slotCounts[kScaleValueType], block);
    record.m_FloatCurves = TakeCurveMap(slotCounts[kFloatValueType], block);
    record.m_IntCurves = TakeCurveMap(slotCounts[kIntValueType], block);
    // A binding whose curves lie past the clip's, or past what a map entry holds, stays unbound.
    const uint64_t curves = TotalCurves(*source.muscle);
    uint64_t offset = 0;
    uint64_t animatedEnd = 0;
    const std::vector<GenericBinding>& bindings = source.clip->GetClipBindingConstant().genericBindings;
    for (size_t b = 0; b < bindings.size(); ++b)
    {
        const Entry& entry = table.entries[clipEntries[b]];
        const uint32_t floats = FloatCount(bindings[b]);
        int16_t* map = MapOf(record, entry.valueType);
        // For a clip that binds a rotation and then a position, the rotation's slot gets 0 and the
        // position's slot gets 4.
        if (map != nullptr && entry.slot >= 0 && offset + floats <= curves && offset <= INT16_MAX)
            map[entry.slot] = static_cast<int16_t>(offset);
        offset += floats;
        // Ends up behind the last binding with an animated value, so constant values at the end of
        // the clip do not raise the curve count, while constant ones in between are included.
        if (entry.state == EntryState::kAnimated)
            animatedEnd = offset;
    }
    // Starts at -1 so that an empty index array asks for 0 curves.
    int32_t largest = -1;
    for (int32_t index : source.muscle->m_IndexArray)
        largest = index > largest ? index : largest;
    const uint64_t indexed = static_cast<uint64_t>(largest + 1);
    const uint64_t count = animatedEnd > indexed ? animatedEnd : indexed;
    // The larger need wins, held to the curves the clip has: with animated values ending at 3, a
    // largest index of 5 and 7 curves, the count is 6.
    record.m_CurveCount = static_cast<uint32_t>(count < curves ? count : curves);
    const std::vector<int32_t>& references = source.clip->GetClipBindingConstant().pptrCurveMapping;
    // Points into the clip's own vector and copies nothing, so the clip must outlive the set and
    // keep this mapping unchanged.
    record.m_ReferenceTable = references.empty() ? nullptr : references.data();
    record.m_ReferenceCount = static_cast<uint32_t>(references.size());
}

// Lists floats, then references, then transforms, each with its index within its own type. These
// indices must equal the slots given out in BuildControllerBindingSet, which holds because both
// count in the same entry order.
ValueArrayConstant* BuildDynamicValues(const std::vector<GenericBinding>& floats,
                                       const std::vector<GenericBinding>& references,
                                       const std::vector<TransformBinding>& transforms, memory::Allocator& allocator)
{
    const uint32_t count = static_cast<uint32_t>(floats.size() + references.size() + transforms.size());
    ValueArrayConstant* values = CreateValueArrayConstant(kFloatValueType, count, allocator);
    if (values == nullptr)
        return nullptr;
    uint32_t at = 0;
    for (uint32_t i = 0; i < floats.size(); ++i, ++at)
        values->m_ValueArray[at] = {floats[i].attribute, 0, kFloatValueType, i};
    for (uint32_t i = 0; i < references.size(); ++i, ++at)
        values->m_ValueArray[at] = {references[i].attribute, 0, kIntValueType, i};
    // One counter for each transform type, since positions, rotations and scales are mixed in the
    // list. An animated position, an animated rotation and a constant position get position 0,
    // quaternion 0 and position 1.
    uint32_t next[3] = {};
    for (const TransformBinding& transform : transforms)
    {
        const uint32_t kind = transform.m_Attribute - 1;
        // Relies on the position, quaternion and scale types being consecutive in this order:
        // attribute 2 gives kind 1, the quaternion type.
        values->m_ValueArray[at++] = {transform.m_PathHash, 0, kPositionValueType + kind, next[kind]++};
    }
    return values;
}

// Every float value; with mask elements, a transform or object-reference value only when its
// path is listed with a weight above 0. Object references are matched by their binding's path,
// as transforms are (their value ID is the attribute).
void BuildLayerMask(const LayerConstant& layer, const ValueArrayConstant& values,
                    const std::vector<GenericBinding>& references, ValueArrayMask& mask)
{
    // Everything starts enabled, so a layer without mask elements is done at once and float values
    // need no case below.
    ValueArrayMaskFill(mask, true);
    const SkeletonMask* skeletonMask = layer.m_SkeletonMask.Get();
    if (skeletonMask == nullptr || skeletonMask->m_Data.empty())
        return;
    // A path listed more than once counts when one of its elements has a weight above 0.
    auto listed = [skeletonMask](uint32_t path) {
        for (const SkeletonMaskElement& element : skeletonMask->m_Data)
            if (element.m_PathHash == path && element.m_Weight > 0)
                return true;
        return false;
    };
    for (const ValueConstant& value : values.m_ValueArray)
    {
        switch (value.m_Type)
        {
            case kIntValueType: mask.m_IntValues[value.m_Index] = listed(references[value.m_Index].path); break;
            case kPositionValueType: mask.m_PositionValues[value.m_Index] = listed(value.m_ID); break;
            case kQuaternionValueType: mask.m_QuaternionValues[value.m_Index] = listed(value.m_ID); break;
            case kScaleValueType: mask.m_ScaleValues[value.m_Index] = listed(value.m_ID); break;
            default: break;
        }
    }
}

// Each clip's source and where its bindings start in one list of every clip's entries; true when a
// clip has events.
bool ResolveClips(const std::vector<int32_t>& clips, ControllerClipSet& clipSet, std::vector<ClipSource>& sources,
                  std::vector<size_t>& firstEntry)
{
    bool anyEvents = false;
    for (uint32_t i = 0; i < clipSet.m_ClipCount; ++i)
    {
        sources[i] = ResolveClip(clips[i]);
        anyEvents = anyEvents || (sources[i].clip != nullptr && sources[i].clip->HasEvents());
        clipSet.m_Clips[i].m_ClipID = i;
        // Clips that cannot be played keep their place with a null muscle, so a clip's index here
        // is still its index in the controller's list.
        clipSet.m_Clips[i].m_MuscleConstant = sources[i].muscle;
        const size_t count =
            sources[i].muscle != nullptr ? sources[i].clip->GetClipBindingConstant().genericBindings.size() : 0;
        // A running sum with one element more than there are clips; the last is the total. Clips
        // with 3, 0 and 2 bindings give 0, 3, 3, 5.
        firstEntry[i + 1] = firstEntry[i] + count;
    }
    return anyEvents;
}

// Points into the table's vectors, so nothing may be added to the table while such a list is in
// use. The entries are writable because their type and slot are set through this list.
typedef std::vector<std::pair<const GenericBinding*, Entry*>> FlatEntries;

// Animated entries first, then the constant ones, each in binding order.
FlatEntries OrderEntries(EntryTable& table)
{
    // Indices are sorted and the table stays as it is, because the clips' entry lists refer to its
    // entries by index.
    std::vector<uint32_t> order(table.entries.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The order compares every field that tells two entries apart, so there are no ties and the
    // result does not depend on which clip came first.
    std::sort(order.begin(), order.end(),
              [&table](uint32_t a, uint32_t b) { return BindingOrder()(table.bindings[a], table.bindings[b]); });
    FlatEntries flat;
    flat.reserve(order.size());
    for (uint32_t i : order)
        if (table.entries[i].state == EntryState::kAnimated)
            flat.emplace_back(&table.bindings[i], &table.entries[i]);
    for (uint32_t i : order)
        if (table.entries[i].state != EntryState::kAnimated)
            flat.emplace_back(&table.bindings[i], &table.entries[i]);
    return flat;
}

// The bindings by kind, in slot order, and the constant transforms' values.
struct BoundValues
{
    std::vector<GenericBinding> floats, references;
    std::vector<TransformBinding> transforms;
    std::vector<float> defaults;
    // The animated transforms come first: their count.
    uint64_t animatedTransforms = 0;
};

BoundValues SortBindings(const FlatEntries& flat)
{
    BoundValues values;
    for (const auto& [binding, entry] : flat)
    {
        if (IsTransformValue(*binding))
        {
            values.transforms.push_back({binding->path, binding->attribute});
            // Correct only because the animated entries come first: after three animated and two
            // constant transforms it stays at 3.
            if (entry->state == EntryState::kAnimated)
                values.animatedTransforms = values.transforms.size();
            else
                values.defaults.insert(values.defaults.end(), entry->constants,
                                       entry->constants + FloatCount(*binding));
        }
        else if (binding->isObjectReference)
            values.references.push_back(*binding);
        else if (entry->valueType == kFloatValueType)
            values.floats.push_back(*binding);
    }
    return values;
}

// Every clip's five maps in one block (the clip set frees it), filled for each clip with a muscle.
void MapClips(const std::vector<ClipSource>& sources, const EntryTable& table, const std::vector<uint32_t>& clipEntries,
              const std::vector<size_t>& firstEntry, const uint32_t* slotCounts, ControllerClipSet& clipSet,
              memory::Allocator& allocator)
{
    // Summed and multiplied in 64 bits, so that a huge request is measured in full and does not
    // wrap to a small one. For example, 1000 slots in each of 40000 clips make 40 million entries,
    // above the bound of 33554432.
    const uint64_t perClip = uint64_t(slotCounts[kPositionValueType]) + slotCounts[kQuaternionValueType] +
                             slotCounts[kScaleValueType] + slotCounts[kFloatValueType] + slotCounts[kIntValueType];
    uint64_t mappedClips = 0;
    for (const ClipSource& source : sources)
        mappedClips += source.muscle != nullptr ? 1 : 0;
    // Damaged or hostile clip lists (many clips of many distinct values each) would ask for
    // gigabytes: past the bound no clip is mapped, so the controller plays nothing.
    const uint64_t mapEntries = perClip * mappedClips;
    if (mapEntries > kMaxCurveMapEntries)
        ErrorString(FormatString("The Animator clips of a controller bind too many values (%llu clip curve slots): "
                                 "none of them plays.",
                                 static_cast<unsigned long long>(mapEntries)));
    else if (mapEntries > 0)
        clipSet.m_CurveMapBlock = static_cast<int16_t*>(allocator.Allocate(sizeof(int16_t) * mapEntries, 2));
    // A copy that moves forward as the maps are taken; the member keeps the start of the block,
    // which is the address to free.
    int16_t* block = clipSet.m_CurveMapBlock;
    for (uint32_t i = 0; i < clipSet.m_ClipCount; ++i)
        if (sources[i].muscle != nullptr)
            FillClipEntry(sources[i], table, clipEntries.data() + firstEntry[i], slotCounts, clipSet.m_Clips[i], block);
}

// The layers' masks over the dynamic values, and the controller parameters' float slots.
void MapLayersAndParameters(const ControllerConstant& constant, const BoundValues& values, ControllerClipSet& clipSet,
                            memory::Allocator& allocator)
{
    // The masks are sized from the dynamic values, so those must have been built. A layer whose
    // mask cannot be created keeps null and the others are still filled.
    if (clipSet.m_DynamicValues != nullptr && clipSet.m_LayerMasks != nullptr)
        for (uint32_t i = 0; i < clipSet.m_LayerCount; ++i)
        {
            clipSet.m_LayerMasks[i] = CreateValueArrayMask(*clipSet.m_DynamicValues, allocator);
            if (clipSet.m_LayerMasks[i] != nullptr)
                BuildLayerMask(*constant.m_LayerArray[i], *clipSet.m_DynamicValues, values.references,
                               *clipSet.m_LayerMasks[i]);
        }
    if (const ValueArrayConstant* parameters = constant.m_Values.Get())
        for (uint32_t slot = 0; slot < values.floats.size(); ++slot)
        {
            // Only float curves on the animator itself can drive a parameter, which is found by
            // comparing the attribute with the parameter IDs.
            if (values.floats[slot].classID != kAnimatorClass)
                continue;
            const int32_t p = FindValueIndex(parameters, values.floats[slot].attribute);
            // A negative index means that no parameter has this ID. The position in the float list
            // is also the value's float slot, so it can be stored as it is.
            if (p >= 0 && static_cast<uint32_t>(p) < clipSet.m_ParameterCount)
                clipSet.m_ParameterMap[p] = static_cast<int32_t>(slot);
        }
}

// The set over the clip set, with copies of the bindings; null (the clip set freed) without memory.
ControllerBindingSet* MakeBindingSet(ControllerClipSet* clipSet, const BoundValues& values, bool anyEvents,
                                     memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(ControllerBindingSet), 8);
    if (memory == nullptr)
    {
        DestroyControllerClipSet(clipSet, allocator);
        return nullptr;
    }
    // The constructor runs in the allocated block to give the members their defaults. From here on
    // the set owns the clip set and the copied arrays.
    auto* set = new (memory) ControllerBindingSet();
    set->m_FloatBindingCount = values.floats.size();
    set->m_FloatBindings = CopyOut(values.floats, allocator);
    set->m_ReferenceBindingCount = values.references.size();
    set->m_ReferenceBindings = CopyOut(values.references, allocator);
    set->m_AnimatedTransformCount = values.animatedTransforms;
    set->m_TransformBindingCount = values.transforms.size();
    set->m_TransformBindings = CopyOut(values.transforms, allocator);
    set->m_DefaultValueCount = values.defaults.size();
    set->m_DefaultValues = CopyOut(values.defaults, allocator);
    set->m_ClipSet = clipSet;
    set->m_AnyClipHasEvents = anyEvents;
    return set;
}
}  // namespace

ControllerBindingSet* BuildControllerBindingSet(const ControllerConstant* constant, const std::vector<int32_t>& clips,
                                                memory::Allocator& allocator)
{
    if (constant == nullptr)
        return nullptr;
    ControllerClipSet* clipSet = CreateControllerClipSet(*constant, static_cast<uint32_t>(clips.size()), allocator);
    if (clipSet == nullptr)
        return nullptr;
    clipSet->m_ReferenceEntrySize = kReferenceEntrySize;

    std::vector<ClipSource> sources(clipSet->m_ClipCount);
    std::vector<size_t> firstEntry(clipSet->m_ClipCount + 1, 0);
    const bool anyEvents = ResolveClips(clips, *clipSet, sources, firstEntry);
    // The last running sum is the number of bindings in all playable clips, the most that Find can
    // be asked to add.
    EntryTable table(firstEntry.back());
    std::vector<uint32_t> clipEntries(firstEntry.back());
    for (uint32_t i = 0; i < clipSet->m_ClipCount; ++i)
        if (sources[i].muscle != nullptr)
            Classify(sources[i], table, clipEntries.data() + firstEntry[i]);

    const FlatEntries flat = OrderEntries(table);
    // Indexed by value type, so it needs more elements than the highest type that ValueTypeOf can
    // return apart from the unused one.
    uint32_t slotCounts[11] = {};
    for (const auto& [binding, entry] : flat)
    {
        // Slots are counted per type in the sorted order, so animated positions get lower slots
        // than constant ones. SortBindings reads the type set here, so it has to come after this
        // loop.
        entry->valueType = ValueTypeOf(*binding);
        if (entry->valueType != kUnusedValueType)
            entry->slot = static_cast<int32_t>(slotCounts[entry->valueType]++);
    }
    const BoundValues values = SortBindings(flat);
    MapClips(sources, table, clipEntries, firstEntry, slotCounts, *clipSet, allocator);
    clipSet->m_DynamicValues = BuildDynamicValues(values.floats, values.references, values.transforms, allocator);
    MapLayersAndParameters(*constant, values, *clipSet, allocator);
    clipSet->m_GravityWeightIndex = FindValueIndex(clipSet->m_DynamicValues, GetPortNameID(kGravityWeightPort));
    return MakeBindingSet(clipSet, values, anyEvents, allocator);
}

// Accepts null. The block of the set itself goes last, because the pointers to the rest are read
// from it, and the allocator must be the one that built it.
void FreeControllerBindingSet(ControllerBindingSet* set, memory::Allocator& allocator)
{
    if (set == nullptr)
        return;
    allocator.Deallocate(set->m_FloatBindings);
    allocator.Deallocate(set->m_ReferenceBindings);
    allocator.Deallocate(set->m_TransformBindings);
    allocator.Deallocate(set->m_DefaultValues);
    DestroyControllerClipSet(set->m_ClipSet, allocator);
    allocator.Deallocate(set);
}
