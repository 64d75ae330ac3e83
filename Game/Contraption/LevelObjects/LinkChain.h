#pragma once
// LinkChain: a chain of hinged links spanned from the object to its end anchor child. It builds as
// many links as fit, keeps gap connectors on them every frame, reports the first torn link of a run
// and, when the game returns to building, puts torn chains back (unless a link is meant to be fragile).
#include "Game/Contraption/JointBreakNotifier.h"
#include "Game/Framework/GameEvents.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"

namespace Game
{
class LinkChain : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LinkChain, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kLinkContainerName = "Links";
    static constexpr const char* kEndAnchorName = "ChainEnd";
    static constexpr const char* kConnectorParentName = "Connectors";
    static constexpr const char* kLinkNamePrefix = "Link";
    static constexpr const char* kConnectorNamePrefix = "Connector";
    static constexpr const char* kBreakAchievementId = "ChainTorn";
    // One build makes no more links than this, whatever the distance asks for.
    static constexpr int32_t kMaxLinks = 101;
    static constexpr float kFragileBreakForce = 0.1f;

    managed::Ref<ZelvoEngine::GameObject> linkPrefab;
    managed::Ref<ZelvoEngine::GameObject> connectorPrefab;
    float linkLength = 1.0f;
    float linkGap = 0.2f;
    managed::Ref<ZelvoEngine::Transform> linkContainer;
    managed::Ref<ZelvoEngine::Transform> endAnchor;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Transform>>> links;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> connectors;
    managed::Ref<managed::List<managed::Ref<JointBreakNotifier>>> breakNotifiers;
    managed::Ref<managed::List<float>> savedBreakForces;
    bool hasFragileLinks = false;

    static bool breakAchievementReported;

    void Start();
    void OnDestroy();
    void Update();
    void OnDrawGizmos();
    void BuildChain() { Build(); }
    void ClearChain();

    void Build();
    void DestroyLinks();
    void UpdateConnectors();
    void RepairIfBroken();
    void WatchForBreaks();
    void OnLinkBroken(managed::Ref<JointBreakNotifier> notifier);
    void OnGameStateChanged(GameStateChange change);

private:
    void CheckSettings();
    bool FindParts();
    void FitLinkCount(int32_t wanted);
    void PlaceLinks(float step);
    void MakeConnectors();
    void ApplySavedBreakForces();
    void SetUpLinkProps();
    void StopWatching();
};
}  // namespace Game
