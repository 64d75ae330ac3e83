/*
 * Shifts tagged scenery sideways by a share of the view's horizontal travel, so that the layers
 * seem to lie at different depths. Start collects the layers, gives their objects a
 * TransformSnapshot as home position and notes where the view begins. LateUpdate then adds the
 * view's movement to travelX and places the objects from their homes, while the foreground also
 * reacts to vertical movement.
 */
#include "Game/Contraption/LevelObjects/ParallaxLayers.h"

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Services/TransformSnapshot.h"
#include "Game/Utility/SettingCheck.h"
#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::ParallaxLayers, Game::kGameImage, "", "ParallaxLayers")
{
    MANAGED_FIELD(layerA).Private();
    MANAGED_FIELD(layerB).Private();
    MANAGED_FIELD(layerC).Private();
    MANAGED_FIELD(layerD).Private();
    MANAGED_FIELD(foregroundLayer).Private();
    MANAGED_FIELD(skyLayer).Private();
    MANAGED_FIELD(foregroundBaseY).Private();
    MANAGED_FIELD(extraObjects).Private();
    MANAGED_FIELD(travelX).Private();
    MANAGED_FIELD(lastPosition).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(LateUpdate);
    MANAGED_METHOD(AddLayerObject);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector3;

void ParallaxLayers::Construct()
{
    MonoBehaviour::Construct();
    // Created here rather than in Start, because AddLayerObject and Start use the list without a
    // null check.
    extraObjects = managed::New<managed::List<ParallaxLayerObject>>();
}

Ref<ParallaxLayers::Layer> ParallaxLayers::FindLayer(const char* tag)
{
    try
    {
        return GameObject::FindGameObjectsWithTag(managed::String::FromUtf8(tag));
    }
    catch (const managed::ManagedException&)
    {
        // An undefined tag is reported and yields an empty layer, so the level still runs and
        // Start can ask for the length without a null check.
        ReportSettingProblem(this, (std::string("the level defines no parallax tag ") + tag).c_str());
        return Layer::New(0);
    }
}

void ParallaxLayers::Snapshot(const Ref<Layer>& layer)
{
    for (int32_t i = 0; layer && i < layer->GetLength(); ++i)
        if (const Ref<GameObject>& object = layer->Data()[i])
            object->AddComponent<TransformSnapshot>();
}

void ParallaxLayers::Start()
{
    layerA = FindLayer(kParallaxLayerATag);
    layerB = FindLayer(kParallaxLayerBTag);
    layerC = FindLayer(kParallaxLayerCTag);
    layerD = FindLayer(kParallaxLayerDTag);
    skyLayer = FindLayer(kParallaxSkyTag);
    foregroundLayer = FindLayer(kParallaxForegroundTag);
    for (const Ref<Layer>& layer : {foregroundLayer, layerB, layerC, layerA, layerD, skyLayer})
        Snapshot(layer);
    for (int32_t i = 0; i < extraObjects->get_Count(); ++i)
        if (Ref<GameObject> object = extraObjects->get_Item(i).layerObject)
            object->AddComponent<TransformSnapshot>();
    // The first foreground object sets the base height for the whole foreground layer.
    if (foregroundLayer->GetLength() > 0 && foregroundLayer->Data()[0])
        foregroundBaseY = foregroundLayer->Data()[0]->get_transform()->get_position().y;
    // Without this starting point, the first LateUpdate would count the view's distance from the
    // stored position as travel.
    lastPosition = get_transform()->get_position();
}

void ParallaxLayers::AddLayerObject(Ref<GameObject> layerObject, float factor)
{
    if (!layerObject)
        return;
    ParallaxLayerObject entry;
    entry.layerObject = layerObject;
    entry.factor = factor;
    extraObjects->Add(entry);
    layerObject->AddComponent<TransformSnapshot>();
}

void ParallaxLayers::PlaceAtHome(const Ref<GameObject>& object, float offset)
{
    if (!object)
        return;
    // An object without a snapshot has no home to measure from and stays where it is.
    Ref<TransformSnapshot> home = object->GetComponent<TransformSnapshot>();
    if (!home)
        return;
    Ref<ZelvoEngine::Transform> at = object->get_transform();
    Vector3 position = at->get_position();
    // The offset is applied to the home x, not the current x, so rounding errors don't build up in
    // the object's position. With factor 0.5 and a view that went from x 10 to 14, travelX is 4
    // and the object stands 2 right of home.
    position.x = home->Position.x + offset;
    at->set_position(position);
}

void ParallaxLayers::PlaceLayer(const Ref<Layer>& layer, float factor)
{
    for (int32_t i = 0; layer && i < layer->GetLength(); ++i)
        PlaceAtHome(layer->Data()[i], factor * travelX);
}

void ParallaxLayers::LateUpdate()
{
    const Vector3 view = get_transform()->get_position();
    const float dx = view.x - lastPosition.x;
    travelX += dx;
    if (dx != 0)
    {
        PlaceLayer(foregroundLayer, kForegroundFactor);
        PlaceLayer(layerA, kLayerAFactor);
        PlaceLayer(layerB, kLayerBFactor);
        PlaceLayer(layerC, kLayerCFactor);
        PlaceLayer(layerD, kLayerDFactor);
        PlaceLayer(skyLayer, kSkyFactor);
        for (int32_t i = 0; i < extraObjects->get_Count(); ++i)
        {
            const ParallaxLayerObject entry = extraObjects->get_Item(i);
            PlaceAtHome(entry.layerObject, entry.factor * travelX);
        }
    }
    // Vertical movement is applied step by step to the current height, unlike the horizontal
    // placement from home.
    const float dy = view.y - lastPosition.y;
    if (dy != 0)
        for (int32_t i = 0; foregroundLayer && i < foregroundLayer->GetLength(); ++i)
        {
            const Ref<GameObject>& object = foregroundLayer->Data()[i];
            if (!object)
                continue;
            Ref<ZelvoEngine::Transform> at = object->get_transform();
            Vector3 position = at->get_position();
            // The test uses the height before this step: an object at or below the base moves
            // against the view by its share of dy, and one above it is put back on the base.
            position.y = position.y <= foregroundBaseY ? position.y - kForegroundVerticalShare * dy : foregroundBaseY;
            at->set_position(position);
        }
    // Updated last, since both differences above need the previous position.
    lastPosition = view;
}
}  // namespace Game
