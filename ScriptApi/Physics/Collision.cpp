#include "ScriptApi/Physics/Collision.h"

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Physics/ScriptingPhysicsRecords.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/Rigidbody.h"


MANAGED_REGISTER(ZelvoEngine::Collision, kEngineAssemblyName, "ZelvoEngine", "Collision")
{
    builder.Implements<managed::IEnumerable>();
    // The engine finds these by name (ScriptingPhysicsRecords.h).
    MANAGED_FIELD(m_RelativeVelocity).Private();
    MANAGED_FIELD(m_Rigidbody).Private();
    MANAGED_FIELD(m_Collider).Private();
    MANAGED_FIELD(m_Contacts).Private();
    MANAGED_METHOD(get_relativeVelocity);
    MANAGED_METHOD(get_rigidbody);
    MANAGED_METHOD(get_collider);
    MANAGED_METHOD(get_contacts);
    MANAGED_METHOD(GetEnumerator);
}

namespace ZelvoEngine
{
managed::IEnumerator Collision::GetEnumerator()
{
    managed::Ref<managed::Array<ContactPoint>> contacts = m_Contacts;
    for (int32_t i = 0; i < contacts->GetLength(); ++i)
        co_yield managed::Box((*contacts)[i]);
}
}  // namespace ZelvoEngine
