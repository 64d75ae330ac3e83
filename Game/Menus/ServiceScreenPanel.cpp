/*
 * Polls PresentedServiceScreen once a frame and refills the board only when the kind of screen
 * changes. Update drives it all: on a change it fills title and rows for the new kind, then shows
 * or hides the view and takes or gives back the back key, while the Done button is placed anew
 * every frame. Both kinds of list go through ShowRow into the same fixed set of rows, so entries
 * beyond that set are not drawn. The back key does not hide the panel itself: it presses Done on
 * PresentedServiceScreen, and the panel follows once the reported screen changes.
 */
#include "Game/Menus/ServiceScreenPanel.h"

#include <cmath>
#include <string>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressKeys.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Menus/LeaderboardPanel.h"
#include "Game/Services/PresentedServiceScreen.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "Game/Utility/TextLabel.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::ServiceScreenPanel, Game::kGameImage, "", "ServiceScreenPanel")
{
    MANAGED_FIELD(View);
    MANAGED_FIELD(Title);
    MANAGED_FIELD(Rows);
    MANAGED_FIELD(Empty);
    MANAGED_FIELD(Done);
    MANAGED_FIELD(Levels);
    MANAGED_FIELD(UnitsHigh);
    MANAGED_NATIVE_FIELD(m_Shown);
    MANAGED_NATIVE_FIELD(m_TakesKeys);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnKey);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::GameObject;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

namespace
{
constexpr int32_t kBackKey = 27;

// Null parts are skipped, so editor references may be left unset. SetActive is called only on a
// real change, since PlaceDone comes through here every frame.
void Show(const Ref<GameObject>& part, bool shown)
{
    if (part && part->get_activeSelf() != shown)
        part->SetActive(shown);
}

Ref<GameObject> ChildOf(const Ref<GameObject>& parent, const char* name)
{
    Ref<Transform> child = parent ? parent->get_transform()->Find(String::FromUtf8(name)) : nullptr;
    return child ? child->get_gameObject() : nullptr;
}

// The label shows the words of the key, followed by the suffix.
void SetWords(const Ref<GameObject>& holder, const Ref<String>& key, const Ref<String>& suffix = nullptr)
{
    Ref<ZelvoEngine::TextMesh> mesh = holder ? holder->GetComponent<ZelvoEngine::TextMesh>() : nullptr;
    Ref<TextLabel> label = holder ? holder->GetComponent<TextLabel>() : nullptr;
    if (!mesh || !label)
        return;
    // The key must be in the mesh first: LocalizeCurrentText works from the text the label
    // currently holds.
    mesh->set_text(key);
    label->LocalizeCurrentText(nullptr);
    // The suffix stays with the label: a row used before keeps it unless it is set anew.
    label->SetSuffix(suffix ? suffix : String::Empty());
}
}  // namespace

// Creates both lists up front, because the fill methods walk Rows and Levels without a null check.
void ServiceScreenPanel::Construct()
{
    MonoBehaviour::Construct();
    Rows = managed::New<ObjectList>();
    Levels = managed::New<NameList>();
}

void ServiceScreenPanel::Start()
{
    Show(View, false);
    Show(Done, false);
}

void ServiceScreenPanel::OnDestroy() { TakeKeys(false); }

void ServiceScreenPanel::Update()
{
    const int32_t shown = PresentedServiceScreen::Shown();
    // Going straight from one kind of screen to the other also counts as a change: the rows are
    // refilled, and TakeKeys(true) then finds the keys already held and does nothing.
    if (shown != m_Shown)
    {
        m_Shown = shown;
        // Filled before the view is shown, so the rows of the previous screen do not appear under
        // the new title.
        if (shown != PresentedServiceScreen::kNone)
            Fill(shown);
        Show(View, shown != PresentedServiceScreen::kNone);
        TakeKeys(shown != PresentedServiceScreen::kNone);
    }
    PlaceDone();
}

void ServiceScreenPanel::OnKey(int32_t code)
{
    if (code == kBackKey)
        PresentedServiceScreen::PressDone();
}

void ServiceScreenPanel::Fill(int32_t kind)
{
    if (Title)
        SetWords(Title->get_gameObject(), String::FromUtf8(kind == PresentedServiceScreen::kAchievements ? kAchievementsTitle : kLeaderboardsTitle));
    // Both kinds share these rows, and the new list may be shorter than the last: hide them all,
    // then let ShowRow bring back the ones in use.
    for (const Ref<GameObject>& row : *Rows)
        Show(row, false);
    Show(Empty, false);
    if (kind == PresentedServiceScreen::kAchievements)
        FillAchievements();
    else
        FillLeaderboards();
}

void ServiceScreenPanel::FillAchievements()
{
    Ref<SecondaryXmlStore> store = SecondaryXmlStore::get_Instance();
    int32_t shown = 0;
    if (store && store->Definitions)
        for (const Ref<AchievementDefinition>& definition : *store->Definitions)
        {
            // Once the rows run out, the remaining definitions are passed over. A definition
            // without an ID takes no row.
            if (!definition || !definition->Id || shown >= Rows->get_Count())
                continue;
            const AchievementProgress progress = store->DictionaryLookupOrDefault(definition->Id);
            // A null value makes ShowRow draw the tick. Otherwise the percentage is cut down and
            // held at 99, so an unfinished achievement does not read 100%: 42.9 gives "42%" and
            // 99.7 gives "99%".
            Ref<String> value = progress.Completed
                                    ? nullptr
                                    : String::FromUtf8(std::to_string(static_cast<int>(std::floor(std::min(progress.Percent, 99.0)))) + "%");
            ShowRow(shown++, definition->Id, nullptr, value);
        }
    if (shown == 0 && Empty)
    {
        Show(Empty, true);
        SetWords(Empty, String::FromUtf8(kAchievementsEmpty));
    }
}

void ServiceScreenPanel::FillLeaderboards()
{
    int32_t shown = 0;
    for (const Ref<String>& level : *Levels)
    {
        // A null level uses up neither a row nor a number, so the numbers on screen stay
        // consecutive.
        if (!level || shown >= Rows->get_Count())
            continue;
        // A level without a stored time yields -1, which fails the best > 0 test below and shows
        // kNoTime. A stored 12.345 s becomes 1234 hundredths.
        const float best = ProgressStore::GetFloat(managed::Concat(level, String::FromUtf8(ProgressKeys::kBestTimeSuffix)), -1.0f,
                                                   ProgressStore::LocalStore, nullptr);
        // In hundredths cut as the run's time is posted to a board.
        Ref<String> value = best > 0 ? LeaderboardPanel::FormatTime(static_cast<int64_t>(std::floor(static_cast<double>(best) * 100.0)))
                                     : String::FromUtf8(kNoTime);
        // Appended, not " " + to_string: gcc 12's release build warns falsely on that operator.
        std::string number = " ";
        // Numbered by place in the shown list, not by the level's own name: the first row gets the
        // suffix " 1".
        number += std::to_string(shown + 1);
        ShowRow(shown, String::FromUtf8(kLevelBoard), String::FromUtf8(number), value);
        ++shown;
    }
}

void ServiceScreenPanel::ShowRow(int32_t index, const Ref<String>& nameKey, const Ref<String>& suffix, const Ref<String>& value)
{
    Ref<GameObject> row = Rows->get_Item(index);
    if (!row)
        return;
    Show(row, true);
    SetWords(ChildOf(row, kNameChild), nameKey, suffix);
    Ref<GameObject> valueLabel = ChildOf(row, kValueChild);
    // Value and tick exclude each other. Both are set on every call, because the row may have
    // shown the other one on the previous screen.
    Show(valueLabel, static_cast<bool>(value));
    if (Ref<ZelvoEngine::TextMesh> mesh = valueLabel ? valueLabel->GetComponent<ZelvoEngine::TextMesh>() : nullptr; mesh && value)
        mesh->set_text(value);
    Show(ChildOf(row, kTickChild), !value);
}

// Turns the button's place in screen coordinates, measured from the top left, into the panel's
// units, measured from the middle with y upwards. On a screen 600 wide and 1000 high with
// UnitsHigh 20, a unit is 50 pixels, so a centre at (100, 100) lands at (-4, 8). The depth is kept
// as it was.
void ServiceScreenPanel::PlaceDone()
{
    const SharingPlace place = PresentedServiceScreen::DoneButton();
    Show(Done, place.shown);
    if (!Done || !place.shown)
        return;
    const SharingPlace screen = ResultSharing::Screen();
    const double unit = screen.height / UnitsHigh;
    Ref<Transform> transform = Done->get_transform();
    const Vector3 at = transform->get_localPosition();
    transform->set_localPosition(Vector3(static_cast<float>((place.CentreX() - screen.width / 2) / unit),
                                         static_cast<float>((screen.height / 2 - place.CentreY()) / unit), at.z));
}

// Takes or releases the back key. m_TakesKeys makes repeated calls harmless, so OnDestroy can
// release without knowing whether a screen is up.
void ServiceScreenPanel::TakeKeys(bool take)
{
    // The hub is asked for only if it already exists, which matters when OnDestroy runs while the
    // scene is being torn down.
    Ref<UiEventHub> hub = UiEventHub::get_IsInstantiated() ? UiEventHub::get_Instance() : nullptr;
    if (take == m_TakesKeys || !hub)
        return;
    m_TakesKeys = take;
    Ref<ServiceScreenPanel> self(this);
    if (take)
    {
        hub->RegisterReceiver(self);
        UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(self, &ServiceScreenPanel::OnKey));
    }
    else
    {
        hub->UnregisterReceiver(self);
        // Removal builds a new handler, so it has to name the same object and method as the one
        // that was added.
        UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(self, &ServiceScreenPanel::OnKey));
    }
}
}  // namespace Game
