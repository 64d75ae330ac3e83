/*
 * Turns the short forms of animator assets in a parsed scene description into the stored fields of
 * real engine objects. ResolveAnimatorAssets walks the sections and ResolveEntry handles one
 * object: FormReader checks the form and fills a plain description, a builder fills a temporary
 * engine object from it, and ObjectFields writes that object and decodes the bytes back into scene
 * values. The result replaces the form in place. One FormReader serves the whole run and keeps the
 * first error, which its methods also use to tell a missing list from a malformed one.
 */
#include "tools/SceneCompiler/AnimatorAssetValue.h"

#include <limits>
#include <map>
#include <set>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/Stridon/HumanNames.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "tools/Writers/Animator/AnimatorAssetBuilders.h"
#include "tools/SceneCompiler/StoredFieldDecoder.h"

namespace animatorassetvalue_detail
{
using namespace animatorbuilders;

// The curve kinds past the fixtures' own.
constexpr uint32_t kHumanKind = 4;
// These numbers are positions in the list of kind names in Curve, so the list and the constants
// must keep the same order.
constexpr uint32_t kHumanTransformKind = 5;
using stridon::kHumanValueCount;

// Reads the forms; the first error is kept with its line.
class FormReader
{
public:
    // The name serves only as the prefix of error messages, as in "name:12: message".
    explicit FormReader(std::string sourceName) : m_Source(std::move(sourceName)) {}

    const std::string& Error() const { return m_Error; }
    // Returns false so that a check can end with "return Fail(...)". Later errors are dropped,
    // since an outer caller may report again after an inner one already gave the exact cause.
    bool Fail(const SceneValue& at, const std::string& message)
    {
        if (m_Error.empty())
            m_Error = m_Source + ":" + std::to_string(at.line) + ": " + message;
        return false;
    }

    // An object with no keys but these.
    bool Record(const SceneValue& value, const char* what, std::initializer_list<const char*> keys)
    {
        if (value.kind != SceneValue::kObject)
            return Fail(value, FormatString("%s: expected an object, found %s", what, value.KindName()));
        // Unknown keys are refused so that a misspelt one is reported instead of quietly leaving a
        // default in force. Required keys are not checked here; that is up to the callers.
        for (const SceneMember& member : value.members)
        {
            bool known = false;
            for (const char* key : keys)
                known = known || member.key == key;
            if (!known)
                return Fail(member.value, FormatString("%s: unknown key \"%s\"", what, member.key.c_str()));
        }
        return true;
    }

    // A missing key is a success that leaves the output alone, so the default already in the
    // description stands. Integer, Flag, Text and Choice keep the same rule.
    bool Number(const SceneValue& object, const char* key, float& out)
    {
        const SceneValue* value = object.Find(key);
        if (value == nullptr)
            return true;
        if (!value->IsNumber())
            return Fail(*value, FormatString("\"%s\": expected a number, found %s", key, value->KindName()));
        out = static_cast<float>(value->AsDouble());
        return true;
    }

    // Both limits are inclusive. They must lie in the range of int, or the cast at the end would
    // change the value.
    bool Integer(const SceneValue& object, const char* key, int64_t low, int64_t high, int& out)
    {
        const SceneValue* value = object.Find(key);
        if (value == nullptr)
            return true;
        if (value->kind != SceneValue::kInteger || value->integer < low || value->integer > high)
            return Fail(*value, FormatString("\"%s\": expected an integer from %lld to %lld", key,
                                             static_cast<long long>(low), static_cast<long long>(high)));
        out = static_cast<int>(value->integer);
        return true;
    }

    bool Flag(const SceneValue& object, const char* key, bool& out)
    {
        const SceneValue* value = object.Find(key);
        if (value == nullptr)
            return true;
        if (value->kind != SceneValue::kBool)
            return Fail(*value, FormatString("\"%s\": expected true or false, found %s", key, value->KindName()));
        out = value->boolean;
        return true;
    }

    bool Text(const SceneValue& object, const char* key, std::string& out)
    {
        const SceneValue* value = object.Find(key);
        if (value == nullptr)
            return true;
        if (value->kind != SceneValue::kString)
            return Fail(*value, FormatString("\"%s\": expected a string, found %s", key, value->KindName()));
        out = value->text;
        return true;
    }

    // One of the names, its position in `out`.
    bool Choice(const SceneValue& object, const char* key, std::initializer_list<const char*> names, uint32_t first,
                uint32_t& out)
    {
        // Yields the position of the text in the list, counted from "first". With first = 1 the
        // condition modes give "if" 1, "greater" 3 and "equals" 6, so reordering a list of names
        // changes the stored numbers.
        std::string text;
        const SceneValue* value = object.Find(key);
        if (value == nullptr)
            return true;
        // Text only checks the type here, as the key is known to be present.
        if (!Text(object, key, text))
            return false;
        uint32_t index = first;
        for (const char* name : names)
        {
            if (text == name)
            {
                out = index;
                return true;
            }
            ++index;
        }
        return Fail(*value, FormatString("\"%s\": unknown value \"%s\"", key, text.c_str()));
    }

    // A list of numbers of the given length.
    bool Numbers(const SceneValue& value, size_t length, std::vector<float>& out, const char* what)
    {
        // A length of 0 would accept a list of any size. The output is emptied first, so a caller
        // may reuse its vector.
        if (value.kind != SceneValue::kArray || (length != 0 && value.items.size() != length))
            return Fail(value, FormatString("%s: expected a list of %zu numbers", what, length));
        out.clear();
        for (const SceneValue& item : value.items)
        {
            if (!item.IsNumber())
                return Fail(item, FormatString("%s: expected a number, found %s", what, item.KindName()));
            out.push_back(static_cast<float>(item.AsDouble()));
        }
        return true;
    }

    // Null means either that the key is absent or that it holds something else; only the second
    // records an error. Callers must look at m_Error to tell them apart.
    const SceneValue* List(const SceneValue& object, const char* key)
    {
        const SceneValue* value = object.Find(key);
        if (value == nullptr)
            return nullptr;
        if (value->kind != SceneValue::kArray)
        {
            Fail(*value, FormatString("\"%s\": expected a list, found %s", key, value->KindName()));
            return nullptr;
        }
        return value;
    }

    // ---- clips ----

    bool Clip(const SceneValue& value, ClipDesc& clip)
    {
        // This list must also name the keys that RootMotionOptions reads, as it is the only check
        // of key names for a clip.
        if (!Record(value, "animator clip",
                    {"name", "startTime", "stopTime", "loopTime", "loopBlend", "cycleOffset", "sampleRate", "curves",
                     "loopBlendOrientation", "loopBlendPositionY", "loopBlendPositionXZ", "keepOriginalOrientation",
                     "keepOriginalPositionY", "keepOriginalPositionXZ", "heightFromFeet", "mirror",
                     "orientationOffsetY", "level"}) ||
            !Text(value, "name", clip.name) || !Number(value, "startTime", clip.startTime) ||
            !Number(value, "stopTime", clip.stopTime) || !Flag(value, "loopTime", clip.loopTime) ||
            !Flag(value, "loopBlend", clip.loopBlend) || !Number(value, "cycleOffset", clip.cycleOffset) ||
            !Number(value, "sampleRate", clip.denseSampleRate) || !RootMotionOptions(value, clip))
            return false;
        if (const SceneValue* curves = List(value, "curves"))
            for (const SceneValue& item : curves->items)
                if (!Curve(item, clip))
                    return false;
        // A missing "curves" gives a clip without curves, while a "curves" that is no list has
        // left an error by now.
        return m_Error.empty();
    }

    // Its keys are optional flags and numbers, read after Clip has checked the names.
    bool RootMotionOptions(const SceneValue& value, ClipDesc& clip)
    {
        return Flag(value, "loopBlendOrientation", clip.loopBlendOrientation) &&
               Flag(value, "loopBlendPositionY", clip.loopBlendPositionY) &&
               Flag(value, "loopBlendPositionXZ", clip.loopBlendPositionXZ) &&
               Flag(value, "keepOriginalOrientation", clip.keepOriginalOrientation) &&
               Flag(value, "keepOriginalPositionY", clip.keepOriginalPositionY) &&
               Flag(value, "keepOriginalPositionXZ", clip.keepOriginalPositionXZ) &&
               Flag(value, "heightFromFeet", clip.heightFromFeet) && Flag(value, "mirror", clip.mirror) &&
               Number(value, "orientationOffsetY", clip.orientationOffsetY) && Number(value, "level", clip.level);
    }

    // Kinds past "scale" drive humanoid values: "human" one value of the humanoid table at
    // "value", "humanTransform" the seven values (t.xyz, q.xyzw) of the transform starting there.
    bool Curve(const SceneValue& value, ClipDesc& clip)
    {
        CurveDesc curve;
        // Zero is the first name of each list, so a curve that says nothing is a streamed float
        // curve.
        uint32_t kind = kFloatCurve, storage = 0;
        // Integer writes an int, so the 16-bit field goes through this copy, which starts from the
        // description's own default.
        int classID = curve.classID;
        // Minus one lies outside the accepted range, so it still shows after reading that "value"
        // was not given.
        int humanValue = -1;
        if (!Record(value, "curve", {"path", "kind", "attribute", "classID", "storage", "value", "keys"}) ||
            !Text(value, "path", curve.path) ||
            !Choice(value, "kind", {"float", "position", "rotation", "scale", "human", "humanTransform"}, 0, kind) ||
            !Text(value, "attribute", curve.attribute) || !Integer(value, "classID", 0, 65535, classID) ||
            !Choice(value, "storage", {"streamed", "dense", "constant"}, 0, storage) ||
            !Integer(value, "value", 0, kHumanValueCount - 1, humanValue))
            return false;
        const bool human = kind == kHumanKind || kind == kHumanTransformKind;
        // Checks both directions: a humanoid kind without "value" fails, and so does a "value" on
        // any other kind.
        if (human != (humanValue >= 0))
            return Fail(value, "\"value\" goes with the kinds \"human\" and \"humanTransform\" and they need it");
        // The seven values are consecutive, so the last start allowed is kHumanValueCount - 7.
        if (kind == kHumanTransformKind && humanValue + 7 > kHumanValueCount)
            return Fail(value, "a humanoid transform needs seven values from its \"value\"");
        // The numbers each key holds after its time: seven for a humanoid transform, four for a
        // rotation, one for a single value and three for a position or scale.
        const size_t components = kind == kHumanTransformKind ? 7
                                  : kind == kRotationCurve    ? 4
                                  : (kind == kFloatCurve || kind == kHumanKind) ? 1
                                                                                : 3;
        const SceneValue* keys = List(value, "keys");
        if (keys == nullptr)
            return m_Error.empty() || Fail(value, "a curve needs its keys");
        std::vector<std::vector<float>> rows;
        // Starting below every finite time lets the first key have any time, a negative one
        // included.
        float previous = -std::numeric_limits<float>::infinity();
        for (const SceneValue& key : keys->items)
        {
            std::vector<float> numbers;
            // One more than the components, because the time comes first: a position key has four
            // numbers.
            if (!Numbers(key, components + 1, numbers, "key (the time, then the values)"))
                return false;
            // Equal times fail as well, and the negated test also refuses a NaN. Times are
            // compared as floats, so two that differ only in double precision count as equal.
            if (!(numbers[0] > previous))
                return Fail(key, "key times must rise");
            previous = numbers[0];
            rows.push_back(std::move(numbers));
        }
        if (kind == kHumanTransformKind)
        {
            // One form becomes several curves of the clip, built only from the start value and the
            // key rows.
            for (CurveDesc& part : HumanTransformCurves(humanValue, rows))
                clip.curves.push_back(std::move(part));
            return true;
        }
        // A single humanoid value is stored as a float curve and is told apart by its humanValue,
        // which stays -1 for the others.
        curve.kind = human ? kFloatCurve : static_cast<int>(kind);
        curve.classID = static_cast<uint16_t>(classID);
        curve.storage = static_cast<CurveStorage>(storage);
        curve.humanValue = humanValue;
        curve.components.assign(components, {});
        // Turns rows of keys into one track per component. The position key [0.5, 1, 2, 3] adds
        // {0.5, 1}, {0.5, 2} and {0.5, 3} to the three tracks.
        for (const std::vector<float>& row : rows)
            for (size_t c = 0; c < components; ++c)
                curve.components[c].push_back({row[0], row[c + 1]});
        clip.curves.push_back(std::move(curve));
        return true;
    }

    // ---- avatars ----

    bool Avatar(const SceneValue& value, AvatarDesc& avatar)
    {
        if (!Record(value, "avatar", {"bones", "rootMotionBone", "humanoid"}) ||
            !Integer(value, "rootMotionBone", -1, INT32_MAX, avatar.rootMotionBone))
            return false;
        bool humanoid = false;
        if (!Flag(value, "humanoid", humanoid))
            return false;
        if (humanoid)
        {
            // The fixtures' synthetic 24-bone humanoid: its bones are its own.
            if (value.Find("bones") != nullptr || value.Find("rootMotionBone") != nullptr)
                return Fail(value, "a humanoid avatar has the synthetic figure's bones, not its own");
            // Replaces the whole description, which is why bones or a root-motion bone given
            // beside the flag are refused above.
            avatar = SyntheticHumanoid();
            return true;
        }
        const SceneValue* bones = List(value, "bones");
        // An absent and an empty list are the same error. If "bones" was no list, the message List
        // recorded is kept.
        if (bones == nullptr || bones->items.empty())
            return m_Error.empty() ? Fail(value, "an avatar needs its bones, the root first") : false;
        for (const SceneValue& item : bones->items)
        {
            // The highest parent allowed is the last bone read so far: the third bone can name
            // bone 0 or 1. Parents therefore come before their children and no cycle can form.
            BoneDesc bone;
            if (!Record(item, "bone", {"name", "parent", "position", "rotation", "scale"}) || !Text(item, "name", bone.name) ||
                !Integer(item, "parent", -1, static_cast<int64_t>(avatar.bones.size()) - 1, bone.parent))
                return false;
            // The first bone can only have -1, because no bone exists yet for it to name. This
            // keeps the avatar to a single root.
            if (!avatar.bones.empty() && bone.parent < 0)
                return Fail(item, "every bone but the first names its parent, an earlier bone");
            std::vector<float> numbers;
            if (const SceneValue* position = item.Find("position"))
            {
                if (!Numbers(*position, 3, numbers, "position"))
                    return false;
                // The fourth lane is filler: 0 for a position and 1 for a scale. A part that is
                // not given keeps the description's default.
                bone.local.t = {numbers[0], numbers[1], numbers[2], 0};
            }
            if (const SceneValue* rotation = item.Find("rotation"))
            {
                if (!Numbers(*rotation, 4, numbers, "rotation"))
                    return false;
                // The four numbers are taken in the order given and are not normalised here.
                bone.local.q = {numbers[0], numbers[1], numbers[2], numbers[3]};
            }
            if (const SceneValue* scale = item.Find("scale"))
            {
                if (!Numbers(*scale, 3, numbers, "scale"))
                    return false;
                bone.local.s = {numbers[0], numbers[1], numbers[2], 1};
            }
            avatar.bones.push_back(bone);
        }
        // Checked after the loop because the number of bones is known only then. A value of -1
        // passes.
        if (avatar.rootMotionBone >= static_cast<int>(avatar.bones.size()))
            return Fail(value, "the root-motion bone is not a bone");
        return true;
    }

    // ---- controllers ----

    bool Controller(const SceneValue& value, ControllerDesc& controller, std::vector<std::string>& clips)
    {
        if (!Record(value, "animator controller", {"name", "parameters", "layers", "stateMachines"}))
            return false;
        if (const SceneValue* parameters = List(value, "parameters"))
            for (const SceneValue& item : parameters->items)
            {
                ParameterDesc parameter;
                uint32_t type = 0;
                if (!Record(item, "parameter", {"name", "type", "value"}) || !Text(item, "name", parameter.name) ||
                    !Choice(item, "type", {"float", "int", "bool", "trigger"}, 0, type) ||
                    !Number(item, "value", parameter.value))
                    return false;
                // Indexed by the position in the list of type names: "bool" is third and gives 4.
                // A new type needs an entry in both places.
                const uint32_t codes[4] = {1, 3, 4, 9};
                parameter.type = codes[type];
                controller.parameters.push_back(parameter);
            }
        // State machines are read before layers, whatever their order in the file, because the
        // check of a layer's "stateMachine" needs their number.
        if (const SceneValue* machines = List(value, "stateMachines"))
            for (const SceneValue& item : machines->items)
            {
                // Filled in place at the back of the list. After an error the caller drops the
                // whole description, so a half-read machine does no harm.
                controller.machines.emplace_back();
                if (!Machine(item, controller.machines.back(), clips))
                    return false;
            }
        if (const SceneValue* layers = List(value, "layers"))
            for (const SceneValue& item : layers->items)
            {
                LayerDesc layer;
                uint32_t blending = 0;
                // The layer's machine index is limited to the machines just read: with two of them
                // it may be -1, 0 or 1.
                if (!Record(item, "layer", {"stateMachine", "motionSet", "blending", "weight", "ikPass", "synced", "mask"}) ||
                    !Integer(item, "stateMachine", -1, static_cast<int64_t>(controller.machines.size()) - 1,
                             layer.stateMachine) ||
                    !Choice(item, "blending", {"override", "additive"}, 0, blending) ||
                    !Number(item, "weight", layer.weight) || !Flag(item, "ikPass", layer.ikPass) ||
                    !Flag(item, "synced", layer.synced))
                    return false;
                // The description's field is unsigned, so the value is read and range-checked as
                // an int first. The limit of 63 matches the most motion sets a machine may have,
                // 64.
                int motionSet = 0;
                if (!Integer(item, "motionSet", 0, 63, motionSet))
                    return false;
                layer.motionSet = static_cast<uint32_t>(motionSet);
                layer.blending = static_cast<int>(blending);
                if (const SceneValue* mask = List(item, "mask"))
                    for (const SceneValue& entry : mask->items)
                    {
                        // A mask entry without a weight counts fully.
                        std::pair<std::string, float> element{"", 1.0f};
                        if (!Record(entry, "mask entry", {"path", "weight"}) || !Text(entry, "path", element.first) ||
                            !Number(entry, "weight", element.second))
                            return false;
                        layer.mask.push_back(element);
                    }
                controller.layers.push_back(layer);
            }
        return m_Error.empty();
    }

    // The clip list is handed down to the motions, so all machines of a controller share one
    // numbering.
    bool Machine(const SceneValue& value, StateMachineDesc& machine, std::vector<std::string>& clips)
    {
        // One motion set is assumed when the count is not given.
        int motionSets = 1;
        if (!Record(value, "state machine", {"name", "defaultState", "motionSetCount", "states", "anyState"}) ||
            !Text(value, "name", machine.name) || !Text(value, "defaultState", machine.defaultState) ||
            !Integer(value, "motionSetCount", 1, 64, motionSets))
            return false;
        machine.motionSetCount = static_cast<uint32_t>(motionSets);
        if (const SceneValue* states = List(value, "states"))
            for (const SceneValue& item : states->items)
            {
                StateDesc state;
                if (!Record(item, "state",
                            {"name", "motions", "speed", "cycleOffset", "mirror", "ikOnFeet", "loop", "tag", "transitions"}) ||
                    !Text(item, "name", state.name) || !Number(item, "speed", state.speed) ||
                    !Number(item, "cycleOffset", state.cycleOffset) || !Flag(item, "mirror", state.mirror) ||
                    !Flag(item, "ikOnFeet", state.ikOnFeet) || !Flag(item, "loop", state.loop) ||
                    !Text(item, "tag", state.tag) || !Transitions(item, "transitions", state.transitions))
                    return false;
                if (const SceneValue* motions = List(item, "motions"))
                    for (const SceneValue& motion : motions->items)
                    {
                        // The position in the list is the motion set, so a null still takes a
                        // slot: [null, motion] leaves set 0 empty and fills set 1.
                        state.motions.emplace_back();
                        if (motion.kind != SceneValue::kNull && !Motion(motion, state.motions.back(), clips))
                            return false;
                    }
                // Fewer motions than sets are accepted. Two motions in a machine with one set are
                // refused.
                if (state.motions.size() > machine.motionSetCount)
                    return Fail(item, "a state has more motions than its state machine has motion sets");
                machine.states.push_back(std::move(state));
            }
        // Transitions from any state use the same form as those of a single state.
        return m_Error.empty() && Transitions(value, "anyState", machine.anyState);
    }

    // A missing list means no transitions. Destinations are kept as names and are not looked up
    // here.
    bool Transitions(const SceneValue& owner, const char* key, std::vector<TransitionDesc>& out)
    {
        const SceneValue* list = List(owner, key);
        if (list == nullptr)
            return m_Error.empty();
        for (const SceneValue& item : list->items)
        {
            TransitionDesc transition;
            if (!Record(item, "transition", {"to", "conditions", "duration", "offset", "atomic", "canTransitionToSelf"}) ||
                !Text(item, "to", transition.destination) || !Number(item, "duration", transition.duration) ||
                !Number(item, "offset", transition.offset) || !Flag(item, "atomic", transition.atomic) ||
                !Flag(item, "canTransitionToSelf", transition.canTransitionToSelf))
                return false;
            // If "conditions" is no list, the loop is skipped and the recorded error turns the
            // final return into a failure.
            if (const SceneValue* conditions = List(item, "conditions"))
                for (const SceneValue& entry : conditions->items)
                {
                    ConditionDesc condition;
                    if (!Record(entry, "condition", {"mode", "parameter", "threshold", "exitTime"}) ||
                        !Choice(entry, "mode", {"if", "ifNot", "greater", "less", "exitTime", "equals", "notEqual"}, 1,
                                condition.mode) ||
                        !Text(entry, "parameter", condition.parameter) ||
                        !Number(entry, "threshold", condition.threshold) || !Number(entry, "exitTime", condition.exitTime))
                        return false;
                    transition.conditions.push_back(condition);
                }
            out.push_back(std::move(transition));
        }
        return m_Error.empty();
    }

    // Calls itself for the children of a blend, so blends nest to any depth. A motion either names
    // a clip or has at least one child.
    bool Motion(const SceneValue& value, MotionDesc& motion, std::vector<std::string>& clips)
    {
        if (!Record(value, "motion",
                    {"clip", "timeScale", "cycleOffset", "mirror", "blend", "parameter", "parameterY", "children"}) ||
            !Number(value, "timeScale", motion.timeScale) || !Number(value, "cycleOffset", motion.cycleOffset) ||
            !Flag(value, "mirror", motion.mirror) ||
            !Choice(value, "blend", {"1d", "simpleDirectional", "freeformDirectional", "freeformCartesian"}, 0,
                    motion.blendType) ||
            !Text(value, "parameter", motion.parameter) || !Text(value, "parameterY", motion.parameterY))
            return false;
        if (const SceneValue* clip = value.Find("clip"))
        {
            if (clip->kind != SceneValue::kString)
                return Fail(*clip, "\"clip\": expected the id of an animator clip");
            // The index in the list of ids stands for the clip, and an id used again gets its
            // first number: walk, run, walk gives 0, 1, 0 with two entries in the list.
            size_t index = 0;
            while (index < clips.size() && clips[index] != clip->text)
                ++index;
            if (index == clips.size())
                clips.push_back(clip->text);
            motion.clip = static_cast<int>(index);
            // A clip ends the reading, so children are read only for motions without one.
            return true;
        }
        const SceneValue* children = List(value, "children");
        if (children == nullptr || children->items.empty())
            return m_Error.empty() ? Fail(value, "a motion plays a clip or blends children") : false;
        for (const SceneValue& item : children->items)
        {
            if (!Record(item, "child", {"motion", "threshold", "position"}))
                return false;
            const SceneValue* child = item.Find("motion");
            if (child == nullptr)
                return Fail(item, "a child needs its motion");
            // The reference to the new child stays valid during the call, because the nested call
            // adds only to the child's own lists.
            motion.children.emplace_back();
            if (!Motion(*child, motion.children.back(), clips))
                return false;
            float threshold = 0;
            if (!Number(item, "threshold", threshold))
                return false;
            // One threshold and one position are added for each child, so both lists run parallel
            // to the children.
            motion.thresholds.push_back(threshold);
            stridon::float2 position;
            if (const SceneValue* at = item.Find("position"))
            {
                std::vector<float> numbers;
                if (!Numbers(*at, 2, numbers, "position"))
                    return false;
                position = {numbers[0], numbers[1]};
            }
            motion.positions.push_back(position);
        }
        // A "1d" blend (type 0) is driven by thresholds and the other types by positions, so the
        // list that does not apply is emptied.
        if (motion.blendType != 0)
            motion.thresholds.clear();
        else
            motion.positions.clear();
        return true;
    }

private:
    std::string m_Source;
    // Empty until the first failure. Besides holding the message it is the flag that the list
    // readers test.
    std::string m_Error;
};

// The built object written with its own transfer and read back as the entry's fields.
bool ObjectFields(Object& object, const StoredReferenceDecoder& references, int line, SceneValue& fields,
                  std::string& message)
{
    // The object's own transfer makes the bytes and its type tree gives their names and layout.
    // The fields thus follow the engine's stored form without a second description of it here.
    std::vector<uint8_t> bytes;
    if (!WriteObjectToVector(object, bytes, 0))
    {
        message = "the asset could not be written";
        return false;
    }
    TypeTree tree;
    // The record supplies the object's size for the transfer, with 0 used for a class that has
    // none.
    const TypeRecord* type = Object::GetTypeRecord(object.GetClassIDVirtual());
    TypeTreeTransfer transfer(tree, 0, &object, type != nullptr ? type->size : 0);
    object.TransferTypeTree(transfer);
    return DecodeStoredFields(tree, bytes, references, line, fields, message);
}

// The caller owns the object and must end it with DestroySingleObject on every path.
Object* NewAsset(int classID)
{
    return Object::CreateByClassID(classID, 0, kMemBaseObject, kCreateObjectDefault);
}

// One entry of a file's objects.
bool ResolveEntry(SceneValue& entry, FormReader& reader)
{
    static const char* const kForms[] = {"animatorClip", "avatar", "animatorController"};
    // Points into the entry's own members, so nothing may be added to or removed from them until
    // the form is replaced at the end.
    SceneMember* form = nullptr;
    for (SceneMember& member : entry.members)
        for (const char* name : kForms)
            if (member.key == name)
            {
                // Two forms are refused even when they share a key, since only one can become the
                // entry's fields.
                if (form != nullptr)
                    return reader.Fail(member.value, "an entry has one form of an animator asset");
                form = &member;
            }
    // Entries without a form pass through unchanged.
    if (form == nullptr)
        return true;
    // The form is renamed to "fields" below, so an entry that already has them would end up with
    // two.
    if (entry.Find("fields") != nullptr)
        return reader.Fail(*entry.Find("fields"), FormatString("an entry with \"%s\" has no \"fields\"", form->key.c_str()));
    // Taken before the form is overwritten. The decoded fields carry this line, so later messages
    // can still point at the form.
    const int line = form->value.line;
    SceneValue fields;
    std::string message;
    bool ok = false;
    if (form->key == "animatorClip")
    {
        ClipDesc clip;
        // The reader has already recorded the error with its line, so nothing more is reported
        // here.
        if (!reader.Clip(form->value, clip))
            return false;
        Object* object = NewAsset(kAnimationClipClassID);
        BuildAnimatorClip(clip, *static_cast<AnimationClip*>(object));
        // No reference decoder is passed for a clip or an avatar; only a controller refers to
        // other assets by id.
        ok = ObjectFields(*object, {}, line, fields, message);
        DestroySingleObject(object);
    }
    else if (form->key == "avatar")
    {
        AvatarDesc avatar;
        if (!reader.Avatar(form->value, avatar))
            return false;
        Object* object = NewAsset(kAvatarClassID);
        BuildAvatar(avatar, *static_cast<::Avatar*>(object));
        ok = ObjectFields(*object, {}, line, fields, message);
        DestroySingleObject(object);
    }
    else
    {
        ControllerDesc controller;
        std::vector<std::string> clips;
        if (!reader.Controller(form->value, controller, clips))
            return false;
        // The clips stand in as numbers 1, 2, ... until the fields name them by their ids.
        std::vector<int32_t> pool;
        // The clip at index i gets the number i + 1, which leaves 0 free: three ids make the pool
        // 1, 2, 3.
        for (size_t i = 0; i < clips.size(); ++i)
            pool.push_back(static_cast<int32_t>(i) + 1);
        Object* object = NewAsset(kAnimatorControllerClassID);
        std::string error;
        if (!BuildController(controller, pool, *static_cast<AnimatorController*>(object), error))
        {
            // The object is released before the error is reported, as the normal release further
            // down is skipped.
            DestroySingleObject(object);
            return reader.Fail(form->value, "animator controller: " + error);
        }
        // The reader accepts "name" without storing it, so it is put on the object here, before
        // the fields are written.
        if (const SceneValue* given = form->value.Find("name"); given != nullptr && given->kind == SceneValue::kString)
            object->SetName(given->text.c_str());
        // Undoes the numbering: file number 2 with path 0 becomes a record whose "ref" is
        // clips[1]. Numbers outside the pool return false. The list is captured by reference, so
        // the decoder must not outlive this branch.
        auto references = [&clips, line](int32_t fileID, int32_t pathID, SceneValue& value) {
            if (pathID != 0 || fileID < 1 || static_cast<size_t>(fileID) > clips.size())
                return false;
            value = MakeSceneRecord(line);
            value.members.push_back(SceneMember{"ref", MakeSceneString(clips[static_cast<size_t>(fileID) - 1], line)});
            return true;
        };
        ok = ObjectFields(*object, references, line, fields, message);
        DestroySingleObject(object);
    }
    // Checked once for all three forms, after the temporary object is gone. The key is still the
    // form's name here and opens the message.
    if (!ok)
        return reader.Fail(form->value, form->key + ": " + message);
    // Renaming the member keeps its place in the entry, which then reads as if the fields had been
    // written by hand.
    form->key = "fields";
    form->value = std::move(fields);
    return true;
}

// A section that is no object, or has no list of objects, is left as it is and counts as a
// success.
bool ResolveSection(SceneValue& section, FormReader& reader)
{
    if (section.kind != SceneValue::kObject)
        return true;
    SceneValue* objects = nullptr;
    for (SceneMember& member : section.members)
        if (member.key == "objects")
            objects = &member.value;
    if (objects == nullptr || objects->kind != SceneValue::kArray)
        return true;
    // Entries that are not objects are skipped. The first failure ends the section.
    for (SceneValue& entry : objects->items)
        if (entry.kind == SceneValue::kObject && !ResolveEntry(entry, reader))
            return false;
    return true;
}
}  // namespace animatorassetvalue_detail

// Works on the tree in place. After a failure the entries before the faulty one have already been
// rewritten, so the caller should not go on using the root. The error string is set only on
// failure.
bool ResolveAnimatorAssets(SceneValue& root, const std::string& sourceName, std::string& error)
{
    using namespace animatorassetvalue_detail;
    FormReader reader(sourceName);
    if (root.kind != SceneValue::kObject)
        return true;
    for (SceneMember& member : root.members)
    {
        bool ok = true;
        // These two keys hold one section each, while "levels" and "sharedAssets" hold lists of
        // sections. Other keys are ignored.
        if (member.key == "mainData" || member.key == "defaultResources")
            ok = ResolveSection(member.value, reader);
        else if ((member.key == "levels" || member.key == "sharedAssets") && member.value.kind == SceneValue::kArray)
            for (SceneValue& section : member.value.items)
                ok = ok && ResolveSection(section, reader);
        if (!ok)
        {
            error = reader.Error();
            return false;
        }
    }
    return true;
}
