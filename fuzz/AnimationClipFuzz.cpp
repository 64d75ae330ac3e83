// Reads arbitrary bytes as a stored animation clip, then plays and samples it through an Animation
// on a small hierarchy, writes it back and reads that again. The first byte chooses how the rest
// is used: bit 0 clear lays the bytes over a sample clip's stream (plain or compressed by bit 1),
// so mutations keep most of the structure; bit 0 set reads the bytes as they are. Bit 2 reads with
// the stream's own bytes as the file's resource image, announced before the array at the word the
// last two input bytes name. Any crash, hang or sanitizer report is a finding.

#include <unistd.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/SampleOverlay.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/Tests/AnnouncingSource.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Serialize/ResourceImage.h"

namespace
{
int Quiet(int, const char*, va_list) { return 0; }

bool Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterCameraClasses();
    GetAnimationEngineModule().registerClasses();
    CallClassRegisterCallbacks();
    CallClassInitCallbacks();
    return true;
}

AnimationClip* NewClip()
{
    return static_cast<AnimationClip*>(
        Object::CreateByClassID(kAnimationClipClassID, 0, kMemAnimation, kCreateObjectDefault));
}

// A clip with every kind of curve and an event, stored plain or compressed.
std::vector<uint8_t> SampleStream(bool compressed)
{
    AnimationClip* clip = NewClip();
    clip->SetName("sample");
    clip->SetCompressed(compressed);
    QuaternionCurve rotation;
    rotation.path = "Child";
    rotation.curve.AddKey(AnimationCurveQuat::KeyframeType(0.0f, Quaternionf(0, 0, 0, 1)));
    rotation.curve.AddKey(AnimationCurveQuat::KeyframeType(1.0f, Quaternionf(0, 0.6f, 0, 0.8f)));
    clip->GetRotationCurves().push_back(rotation);
    Vector3Curve position;
    position.curve.AddKey(AnimationCurveVec3::KeyframeType(0.0f, Vector3f(0, 0, 0)));
    position.curve.AddKey(AnimationCurveVec3::KeyframeType(0.5f, Vector3f(1, 2, 3)));
    clip->GetPositionCurves().push_back(position);
    clip->GetScaleCurves().push_back(position);
    FloatCurve active;
    active.path = "Child/Leaf";
    active.classID = kGameObjectClassID;
    active.attribute = "m_IsActive";
    active.curve.AddKey(AnimationCurve::KeyframeType(0.0f, 1.0f));
    active.curve.AddKey(AnimationCurve::KeyframeType(1.0f, 0.0f));
    clip->GetFloatCurves().push_back(active);
    PPtrCurve objects;
    objects.curve = {{0.0f, {}}, {0.5f, {}}};
    clip->GetPPtrCurves().push_back(objects);
    AnimationEvent event;
    event.time = 0.25f;
    event.functionName = "Step";
    clip->AddEvent(event);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*clip, bytes, 0);
    DestroySingleObject(clip);
    return bytes;
}

std::vector<uint8_t> Input(const uint8_t* data, size_t size)
{
    if (size == 0)
        return SampleStream(false);
    static const std::vector<uint8_t> s_Samples[2] = {SampleStream(false), SampleStream(true)};
    return OverlayOnSample(data, size, s_Samples);
}

// The stream read with itself as the resource image, announced before the array at `arrayAt`.
void ReadWithResourceImage(AnimationClip& clip, const std::vector<uint8_t>& bytes, uint64_t arrayAt)
{
    // One side file for the process, removed when it ends.
    static const struct SideFile
    {
        std::string path = "/tmp/animation-clip-fuzz-" + std::to_string(getpid()) + ".res";
        ~SideFile() { std::remove(path.c_str()); }
    } s_File;
    if (FILE* file = std::fopen(s_File.path.c_str(), "wb"))
    {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    ResourceImage image(s_File.path, false);
    BinaryReadTransfer transfer(kNoTransferInstructionFlags);
    animationtests::AnnouncingSource source(bytes, transfer.GetCachedReader(), arrayAt);
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    transfer.GetCachedReader().SetResourceImage(kResourceImage, &image);
    if (arrayAt == 0)
        source.Announce();
    clip.TransferRead(transfer);
    transfer.GetCachedReader().End();
}

void Play(AnimationClip& clip)
{
    GameObject& root = CreateGameObjectWithComponents("Root", {"Transform", "Animation"});
    GameObject& child = CreateGameObjectWithComponents("Child", {"Transform"});
    GameObject& leaf = CreateGameObjectWithComponents("Leaf", {"Transform"});
    auto* rootTransform = static_cast<Transform*>(root.QueryTransform());
    auto* childTransform = static_cast<Transform*>(child.QueryTransform());
    childTransform->SetParent(rootTransform, Transform::kLocalPositionStays);
    static_cast<Transform*>(leaf.QueryTransform())->SetParent(childTransform, Transform::kLocalPositionStays);
    auto& animation = *static_cast<Animation*>(root.QueryComponentExactClass(kAnimationClassID));
    animation.AddClip(clip, "fuzzed", -2147483647 - 1, 2147483647, false);
    animation.AddClip(clip, "part", 0, 10, true);
    animation.Play("fuzzed", kPlaySameLayer);
    animation.CrossFade("part", 0.2f, kPlaySameLayer);
    for (double time : {0.0, 0.1, 0.35, 0.7, 1.5, 3.0})
        animation.UpdateAnimation(time);
    animation.Sample();
    // The clips AddClip made under the new names belong to nobody: without this, every input
    // would leave two behind.
    const std::vector<int32_t> clipIDs = animation.GetClipIDs();
    DestroyGameObjectHierarchy(root);
    for (int32_t id : clipIDs)
        if (AnimationClip* made = PPtr<AnimationClip>(id).Get(); made != nullptr && made != &clip)
            DestroySingleObject(made);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool s_Started = Start();
    (void)s_Started;

    const std::vector<uint8_t> bytes = Input(data, size);
    AnimationClip* clip = NewClip();
    if (size >= 3 && (data[0] & 4) != 0)
        ReadWithResourceImage(*clip, bytes, 4 * ((data[size - 2] | data[size - 1] << 8) % (bytes.size() / 4 + 1)));
    else
        ReadObjectFromVector(*clip, bytes, 0);
    clip->CheckConsistency();
    clip->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    Play(*clip);
    std::vector<uint8_t> written;
    WriteObjectToVector(*clip, written, 0);
    AnimationClip* again = NewClip();
    ReadObjectFromVector(*again, written, 0);
    DestroySingleObject(again);
    DestroySingleObject(clip);
    return 0;
}
