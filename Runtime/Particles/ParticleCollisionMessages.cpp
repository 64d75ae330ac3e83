// "OnParticleCollision" for the world collisions a system recorded in its last frame: one pair of
// messages per body, to the system's game object and to the body's.

#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Particles/ParticleSystem.h"

void ParticleSystem::SendCollisionMessages()
{
    ParticleArrays& p = m_Particles;
    const int filled = p.currentCollisionEvents;
    p.currentCollisionEvents = (filled + 1) % 2;
    ParticleArrays::CollisionEventList().swap(p.collisionEvents[p.currentCollisionEvents]);

    GameObject* own = GetGameObjectPtr();
    if (own == nullptr)
        return;
    // Copied: a receiver may destroy this system and its arrays.
    const ParticleArrays::CollisionEventList events = p.collisionEvents[filled];
    const int32_t ownID = own->GetInstanceID();
    bool sentAny = false;
    int32_t lastBody = 0;
    for (const ParticleCollisionEvent& event : events)
    {
        if (sentAny && event.bodyInstanceID == lastBody)
            continue;
        Object* body = Object::IDToPointer(event.bodyInstanceID);
        Component* component = body != nullptr && body->IsDerivedFrom(kComponentClassID) ? static_cast<Component*>(body)
                                                                                          : nullptr;
        GameObject* bodyObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
        if (bodyObject == nullptr)
            continue;
        MessageData toSystem = MessageData::FromObject(bodyObject, kGameObjectClassID);
        own->SendMessageAny(kOnParticleCollision, toSystem);
        // The first receiver may have destroyed either object.
        GameObject* stillOwn = static_cast<GameObject*>(Object::IDToPointer(ownID));
        Object* stillBody = Object::IDToPointer(event.bodyInstanceID);
        if (stillOwn != nullptr && stillBody != nullptr)
        {
            MessageData toBody = MessageData::FromObject(stillOwn, kGameObjectClassID);
            bodyObject->SendMessageAny(kOnParticleCollision, toBody);
        }
        sentAny = true;
        lastBody = event.bodyInstanceID;
        if (stillOwn == nullptr)
            return;
    }
}
