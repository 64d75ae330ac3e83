// The contraption's core extras (magnet and attachment on every core part), the power boost and
// the edge decoration.
#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Contraption.h"
#include "Game/Contraption/EdgeDecoration.h"
#include "Game/Contraption/LooseOrnament.h"
#include "Game/Contraption/MagnetAttractor.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Resources.h"

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// Applies the contraption's extras: the core magnet, the core attachment, the power boost effect
// and the edge decoration. The setters store a flag or multiplier and then walk the parts list to
// bring the parts in line, and PlacePartAt reads the same values for parts added later. Repeated
// calls do not stack objects, because existing components, the attachment reference or a child's
// name are checked first. Sounds and achievements are tied to a change of state rather than to the
// call.
void PlayOneShot(Ref<ZelvoEngine::AudioSource> SoundLibrary::* entry)
{
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = sounds && sounds.Get()->*entry ? SoundPlayer::get_Instance() : nullptr;
    if (player)
        player->PlayOneShot(sounds.Get()->*entry);
}

void ReportAchievement(const char* id)
{
    // Progress is reported only if the reporter already exists; otherwise the call does nothing.
    if (AchievementReporter::get_IsInstantiated())
        AchievementReporter::get_Instance()->ReportProgress(managed::String::FromUtf8(id), 100);
}

bool IsLiveCorePart(const Ref<PartBase>& part) { return part && part->kind == PartBase::kCoreKind; }
}  // namespace

void Contraption::LoadAttachmentPrefab()
{
    attachmentPrefab = managed::As<GameObject>(ZelvoEngine::Resources::Load(
        managed::String::FromUtf8(kAttachmentPrefabPath), managed::TypeObjectOf<GameObject>()));
}

void Contraption::SetCoreMagnet(bool on)
{
    if (on == coreMagnetOn)
        return;
    // The flag is stored before the parts are visited and stays set when there is no core yet, so
    // a core placed later still gets its magnet.
    coreMagnetOn = on;
    if (on)
        PlayOneShot(&SoundLibrary::magnetOn);
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!IsLiveCorePart(part))
            continue;
        Ref<MagnetAttractor> magnet = part->GetComponent<MagnetAttractor>();
        // The lookup prevents a second magnet on a core that already has one, for example from
        // PlacePartAt.
        if (on && !magnet)
            part->get_gameObject()->AddComponent<MagnetAttractor>();
        else if (!on && magnet)
            ZelvoEngine::Object::Destroy(magnet.Get());
    }
}

void Contraption::SetCoreAttachment(bool on)
{
    if (on == coreAttachmentOn)
        return;
    // RefreshCoreAttachment reads this flag to choose between creating and destroying, so it must
    // be set before the call.
    coreAttachmentOn = on;
    if (on)
        PlayOneShot(&SoundLibrary::attachmentOn);
    RefreshCoreAttachment();
}

// Can be called repeatedly. The contraption keeps a single attachment: once a core part has
// received it, coreAttachment is set and further core parts are passed over.
void Contraption::RefreshCoreAttachment()
{
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (!IsLiveCorePart(part))
            continue;
        // A failed load leaves the field null, so the load is tried again at the next core part or
        // the next call.
        if (!attachmentPrefab)
            LoadAttachmentPrefab();
        if (coreAttachmentOn && !coreAttachment)
        {
            Ref<GameObject> clone =
                attachmentPrefab ? managed::As<GameObject>(ZelvoEngine::Object::Instantiate(attachmentPrefab.Get())) : nullptr;
            if (!clone)
                continue;
            coreAttachment = clone;
            // Without its mount the attachment stays on the part itself rather than at the world's origin.
            Ref<Transform> mount = part->get_transform()->Find(managed::String::FromUtf8(kAttachmentMountName));
            Ref<Transform> transform = clone->get_transform();
            // Parenting comes first because the local position and scale below are relative to the
            // parent.
            transform->set_parent(mount ? mount : part->get_transform());
            transform->set_localPosition(Vector3::get_up() * 0.02f);
            transform->set_localScale(Vector3::get_one());
            // The attachment takes the place of a hanging ornament.
            if (Ref<LooseOrnament> ornament = part->GetComponentInChildren<LooseOrnament>())
                ZelvoEngine::Object::Destroy(ornament->get_gameObject().Get());
        }
        else if (!coreAttachmentOn && coreAttachment)
        {
            ZelvoEngine::Object::Destroy(coreAttachment.Get());
            // Clearing the reference lets a later switch-on create a new attachment.
            coreAttachment = nullptr;
        }
    }
}

void Contraption::ApplyPowerBoost()
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    if (!data)
        return;
    // The comparison must precede the assignment below, or no change would ever be seen. A second
    // call with the same multiplier stays silent but still attaches effects that are missing.
    if (powerMultiplier != data->powerBoostMultiplier)
    {
        ReportAchievement(kBoostAchievement);
        PlayOneShot(&SoundLibrary::powerBoost);
    }
    powerMultiplier = data->powerBoostMultiplier;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        if (part && part->power > 0)
            AttachBoostEffect(part->get_gameObject());
    }
}

// Gives the object one effect at most. It does nothing if the registry, the prefab or the object
// is missing.
void Contraption::AttachBoostEffect(Ref<GameObject> object)
{
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<GameObject> prefab = data ? data->boostEffectPrefab : nullptr;
    if (!prefab || !object)
        return;
    Ref<Transform> target = object->get_transform();
    // A child with the prefab's name counts as the effect already being there.
    if (target->Find(prefab->get_name()))
        return;
    Ref<GameObject> clone = managed::As<GameObject>(
        ZelvoEngine::Object::Instantiate(prefab.Get(), target->get_position(), ZelvoEngine::Quaternion::get_identity()));
    if (!clone)
        return;
    // The name is the key by which the check above and ResetPowerBoost find the effect, so the
    // clone has to carry the prefab's name exactly.
    clone->set_name(prefab->get_name());
    clone->get_transform()->set_parent(target);
}

void Contraption::ResetPowerBoost()
{
    // The multiplier is reset before the early return, so the boost ends even if the effects
    // cannot be looked up for lack of a prefab.
    powerMultiplier = 1.0f;
    Ref<GameDataRegistry> data = SceneRefs::GetGameData();
    Ref<GameObject> prefab = data ? data->boostEffectPrefab : nullptr;
    if (!prefab)
        return;
    for (int32_t i = 0; i < parts->get_Count(); ++i)
    {
        Ref<PartBase> part = parts->get_Item(i);
        // Only power sources are searched, the same parts that ApplyPowerBoost and PlacePartAt
        // give the effect to.
        if (!part || !(part->power > 0))
            continue;
        if (Ref<Transform> effect = part->get_transform()->Find(prefab->get_name()))
            ZelvoEngine::Object::Destroy(effect->get_gameObject().Get());
    }
}

bool Contraption::HasEdgeDecoration() { return static_cast<bool>(GetComponent<EdgeDecoration>()); }

// Does nothing without the component, so the editing methods can call it after each layout change
// without asking HasEdgeDecoration.
void Contraption::RebuildEdgeDecoration()
{
    if (Ref<EdgeDecoration> decoration = GetComponent<EdgeDecoration>())
        decoration->Rebuild(Ref<Contraption>(this));
}

void Contraption::AddEdgeDecoration()
{
    Ref<EdgeDecoration> decoration = GetComponent<EdgeDecoration>();
    // The sound and the achievement belong to the first call that adds the component; later calls
    // go straight to the rebuild.
    if (!decoration)
    {
        decoration = get_gameObject()->AddComponent<EdgeDecoration>();
        PlayOneShot(&SoundLibrary::edgeDecoration);
        ReportAchievement(kEdgeDecorationAchievement);
    }
    if (decoration)
        decoration->Rebuild(Ref<Contraption>(this));
}
}  // namespace Game
