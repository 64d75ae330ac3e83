#pragma once
// The engine as far as the animation tests need it: the object model with the
// script classes, the animation module's classes and calls, and a probe that
// records the "OnDidModifyMotion" messages it receives.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Runtime/Assets/UserList.h"
#include "Runtime/Objects/NamedObject.h"

namespace animationtests
{
// An object that uses motions the way a controller does: through its own user list.
class MotionUserProbe : public NamedObject
{
public:
    static constexpr int kClassID = 900;
    explicit MotionUserProbe(MemoryLabel label) : NamedObject(label), users(this) {}
    int GetClassIDVirtual() const override { return kClassID; }

    UserList users;
    int received = 0;
    std::function<void(MotionUserProbe&)> onReceive;
};

void StartAnimationTestsOnce();

template <class T>
T* NewObject()
{
    StartAnimationTestsOnce();
    return static_cast<T*>(Object::CreateByClassID(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}
}  // namespace animationtests

#include <string>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

namespace animationtests
{
// The game clock that the states read, set by the tests.
void SetTestTime(double seconds);

// A root with an Animation, a child "Arm" and a grandchild "Arm/Hand"; destroyed with the fixture.
class AnimationTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    Transform& Root() { return *static_cast<Transform*>(m_Root->QueryTransform()); }
    Transform& Find(const char* path) { return *Root().FindDescendant(path); }
    Animation& Anim() { return *m_Animation; }
    // A legacy clip named `name`; destroyed with the fixture.
    AnimationClip& NewClip(const std::string& name);
    // Adds the clip to the component's list (before the states are built).
    void Attach(AnimationClip& clip) { m_Animation->AddClipID(clip.GetInstanceID()); }
    // Sets the clock and runs one update of the component.
    void UpdateAt(double seconds);

    GameObject* m_Root = nullptr;
    Animation* m_Animation = nullptr;
    std::vector<int> m_ClipIDs;
};

// Linear keys of one float component (slopes make the Hermite curve a straight line).
AnimationCurveVec3 LinearVectorCurve(float t0, const Vector3f& v0, float t1, const Vector3f& v1);
AnimationCurve LinearFloatCurve(float t0, float v0, float t1, float v1);
}  // namespace animationtests
