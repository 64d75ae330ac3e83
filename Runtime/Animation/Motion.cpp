#include "Runtime/Animation/Motion.h"

#include "Runtime/Objects/ClassRegistry.h"

Motion::Motion(MemoryLabel label) : NamedObject(label), m_UserList(this)
{
}

Motion::~Motion()
{
    // No user may keep a link to a motion that is gone.
    m_UserList.Clear();
}

namespace
{
Object* ProduceNothing(MemoryLabel, ObjectCreationMode) { return nullptr; }

void RegisterMotionClassNow()
{
    RegisterBaseClassIfMissing(kNamedObjectClassID);
    Object::RegisterClass(kMotionClassID, kNamedObjectClassID, "Motion", sizeof(Motion), ProduceNothing, true);
}
}  // namespace

void RegisterMotionClass()
{
    RegisterClassCallbacks(kMotionClassID, RegisterMotionClassNow, nullptr, nullptr, nullptr);
}
