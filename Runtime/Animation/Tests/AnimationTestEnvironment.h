#pragma once
// The engine as far as the animation tests need it: the object model with the
// script classes, the animation module's classes and calls, and a probe that
// records the "OnDidModifyMotion" messages it receives.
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
