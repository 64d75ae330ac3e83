#pragma once
// PartKindButton: the in-level button for all parts of one kind (button category) and variant
// (button index) of the player's contraption. It is shown and pressable only while the contraption
// holds such parts (the engines' button while it holds an engine), shows its on or off face as they
// run or idle, animates its icon while they run, and a press sends PartKindCommand, which the
// director passes on to the run contraption; when the parts need an engine's power their machine
// lacks, the level's notice says so. The contraption is polled every 0.2 s and never cached.
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class Contraption;
class GameplayDirector;
class NamedListLookup;

class PartKindButton : public UiWidget
{
    MANAGED_CLASS(PartKindButton, UiWidget)
public:
    static constexpr float kRefreshInterval = 0.2f;
    // Engines: on while any of them runs.
    static constexpr int32_t kEngineKind = 16;
    // Its icon squashes instead of jittering.
    static constexpr int32_t kSquashKind = 6;
    static constexpr int32_t kAchievementKindA = 17;
    static constexpr int32_t kAchievementKindB = 33;
    static constexpr float kSquashPeriod = 1.1f;
    static constexpr float kSquashedHeight = 0.3f;
    static constexpr float kJitter = 0.075f;
    static constexpr float kIconDepth = -0.1f;
    static constexpr const char* kIconName = "Icon";
    static constexpr const char* kOnFaceName = "On";
    static constexpr const char* kOffFaceName = "Off";
    static constexpr const char* kAchievementId = "PartKindButtonUsed";

    managed::Ref<managed::Object> widgetResource;
    int32_t partKind = 0;
    int32_t variantIndex = 0;
    // The face objects (named On and Off) the face lookup switches between.
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> faceSet;
    float value = 0;
    managed::Ref<GameplayDirector> director;
    managed::Ref<ZelvoEngine::GameObject> icon;
    float refreshTimer = 0;
    bool active = false;
    float animClock = 0;
    managed::Ref<NamedListLookup> faces;

    void Awake();
    void Refresh();
    void SetInteractable(bool interactable);
    // The director's contraption holds at least n parts of the kind.
    bool HasAtLeast(int32_t n);
    float get_Value() const { return value; }
    void set_Value(float newValue);
    // The press: the widget's own, then the command.
    void OnChainPress() override;
    // Several of these buttons are held at once while driving.
    bool AcceptsSecondaryPointer() override { return true; }
    // The squashed height of the kind-6 icon at time t of its period.
    static float SquashHeight(float t);

protected:
    void OnWidgetStart() override;
    void OnWidgetUpdate() override;

private:
    managed::Ref<Contraption> CurrentContraption();
    bool KindActive(const managed::Ref<Contraption>& contraption);
    bool HasPartsOfKind(const managed::Ref<Contraption>& contraption);
    static bool HasEngine(const managed::Ref<Contraption>& contraption);
    // Some of the button's parts run on power their group does not have.
    bool WaitsForPower(const managed::Ref<Contraption>& contraption);
    void ShowFace(bool on);
};
}  // namespace Game
