#pragma once
// LevelNotice: a line of the level's interface that says why the game did not do what the player may
// have expected: the run ended because the machine left the level, or a control's parts cannot run
// without an engine. Its lines are objects of their own (a text on a dark strip), all hidden but the
// one shown, which goes again after a few seconds of game time.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class LevelNotice : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelNotice, ZelvoEngine::MonoBehaviour)
public:
    using Lines = managed::List<managed::Ref<ZelvoEngine::GameObject>>;

    // The lines, by their place in `lines`.
    static constexpr int32_t kLeftTheLevel = 0;
    static constexpr int32_t kNeedsAnEngine = 1;
    static constexpr float kShownSeconds = 3.0f;

    managed::Ref<Lines> lines;
    int32_t shownLine = -1;
    float shownFor = 0;

    // Shows the line on the scene's notice, when it has one.
    static void ShowInScene(int32_t line);
    void Show(int32_t line);
    int32_t get_ShownLine() const { return shownLine; }

    void Awake();
    void Update();

private:
    void ShowOnly(int32_t line);
};
}  // namespace Game
