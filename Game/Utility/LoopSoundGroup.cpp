/*
 * Plays one audible clone on behalf of a list of silent ones, whose positions and volumes serve
 * only as input. UpdateGroup scores each silent clone against the listener, picks the lowest
 * score, then creates, restarts, moves or stops the group's clone to match. SetGroupVolume mixes
 * the other emitters into its volume. Adding or removing an emitter ends in UpdateGroup, so the
 * group reacts at once.
 */
#include "Game/Utility/LoopSoundGroup.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Utility/AudioLoudness.h"
#include "Game/Utility/SoundPlayer.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::LoopSoundGroup, Game::kGameImage, "", "LoopSoundGroup")
{
    builder.Sealed();
    MANAGED_FIELD(prefab).Private();
    MANAGED_FIELD(emitters).Private();
    MANAGED_FIELD(groupClone).Private();
    MANAGED_METHOD(AddEmitter);
    MANAGED_METHOD(RemoveEmitter);
    MANAGED_METHOD(UpdateGroup);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::AudioSource;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
// The group's volume: each other emitter adds its volume times 0.7, less with distance.
constexpr float kNeighbourShare = 0.7f;
// The distance at which a neighbour's share is halved: 4 / (4 + 4) = 0.5. At distance 0 the share
// is whole, at 12 it is a quarter.
constexpr float kNeighbourFalloff = 4.0f;
constexpr float kCapOfPrefabVolume = 1.75f;
// Keeps a silent emitter's score finite.
constexpr float kScoreVolumeOffset = 0.25f;

Vector3 PositionOf(const Ref<GameObject>& object) { return object->get_transform()->get_position(); }
}  // namespace

LoopSoundGroup::LoopSoundGroup(Ref<AudioSource> prefab)
    : prefab(std::move(prefab)), emitters(managed::New<managed::List<Ref<GameObject>>>())
{
}

Ref<GameObject> LoopSoundGroup::AddEmitter(Ref<Transform> emitter)
{
    Ref<GameObject> clone = SoundPlayer::get_Instance()->PlayLoop(prefab, emitter);
    Ref<AudioSource> source = clone->get_audio();
    // The clone is silenced but kept in the list, because its position and volume still feed the
    // score and the group volume.
    source->Stop();
    source->set_enabled(false);
    emitters->Add(clone);
    UpdateGroup();
    return clone;
}

void LoopSoundGroup::RemoveEmitter(Ref<GameObject> clone)
{
    // Taken off the list first, so that the update below can no longer choose it or count its
    // volume.
    emitters->Remove(clone);
    SoundPlayer::get_Instance()->StopLoopAndForget(clone);
    UpdateGroup();
}

void LoopSoundGroup::SetGroupVolume(const Ref<GameObject>& chosen)
{
    const Vector3 at = PositionOf(chosen);
    float sum = 0.0f;
    for (int32_t i = 0; i < emitters->get_Count(); ++i)
    {
        Ref<GameObject> other = emitters->get_Item(i);
        if (!other || other == chosen)
            continue;
        sum += other->get_audio()->get_volume() * kNeighbourShare * kNeighbourFalloff /
               (Vector3::Distance(PositionOf(other), at) + kNeighbourFalloff);
    }
    // With a prefab volume of 0.4 the cap is 0.7. A chosen emitter at 0.4 with one neighbour at
    // 0.4, 4 units away, gives 0.4 + 0.14 = 0.54; three such neighbours give 0.82, cut to 0.7.
    const float cap = std::min(kCapOfPrefabVolume * prefab->get_volume(), 1.0f);
    groupClone->get_audio()->set_volume(std::clamp(sum + chosen->get_audio()->get_volume(), 0.0f, cap));
}

void LoopSoundGroup::UpdateGroup()
{
    // Without a listener there is nothing to measure from, so the group's clone and the list stay
    // as they are.
    Ref<GameObject> listener = GameObject::FindGameObjectWithTag(managed::String::FromUtf8(kSoundListenerTag));
    if (!listener)
        return;
    const Vector3 ear = PositionOf(listener);
    Ref<GameObject> chosen;
    float best = kNoScore;
    bool sawDead = false;
    for (int32_t i = 0; i < emitters->get_Count(); ++i)
    {
        Ref<GameObject> clone = emitters->get_Item(i);
        if (!clone)
        {
            sawDead = true;
            continue;
        }
        // The lowest score wins, and loudness can outweigh distance: 10 units at volume 1 scores
        // 10 / 1.25 = 8, while 6 units at volume 0.25 scores 6 / 0.5 = 12. On a tie the earlier
        // emitter stays chosen.
        const float score = Vector3::Distance(PositionOf(clone), ear) / (clone->get_audio()->get_volume() + kScoreVolumeOffset);
        if (score < best)
        {
            best = score;
            chosen = clone;
        }
    }

    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (groupClone && chosen)
    {
        SetGroupVolume(chosen);
        Ref<AudioSource> source = groupClone->get_audio();
        // A stopped clone is started again only while the player is not paused and the clone is
        // active and enabled.
        if (!source->get_isPlaying() && !player->get_IsPaused() && groupClone->get_activeInHierarchy() &&
            source->get_enabled())
            player->StartLoop(source, chosen->get_transform()->get_parent());
    }
    else if (chosen)
    {
        Ref<AudioSource> source = managed::Cast<AudioSource>(ZelvoEngine::Object::Instantiate(prefab.Get()));
        groupClone = source->get_gameObject();
        groupClone->set_name(managed::String::FromUtf8(kGroupPrefix) + prefab->get_clip()->get_name());
        if (Ref<AudioLoudness> loudness = groupClone->GetComponent<AudioLoudness>())
            ZelvoEngine::Object::Destroy(loudness.Get());
        player->StartLoop(source, chosen->get_transform()->get_parent());
    }
    else if (groupClone)
    {
        // Reached when the list has no live emitter or none scores below kNoScore. groupClone is
        // not cleared here, so a later update can restart it if it still exists.
        player->StopLoop(groupClone->get_audio());
    }

    if (groupClone && chosen)
    {
        Ref<Transform> parent = chosen->get_transform()->get_parent();
        Ref<Transform> transform = groupClone->get_transform();
        // Moved only when the chosen parent changes, then set to that parent's origin.
        if (transform->get_parent() != parent)
        {
            transform->set_parent(parent);
            transform->set_localPosition(Vector3::get_zero());
        }
    }
    // Done after the scoring loop, so that no index shifts during it. One destroyed clone is
    // dropped per update: three of them take three updates.
    if (sawDead)
        for (int32_t i = 0; i < emitters->get_Count(); ++i)
            if (!emitters->get_Item(i))
            {
                emitters->RemoveAt(i);
                break;
            }
}
}  // namespace Game
