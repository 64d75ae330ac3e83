#pragma once
// LeaderboardPanel: lists the game's leaderboards and, for a chosen board, its best times fastest
// first, in the menus' scrolling list; it takes the hub's lists while shown, and a board's button
// shows it while the player is signed in to the online service. Its own backdrop, frame and rows draw
// in the raised render queue through material copies of its own. While raised it lifts a scene's
// named backdrop towards the camera and draws it in the raised queue; both are put back when it is
// lowered or destroyed. Its button always opens it, and so does the hub's list of boards: a note on
// the board says while the boards or the times load, that a board has none yet, or that they cannot
// come (signed out, the service failed, or nothing within waitLimit seconds); times kept from an
// earlier answer stay listed when the service does not answer now, with a note that they are from
// earlier. The signed-in player's own row shows its words in ownRowColor.
#include "Game/Levels/OnlineEventHub.h"
#include "Game/MenusTwo/ScrollListBuilder.h"
#include "Game/Utility/ServiceWait.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Math/Color.h"

namespace ZelvoEngine
{
class Material;
}

namespace Game
{
class LeaderboardPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LeaderboardPanel, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kListObjectName = "LeaderboardList";
    static constexpr const char* kBackdropName = "LeaderboardBackdrop";
    static constexpr const char* kBoardNameChild = "Name";
    static constexpr const char* kBoardButtonChild = "Button";
    static constexpr const char* kPlaceChild = "Place";
    static constexpr const char* kPlayerChild = "Player";
    static constexpr const char* kTimeChild = "Time";

    managed::Ref<ZelvoEngine::GameObject> boardRowPrefab;
    managed::Ref<ZelvoEngine::GameObject> scoreRowPrefab;
    managed::Ref<ZelvoEngine::GameObject> scoreHeader;
    int32_t raisedRenderQueue = 3001;
    int32_t normalRenderQueue = 0;
    managed::Ref<ScrollListBuilder> list;
    managed::Ref<ZelvoEngine::GameObject> backdrop;
    ZelvoEngine::Vector3 normalPosition;
    ZelvoEngine::Vector3 raisedPosition;
    using MaterialList = managed::List<managed::Ref<ZelvoEngine::Material>>;
    managed::Ref<MaterialList> ownSources;
    managed::Ref<MaterialList> ownCopies;
    // The board's notes (editor-set, each may be none): loading, no times yet, cannot be reached,
    // and the listed times are from earlier (without it a board that cannot be reached says so).
    managed::Ref<ZelvoEngine::GameObject> loadingNote;
    managed::Ref<ZelvoEngine::GameObject> emptyNote;
    managed::Ref<ZelvoEngine::GameObject> unreachableNote;
    managed::Ref<ZelvoEngine::GameObject> staleNote;
    // The longest wait for a board's scores, in seconds of unscaled time.
    float waitLimit = 10.0f;
    // The words of the player's own row (the buttons' green, which reads on the board's grey).
    ZelvoEngine::Color ownRowColor = ZelvoEngine::Color(0, 0.6f, 0, 1);

    void Start();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void Update();
    void OnTextLabelChanged(managed::Ref<ZelvoEngine::GameObject> label);
    void SetRaised(bool raised);
    void RaiseAndLoadScores(managed::Ref<managed::String> name);
    // The hub waits for the player's sign-in before it has boards to list: the note says they load.
    void WaitForBoards();
    void Close();
    void Show();
    void Hide();
    void OnLeaderboardsLoaded(managed::Ref<OnlineEventHub> hub, managed::Ref<OnlineEventHub::Entries> entries);
    void OnScoresLoaded(managed::Ref<OnlineEventHub> hub, managed::Ref<PlaceholderServiceClient::Scores> scores);
    // The boards or a board's scores did not come.
    void OnScoresFailed(managed::Ref<OnlineEventHub> hub);
    // A score in hundredths of a second as the results screen's clock shows a run's time.
    static managed::Ref<managed::String> FormatTime(int64_t hundredths);

private:
    void PrepareList(bool showHeader);
    void BeginWait();
    // Shows the one note given (none: no note).
    void ShowNote(const managed::Ref<ZelvoEngine::GameObject>& note);
    void DrawOwnInRaisedQueue(const managed::Ref<ZelvoEngine::GameObject>& root);
    managed::Ref<ZelvoEngine::GameObject> NewRow(const managed::Ref<ZelvoEngine::GameObject>& prefab);

    ServiceWait m_Wait;
    // Score rows (or the empty note) are listed, not boards.
    bool m_ShowsScores = false;
};
}  // namespace Game
