/*
 * Turns a collider entering a trigger volume into a call of OnGoalPartReached. OnTriggerEnter
 * passes the collider to AcceptContact, which finds the part it belongs to and refreshes its
 * contraption, and then to TestContact, which runs TryReach for the core kind and for
 * requiredPartKind when that is set. The reaction here is empty, so derived classes give a contact
 * its effect by overriding it.
 */
#include "Game/Levels/PartGoalTrigger.h"

#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::PartGoalTrigger, Game::kGameImage, "", "PartGoalTrigger")
{
    MANAGED_FIELD(index).Private();
    MANAGED_FIELD(requiredPartKind);
    MANAGED_METHOD(get_Index);
    MANAGED_METHOD(set_Index);
    MANAGED_METHOD(FindPartInParents);
    MANAGED_METHOD(TryReach);
    MANAGED_METHOD(OnGoalPartReached).Virtual();
    MANAGED_METHOD(OnTriggerEnter);
}

namespace Game
{
using managed::Ref;

namespace
{
// An object whose tag comes back null matches nothing.
bool HasTag(const Ref<ZelvoEngine::GameObject>& object, const char* tag)
{
    Ref<managed::String> own = object->get_tag();
    return own && own->ToUtf8() == tag;
}
}  // namespace

Ref<PartBase> PartGoalTrigger::FindPartInParents(Ref<ZelvoEngine::Collider> collider)
{
    if (!collider)
        return nullptr;
    for (Ref<ZelvoEngine::Transform> at = collider->get_transform(); at; at = at->get_parent())
        if (Ref<PartBase> part = at->GetComponent<PartBase>())
            return part;
    return nullptr;
}

bool PartGoalTrigger::TryReach(Ref<PartBase> part, Ref<ZelvoEngine::Collider> collider, int32_t kind)
{
    Ref<Contraption> contraption = part ? part->contraption : nullptr;
    if (!contraption)
        return false;
    Ref<PartBase> target = contraption->FindPartOfKind(kind);
    if (!target)
        return false;
    // The core has its own connection query, which needs no target; other kinds are tested against
    // the part found above.
    const bool joined = kind == kCorePartKind ? contraption->IsConnectedToCore(part, collider)
                                              : contraption->AreConnected(part, collider, target);
    if (joined)
    {
        OnGoalPartReached(target);
        return true;
    }
    // Not joined: any part sharing the touching part's groupIndex may still bring the target by
    // distance. A part 2.4 away counts, one exactly 2.5 away does not.
    Ref<Contraption::PartList> parts = contraption->parts;
    const ZelvoEngine::Vector3 targetAt = target->GetPosition();
    for (int32_t i = 0; parts && i < parts->get_Count(); ++i)
    {
        Ref<PartBase> other = parts->get_Item(i);
        if (!other || other->groupIndex != part->groupIndex)
            continue;
        if ((other->GetPosition() - targetAt).get_magnitude() < kReachDistance)
        {
            OnGoalPartReached(target);
            return true;
        }
    }
    return false;
}

void PartGoalTrigger::OnGoalPartReached(Ref<PartBase>) {}

Ref<PartBase> PartGoalTrigger::AcceptContact(Ref<ZelvoEngine::Collider> other)
{
    Ref<PartBase> part = FindPartInParents(other);
    // A null collider also ends here, because FindPartInParents returns null for it, so other can
    // be dereferenced below.
    if (!part || !part->contraption)
        return nullptr;
    // Compared as text: a level whose tag list lacks these tags simply never ignores a contact.
    if (HasTag(get_gameObject(), kSelectiveGoalTag) && HasTag(other->get_gameObject(), kGoalIgnoredTag))
        return nullptr;
    // Must come before TestContact, whose connection queries rely on it.
    part->contraption->UpdateConnectivity();
    return part;
}

void PartGoalTrigger::TestContact(Ref<PartBase> part, Ref<ZelvoEngine::Collider> collider)
{
    // The result is ignored and both kinds are tested, so one contact can call OnGoalPartReached
    // twice; overrides have to cope with that.
    TryReach(part, collider, kCorePartKind);
    if (requiredPartKind != 0)
        TryReach(part, collider, requiredPartKind);
}

void PartGoalTrigger::OnTriggerEnter(Ref<ZelvoEngine::Collider> other)
{
    if (Ref<PartBase> part = AcceptContact(other))
        TestContact(part, other);
}
}  // namespace Game
