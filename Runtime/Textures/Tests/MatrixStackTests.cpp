// The matrix stack: fifteen saved values, the refusals past either end, and the
// device's three matrices saved and restored through their stacks.

#include "Runtime/Textures/MatrixStack.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"

namespace texturetest
{
namespace
{
// Translates by (n, -n, 2n), so Numbered(2) moves by (2, -2, 4) and two different numbers never
// give equal matrices.
Matrix4x4f Numbered(float n)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(n, -n, 2 * n));
    return m;
}

// Exact comparison of all sixteen elements, without a tolerance: the values are expected back as
// stored, not recomputed.
bool Same(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}
}  // namespace

class MatrixStackTest : public TextureTest
{
};

TEST_F(MatrixStackTest, FifteenValuesAreSavedAndComeBackInReverse)
{
    MatrixStack stack;
    // A value other than the identity goes in first, so that the check after Reset cannot pass
    // just because the stack started out that way.
    stack.Push(Numbered(99));
    stack.Reset();
    EXPECT_TRUE(Same(stack.GetMatrix(), Matrix4x4f()));
    for (int i = 1; i <= 15; ++i)
        stack.Push(Numbered(float(i)));
    EXPECT_EQ(log.CountContaining("Matrix stack full depth reached"), 0u);
    // The sixteenth push is refused. The first Pop below must still give 15, so the refused value
    // may not replace a saved one.
    stack.Push(Numbered(16));
    EXPECT_EQ(log.CountContaining("Matrix stack full depth reached"), 1u);
    // Each value is read after its Pop: the first Pop makes 15 current, the fifteenth makes 1
    // current.
    for (int i = 15; i >= 1; --i)
    {
        stack.Pop();
        ASSERT_TRUE(Same(stack.GetMatrix(), Numbered(float(i)))) << i;
    }
    EXPECT_EQ(log.CountContaining("Matrix stack empty"), 0u);
    // Nothing is saved any more, so this Pop only logs and the depth stays at 1.
    stack.Pop();
    EXPECT_EQ(log.CountContaining("Matrix stack empty"), 1u);
    EXPECT_EQ(stack.GetDepth(), 1);
}

TEST_F(MatrixStackTest, DeviceMatricesAreSavedAndRestored)
{
    DeviceMatrixStacks stacks;
    stacks.Reset();
    // Three different numbers, so that a mix-up between the world, view and projection stacks
    // would show after Restore.
    device.SetWorldMatrix(Numbered(1));
    device.SetViewMatrix(Numbered(2));
    device.SetProjectionMatrix(Numbered(3));
    stacks.Save(device);
    device.SetWorldMatrix(Numbered(7));
    device.SetViewMatrix(Numbered(8));
    device.SetProjectionMatrix(Numbered(9));
    stacks.Restore(device);
    EXPECT_TRUE(Same(device.GetWorldMatrix(), Numbered(1)));
    EXPECT_TRUE(Same(device.GetViewMatrix(), Numbered(2)));
    EXPECT_TRUE(Same(device.GetProjectionMatrix(), Numbered(3)));
    EXPECT_EQ(log.CountContaining("Matrix stack empty"), 0u);

    // Restoring with nothing saved: three refusals, and slot 0 everywhere, which
    // holds the last values saved there.
    device.SetWorldMatrix(Numbered(7));
    stacks.Restore(device);
    EXPECT_EQ(log.CountContaining("Matrix stack empty"), 3u);
    EXPECT_TRUE(Same(device.GetWorldMatrix(), Numbered(1)));
    EXPECT_TRUE(Same(device.GetProjectionMatrix(), Numbered(3)));

    // Reset also clears what slot 0 kept. The same unmatched Restore now yields identities, and
    // its three refusals raise the count from 3 to 6.
    stacks.Reset();
    stacks.Restore(device);
    EXPECT_EQ(log.CountContaining("Matrix stack empty"), 6u);
    EXPECT_TRUE(Same(device.GetWorldMatrix(), Matrix4x4f()));
    EXPECT_TRUE(Same(device.GetViewMatrix(), Matrix4x4f()));
    EXPECT_TRUE(Same(device.GetProjectionMatrix(), Matrix4x4f()));
}
}
