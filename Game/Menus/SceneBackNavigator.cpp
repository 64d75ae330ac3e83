/*
 * Handles leaving a menu scene and resuming from it. While enabled, the object listens to the
 * button hub, and a back key press loads either the stored return scene or the fixed one. Starting
 * the scene and pressing continue both lift a pause, but only continue also reports to analytics.
 */
#include "Game/Menus/SceneBackNavigator.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Levels/OverlayDialog.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/AnalyticsReporter.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Managed/Text/Numbers.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::SceneBackNavigator, Game::kGameImage, "", "SceneBackNavigator")
{
    MANAGED_METHOD(GoBack);
    MANAGED_METHOD(OnButtonEvent);
    MANAGED_METHOD(HandleButton);
    MANAGED_METHOD(ResumeAndReport);
    MANAGED_METHOD(ReportContinue);
    MANAGED_METHOD(SpawnFixedPrefab);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// Levels of these sources store the scene they were started from.
bool StoresReturnScene(int32_t source) { return source == 3 || source == 4; }
}  // namespace

void SceneBackNavigator::GoBack()
{
    Ref<LevelContext> context = LevelContext::get_Instance();
    // The return scene is read only for sources 3 and 4. No context, another source or an empty
    // name all end in the fixed scene.
    Ref<String> returnScene = context && StoresReturnScene(context->get_LevelSource()) ? context->get_ReturnScene() : nullptr;
    if (!managed::IsNullOrEmpty(returnScene))
        LevelContext::LoadNamedScene(returnScene, true);
    else
        LevelContext::LoadFixedScene(true);
}

bool SceneBackNavigator::OnButtonEvent(int32_t code)
{
    // The state is read once, before GoBack can start a scene load, so the decision and the result
    // agree. With a dialog open the result is true for any code, not just the back key.
    const bool dialogOpen = OverlayDialog::IsFirstOpen();
    if (code == kBackKey && !dialogOpen)
        GoBack();
    return dialogOpen;
}

void SceneBackNavigator::ResumeAndReport()
{
    if (TimeScaleControl::IsPaused())
        TimeScaleControl::SetPaused(false);
    ReportContinue();
}

void SceneBackNavigator::ReportContinue()
{
    // Without a sender or with analytics switched off, nothing is read or built.
    if (!AnalyticsReporter::sender || !GameConfig::get_AnalyticsEnabled())
        return;
    Ref<AnalyticsReporter::Parameters> parameters = managed::New<AnalyticsReporter::Parameters>();
    const int32_t stat = ProgressStore::GetInt(String::FromUtf8(kStatCounterKey), 0, ProgressStore::LocalStore, nullptr);
    // The counter is sent as text, and as "0" when the store has no value for it.
    parameters->set_Item(String::FromUtf8(kContinueParameter), managed::Int32::ToString(stat));
    AnalyticsReporter::LogEvent(String::FromUtf8(kContinueEvent), parameters);
}

Ref<ZelvoEngine::GameObject> SceneBackNavigator::SpawnFixedPrefab()
{
    Ref<ZelvoEngine::Object> prefab = ZelvoEngine::Resources::Load(String::FromUtf8(kFixedPrefabPath));
    if (!prefab)
        return nullptr;
    // A prefab that does not load gives null, as does a copy that is not a game object, so callers
    // must check the result.
    return managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
}

void SceneBackNavigator::Start()
{
    if (TimeScaleControl::IsPaused())
        TimeScaleControl::SetPaused(false);
}

void SceneBackNavigator::OnEnable()
{
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<SceneBackNavigator>(this), &SceneBackNavigator::HandleButton));
}

void SceneBackNavigator::OnDisable()
{
    // The handler is built anew here, so it must name the same object and method as the one added
    // in OnEnable for the removal to match.
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(Ref<SceneBackNavigator>(this), &SceneBackNavigator::HandleButton));
}
}  // namespace Game
