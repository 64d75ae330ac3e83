#pragma once
// PartLegend: the level screen's row of part icons. At start, and each time it shows again (the
// run's overlay is kept between runs), it shows only the icons of the part kinds the director's
// contraption holds, in the order they first appear there, and lets its row layout arrange them. Its two debug buttons (kept only in debug builds) move the contraption to
// the goal: the first also hands the core to every part box and takes every collectible and bonus
// pickup not yet taken, the second also sets the run time to 9999. Its editor-only child is hidden
// outside the editor.
#include <vector>

#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class Contraption;

class PartLegend : public BaseBehaviour
{
    MANAGED_CLASS(PartLegend, BaseBehaviour)
public:
    static constexpr const char* kLayoutName = "Icons";
    static constexpr const char* kDebugCollectName = "DebugCollect";
    static constexpr const char* kDebugFinishName = "DebugFinish";
    static constexpr const char* kEditorOnlyName = "EditorOnly";

    // One entry of a contraption's part list: a kind, a variant and how many parts.
    struct Entry
    {
        int32_t kind = 0;
        int32_t variant = 0;
        int32_t count = 0;
    };

    // The contraption's parts as entries, in the order of their first part.
    static std::vector<Entry> EntriesOf(const managed::Ref<Contraption>& contraption);
    void BuildLegend(const std::vector<Entry>& parts);
    // The icons' default order of the last legend built.
    float get_DefaultOrder() const { return defaultOrder; }
    // Kinds 2 and 3 count as 1, 11 and 12 as 9, 25 and 26 as 16.
    static int32_t GroupKind(int32_t kind);
    void DebugCollectAndMoveToGoal();
    void DebugFinishAtGoal();

    void Start();
    void OnEnable();

private:
    // The legend of the director's contraption, when it has one.
    void BuildForContraption();
    void MoveContraptionToGoal();
    static void HandOverCoreAndTakePickups();
    void HideChild(const char* name);
    float defaultOrder = 0;
};
}  // namespace Game
