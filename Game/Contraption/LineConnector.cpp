/*
 * Adds a line renderer to its own object and moves the line's two ends every frame. Awake creates
 * the renderer, Start styles it and Update feeds it positions, while enabling, disabling and
 * destroying this behaviour are passed on to it. Each method does nothing if the renderer is
 * absent.
 */
#include "Game/Contraption/LineConnector.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Color.h"

MANAGED_REGISTER(Game::LineConnector, Game::kGameImage, "", "LineConnector")
{
    MANAGED_FIELD(lineMaterial);
    MANAGED_FIELD(startOffset);
    MANAGED_FIELD(endOffset);
    MANAGED_FIELD(endTransform);
    MANAGED_FIELD(line).Private().NotSerialized();
    MANAGED_FIELD(startPoint).Private().NotSerialized();
    MANAGED_FIELD(endPoint).Private().NotSerialized();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
}

namespace Game
{
void LineConnector::Awake() { line = get_gameObject()->AddComponent<ZelvoEngine::LineRenderer>(); }

void LineConnector::Start()
{
    if (!line)
        return;
    if (lineMaterial)
        line->set_material(lineMaterial);
    // Two vertices, because Update writes positions 0 and 1.
    line->SetVertexCount(2);
    line->SetWidth(0.05f, 0.05f);
    line->SetColors(ZelvoEngine::Color::get_black(), ZelvoEngine::Color::get_black());
}

void LineConnector::Update()
{
    if (!line)
        return;
    // The offsets are in each transform's local space, so the ends turn and scale with their
    // objects.
    startPoint = get_transform()->TransformPoint(startOffset);
    line->SetPosition(0, startPoint);
    // Without an end the line keeps its last end.
    if (!endTransform)
        return;
    endPoint = endTransform->TransformPoint(endOffset);
    line->SetPosition(1, endPoint);
}

void LineConnector::OnEnable()
{
    if (line)
        line->set_enabled(true);
}

void LineConnector::OnDisable()
{
    if (line)
        line->set_enabled(false);
}

void LineConnector::OnDestroy()
{
    // Only the renderer added in Awake is destroyed, so no line stays behind when this behaviour
    // alone is removed.
    if (line)
        ZelvoEngine::Object::Destroy(line.Get());
}
}  // namespace Game
