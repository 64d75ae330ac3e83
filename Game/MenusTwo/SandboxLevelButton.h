#pragma once
// SandboxLevelButton: one level of the sandbox-level selection screen. A sandbox level opens by
// spending currency: an open button shows the stars collected of the level's total and starts the
// level through the screen; a closed one shows the total and opens a confirm dialog with its price
// (one dialog shared by the ordinary closed buttons). Two levels are special: the second is always
// open, the first has an offer of its own.
#include "Game/MenusTwo/ConfirmDialog.h"
#include "Game/MenusTwo/SandboxScreen.h"
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
// A closed sandbox level's offer: the shared dialog's (Apply hands the dialog this level before it
// opens) or the first special level's own.
class SandboxUnlockOffer final : public managed::Object
{
    MANAGED_CLASS(SandboxUnlockOffer, managed::Object)
public:
    managed::Ref<managed::String> levelKey;
    int32_t cost = 0;
    managed::Ref<ConfirmDialog> dialog;
    managed::Ref<ConfirmDialog::Check> canAfford;
    bool shared = false;

    bool CanAfford();
    void Apply();
    // Spends the currency and opens the level (reloading the scene); otherwise closes the dialog.
    void Confirm();
};

class SandboxLevelButton : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SandboxLevelButton, ZelvoEngine::MonoBehaviour)
public:
    using Objects = managed::Array<managed::Ref<ZelvoEngine::GameObject>>;
    using Labels = managed::Array<managed::Ref<ZelvoEngine::TextMesh>>;
    using Action = managed::Delegate<void()>;

    static constexpr const char* kPricedLevels[10] = {"sandbox_01", "sandbox_02", "sandbox_03", "sandbox_04", "sandbox_05",
                                                      "sandbox_06", "sandbox_07", "sandbox_08", "sandbox_09", "sandbox_10"};
    static constexpr const char* kFirstSpecialLevel = "sandbox_special";
    static constexpr const char* kSecondSpecialLevel = "sandbox_free";
    static constexpr const char* kPriceIds[3] = {"SandboxPriceA", "SandboxPriceB", "SandboxPriceC"};
    static constexpr const char* kPriceColumn = "price";
    static constexpr const char* kUnlockedPrefix = "sandboxopen_";
    static constexpr const char* kMarkerPrefix = "sandboxmarker_";
    static constexpr const char* kDecorationChild = "Decoration";
    static constexpr const char* kPriceChild = "Price";
    static constexpr const char* kPriceFormat = "Open this level for {0}?";
    static constexpr const char* kClosedStarsFormat = "{0}/{1}";
    static constexpr const char* kStarsSeparator = "/";
    static constexpr const char* kLockedPressedMessage = "OnLockedPressed";
    static constexpr const char* kShowDialogMessage = "ShowDialog";
    static constexpr const char* kUnlockEvent = "sandbox_level_unlocked_for_currency";

    static managed::Ref<ConfirmDialog> sharedDialog;
    static managed::Ref<managed::Dictionary<managed::Ref<managed::String>, int32_t>> priceTiers;

    managed::Ref<managed::String> levelKey;
    managed::Ref<SandboxScreen> screen;
    managed::Ref<ZelvoEngine::TextMesh> starsLabel;
    bool screenIsParent = false;
    managed::Ref<Objects> openLook;
    managed::Ref<Objects> closedLook;
    managed::Ref<Action> pendingOffer;
    managed::Ref<ZelvoEngine::GameObject> decoration;
    managed::Ref<UiWidget> variantWidget;
    managed::Ref<Labels> priceLabels;

    void Awake();
    void Start();
    void OnDestroy() { ReleaseVariantWidget(); }
    void ReleaseVariantWidget();
    // int.MaxValue for a null or unknown key (never affordable); -1 when the value table lacks the price.
    static int32_t GetUnlockPrice(managed::Ref<managed::String> key);
    void SetupUnlockOffer(managed::Ref<UiWidget> widget, int32_t cost, managed::Ref<managed::String> key,
                          managed::Ref<ConfirmDialog::Check> canAfford);
    void SetupSharedUnlockOffer(managed::Ref<UiWidget> widget, managed::Ref<ConfirmDialog> dialog, managed::Ref<managed::String> key,
                                int32_t cost, managed::Ref<ConfirmDialog::Check> canAfford);
    void OnLockedPressed();
    static void LogUnlock(int32_t cost, managed::Ref<managed::String> key);

    static bool IsSandboxLevelOpen(const managed::Ref<managed::String>& key);
    static void SetSandboxLevelOpen(const managed::Ref<managed::String>& key);
    static managed::Ref<managed::String> MarkerKey(const managed::Ref<managed::String>& key);

private:
    void ShowOpen(bool hasNewBadge, int32_t seenState);
    void ShowClosed();
    static void SetAllActive(const managed::Ref<Objects>& objects, bool active);
};
}  // namespace Game
