#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/Tests/InputTestSupport.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"

namespace inputmanagertests_detail
{
constexpr float kFrame = 0.1f;
constexpr KeyCode kRight = 275;
constexpr KeyCode kLeft = 276;
constexpr KeyCode kA = 97;
constexpr KeyCode kMouse0 = 323;

class InputManagerTest : public ::testing::Test
{
protected:
    InputManagerTest()
    {
        inputtest::StartInputClasses();
        m_Input = static_cast<InputManager*>(CreateManagerFromCode(kInputManagerClassID));
    }
    ~InputManagerTest() override { DeleteObject(m_Input); }

    InputManager& Input() { return *m_Input; }
    InputAxis& Axis(size_t index) { return Input().GetAxes()[index]; }

    // The shell's input, one frame of the loop, then the frame's end.
    float Frame(float deltaTime = kFrame, const char* axis = "Horizontal")
    {
        Input().UpdateAxes(deltaTime);
        float value = Input().GetAxis(axis);
        Input().EndFrame();
        return value;
    }

    std::vector<uint8_t> Write()
    {
        return SerializeObjectData([&](BinaryWriteTransfer& transfer) { Input().TransferWrite(transfer); });
    }

    void Read(const std::vector<uint8_t>& bytes)
    {
        MemoryCacheReader source(bytes);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().Init(source, 0, bytes.size());
        Input().TransferRead(transfer);
        EXPECT_EQ(transfer.GetCachedReader().End(), bytes.size());
    }

    // The "Horizontal" value after each of that many frames.
    std::vector<float> Values(int frames, float deltaTime = kFrame)
    {
        std::vector<float> values;
        for (int i = 0; i < frames; ++i)
            values.push_back(Frame(deltaTime));
        return values;
    }

    InputManager* m_Input = nullptr;
};

void ExpectValues(const std::vector<float>& actual, const std::vector<float>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "frame " << i;
}
}  // namespace inputmanagertests_detail

using namespace inputmanagertests_detail;

TEST_F(InputManagerTest, DefaultAxesAreTheEighteenOfTheDefaultList)
{
    struct Expected
    {
        const char* name;
        int type;
        KeyCode positive, negative, altPositive, altNegative;
        float gravity, dead, sensitivity;
        bool snap, invert;
        int axis;
    };
    const Expected expected[] = {
        {"Horizontal", 0, 275, 276, 100, 97, 3, 0.001f, 3, true, false, 0},
        {"Vertical", 0, 273, 274, 119, 115, 3, 0.001f, 3, true, false, 0},
        {"Fire1", 0, 306, 0, 323, 0, 1000, 0.001f, 1000, false, false, 0},
        {"Fire2", 0, 308, 0, 324, 0, 1000, 0.001f, 1000, false, false, 0},
        {"Fire3", 0, 310, 0, 325, 0, 1000, 0.001f, 1000, false, false, 0},
        {"Jump", 0, 32, 0, 0, 0, 1000, 0.001f, 1000, false, false, 0},
        {"Mouse X", 1, 0, 0, 0, 0, 0, 0, 0.1f, false, false, 0},
        {"Mouse Y", 1, 0, 0, 0, 0, 0, 0, 0.1f, false, false, 1},
        {"Mouse ScrollWheel", 1, 0, 0, 0, 0, 0, 0, 0.1f, false, false, 2},
        {"Horizontal", 2, 0, 0, 0, 0, 0, 0.19f, 1, false, false, 0},
        {"Vertical", 2, 0, 0, 0, 0, 0, 0.19f, 1, false, true, 1},
        {"Fire1", 0, 330, 0, 0, 0, 1000, 0.001f, 1000, false, false, 0},
        {"Fire2", 0, 331, 0, 0, 0, 1000, 0.001f, 1000, false, false, 0},
        {"Fire3", 0, 332, 0, 0, 0, 1000, 0.001f, 1000, false, false, 0},
        {"Jump", 0, 333, 0, 0, 0, 1000, 0.001f, 1000, false, false, 0},
        {"Submit", 0, 13, 0, 330, 0, 1000, 0.001f, 1000, false, false, 0},
        {"Submit", 0, 271, 0, 32, 0, 1000, 0.001f, 1000, false, false, 0},
        {"Cancel", 0, 27, 0, 331, 0, 1000, 0.001f, 1000, false, false, 0},
    };
    // Reset empties the list first: exactly the defaults again, not twice.
    Input().Reset();
    ASSERT_EQ(Input().GetAxes().size(), 18u);
    for (size_t i = 0; i < 18; ++i)
    {
        const InputAxis& axis = Axis(i);
        const Expected& e = expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(axis.m_Name, e.name);
        EXPECT_EQ(axis.type, e.type);
        EXPECT_EQ(axis.positiveButton, e.positive);
        EXPECT_EQ(axis.negativeButton, e.negative);
        EXPECT_EQ(axis.altPositiveButton, e.altPositive);
        EXPECT_EQ(axis.altNegativeButton, e.altNegative);
        EXPECT_EQ(axis.gravity, e.gravity);
        EXPECT_EQ(axis.dead, e.dead);
        EXPECT_EQ(axis.sensitivity, e.sensitivity);
        EXPECT_EQ(axis.snap, e.snap);
        EXPECT_EQ(axis.invert, e.invert);
        EXPECT_EQ(axis.axis, e.axis);
        EXPECT_EQ(axis.joyNum, 0);
        EXPECT_TRUE(axis.descriptiveName.empty());
    }
}

TEST_F(InputManagerTest, KeyAxisRisesWithSensitivityAndFallsWithGravityToZero)
{
    Input().SetKeyState(kRight, true);
    ExpectValues(Values(5), {0.3f, 0.6f, 0.9f, 1.0f, 1.0f});
    EXPECT_EQ(Axis(0).rawValue, 1.0f);
    Input().SetKeyState(kRight, false);
    Input().UpdateAxes(kFrame);
    EXPECT_EQ(Input().GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(Input().GetAxis("Horizontal"), 0.7f, 1e-5f);
    Input().EndFrame();
    ExpectValues(Values(4), {0.4f, 0.1f, 0.0f, 0.0f});
}

TEST_F(InputManagerTest, OppositeKeySnapsToZeroOrIsSlowedByGravity)
{
    Axis(0).currentValue = 0.6f;
    Input().SetKeyState(kLeft, true);
    ExpectValues(Values(3), {0.0f, -0.3f, -0.6f});

    Axis(0).snap = false;
    Axis(0).currentValue = 0.6f;
    // 0.6 - 0.3 is still above 0, so gravity takes another 0.3.
    ExpectValues(Values(1), {0.0f});
}

TEST_F(InputManagerTest, BothDirectionsHeldKeepTheValueAndAZeroRawValue)
{
    Axis(0).currentValue = 0.4f;
    Input().SetKeyState(kRight, true);
    Input().SetKeyState(kA, true);
    ExpectValues(Values(2), {0.4f, 0.4f});
    EXPECT_EQ(Axis(0).rawValue, 0.0f);
}

TEST_F(InputManagerTest, InvertedKeyAxisNegatesValueAndRawValue)
{
    Axis(0).invert = true;
    Input().SetKeyState(kRight, true);
    ExpectValues(Values(2), {-0.3f, -0.6f});
    EXPECT_EQ(Input().GetAxisRaw("Horizontal"), -1.0f);
}

TEST_F(InputManagerTest, ZeroDeltaTimeKeepsTheValueWhileRawFollowsTheKeys)
{
    Axis(0).currentValue = 0.5f;
    Input().SetKeyState(kRight, true);
    ExpectValues(Values(2, 0.0f), {0.5f, 0.5f});
    EXPECT_EQ(Axis(0).rawValue, 1.0f);
    // A snap still applies.
    Input().SetKeyState(kRight, false);
    Input().SetKeyState(kLeft, true);
    ExpectValues(Values(1, 0.0f), {0.0f});
    EXPECT_EQ(Axis(0).rawValue, -1.0f);
}

TEST_F(InputManagerTest, UpdateWithoutATimeManagerUsesZeroDeltaTime)
{
    ASSERT_EQ(GetManagerFromContext(ManagerContext::kTimeManager), nullptr);
    Axis(0).currentValue = 0.5f;
    Input().SetKeyState(kRight, true);
    Input().UpdateAxes();
    EXPECT_EQ(Axis(0).currentValue, 0.5f);
    EXPECT_EQ(Axis(0).rawValue, 1.0f);
}

TEST_F(InputManagerTest, JoystickAxisClampsThenAppliesTheDeadZone)
{
    const std::pair<float, float> cases[] = {
        {0.1f, 0.0f}, {0.19f, 0.0f}, {0.595f, 0.5f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.595f, -0.5f}, {-3.0f, -1.0f},
    };
    for (const auto& [position, expected] : cases)
    {
        Input().SetJoystickPosition(1, 0, position);
        Input().UpdateAxes(kFrame);
        EXPECT_NEAR(Axis(9).GetValue(), expected, 1e-5f) << position;
        EXPECT_EQ(Axis(9).rawValue, position);
    }
    // The inverted default "Vertical" joystick axis.
    Input().SetJoystickPosition(2, 1, 0.595f);
    Input().UpdateAxes(kFrame);
    EXPECT_NEAR(Axis(10).GetValue(), -0.5f, 1e-5f);
}

TEST_F(InputManagerTest, AnyJoystickRowTakesTheLargestMagnitudeAndTheLowerJoystickOnATie)
{
    Input().SetJoystickPosition(1, 0, 0.4f);
    Input().SetJoystickPosition(2, 0, -0.7f);
    Input().UpdateAxes(kFrame);
    EXPECT_EQ(Input().GetJoystickPosition(0, 0), -0.7f);

    Input().SetJoystickPosition(1, 0, 0.5f);
    Input().SetJoystickPosition(2, 0, -0.5f);
    Input().UpdateAxes(kFrame);
    EXPECT_EQ(Input().GetJoystickPosition(0, 0), 0.5f);
    // A joystick axis of a chosen row reads that row only.
    Axis(9).joyNum = 2;
    Input().UpdateAxes(kFrame);
    EXPECT_EQ(Axis(9).rawValue, -0.5f);
}

TEST_F(InputManagerTest, AxesOfOneNameAnswerTheLargestMagnitudeTheEarlierOnATie)
{
    Axis(0).currentValue = 0.5f;
    Axis(9).currentValue = -0.5f;
    EXPECT_EQ(Input().GetAxis("Horizontal"), 0.5f);
    Axis(9).currentValue = -0.8f;
    EXPECT_EQ(Input().GetAxis("Horizontal"), -0.8f);
    EXPECT_EQ(Input().GetAxis("horizontal"), 0.0f);
    EXPECT_EQ(Input().GetAxisRaw("Nothing"), 0.0f);
    EXPECT_FALSE(Input().GetButtonDown("Nothing"));
}

TEST_F(InputManagerTest, ButtonDownLastsOneFrameWhileTheButtonStaysHeld)
{
    Input().SetKeyState(kMouse0, true);
    Input().UpdateAxes(kFrame);
    EXPECT_TRUE(Input().GetButtonDown("Fire1"));
    EXPECT_TRUE(Input().GetMouseButton(0));
    Input().EndFrame();
    Input().UpdateAxes(kFrame);
    EXPECT_FALSE(Input().GetButtonDown("Fire1"));
    EXPECT_TRUE(Input().GetMouseButton(0));
    // Mouse axes have no keys: their name never reports a button.
    Input().SetKeyState(0, true);
    EXPECT_FALSE(Input().GetButtonDown("Mouse X"));
}

TEST_F(InputManagerTest, TapInsideOneFrameIsSeenForThatFrameOnly)
{
    Input().SetKeyState(kMouse0, true);
    Input().SetKeyState(kMouse0, false);
    EXPECT_TRUE(Input().GetMouseButtonDown(0));
    EXPECT_TRUE(Input().GetMouseButtonUp(0));
    EXPECT_TRUE(Input().GetMouseButton(0));
    Input().EndFrame();
    EXPECT_FALSE(Input().GetMouseButtonDown(0));
    EXPECT_FALSE(Input().GetMouseButtonUp(0));
    EXPECT_FALSE(Input().GetMouseButton(0));
    // A repeated report marks no transition.
    Input().SetKeyState(kRight, true);
    Input().EndFrame();
    Input().SetKeyState(kRight, true);
    EXPECT_FALSE(Input().GetKeyDown(kRight));
    Input().SetKeyState(kLeft, false);
    EXPECT_FALSE(Input().GetKeyUp(kLeft));
}

TEST_F(InputManagerTest, CodesAndJoysticksOutsideTheTablesAreIgnored)
{
    for (KeyCode code : {-1, 570, 100000})
    {
        Input().SetKeyState(code, true);
        EXPECT_FALSE(Input().GetKey(code));
        EXPECT_FALSE(Input().GetKeyDown(code));
        EXPECT_FALSE(Input().GetKeyUp(code));
    }
    Input().SetKeyState(569, true);
    EXPECT_TRUE(Input().GetKey(569));
    for (auto [row, axis] : {std::pair{-1, 0}, {12, 0}, {1, -1}, {1, 20}})
    {
        Input().SetJoystickPosition(row, axis, 1.0f);
        EXPECT_EQ(Input().GetJoystickPosition(row, axis), 0.0f);
    }
}

TEST_F(InputManagerTest, MouseAxesScaleTheDeltasWithoutClamp)
{
    Input().SetMouseDelta(Vector2f(25.0f, -4.0f));
    Input().SetScrollDelta(Vector2f(7.0f, 3.0f));
    Input().UpdateAxes(kFrame);
    EXPECT_FLOAT_EQ(Input().GetAxis("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(Input().GetAxisRaw("Mouse X"), 2.5f);
    EXPECT_FLOAT_EQ(Input().GetAxis("Mouse Y"), -0.4f);
    EXPECT_FLOAT_EQ(Input().GetAxis("Mouse ScrollWheel"), 0.3f);
    Axis(8).axis = 3;
    Input().UpdateAxes(kFrame);
    EXPECT_FLOAT_EQ(Input().GetAxis("Mouse ScrollWheel"), 0.7f);
    Input().EndFrame();
    EXPECT_EQ(Input().GetMouseDelta(), Vector2f());
    EXPECT_EQ(Input().GetScrollDelta(), Vector2f());
}

TEST_F(InputManagerTest, ClearingForgetsTransientInputButKeepsTheMousePosition)
{
    Input().SetMousePosition(Vector2f(10.0f, 20.0f));
    Input().SetMouseDelta(Vector2f(1.0f, 1.0f));
    Input().SetKeyState(kRight, true);
    Input().SetJoystickPosition(3, 4, 0.5f);
    Input().UpdateAxes(kFrame);
    Input().CheckConsistency();
    EXPECT_FALSE(Input().GetKey(kRight));
    EXPECT_EQ(Input().GetJoystickPosition(3, 4), 0.0f);
    EXPECT_EQ(Input().GetJoystickPosition(0, 4), 0.0f);
    EXPECT_EQ(Input().GetMouseDelta(), Vector2f());
    EXPECT_EQ(Input().GetMousePosition(), Vector2f(10.0f, 20.0f));
    EXPECT_EQ(Axis(0).currentValue, 0.0f);
    EXPECT_EQ(Axis(0).rawValue, 0.0f);
}

TEST_F(InputManagerTest, StoredAxesReplaceTheListAndKeepEveryStoredField)
{
    InputAxis custom("Throttle");
    custom.descriptiveName = "More";
    custom.descriptiveNegativeName = "Less";
    custom.ConfigureKeyAxis(KeyNameToCode("f1"), KeyNameToCode("mouse 6"), KeyNameToCode("joystick 11 button 19"),
                            0);
    custom.dead = 0.25f;
    custom.invert = true;
    custom.joyNum = 4;
    custom.axis = 7;
    custom.type = 5;
    Input().GetAxes() = {custom};
    std::vector<uint8_t> stored = Write();

    Input().Reset();
    Axis(0).currentValue = 0.75f;
    Read(stored);
    ASSERT_EQ(Input().GetAxes().size(), 1u);
    const InputAxis& axis = Axis(0);
    EXPECT_EQ(axis.m_Name, "Throttle");
    EXPECT_EQ(axis.descriptiveName, "More");
    EXPECT_EQ(axis.descriptiveNegativeName, "Less");
    EXPECT_EQ(axis.positiveButton, 282);
    EXPECT_EQ(axis.negativeButton, 329);
    EXPECT_EQ(axis.altPositiveButton, 569);
    EXPECT_EQ(axis.altNegativeButton, 0);
    EXPECT_EQ(axis.gravity, 3.0f);
    EXPECT_EQ(axis.dead, 0.25f);
    EXPECT_EQ(axis.sensitivity, 3.0f);
    EXPECT_TRUE(axis.snap);
    EXPECT_TRUE(axis.invert);
    EXPECT_EQ(axis.type, 5);
    EXPECT_EQ(axis.axis, 7);
    EXPECT_EQ(axis.joyNum, 4);
    // Run-time values are not stored: a kept element keeps its own.
    EXPECT_EQ(axis.currentValue, 0.75f);
    // An axis of an unknown type never changes.
    Input().UpdateAxes(kFrame);
    EXPECT_EQ(Axis(0).currentValue, 0.75f);
    EXPECT_EQ(Write(), stored);
}

TEST_F(InputManagerTest, StoredKeyNamesAreCaseSensitiveAndCodesWithoutNamesComeBackEmpty)
{
    InputAxis axis("Jump");
    axis.positiveButton = 65; // no name
    axis.negativeButton = 32;
    Input().GetAxes() = {axis};
    std::vector<uint8_t> stored = Write();
    // The stored names, in stored order: "m_Name", two empty texts, then negative before positive.
    const uint8_t expectedStart[] = {4, 0, 0, 0, 'J', 'u', 'm', 'p', 0, 0, 0, 0, 0, 0, 0, 0,
                                     5, 0, 0, 0, 's', 'p', 'a', 'c', 'e', 0, 0, 0, 0, 0, 0, 0};
    ASSERT_GT(stored.size(), 4 + sizeof(expectedStart));
    EXPECT_TRUE(std::equal(std::begin(expectedStart), std::end(expectedStart), stored.begin() + 4));
    Read(stored);
    EXPECT_EQ(Axis(0).positiveButton, 0);
    EXPECT_EQ(Axis(0).negativeButton, 32);

    // "Space" with a capital S is no key.
    stored[24] = 'S';
    Read(stored);
    EXPECT_EQ(Axis(0).negativeButton, 0);
}

TEST_F(InputManagerTest, AnEmptyStoredListLeavesNoAxes)
{
    Input().GetAxes().clear();
    std::vector<uint8_t> stored = Write();
    EXPECT_EQ(stored, std::vector<uint8_t>(4, 0));
    Input().Reset();
    Read(stored);
    EXPECT_TRUE(Input().GetAxes().empty());
    Input().SetKeyState(kMouse0, true);
    Input().UpdateAxes(kFrame);
    EXPECT_EQ(Input().GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input().GetButtonDown("Fire1"));
}

TEST_F(InputManagerTest, AHugeStoredCountIsRefusedBeforeTheListIsSized)
{
    std::vector<uint8_t> stored = {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0};
    MemoryCacheReader source(stored);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(source, 0, stored.size());
    Input().TransferRead(transfer);
    EXPECT_TRUE(Input().GetAxes().empty());
}

TEST_F(InputManagerTest, TypeTreeDescribesTheStoredAxisRecord)
{
    TypeTree tree;
    GenerateTypeTree(Input(), tree, 0, sizeof(InputManager));
    EXPECT_EQ(tree.m_Type, "InputManager");
    EXPECT_EQ(tree.m_Version, 2);
    const TypeTree* element = FindTypeTreeByPath(tree, "m_Axes.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(FindTypeTreeByPath(tree, "m_Axes")->m_MetaFlag & 0x800, 0x800);
    EXPECT_EQ(element->m_Type, "InputAxis");
    EXPECT_EQ(element->m_Version, 3);
    const char* const names[] = {"m_Name", "descriptiveName", "descriptiveNegativeName", "negativeButton",
                                 "positiveButton", "altNegativeButton", "altPositiveButton", "gravity", "dead",
                                 "sensitivity", "snap", "invert", "type", "axis", "joyNum"};
    ASSERT_EQ(element->m_Children.size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(element->m_Children[i]->m_Name, names[i]);
    EXPECT_EQ(element->m_Children[3]->m_Type, "string");
    EXPECT_EQ(element->m_Children[10]->m_ByteSize, 1);
    EXPECT_NE(element->m_Children[11]->m_MetaFlag & kAlignBytesFlag, 0);
    EXPECT_EQ(element->m_Children[10]->m_MetaFlag & kAlignBytesFlag, 0);
}

TEST_F(InputManagerTest, TheContextSlotReachesTheManagerAndQuitStaysRequested)
{
    EXPECT_EQ(GetInputManager(), nullptr);
    SetManagerInContext(ManagerContext::kInputManager, m_Input);
    EXPECT_EQ(GetInputManager(), m_Input);
    EXPECT_FALSE(Input().GetQuitRequested());
    Input().SetQuitRequested();
    Input().ClearInputState();
    Input().Reset();
    EXPECT_TRUE(Input().GetQuitRequested());
    EXPECT_TRUE(Input().GetMouseFromTouches());
}
