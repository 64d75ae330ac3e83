// The stored form of AnimationClip in the four transfer kinds.
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ClipMuscleConstantTransfer.h"
#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Animation/ResourceImageArrays.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include <cstring>
#include <new>

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// Flag passed by default for the vector node in BeginVector; the two binding lists pass
// kNoFieldFlags instead.
constexpr int32_t kArrayFlag = 1;
constexpr int32_t kHideInEditorFlag = 16;
constexpr int32_t kVectorNodeFlag = 0x200000;
// The least bytes each stored record takes, so that a count the stream cannot back is refused
// before anything is sized.
constexpr size_t kKeyedCurveSize = 16;      // key count, two modes, path length
// Worked out: a curve with no keys takes 4 bytes for its count and 8 for the two modes, two empty
// strings take 4 bytes of length each, the class ID 4 and the reference 8, so 12 + 8 + 4 + 8 = 32.
constexpr size_t kFloatCurveSize = 32;      // the curve, two strings, class ID, script reference
constexpr size_t kPPtrCurveSize = 24;       // key count, two strings, class ID, script reference
constexpr size_t kPPtrKeySize = 12;         // time and reference
constexpr size_t kCompressedCurveSize = 52; // path, three packed vectors, two modes
constexpr size_t kEventSize = 32;           // time, two strings, reference, three numbers
// 4 for path, 4 for attribute, 8 for script, 2 for classID, 1 for customType and 1 for
// isObjectReference. GenericBindings reads image records at these offsets, so the size and the
// offsets must change together.
constexpr size_t kGenericBindingSize = 20;
// An instance reference takes 8 bytes as stored, though it is held as an int32_t once read.
constexpr size_t kReferenceSize = 8;

// Reading: counts checked against the remaining bytes; `ok` turns false at the first that is not.
// An array the reader announces in the resource image is taken from there: key arrays, bindings
// and the reference mapping are copied out of it (the clip never points into a file's image); the
// lists of records keep what they held.
struct ClipReader
{
    // Held by reference: every read moves the one shared stream position, so the helpers must be
    // called in stored order.
    BinaryReadTransfer& t;
    // Sticky: once false it stays false, since each update is ANDed with the old value.
    // TransferRead looks at it after the last field.
    bool ok = true;

    // Reads an element count and checks that the remaining bytes can hold that many elements of at
    // least elementSize bytes. With 64 bytes left and an element size of 32, a count of 2 can be
    // backed and a count of 3 cannot.
    int32_t Count(size_t elementSize)
    {
        int32_t count = 0;
        // The read stands left of && so that it still runs, and the stream still advances, when ok
        // is already false.
        ok = t.ReadArraySize(count, elementSize) && ok;
        return count;
    }
    // A list of records: false, the list untouched, when it lay in the image.
    bool ListCount(size_t elementSize, int32_t& count)
    {
        // Zeroed first so that a caller that sizes a list without looking at the result, as
        // TransferRead does for the compressed curves, gets an empty one for an image array.
        count = 0;
        if (!NextArrayInResourceImage(t))
        {
            count = Count(elementSize);
            return true;
        }
        // The announced array still has to be passed over, or the next field would be read from
        // the wrong place.
        SkipResourceImageArray(t);
        return false;
    }
    // The elements of an array of plain records inside the image; null (the clip refused) when its
    // pair points outside the image.
    const uint8_t* ImageArray(size_t elementSize, int32_t& count)
    {
        const uint8_t* data = t.ReadResourceImageArray(elementSize, count);
        if (data == nullptr)
            ok = false;
        return data;
    }
    // Text is followed by alignment, matching WriteString; without the Align call the field after
    // the string would be read from its padding.
    void String(std::string& text)
    {
        text.clear();
        t.TransferString(text);
        t.Align();
    }
    // The stream holds an instance ID, so it is read into a local and then wrapped in the typed
    // reference.
    void Reference(PPtr<MonoScript>& script)
    {
        int32_t id = 0;
        t.TransferPPtr(id);
        script = PPtr<MonoScript>(id);
    }
    // Fills one curve from either source. In the stream, the curve's own TransferRead takes the
    // keys and both modes; for an image array the keys are copied from the image and the modes,
    // which still stand in the stream, are read here.
    template <class Curve>
    void Keys(Curve& curve)
    {
        if (!NextArrayInResourceImage(t))
        {
            curve.TransferRead(t);
            return;
        }
        typedef typename Curve::KeyframeType Key;
        int32_t count = 0;
        // sizeof(Key) is used as the stored element size and the bytes are copied unchanged, so
        // the keyframe type's memory layout has to equal the stored one. A new or reordered member
        // would break this path.
        const uint8_t* data = ImageArray(sizeof(Key), count);
        std::vector<Key> keys(static_cast<size_t>(count));
        // With no keys there is nothing to copy, and data may be null when ImageArray refused the
        // array, so memcpy is not reached with a count of 0.
        if (count > 0)
            std::memcpy(static_cast<void*>(keys.data()), data, keys.size() * sizeof(Key));
        int32_t preInfinity = 0, postInfinity = 0;
        t.Transfer(preInfinity);
        t.Transfer(postInfinity);
        curve.Assign(keys.data(), keys.data() + keys.size());
        curve.SetPreInfinityMode(preInfinity);
        curve.SetPostInfinityMode(postInfinity);
    }
    // Reads a list whose records are a keyed curve and a path, as used for rotation, position and
    // scale. False means the list lay in the image and still holds its former records.
    template <class Record>
    bool Curves(std::vector<Record>& list)
    {
        int32_t count = 0;
        if (!ListCount(kKeyedCurveSize, count))
            return false;
        // Replaces the whole list with default records, so nothing from an earlier load survives
        // in a record that is about to be read.
        list.assign(static_cast<size_t>(count), Record());
        for (Record& record : list)
        {
            Keys(record.curve);
            String(record.path);
        }
        return true;
    }
    // Keys of an object reference curve: a time and a reference each. They are converted one at a
    // time in both branches because the stored 8-byte reference differs from the PPtr held in
    // memory.
    void PPtrKeys(std::vector<PPtrKeyframe>& keys)
    {
        if (!NextArrayInResourceImage(t))
        {
            keys.assign(static_cast<size_t>(Count(kPPtrKeySize)), PPtrKeyframe());
            for (PPtrKeyframe& key : keys)
            {
                t.Transfer(key.time);
                int32_t id = 0;
                t.TransferPPtr(id);
                key.value = PPtr<Object>(id);
            }
            return;
        }
        int32_t count = 0;
        const uint8_t* data = ImageArray(kPPtrKeySize, count);
        keys.assign(static_cast<size_t>(count), PPtrKeyframe());
        for (int32_t i = 0; i < count; ++i)
        {
            // Stored records are packed at 12 bytes: the time at offset 0 and the reference at
            // offset 4. Key 2, for instance, starts at byte 24 and its reference at byte 28.
            const uint8_t* stored = data + static_cast<size_t>(i) * kPPtrKeySize;
            std::memcpy(&keys[static_cast<size_t>(i)].time, stored, sizeof(float));
            keys[static_cast<size_t>(i)].value = PPtr<Object>(ResourceImageReference(t, stored + sizeof(float)));
        }
    }
    // Reads the bindings field by field from the stream, or by fixed offsets from the image. Both
    // branches must agree on the field order that TransferWrite uses.
    void GenericBindings(std::vector<GenericBinding>& bindings)
    {
        if (!NextArrayInResourceImage(t))
        {
            bindings.assign(static_cast<size_t>(Count(kGenericBindingSize)), GenericBinding());
            for (GenericBinding& binding : bindings)
            {
                t.Transfer(binding.path);
                t.Transfer(binding.attribute);
                t.TransferPPtr(binding.script);
                t.Transfer(binding.classID);
                t.Transfer(binding.customType);
                t.Transfer(binding.isObjectReference);
            }
            return;
        }
        int32_t count = 0;
        const uint8_t* data = ImageArray(kGenericBindingSize, count);
        bindings.assign(static_cast<size_t>(count), GenericBinding());
        for (int32_t i = 0; i < count; ++i)
        {
            // For i = 2 the record starts at byte 40, so path is at 40, attribute at 44, script at
            // 48, classID at 56 and the two single bytes at 58 and 59.
            const uint8_t* stored = data + static_cast<size_t>(i) * kGenericBindingSize;
            GenericBinding& binding = bindings[static_cast<size_t>(i)];
            // memcpy is used because the image gives no promise that a record is aligned for a
            // direct integer load.
            std::memcpy(&binding.path, stored, 4);
            std::memcpy(&binding.attribute, stored + 4, 4);
            // A reference inside the image needs translating to an instance ID, so it goes through
            // ResourceImageReference rather than being copied like its neighbours.
            binding.script = ResourceImageReference(t, stored + 8);
            std::memcpy(&binding.classID, stored + 16, 2);
            binding.customType = stored[18];
            binding.isObjectReference = stored[19];
        }
    }
    // Reads a bare list of references as instance IDs, one for each 8-byte stored reference, with
    // the same two sources as the other arrays.
    void References(std::vector<int32_t>& ids)
    {
        if (!NextArrayInResourceImage(t))
        {
            ids.assign(static_cast<size_t>(Count(kReferenceSize)), 0);
            for (int32_t& id : ids)
                t.TransferPPtr(id);
            return;
        }
        int32_t count = 0;
        const uint8_t* data = ImageArray(kReferenceSize, count);
        ids.assign(static_cast<size_t>(count), 0);
        for (int32_t i = 0; i < count; ++i)
            ids[static_cast<size_t>(i)] = ResourceImageReference(t, data + static_cast<size_t>(i) * kReferenceSize);
    }
    // One event in the order WriteEvent stores it. Both strings realign the stream, so the
    // reference after them starts on an aligned position.
    void Event(AnimationEvent& event)
    {
        t.Transfer(event.time);
        String(event.functionName);
        String(event.data);
        int32_t id = 0;
        t.TransferPPtr(id);
        event.objectReferenceParameter = PPtr<Object>(id);
        t.Transfer(event.floatParameter);
        t.Transfer(event.intParameter);
        t.Transfer(event.messageOptions);
    }
};

// The counterpart of ClipReader::String; the alignment after the text has to stay in both.
void WriteString(BinaryWriteTransfer& t, const std::string& text)
{
    t.TransferString(text);
    t.Align();
}

// Writes the form that ClipReader::Curves reads from the stream: a count, then the curve and its
// path for each record. An empty list still writes its count of 0.
template <class Record>
void WriteCurves(BinaryWriteTransfer& t, const std::vector<Record>& list)
{
    t.WriteArraySize(static_cast<int32_t>(list.size()));
    for (const Record& record : list)
    {
        record.curve.TransferWrite(t);
        WriteString(t, record.path);
    }
}

// Field order must stay equal to ClipReader::Event and DescribeEvent. A field added here also
// changes the least record size in kEventSize.
void WriteEvent(BinaryWriteTransfer& t, const AnimationEvent& event)
{
    t.Transfer(event.time);
    WriteString(t, event.functionName);
    WriteString(t, event.data);
    t.TransferPPtr(event.objectReferenceParameter.GetInstanceID());
    t.Transfer(event.floatParameter);
    t.Transfer(event.intParameter);
    t.Transfer(event.messageOptions);
}

// ---- type tree ----
void BeginVector(TypeTreeTransfer& t, const char* name, const char* elementType, int32_t flags = kArrayFlag)
{
    // Opens three nested nodes: the vector, its Array and one data element. The caller then
    // describes a single element, which stands for every element of the list, and closes the nodes
    // with EndVector.
    t.BeginTransfer(name, "vector", nullptr, flags);
    t.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    t.BeginTransfer("data", elementType, nullptr, kNoFieldFlags);
}

void EndVector(TypeTreeTransfer& t)
{
    // Closed from the inside out: data, Array, vector. The middle node was opened by
    // BeginArrayTransfer and so needs EndArrayTransfer.
    t.EndTransfer();
    t.EndArrayTransfer();
    t.EndTransfer();
}

// Describes a list of keyed curves from one default-built curve, so the tree is the same whether
// the clip has no curves or many. The path comes after the curve, as WriteCurves stores it.
template <class Curve>
void DescribeKeyedCurves(TypeTreeTransfer& t, const char* name, const char* recordType)
{
    BeginVector(t, name, recordType);
    Curve curve;
    t.BeginTransfer("curve", "AnimationCurve", nullptr, kNoFieldFlags);
    curve.TransferTypeTree(t);
    t.EndTransfer();
    t.TransferString(std::string(), "path");
    EndVector(t);
}

// The tail that float curves and object reference curves share. Its order of attribute, path,
// class ID and script must match how TransferRead and TransferWrite handle both record types.
void DescribeNamedCurveFields(TypeTreeTransfer& t)
{
    t.TransferString(std::string(), "attribute");
    t.TransferString(std::string(), "path");
    const int32_t zero = 0;
    t.Transfer(zero, "classID");
    t.TransferPPtr(zero, "script", "PPtr<MonoScript>");
}

void DescribeVector3(TypeTreeTransfer& t, const Vector3f& value, const char* name)
{
    t.BeginTransfer(name, "Vector3f", &value, kNoFieldFlags);
    // The flag goes to the node that is open at this moment, so the call has to come after
    // BeginTransfer and before the first component.
    t.AddActiveMetaFlags(kVectorNodeFlag);
    t.Transfer(value.x, "x");
    t.Transfer(value.y, "y");
    t.Transfer(value.z, "z");
    t.EndTransfer();
}

// Uses a default event for its field types; no event of the clip is looked at.
void DescribeEvent(TypeTreeTransfer& t)
{
    const AnimationEvent event;
    t.Transfer(event.time, "time");
    t.TransferString(event.functionName, "functionName");
    t.TransferString(event.data, "data");
    t.TransferPPtr(0, "objectReferenceParameter", "PPtr<Object>");
    t.Transfer(event.floatParameter, "floatParameter");
    t.Transfer(event.intParameter, "intParameter");
    t.Transfer(event.messageOptions, "messageOptions");
}
}  // namespace

// Builds the packed form of the rotation curves, one result per source curve at the same index.
// TransferWrite calls it for compressed clips, and m_RotationCurves itself is left as it is.
void AnimationClip::BuildCompressedRotationCurves(std::vector<CompressedAnimationCurve>& curves)
{
    curves.assign(m_RotationCurves.size(), CompressedAnimationCurve());
    bool logged = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        // CompressQuatCurve runs for every curve and reports whether it met a negative time. The
        // logged flag limits the message to one per call, however many curves have such keys.
        const bool negative = curves[i].CompressQuatCurve(m_RotationCurves[i].path, m_RotationCurves[i].curve);
        if (negative && !logged)
        {
            LogStringObject(FormatString("Animation Clip %s contains negative time keys. This may cause your animation "
                                         "to look wrong, as negative time keys are not supported in compressed "
                                         "animation clips!",
                                         GetName()),
                            GetInstanceID());
            logged = true;
        }
    }
}

// Rebuilds m_RotationCurves from the packed curves and copies each path over. The result is false
// if at least one curve failed to decompress; an empty list clears the rotation curves and gives
// true.
bool AnimationClip::RestoreRotationCurves(const std::vector<CompressedAnimationCurve>& curves)
{
    m_RotationCurves.assign(curves.size(), QuaternionCurve());
    bool whole = true;
    for (size_t i = 0; i < curves.size(); ++i)
    {
        // Decompression stands left of && so that the curves after a failed one are still
        // unpacked.
        whole = curves[i].DecompressQuatCurve(m_RotationCurves[i].curve) && whole;
        m_RotationCurves[i].path = curves[i].m_Path;
    }
    return whole;
}

// Returns the muscle clip, creating a default one on first use. It is built by placement new
// inside m_BlobAllocator, which owns the memory, so it must never be passed to delete. Writing and
// describing call this too, as the stored form has a muscle clip even when the clip holds none.
stridon::ClipMuscleConstant& AnimationClip::EnsureMuscleClip()
{
    if (m_MuscleClip == nullptr)
        m_MuscleClip = new (m_BlobAllocator.Allocate(sizeof(stridon::ClipMuscleConstant), 16)) stridon::ClipMuscleConstant();
    return *m_MuscleClip;
}

// Replaces the muscle clip with the one in the stream. The order matters: the old memory is
// released, the size is checked, the block is reserved, and then EnsureMuscleClip places the
// record in it. False means a refused size, a failed reservation or a failed read.
bool AnimationClip::ReadMuscleClipBlob(BinaryReadTransfer& transfer)
{
    // The stored size is the memory the muscle clip takes, reserved as one block so that it
    // lands there whole. Beyond its fixed records and their alignment, that memory is its arrays,
    // whose elements the remaining bytes must hold: a larger size is damage, not a reason to
    // allocate.
    constexpr uint64_t kFixedRecords =
        sizeof(stridon::ClipMuscleConstant) + sizeof(stridon::Clip) + sizeof(stridon::ValueArrayConstant) + 8 * stridon::memory::ChainedAllocator::kMaxAlignment;
    ReleaseMuscleClipMemory();
    // The first comparison keeps the unsigned subtraction from wrapping for small sizes. If the
    // fixed records came to 600 bytes, a size of 1000 would need 400 more bytes in the stream,
    // while a size of 500 would skip the check.
    if (m_MuscleClipSize > kFixedRecords && !transfer.CheckElementCount(m_MuscleClipSize - kFixedRecords, 1))
        return false;
    if (!m_BlobAllocator.Reserve(m_MuscleClipSize))
        return false;
    return ::ReadMuscleClip(EnsureMuscleClip(), transfer, m_BlobAllocator);
}

// Reports the damage against this object, then empties the curves and events and drops the muscle
// clip, so that no half-read data is left in them. The type falls back to kLegacy.
void AnimationClip::ClearForDamagedStream()
{
    ErrorStringObject(FormatString("The AnimationClip '%s' could not be read: its stored data is damaged. It loads as "
                                   "an empty clip.",
                                   GetName()),
                      GetInstanceID());
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    m_Events.clear();
    DropMuscleClip();
    m_AnimationType = kLegacy;
}

// Reads the fields in the exact order TransferWrite stores them and TransferTypeTree describes
// them; a change to one needs the same change in the other two. Damage does not stop the read
// midway: it is gathered in r.ok, whole and the reader's bounds state, and judged once at the end.
void AnimationClip::TransferRead(BinaryReadTransfer& transfer)
{
    TransferName(transfer);
    ClipReader r{transfer};
    transfer.Transfer(m_AnimationType);
    transfer.Transfer(m_Compressed);
    transfer.Transfer(m_UseHighQualityCurve);
    // Realigns after the two flags; the writer and the type tree align at the same point.
    transfer.Align();
    // The stream holds both a plain and a compressed rotation list, and m_Compressed tells which
    // one counts. The plain list therefore goes into a local first, so that m_RotationCurves is
    // not overwritten by an unused list.
    std::vector<QuaternionCurve> plain;
    const bool plainRead = r.Curves(plain);
    std::vector<CompressedAnimationCurve> compressed;
    int32_t count = 0;
    const bool compressedRead = r.ListCount(kCompressedCurveSize, count);
    // When the list lay in the image the count is 0, so the loop below reads nothing.
    compressed.resize(static_cast<size_t>(count));
    for (CompressedAnimationCurve& curve : compressed)
        TransferCompressedCurve(curve, transfer);
    // Stays true when no compressed curves are unpacked.
    bool whole = true;
    // The chosen list replaces the rotation curves if it was really read. If it lay in the image,
    // neither branch runs and the former curves stay.
    if (m_Compressed && compressedRead)
        whole = RestoreRotationCurves(compressed);
    else if (!m_Compressed && plainRead)
        m_RotationCurves = std::move(plain);
    // The result can be ignored here: for an image array, leaving the list untouched is the wanted
    // outcome.
    r.Curves(m_PositionCurves);
    r.Curves(m_ScaleCurves);
    // The shared count is set afresh by each ListCount call, so no value from the list before
    // carries over.
    if (r.ListCount(kFloatCurveSize, count))
    {
        m_FloatCurves.assign(static_cast<size_t>(count), FloatCurve());
        for (FloatCurve& record : m_FloatCurves)
        {
            r.Keys(record.curve);
            r.String(record.attribute);
            r.String(record.path);
            transfer.Transfer(record.classID);
            r.Reference(record.script);
        }
    }
    if (r.ListCount(kPPtrCurveSize, count))
    {
        m_PPtrCurves.assign(static_cast<size_t>(count), PPtrCurve());
        for (PPtrCurve& record : m_PPtrCurves)
        {
            r.PPtrKeys(record.curve);
            r.String(record.attribute);
            r.String(record.path);
            transfer.Transfer(record.classID);
            r.Reference(record.script);
        }
    }
    transfer.Transfer(m_SampleRate);
    transfer.Transfer(m_WrapMode);
    // The braces hold pointers, so each pass reads straight into the member: the center's x, y, z
    // first, then the extent's.
    for (float* value : {&m_BoundsCenter.x, &m_BoundsCenter.y, &m_BoundsCenter.z, &m_BoundsExtent.x,
                         &m_BoundsExtent.y, &m_BoundsExtent.z})
        transfer.Transfer(*value);
    // Has to be read before the blob, since ReadMuscleClipBlob uses this member to check and
    // reserve memory.
    transfer.Transfer(m_MuscleClipSize);
    // Called even when r.ok is already false, because the blob must be consumed for the bindings
    // after it to line up. After a refused blob the later reads may yield nonsense, but their
    // counts are still checked and the clip is cleared below.
    r.ok = ReadMuscleClipBlob(transfer) && r.ok;
    r.GenericBindings(m_ClipBindingConstant.genericBindings);
    r.References(m_ClipBindingConstant.pptrCurveMapping);
    if (r.ListCount(kEventSize, count))
    {
        m_Events.assign(static_cast<size_t>(count), AnimationEvent());
        for (AnimationEvent& event : m_Events)
            r.Event(event);
    }
    // Three separate signs of damage: a count or image array that was refused or a bad blob, a
    // rotation curve that failed to unpack, and a read past the end. One is enough to give up the
    // curves and events.
    if (!r.ok || !whole || transfer.GetCachedReader().IsOutOfBounds())
        ClearForDamagedStream();
    // Start above end, from plus to minus infinity, is a range no real keys can have. It replaces
    // whatever was cached for the curves held before this read.
    m_RangeCache = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
}

// Writes the stream form, with counts and elements inline. Order and alignment must mirror
// TransferRead.
void AnimationClip::TransferWrite(BinaryWriteTransfer& transfer)
{
    TransferName(transfer);
    transfer.Transfer(m_AnimationType);
    transfer.Transfer(m_Compressed);
    transfer.Transfer(m_UseHighQualityCurve);
    transfer.Align();
    std::vector<CompressedAnimationCurve> compressed;
    if (m_Compressed)
    {
        // Both rotation lists are always present in the stream. A compressed clip writes the plain
        // one as an empty list and then packs its curves.
        WriteCurves(transfer, std::vector<QuaternionCurve>());
        BuildCompressedRotationCurves(compressed);
    }
    else
    {
        WriteCurves(transfer, m_RotationCurves);
    }
    // For an uncompressed clip this vector is still empty, so a count of 0 is written and the loop
    // does nothing.
    transfer.WriteArraySize(static_cast<int32_t>(compressed.size()));
    for (const CompressedAnimationCurve& curve : compressed)
        TransferCompressedCurve(curve, transfer);
    WriteCurves(transfer, m_PositionCurves);
    WriteCurves(transfer, m_ScaleCurves);
    transfer.WriteArraySize(static_cast<int32_t>(m_FloatCurves.size()));
    for (const FloatCurve& record : m_FloatCurves)
    {
        record.curve.TransferWrite(transfer);
        WriteString(transfer, record.attribute);
        WriteString(transfer, record.path);
        transfer.Transfer(record.classID);
        transfer.TransferPPtr(record.script.GetInstanceID());
    }
    transfer.WriteArraySize(static_cast<int32_t>(m_PPtrCurves.size()));
    for (const PPtrCurve& record : m_PPtrCurves)
    {
        // Each curve's keys form a nested array with its own count, which PPtrKeys reads before
        // the attribute.
        transfer.WriteArraySize(static_cast<int32_t>(record.curve.size()));
        for (const PPtrKeyframe& key : record.curve)
        {
            transfer.Transfer(key.time);
            transfer.TransferPPtr(key.value.GetInstanceID());
        }
        WriteString(transfer, record.attribute);
        WriteString(transfer, record.path);
        transfer.Transfer(record.classID);
        transfer.TransferPPtr(record.script.GetInstanceID());
    }
    transfer.Transfer(m_SampleRate);
    transfer.Transfer(m_WrapMode);
    for (float value : {m_BoundsCenter.x, m_BoundsCenter.y, m_BoundsCenter.z, m_BoundsExtent.x, m_BoundsExtent.y,
                        m_BoundsExtent.z})
        transfer.Transfer(value);
    transfer.Transfer(m_MuscleClipSize);
    // The stored form has no marker for a missing muscle clip, so a default one is created and
    // written if the clip has none.
    WriteMuscleClip(EnsureMuscleClip(), transfer);
    transfer.WriteArraySize(static_cast<int32_t>(m_ClipBindingConstant.genericBindings.size()));
    for (const GenericBinding& binding : m_ClipBindingConstant.genericBindings)
    {
        transfer.Transfer(binding.path);
        transfer.Transfer(binding.attribute);
        transfer.TransferPPtr(binding.script);
        transfer.Transfer(binding.classID);
        transfer.Transfer(binding.customType);
        transfer.Transfer(binding.isObjectReference);
    }
    transfer.WriteArraySize(static_cast<int32_t>(m_ClipBindingConstant.pptrCurveMapping.size()));
    for (int32_t id : m_ClipBindingConstant.pptrCurveMapping)
        transfer.TransferPPtr(id);
    transfer.WriteArraySize(static_cast<int32_t>(m_Events.size()));
    for (const AnimationEvent& event : m_Events)
        WriteEvent(transfer, event);
}

// Passes each object reference of the curves, bindings and events through the transfer, which may
// change the ID. Rotation, position and scale curves are not visited because their records hold
// just keys and a path. A new reference field must be added here as well, or it would keep its old
// ID.
void AnimationClip::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    NamedObject::TransferRemapPPtrs(transfer);
    // A PPtr cannot be handed over as an integer, so its ID is copied out, remapped by reference
    // and put back. The generic parameter lets one lambda serve script and object references
    // alike.
    auto remap = [&transfer](auto& reference) {
        int32_t id = reference.GetInstanceID();
        transfer.TransferPPtr(id);
        reference.SetInstanceID(id);
    };
    for (FloatCurve& record : m_FloatCurves)
        remap(record.script);
    for (PPtrCurve& record : m_PPtrCurves)
    {
        for (PPtrKeyframe& key : record.curve)
            remap(key.value);
        remap(record.script);
    }
    // Bindings and the mapping hold plain instance IDs, so the transfer can change them in place
    // without the lambda.
    for (GenericBinding& binding : m_ClipBindingConstant.genericBindings)
        transfer.TransferPPtr(binding.script);
    for (int32_t& id : m_ClipBindingConstant.pptrCurveMapping)
        transfer.TransferPPtr(id);
    for (AnimationEvent& event : m_Events)
        remap(event.objectReferenceParameter);
}

// Describes the layout that TransferRead and TransferWrite use: same fields, same order, same
// alignment. Each list is described by one sample element, so the result does not depend on how
// many curves the clip holds.
void AnimationClip::TransferTypeTree(TypeTreeTransfer& t)
{
    t.BeginTransfer("Base", "AnimationClip", this, kNoFieldFlags);
    t.SetVersion(4);
    TransferName(t);
    t.Transfer(m_AnimationType, "m_AnimationType");
    t.Transfer(m_Compressed, "m_Compressed", kHideInEditorFlag);
    t.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kHideInEditorFlag);
    t.Align();
    DescribeKeyedCurves<AnimationCurveQuat>(t, "m_RotationCurves", "QuaternionCurve");
    // Opened by hand instead of through BeginVector, which would add a data node of its own;
    // DescribeCompressedCurve is called directly under the Array node.
    t.BeginTransfer("m_CompressedRotationCurves", "vector", nullptr, kArrayFlag);
    t.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    DescribeCompressedCurve(t);
    t.EndArrayTransfer();
    t.EndTransfer();
    DescribeKeyedCurves<AnimationCurveVec3>(t, "m_PositionCurves", "Vector3Curve");
    DescribeKeyedCurves<AnimationCurveVec3>(t, "m_ScaleCurves", "Vector3Curve");
    BeginVector(t, "m_FloatCurves", "FloatCurve");
    {
        AnimationCurve curve;
        t.BeginTransfer("curve", "AnimationCurve", nullptr, kNoFieldFlags);
        curve.TransferTypeTree(t);
        t.EndTransfer();
        DescribeNamedCurveFields(t);
    }
    EndVector(t);
    // Two vectors nested: the inner curve list must be closed before the named fields, which
    // belong to the outer record.
    BeginVector(t, "m_PPtrCurves", "PPtrCurve");
    {
        BeginVector(t, "curve", "PPtrKeyframe");
        const float time = 0.0f;
        t.Transfer(time, "time");
        t.TransferPPtr(0, "value", "PPtr<Object>");
        EndVector(t);
        DescribeNamedCurveFields(t);
    }
    EndVector(t);
    t.Transfer(m_SampleRate, "m_SampleRate");
    t.Transfer(m_WrapMode, "m_WrapMode");
    t.BeginTransfer("m_Bounds", "AABB", nullptr, kNoFieldFlags);
    DescribeVector3(t, m_BoundsCenter, "m_Center");
    DescribeVector3(t, m_BoundsExtent, "m_Extent");
    t.EndTransfer();
    t.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    // Needs a muscle clip object to walk, so describing a clip that has none creates a default one
    // in it.
    DescribeMuscleClip(EnsureMuscleClip(), t);
    t.BeginTransfer("m_ClipBindingConstant", "AnimationClipBindingConstant", nullptr, kNoFieldFlags);
    // The explicit kNoFieldFlags replaces the array flag that BeginVector would pass by default.
    BeginVector(t, "genericBindings", "GenericBinding", kNoFieldFlags);
    {
        const GenericBinding binding;
        t.Transfer(binding.path, "path");
        t.Transfer(binding.attribute, "attribute");
        t.TransferPPtr(binding.script, "script", "PPtr<Object>");
        t.Transfer(binding.classID, "classID");
        t.Transfer(binding.customType, "customType");
        // The tree name differs from the member name here; tools that look fields up by name see
        // isPPtrCurve.
        t.Transfer(binding.isObjectReference, "isPPtrCurve");
    }
    EndVector(t);
    BeginVector(t, "pptrCurveMapping", "PPtr<Object>", kNoFieldFlags);
    // BeginVector has already opened the element node with the reference type, so just the fields
    // inside a reference are added, not another named node.
    t.TransferPPtrFields(0);
    EndVector(t);
    t.EndTransfer();
    BeginVector(t, "m_Events", "AnimationEvent");
    DescribeEvent(t);
    EndVector(t);
    t.EndTransfer();
}
