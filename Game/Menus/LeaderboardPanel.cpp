/*
 * Shows either the list of leaderboards or the scores of one board, with notes for loading, empty,
 * unreachable and stale results. A request starts the wait and goes out through
 * AchievementReporter; the answer returns through OnlineEventHub's static events, which the panel
 * hears only while enabled. Each answer clears the list and builds new rows, while a failure or a
 * timeout only changes the note. Two things are raised separately: the backdrop through its shared
 * material, which has to be put back, and the panel's own renderers through private copies, which
 * have to be destroyed.
 */
#include "Game/Menus/LeaderboardPanel.h"

#include <algorithm>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Menus/LeaderboardButton.h"
#include "Game/MenusTwo/LevelTimerDisplay.h"
#include "Game/Utility/TextLabel.h"
#include "Platform/Managed/Text/Format.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/Material.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::LeaderboardPanel, Game::kGameImage, "", "LeaderboardPanel")
{
    MANAGED_FIELD(boardRowPrefab);
    MANAGED_FIELD(scoreRowPrefab);
    MANAGED_FIELD(scoreHeader);
    MANAGED_FIELD(raisedRenderQueue);
    MANAGED_FIELD(normalRenderQueue);
    MANAGED_FIELD(list);
    MANAGED_FIELD(backdrop);
    MANAGED_FIELD(normalPosition);
    MANAGED_FIELD(raisedPosition);
    MANAGED_FIELD(ownSources).Private();
    MANAGED_FIELD(ownCopies).Private();
    MANAGED_FIELD(loadingNote);
    MANAGED_FIELD(emptyNote);
    MANAGED_FIELD(unreachableNote);
    MANAGED_FIELD(staleNote);
    MANAGED_FIELD(waitLimit);
    MANAGED_FIELD(ownRowColor);
    MANAGED_NATIVE_FIELD(m_Wait);
    MANAGED_NATIVE_FIELD(m_ShowsScores);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnTextLabelChanged);
    MANAGED_METHOD(SetRaised);
    MANAGED_METHOD(RaiseAndLoadScores);
    MANAGED_METHOD(WaitForBoards);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Hide);
    MANAGED_METHOD(OnLeaderboardsLoaded);
    MANAGED_METHOD(OnScoresLoaded);
    MANAGED_METHOD(OnScoresFailed);
    MANAGED_METHOD(FormatTime);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::TextMesh;

namespace
{
// Gives the shared material, so that a queue set on it reaches everything drawn with it and no
// copy is made for one renderer. Null when the object, its renderer or the material is missing.
Ref<ZelvoEngine::Material> SharedMaterialOf(const Ref<GameObject>& object)
{
    if (!object)
        return nullptr;
    Ref<ZelvoEngine::Renderer> renderer = object->GetComponent<ZelvoEngine::Renderer>();
    return renderer ? managed::As<ZelvoEngine::Material>(renderer->get_sharedMaterial()) : nullptr;
}

Ref<GameObject> ChildNamed(const Ref<GameObject>& row, const char* name)
{
    Ref<ZelvoEngine::Transform> child = row->get_transform()->Find(String::FromUtf8(name));
    return child ? child->get_gameObject() : nullptr;
}

Ref<TextMesh> TextOf(const Ref<GameObject>& row, const char* name)
{
    Ref<GameObject> child = ChildNamed(row, name);
    return child ? child->GetComponent<TextMesh>() : nullptr;
}

void SetRowText(const Ref<TextMesh>& mesh, Ref<String> text)
{
    if (mesh)
        mesh->set_text(std::move(text));
}

// Every call builds a new delegate. Removing in OnDisable works because delegates with the same
// target and method count as equal, so the panel and method here must match those used in
// OnEnable.
Ref<OnlineEventHub::LeaderboardsHandler> BoardsHandlerOf(LeaderboardPanel* panel)
{
    return OnlineEventHub::LeaderboardsHandler::FromMethod(Ref<LeaderboardPanel>(panel), &LeaderboardPanel::OnLeaderboardsLoaded);
}

Ref<OnlineEventHub::ScoresHandler> ScoresHandlerOf(LeaderboardPanel* panel)
{
    return OnlineEventHub::ScoresHandler::FromMethod(Ref<LeaderboardPanel>(panel), &LeaderboardPanel::OnScoresLoaded);
}

Ref<OnlineEventHub::FailureHandler> FailureHandlerOf(LeaderboardPanel* panel)
{
    return OnlineEventHub::FailureHandler::FromMethod(Ref<LeaderboardPanel>(panel), &LeaderboardPanel::OnScoresFailed);
}

// A score text that is not a number sorts last.
int64_t ScoreValue(const Ref<ServiceScore>& score)
{
    // INT64_MAX doubles as the mark for "no readable time": OnScoresLoaded tests for it and then
    // shows the raw text.
    int64_t value = 0;
    if (!score || !score->scoreText || !managed::Int64::TryParse(score->scoreText, value))
        return INT64_MAX;
    return value;
}
}  // namespace

void LeaderboardPanel::Start()
{
    backdrop = GameObject::Find(String::FromUtf8(kBackdropName));
    if (backdrop)
    {
        normalPosition = backdrop->get_transform()->get_localPosition();
        if (Ref<ZelvoEngine::Material> material = SharedMaterialOf(backdrop))
            normalRenderQueue = material->get_renderQueue();
    }
    // Raising changes only the depth: x and y stay those of the backdrop's normal place.
    raisedPosition = ZelvoEngine::Vector3(normalPosition.x, normalPosition.y, -4);
    SetRaised(false);
}

// Listening while shown: a panel opened by its button gets the scores the same call may answer
// with, and a hidden one is filled by no late answer.
void LeaderboardPanel::OnEnable()
{
    // Done on each enabling, so renderers that got a new material since the last time are covered
    // too; those already holding a copy are skipped.
    DrawOwnInRaisedQueue(get_gameObject());
    OnlineEventHub::LeaderboardsLoaded = OnlineEventHub::LeaderboardsHandler::Combine(OnlineEventHub::LeaderboardsLoaded, BoardsHandlerOf(this));
    OnlineEventHub::ScoresLoaded = OnlineEventHub::ScoresHandler::Combine(OnlineEventHub::ScoresLoaded, ScoresHandlerOf(this));
    OnlineEventHub::ScoresFailed = OnlineEventHub::FailureHandler::Combine(OnlineEventHub::ScoresFailed, FailureHandlerOf(this));
    OnlineEventHub::LeaderboardsFailed = OnlineEventHub::FailureHandler::Combine(OnlineEventHub::LeaderboardsFailed, FailureHandlerOf(this));
}

void LeaderboardPanel::OnDisable()
{
    // The hub's events are static and their handlers hold the panel, so each handler added in
    // OnEnable must be taken out here.
    OnlineEventHub::LeaderboardsLoaded = OnlineEventHub::LeaderboardsHandler::Remove(OnlineEventHub::LeaderboardsLoaded, BoardsHandlerOf(this));
    OnlineEventHub::ScoresLoaded = OnlineEventHub::ScoresHandler::Remove(OnlineEventHub::ScoresLoaded, ScoresHandlerOf(this));
    OnlineEventHub::ScoresFailed = OnlineEventHub::FailureHandler::Remove(OnlineEventHub::ScoresFailed, FailureHandlerOf(this));
    OnlineEventHub::LeaderboardsFailed = OnlineEventHub::FailureHandler::Remove(OnlineEventHub::LeaderboardsFailed, FailureHandlerOf(this));
    // A hidden panel gets no answer that could end the wait, so it is ended here.
    m_Wait.End();
}

void LeaderboardPanel::OnDestroy()
{
    // The backdrop's material is shared, so its normal queue is put back before the panel goes.
    SetRaised(false);
    // The copies are the panel's own: made at run time, they would outlive the level otherwise.
    if (ownCopies)
        for (const Ref<ZelvoEngine::Material>& copy : *ownCopies)
            if (copy)
                ZelvoEngine::Object::Destroy(copy.Get());
    ownSources = nullptr;
    ownCopies = nullptr;
}

// A label of the panel takes its font's material when it shows its words: that one is raised too.
void LeaderboardPanel::OnTextLabelChanged(Ref<GameObject> label)
{
    if (label)
        DrawOwnInRaisedQueue(label);
}

// The panel's backdrop, frame and words draw above the level's interface through copies of their
// materials, so that the interface's shared materials keep their own queues.
void LeaderboardPanel::DrawOwnInRaisedQueue(const Ref<GameObject>& root)
{
    // The two lists are parallel: the copy at an index belongs to the source at the same index, so
    // they must grow together.
    if (!ownSources)
    {
        ownSources = managed::New<MaterialList>();
        ownCopies = managed::New<MaterialList>();
    }
    // Inactive children are included, so notes that are hidden now are already raised when they
    // are shown.
    auto renderers = root->GetComponentsInChildren<ZelvoEngine::Renderer>(true);
    for (const Ref<ZelvoEngine::Renderer>& renderer : *renderers)
    {
        Ref<ZelvoEngine::Material> source = managed::As<ZelvoEngine::Material>(renderer->get_sharedMaterial());
        // A renderer that already uses a copy is left alone; otherwise each further pass would
        // make a copy of a copy.
        if (!source || ownCopies->Contains(source))
            continue;
        // One copy serves all renderers of a source. If two share a material, the first adds the
        // copy at index 0 and the second finds the source there and takes the same copy.
        int32_t at = ownSources->IndexOf(source);
        if (at < 0)
        {
            Ref<ZelvoEngine::Material> copy = ZelvoEngine::Material::CreateCopy(source);
            copy->set_renderQueue(raisedRenderQueue);
            ownSources->Add(source);
            ownCopies->Add(copy);
            at = ownSources->get_Count() - 1;
        }
        renderer->set_sharedMaterial(ownCopies->get_Item(at));
    }
}

void LeaderboardPanel::SetRaised(bool raised)
{
    // The backdrop is null until Start has found it, and calls before that change nothing.
    if (!backdrop)
        return;
    backdrop->get_transform()->set_localPosition(raised ? raisedPosition : normalPosition);
    if (Ref<ZelvoEngine::Material> material = SharedMaterialOf(backdrop))
        material->set_renderQueue(raised ? raisedRenderQueue : normalRenderQueue);
}

// The scores come from the online event hub: signed out none will, and the board says so at once;
// otherwise it says they load until they come, fail or take too long. Another service shows its own
// view, the panel only raised.
void LeaderboardPanel::RaiseAndLoadScores(Ref<String> name)
{
    Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    Ref<OnlineEventHub> online = reporter ? managed::As<OnlineEventHub>(reporter->Service) : nullptr;
    if (online)
    {
        // Showing comes first because enabling the panel subscribes its handlers, and the request
        // below may be answered within the same call.
        Show();
        // An earlier board's rows go while this one loads; a list not found yet holds none (and is
        // left alone until it has started).
        if (list)
            list->Clear();
        if (scoreHeader)
            scoreHeader->SetActive(false);
        // The wait begins before the request: begun after it, an answer from the same call would
        // be covered by the loading note and later time out.
        BeginWait();
    }
    // Raised before the request too, since an answer lowers the backdrop through PrepareList; in
    // the other order an immediate answer would leave it raised.
    SetRaised(true);
    if (reporter)
        reporter->ShowLeaderboard(name);
}

void LeaderboardPanel::WaitForBoards()
{
    PrepareList(false);
    BeginWait();
}

void LeaderboardPanel::BeginWait()
{
    // Nothing listed counts as scores from here on, so a failure before the next answer shows the
    // unreachable note, not the stale one.
    m_ShowsScores = false;
    ShowNote(loadingNote);
    m_Wait.limit = waitLimit;
    m_Wait.Begin();
}

void LeaderboardPanel::Update()
{
    // Unscaled time keeps the wait running while the game's time scale is zero. A timeout is
    // handled as a failure; the handler ignores its hub argument, so null will do.
    if (m_Wait.TimedOut(ZelvoEngine::Time::get_unscaledDeltaTime()))
        OnScoresFailed(nullptr);
}

// Times already listed came from an earlier answer: they stay, marked as such.
void LeaderboardPanel::OnScoresFailed(Ref<OnlineEventHub>)
{
    m_Wait.End();
    // Scores followed by a failure give the stale note; a failure with no scores gives the
    // unreachable one, which also stands in when no stale note is set.
    ShowNote(m_ShowsScores && staleNote ? staleNote : unreachableNote);
}

void LeaderboardPanel::ShowNote(const Ref<GameObject>& note)
{
    // At most the given note stays visible. Passing null hides them all, since unset notes are
    // skipped before the comparison.
    for (const Ref<GameObject>& each : {loadingNote, emptyNote, unreachableNote, staleNote})
        if (each)
            each->SetActive(each == note);
}

// Goes back from a board's scores to the list of boards: the panel stays active, and the rows are
// replaced only when the boards arrive.
void LeaderboardPanel::Close()
{
    if (scoreHeader)
        scoreHeader->SetActive(false);
    if (Ref<AchievementReporter> reporter = AchievementReporter::get_Instance())
        reporter->LoadLeaderboards();
}

void LeaderboardPanel::Show() { get_gameObject()->SetActive(true); }

void LeaderboardPanel::Hide()
{
    // Deactivating runs OnDisable, which unsubscribes the panel and ends the wait.
    get_gameObject()->SetActive(false);
    SetRaised(false);
}

void LeaderboardPanel::PrepareList(bool showHeader)
{
    // The list is looked up on first use and kept; while it is not found, each call tries again.
    if (!list)
        if (Ref<GameObject> holder = GameObject::Find(String::FromUtf8(kListObjectName)))
            list = holder->GetComponent<ScrollListBuilder>();
    if (list)
        list->Clear();
    SetRaised(false);
    if (scoreHeader)
        scoreHeader->SetActive(showHeader);
}

// The prefab must not be null; both callers check it first. The caller fills the row and then
// activates it.
Ref<GameObject> LeaderboardPanel::NewRow(const Ref<GameObject>& prefab)
{
    Ref<GameObject> row = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    if (list)
    {
        // False keeps the prefab's local position, rotation and scale under the list instead of
        // its place in the world.
        row->get_transform()->SetParent(list->get_transform(), false);
        list->AddItem(row);
    }
    DrawOwnInRaisedQueue(row);
    return row;
}

void LeaderboardPanel::OnLeaderboardsLoaded(Ref<OnlineEventHub>, Ref<OnlineEventHub::Entries> entries)
{
    // The boards replace whatever the board said before (a board's empty note among it).
    m_Wait.End();
    m_ShowsScores = false;
    ShowNote(nullptr);
    PrepareList(false);
    if (!entries || !boardRowPrefab)
        return;
    std::vector<Ref<LeaderboardEntry>> ordered;
    for (const Ref<LeaderboardEntry>& entry : *entries)
        if (entry)
            ordered.push_back(entry);
    // Boards are ordered by id, and one without info counts as 0: ids 3, none, 1 come out as none,
    // 1, 3. The stable sort keeps equal ids in the order they arrived.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Ref<LeaderboardEntry>& a, const Ref<LeaderboardEntry>& b) {
        return (a->info ? a->info->id : 0) < (b->info ? b->info->id : 0);
    });
    for (const Ref<LeaderboardEntry>& entry : ordered)
    {
        Ref<GameObject> row = NewRow(boardRowPrefab);
        SetRowText(TextOf(row, kBoardNameChild), entry->name);
        // A name with a label shows the language's words for the board.
        if (Ref<GameObject> name = ChildNamed(row, kBoardNameChild))
            if (Ref<TextLabel> label = name->GetComponent<TextLabel>())
                label->LocalizeCurrentText(nullptr);
        if (Ref<GameObject> button = ChildNamed(row, kBoardButtonChild))
            if (Ref<LeaderboardButton> widget = button->GetComponent<LeaderboardButton>())
            {
                // The row's button gets its board and this panel, so clicking it loads that
                // board's scores here.
                widget->leaderboardName = entry->name;
                widget->panel = Ref<LeaderboardPanel>(this);
            }
        // Activated last: if the prefab is inactive, the row never shows half filled and its
        // button's Awake already finds the board name.
        row->SetActive(true);
    }
}

void LeaderboardPanel::OnScoresLoaded(Ref<OnlineEventHub> hub, Ref<PlaceholderServiceClient::Scores> scores)
{
    // Kept times come first while the hub asks whether the service still answers: the wait goes on
    // for that answer.
    if (!hub || !hub->scoresLoading)
        m_Wait.End();
    // Set even when more is awaited, so that a later failure keeps these rows and marks them
    // stale.
    m_ShowsScores = true;
    PrepareList(true);
    ShowNote(!scores || scores->get_Count() == 0 ? emptyNote : nullptr);
    if (!scores || !scoreRowPrefab)
        return;
    std::vector<Ref<ServiceScore>> ordered;
    for (const Ref<ServiceScore>& score : *scores)
        if (score)
            ordered.push_back(score);
    // Lowest time first: "1200", "n/a", "950" come out as 950, 1200, n/a. Equal times keep the
    // order they arrived in, yet still get successive places.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Ref<ServiceScore>& a, const Ref<ServiceScore>& b) { return ScoreValue(a) < ScoreValue(b); });
    int32_t place = 1;
    for (const Ref<ServiceScore>& score : ordered)
    {
        Ref<GameObject> row = NewRow(scoreRowPrefab);
        SetRowText(TextOf(row, kPlaceChild), managed::Int32::ToString(place++));
        SetRowText(TextOf(row, kPlayerChild), score->playerName);
        const int64_t value = ScoreValue(score);
        // A readable 950 is shown as 0 minutes, 9 seconds and 50 hundredths; "n/a" is shown as it
        // came.
        SetRowText(TextOf(row, kTimeChild), value == INT64_MAX ? score->scoreText : FormatTime(value));
        if (score->own)
            for (const char* child : {kPlaceChild, kPlayerChild, kTimeChild})
                if (Ref<TextMesh> text = TextOf(row, child))
                    text->set_color(ownRowColor);
        row->SetActive(true);
    }
}

Ref<String> LeaderboardPanel::FormatTime(int64_t hundredths)
{
    // A time span's minutes component: whole hours are dropped.
    if (hundredths < 0)
        hundredths = 0;
    // For 754321 hundredths this gives 7543 seconds, shown as 5 minutes, 43 seconds and 21
    // hundredths, the two hours being left out. The remainders are below 100, so the narrowing
    // casts lose nothing.
    const int64_t totalSeconds = hundredths / 100;
    return managed::Format(LevelTimerDisplay::kClockFormat, static_cast<int32_t>(totalSeconds / 60 % 60),
                           static_cast<int32_t>(totalSeconds % 60), static_cast<int32_t>(hundredths % 100));
}
}  // namespace Game
