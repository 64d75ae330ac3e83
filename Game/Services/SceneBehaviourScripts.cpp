/*
 * Collects the class descriptors of the scene behaviours, data assets and feeding game parts into
 * one vector for the caller to register. Nothing is registered here: the function only asks each
 * class for its descriptor through StaticClass and keeps no state between calls.
 */
#include "Game/Services/SceneBehaviourScripts.h"

#include "Game/Contraption/CharacterFace.h"
#include "Game/Contraption/CoinBurst.h"
#include "Game/Menus/DebrisToss.h"
#include "Game/Menus/FeedShot.h"
#include "Game/Menus/FeedTargetZone.h"
#include "Game/Menus/EmptyTrayNote.h"
#include "Game/Menus/FeedingGame.h"
#include "Game/Menus/PrefabChildHolder.h"
#include "Game/Menus/SpecialSceneButton.h"
#include "Game/Menus/KeyedSilhouette.h"
#include "Game/Services/AnimationEndNotifier.h"
#include "Game/Services/ChildStash.h"
#include "Game/Services/DirectionGizmo.h"
#include "Game/Services/MaterialColorOverride.h"
#include "Game/Services/MessageBroadcaster.h"
#include "Game/Services/NamedEntry.h"
#include "Game/Services/ParentPlaneOffset.h"
#include "Game/Services/PlatformFilter.h"
#include "Game/Services/ReferencePairAsset.h"
#include "Game/Services/SelfDeactivator.h"
#include "Game/Services/SharedMaterialSets.h"
#include "Game/Services/TextureFromReference.h"
#include "Game/Utility/IItemTrayOwner.h"
#include "Game/Utility/ItemTray.h"
#include "Game/Utility/ItemTraySlot.h"

// The function lives in the global namespace, as its header declares it, so the using directive
// stays inside the body. Each call builds a new vector, which the caller may change freely.
std::vector<managed::Class*> SceneBehaviourClasses()
{
    using namespace Game;
    // A class added here needs its full header above, because StaticClass is called on the type
    // itself. The caller receives the classes in the order listed, with IItemTrayOwner ahead of
    // ItemTray and ItemTraySlot.
    return {
        MaterialColorOverride::StaticClass(),
        SharedMaterialSets::StaticClass(),
        MessageBroadcaster::StaticClass(),
        ParentPlaneOffset::StaticClass(),
        TextureFromReference::StaticClass(),
        PlatformFilter::StaticClass(),
        AnimationEndNotifier::StaticClass(),
        SelfDeactivator::StaticClass(),
        ChildStash::StaticClass(),
        DirectionGizmo::StaticClass(),
        ReferencePairAsset::StaticClass(),
        NamedEntry::StaticClass(),
        DebrisToss::StaticClass(),
        KeyedSilhouette::StaticClass(),
        IItemTrayOwner::StaticClass(),
        ItemTray::StaticClass(),
        ItemTraySlot::StaticClass(),
        CharacterFace::StaticClass(),
        CoinBurst::StaticClass(),
        FeedingPrizeEntry::StaticClass(),
        FeedingSoundEntry::StaticClass(),
        FeedingGame::StaticClass(),
        FeedShot::StaticClass(),
        EmptyTrayNote::StaticClass(),
        FeedTargetZone::StaticClass(),
        PrefabChildHolder::StaticClass(),
        SpecialSceneButton::StaticClass(),
    };
}
