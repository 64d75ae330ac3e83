/*
 * Walks the components of a game object to gather or give back effect units. Both functions accept
 * a null object and skip null components, and the class check on a component decides which cast is
 * valid.
 */
#include "Runtime/Audio/AudioFilterUnits.h"

#include <cstdint>

#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/GameObject.h"

std::vector<audiokit::DSP> CollectFilterUnits(GameObject* object)
{
    std::vector<audiokit::DSP> units;
    if (object == nullptr)
        return units;
    for (int i = 0; i < object->GetComponentCount(); ++i)
    {
        Component* component = object->GetComponentPtrAtIndex(i);
        audiokit::DSP unit = 0;
        if (component == nullptr)
            continue;
        // GetUnit may make the unit here, so collecting can have a side effect; a result of 0 is
        // left out of the list.
        if (component->IsDerivedFrom(kAudioFilterClassID))
            unit = static_cast<AudioFilter*>(component)->GetUnit();
        else if (component->IsDerivedFrom(kMonoBehaviourClassID))
            unit = audiokit::DSP(reinterpret_cast<uintptr_t>(static_cast<MonoBehaviour*>(component)->GetAudioFilterDSP()));
        if (unit != 0)
            units.push_back(unit);
    }
    return units;
}

void ReleaseFilterUnits(GameObject* object, bool customToo)
{
    if (object == nullptr)
        return;
    for (int i = 0; i < object->GetComponentCount(); ++i)
    {
        Component* component = object->GetComponentPtrAtIndex(i);
        if (component == nullptr)
            continue;
        // The built-in component itself stays alive and can make a new unit later; script
        // components are touched only when customToo is set.
        if (component->IsDerivedFrom(kAudioFilterClassID))
            static_cast<AudioFilter*>(component)->ReleaseUnit();
        else if (customToo && component->IsDerivedFrom(kMonoBehaviourClassID))
            static_cast<MonoBehaviour*>(component)->ReleaseAudioFilter();
    }
}
