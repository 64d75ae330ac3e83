/*
 * Counts launches in the local store and, when enough have passed, shows the shell's rating alert
 * after a short delay. Awake decides and starts RatePromptRoutine, which gathers the texts and
 * calls ShowNativePrompt; the player's answer arrives in OnButtonPressed, which sets the flag that
 * Awake tests first.
 */
#include "Game/Services/RatePrompt.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/Util.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Utility/LocalizationManager.h"
#include "Game/Utility/LocalizedText.h"
// The shell's plug-ins are native entries that script code binds by name, as the script API binds
// the engine's functions: script-level code reaches what lies below it only through internal calls.
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::RatePrompt, Game::kGameImage, "", "RatePrompt")
{
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(ShowNativePrompt);
    MANAGED_METHOD(OnButtonPressed);
    MANAGED_METHOD(RatePromptRoutine);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// The entry is bound by this text, so the name and the five parameter types must match the native
// side exactly.
const InternalCall<void(managed::String*, managed::String*, managed::String*, managed::String*, managed::String*)>
    s_RateShowAlert("ShellPlugins::RateShowAlert(System.String,System.String,System.String,System.String,System.String)");

Ref<String> PromptText(const char* text) { return String::FromUtf8(text); }

// Gives the text in the current language, or the key itself when the manager or the entry is
// missing, so the alert never gets a null title from a missing entry.
Ref<String> LocalizedPromptText(const char* key)
{
    Ref<LocalizationManager> localization = LocalizationManager::get_Instance();
    Ref<LocalizedText> entry = localization ? localization->GetEntry(PromptText(key), localization->get_CurrentLanguage()) : nullptr;
    return entry ? entry->text : PromptText(key);
}
}  // namespace

void RatePrompt::Awake()
{
    // This comes first because ShowNativePrompt is static and finds the object through instance.
    SetPersistentInstance();
    if (ProgressStore::GetBool(PromptText(kAnsweredKey), false, ProgressStore::LocalStore, nullptr))
        return;
    int32_t launches = ProgressStore::GetInt(PromptText(kLaunchCounterKey), 0, ProgressStore::LocalStore, nullptr);
    // The first launch stores 1 and the fourteenth 14; the fifteenth reads 14, starts the prompt
    // and stores 0. An unanswered prompt thus returns on the thirtieth launch.
    if (launches >= kLaunchesBeforePrompt)
    {
        StartCoroutine(RatePromptRoutine());
        launches = 0;
    }
    else
        ++launches;
    ProgressStore::SetIntCounter(PromptText(kLaunchCounterKey), launches, ProgressStore::LocalStore);
}

managed::IEnumerator RatePrompt::RatePromptRoutine()
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(kPromptDelay);
    Ref<String> title = LocalizedPromptText(kTitleKey);
    Ref<String> message = LocalizedPromptText(kMessageKey);
    Ref<String> rate = LocalizedPromptText(kRateButtonKey);
    Ref<String> later = LocalizedPromptText(kLaterButtonKey);
    if (Util::ReturnNull())
        co_return;
    ShowNativePrompt(title, message, rate, later);
}

void RatePrompt::ShowNativePrompt(Ref<String> title, Ref<String> message, Ref<String> rateButton, Ref<String> laterButton)
{
    Ref<RatePrompt> prompt = instance;
    if (ZelvoEngine::Application::get_isEditor() || !prompt)
        return;
    // The raw pointers stay valid during the call because the parameters, and the temporary
    // holding the name, keep their strings alive. The object's name tells the shell which object
    // is asking.
    s_RateShowAlert(title.Get(), message.Get(), rateButton.Get(), laterButton.Get(),
                    prompt->get_gameObject()->get_name().Get());
}

// The flag is set for whichever button was pressed, even with a null index; only index "1" opens
// the link.
void RatePrompt::OnButtonPressed(Ref<String> buttonIndex)
{
    if (buttonIndex && buttonIndex->ToUtf8() == kRateButtonIndex)
        GameConfig::OpenLink(GameConfig::kRateLinkKind);
    ProgressStore::SetBool(PromptText(kAnsweredKey), true, ProgressStore::LocalStore);
}
}  // namespace Game
