#include "Game/Menus/LeaderboardPanel.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Menus/LeaderboardButton.h"
#include "Platform/Managed/Text/Numbers.h"
#include "ScriptApi/Core/Renderer.h"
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
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(SetRaised);
    MANAGED_METHOD(RaiseAndLoadScores);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Hide);
    MANAGED_METHOD(OnLeaderboardsLoaded);
    MANAGED_METHOD(OnScoresLoaded);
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

// The child's text mesh, drawn in the raised queue.
Ref<TextMesh> RaisedText(const Ref<GameObject>& row, const char* name, int32_t queue)
{
    Ref<GameObject> child = ChildNamed(row, name);
    if (!child)
        return nullptr;
    if (Ref<ZelvoEngine::Material> material = SharedMaterialOf(child))
        material->set_renderQueue(queue);
    return child->GetComponent<TextMesh>();
}

void SetRowText(const Ref<TextMesh>& mesh, Ref<String> text)
{
    if (mesh)
        mesh->set_text(std::move(text));
}

Ref<OnlineEventHub::LeaderboardsHandler> BoardsHandlerOf(LeaderboardPanel* panel)
{
    return OnlineEventHub::LeaderboardsHandler::FromMethod(Ref<LeaderboardPanel>(panel), &LeaderboardPanel::OnLeaderboardsLoaded);
}

Ref<OnlineEventHub::ScoresHandler> ScoresHandlerOf(LeaderboardPanel* panel)
{
    return OnlineEventHub::ScoresHandler::FromMethod(Ref<LeaderboardPanel>(panel), &LeaderboardPanel::OnScoresLoaded);
}

// A score text that is not a number sorts last.
int64_t ScoreValue(const Ref<ServiceScore>& score)
{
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
    raisedPosition = ZelvoEngine::Vector3(normalPosition.x, normalPosition.y, -4);
    SetRaised(false);
}

// Listening while shown: a panel opened by its button gets the scores the same call may answer
// with, and a hidden one is filled by no late answer.
void LeaderboardPanel::OnEnable()
{
    OnlineEventHub::LeaderboardsLoaded = OnlineEventHub::LeaderboardsHandler::Combine(OnlineEventHub::LeaderboardsLoaded, BoardsHandlerOf(this));
    OnlineEventHub::ScoresLoaded = OnlineEventHub::ScoresHandler::Combine(OnlineEventHub::ScoresLoaded, ScoresHandlerOf(this));
}

void LeaderboardPanel::OnDisable()
{
    OnlineEventHub::LeaderboardsLoaded = OnlineEventHub::LeaderboardsHandler::Remove(OnlineEventHub::LeaderboardsLoaded, BoardsHandlerOf(this));
    OnlineEventHub::ScoresLoaded = OnlineEventHub::ScoresHandler::Remove(OnlineEventHub::ScoresLoaded, ScoresHandlerOf(this));
}

void LeaderboardPanel::OnDestroy() { SetRaised(false); }

void LeaderboardPanel::SetRaised(bool raised)
{
    if (!backdrop)
        return;
    backdrop->get_transform()->set_localPosition(raised ? raisedPosition : normalPosition);
    if (Ref<ZelvoEngine::Material> material = SharedMaterialOf(backdrop))
        material->set_renderQueue(raised ? raisedRenderQueue : normalRenderQueue);
}

void LeaderboardPanel::RaiseAndLoadScores(Ref<String> name)
{
    Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    // The scores come from the online service: without it, or signed out, none will, and the
    // panel stays as it was.
    Ref<OnlineEventHub> online = reporter ? managed::As<OnlineEventHub>(reporter->Service) : nullptr;
    if (online && online->IsLoggedIn())
        Show();
    SetRaised(true);
    if (reporter)
        reporter->ShowLeaderboard(name);
}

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
    get_gameObject()->SetActive(false);
    SetRaised(false);
}

void LeaderboardPanel::PrepareList(bool showHeader)
{
    if (!list)
        if (Ref<GameObject> holder = GameObject::Find(String::FromUtf8(kListObjectName)))
            list = holder->GetComponent<ScrollListBuilder>();
    if (list)
        list->Clear();
    SetRaised(false);
    if (scoreHeader)
        scoreHeader->SetActive(showHeader);
}

Ref<GameObject> LeaderboardPanel::NewRow(const Ref<GameObject>& prefab)
{
    Ref<GameObject> row = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    if (list)
    {
        row->get_transform()->SetParent(list->get_transform(), false);
        list->AddItem(row);
    }
    return row;
}

void LeaderboardPanel::OnLeaderboardsLoaded(Ref<OnlineEventHub>, Ref<OnlineEventHub::Entries> entries)
{
    PrepareList(false);
    if (!entries || !boardRowPrefab)
        return;
    std::vector<Ref<LeaderboardEntry>> ordered;
    for (const Ref<LeaderboardEntry>& entry : *entries)
        if (entry)
            ordered.push_back(entry);
    std::stable_sort(ordered.begin(), ordered.end(), [](const Ref<LeaderboardEntry>& a, const Ref<LeaderboardEntry>& b) {
        return (a->info ? a->info->id : 0) < (b->info ? b->info->id : 0);
    });
    for (const Ref<LeaderboardEntry>& entry : ordered)
    {
        Ref<GameObject> row = NewRow(boardRowPrefab);
        SetRowText(RaisedText(row, kBoardNameChild, raisedRenderQueue), entry->name);
        RaisedText(row, kBoardButtonChild, raisedRenderQueue);
        if (Ref<GameObject> button = ChildNamed(row, kBoardButtonChild))
            if (Ref<LeaderboardButton> widget = button->GetComponent<LeaderboardButton>())
            {
                widget->leaderboardName = entry->name;
                widget->panel = Ref<LeaderboardPanel>(this);
            }
        row->SetActive(true);
    }
}

void LeaderboardPanel::OnScoresLoaded(Ref<OnlineEventHub>, Ref<PlaceholderServiceClient::Scores> scores)
{
    PrepareList(true);
    if (!scores || !scoreRowPrefab)
        return;
    std::vector<Ref<ServiceScore>> ordered;
    for (const Ref<ServiceScore>& score : *scores)
        if (score)
            ordered.push_back(score);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Ref<ServiceScore>& a, const Ref<ServiceScore>& b) { return ScoreValue(a) < ScoreValue(b); });
    int32_t place = 1;
    for (const Ref<ServiceScore>& score : ordered)
    {
        Ref<GameObject> row = NewRow(scoreRowPrefab);
        SetRowText(RaisedText(row, kPlaceChild, raisedRenderQueue), managed::Int32::ToString(place++));
        SetRowText(RaisedText(row, kPlayerChild, raisedRenderQueue), score->playerName);
        const int64_t value = ScoreValue(score);
        SetRowText(RaisedText(row, kTimeChild, raisedRenderQueue), value == INT64_MAX ? score->scoreText : FormatTime(value));
        row->SetActive(true);
    }
}

Ref<String> LeaderboardPanel::FormatTime(int64_t hundredths)
{
    // A time span's minutes component: whole hours are dropped.
    if (hundredths < 0)
        hundredths = 0;
    const int64_t totalSeconds = hundredths / 100;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(totalSeconds / 60 % 60),
                  static_cast<long long>(totalSeconds % 60), static_cast<long long>(hundredths % 100));
    return String::FromUtf8(text);
}
}  // namespace Game
