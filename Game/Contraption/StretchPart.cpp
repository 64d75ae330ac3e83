/*
 * Switches an arm between two widths and shows the connectors that fit the part's joinable sides.
 * SetOn changes the collider mode at once but only stores the arm's target width, which
 * OnPartUpdate then approaches bit by bit. Connectors are found and hidden in Awake, and
 * OnNeighbourChanged later shows the ones that ConnectorsShown selects.
 */
#include "Game/Contraption/StretchPart.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/ColliderSetup.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::StretchPart, Game::kGameImage, "", "StretchPart")
{
    MANAGED_FIELD(switchedOn);
    MANAGED_FIELD(connector0).Private().NotSerialized();
    MANAGED_FIELD(connector1).Private().NotSerialized();
    MANAGED_FIELD(connector2).Private().NotSerialized();
    MANAGED_FIELD(connector3).Private().NotSerialized();
    MANAGED_FIELD(connector4).Private().NotSerialized();
    MANAGED_FIELD(connector5).Private().NotSerialized();
    MANAGED_FIELD(connector6).Private().NotSerialized();
    MANAGED_FIELD(connector7).Private().NotSerialized();
    MANAGED_FIELD(colliderSetup).Private().NotSerialized();
    MANAGED_FIELD(arm);
    MANAGED_FIELD(armStretch);
    MANAGED_METHOD(Awake);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

// Gives loops access by number to eight separate fields, returning an address so that Awake can
// also assign them. The index must be 0 to 7, as it is not checked.
Ref<GameObject>* StretchPart::Connector(int32_t index)
{
    Ref<GameObject>* connectors[8] = {&connector0, &connector1, &connector2, &connector3,
                                      &connector4, &connector5, &connector6, &connector7};
    return connectors[index];
}

void StretchPart::Awake()
{
    Initialize();
    Ref<ZelvoEngine::Transform> own = get_transform();
    for (int32_t i = 0; i < 8; ++i)
    {
        Ref<ZelvoEngine::Transform> found = own->Find(managed::String::FromUtf8(kConnectorNames[i]));
        *Connector(i) = found ? found->get_gameObject() : nullptr;
        if (*Connector(i))
            (*Connector(i))->SetActive(false);
    }
    colliderSetup = GetComponentInChildren<ColliderSetup>();
    if (arm)
        arm->get_transform()->set_localScale(Vector3::get_one() * armStretch);
}

void StretchPart::Toggle()
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    // A player is fetched only if the library and its click exist, so a non-null player also
    // proves that sounds can be used below.
    Ref<SoundPlayer> player = sounds && sounds->switchClick ? SoundPlayer::get_Instance() : nullptr;
    if (player)
    {
        const Vector3 at = get_transform()->get_position();
        player->PlayAtPosition(sounds->switchClick, at.x, at.y, at.z);
    }
    SetOn(!switchedOn);
}

void StretchPart::SetOn(bool on)
{
    switchedOn = on;
    if (colliderSetup)
        colliderSetup->SetMode(on ? 1 : 0);
    // Called after switchedOn has changed, so that IsOn already gives the new state if the refresh
    // asks for it.
    if (contraption)
        contraption->RefreshGroupPower(groupIndex);
    armStretch = on ? kStretchedWidth : kShrunkWidth;
}

void StretchPart::ConnectorsShown(int32_t rotation, const bool joinable[4], bool shown[8])
{
    // joinable[k]: the side k quarter turns from the part's own right, turned by the rotation.
    const bool s0 = joinable[0], s1 = joinable[1], s2 = joinable[2], s3 = joinable[3];
    // Rotations 0 to 3 use connectors 0 to 3, and rotations 4 to 7 use connectors 4 to 7.
    const bool straight = rotation >= 0 && rotation <= 3;
    const bool diagonal = rotation >= 4 && rotation <= 7;
    shown[0] = straight && s2;
    shown[1] = straight && s0;
    shown[2] = straight && s1;
    // Connector 3 is also the straight fallback: it shows when side 3 is joinable or when no side
    // is. With only side 0 joinable it stays hidden.
    shown[3] = (s1 || s2 || s0 || (straight && s3)) ? straight && s3 : straight;
    shown[4] = diagonal && s2;
    shown[5] = diagonal && s3;
    shown[6] = diagonal && s1;
    shown[7] = diagonal && s0;
    // Extends the fallback to the diagonal rotations, so a part with no joinable side still shows
    // one connector.
    if (!s0 && !s1 && !s2 && !s3)
        shown[3] = true;
}

void StretchPart::OnNeighbourChanged()
{
    bool joinable[4] = {};
    for (int32_t k = 0; k < 4; ++k)
        joinable[k] = contraption && contraption->CanConnectToward(Ref<PartBase>(this), (k + rotation) % 4);
    bool shown[8] = {};
    ConnectorsShown(rotation, joinable, shown);
    for (int32_t i = 0; i < 8; ++i)
        if (*Connector(i))
            (*Connector(i))->SetActive(shown[i]);
}

void StretchPart::OnPartUpdate()
{
    if (!contraption || !arm)
        return;
    Ref<ZelvoEngine::Transform> t = arm->get_transform();
    // Each update covers a fraction of the remaining distance, so the arm slows as it nears its
    // target: a factor of 0.25 takes a width of 1 to 1.25 when the target is 2. Height and depth
    // ease towards 1.
    t->set_localScale(
        Vector3::Lerp(t->get_localScale(), Vector3(armStretch, 1, 1), kArmSpeed * ZelvoEngine::Time::get_deltaTime()));
}
}  // namespace Game
