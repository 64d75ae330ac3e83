/*
 * Checks the 4x4 and 3x3 matrix classes against hand-worked values and against identities such as
 * a matrix times its inverse. Expected arrays are written in storage order, column by column,
 * while FromRows lets a test lay a matrix out as it reads on paper. Each test builds its own
 * matrices, so the tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/Tests/MathTestHelpers.h"
#include "Runtime/Math/Matrix3x3f.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Quaternionf.h"

namespace
{
// Goes through Get(r, c), so the literal does not depend on the storage order: rows[0][3] lands in
// element 12.
Matrix4x4f FromRows(const float rows[4][4])
{
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = rows[r][c];
    return m;
}

}

TEST(Matrix4x4f, StorageIsColumnMajorWithTranslationAt12)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    EXPECT_EQ(1.0f, m[12]);
    EXPECT_EQ(2.0f, m[13]);
    EXPECT_EQ(3.0f, m[14]);
    m.Get(1, 2) = 7.0f;
    EXPECT_EQ(7.0f, m[9]); // row 1, column 2 at 4·2 + 1
}

TEST(Matrix4x4f, SetTRSBuildsTranslationRotationScale)
{
    // 90° about z, scale (2, 3, 4), position (1, 2, 3).
    Matrix4x4f m;
    // The quaternion is (0, 0, sin 45°, cos 45°). Each turned axis is multiplied by its own scale:
    // x becomes (0, 1, 0) · 2, the first column, and y becomes (-1, 0, 0) · 3, the second.
    m.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, kHalfSqrt2, kHalfSqrt2), Vector3f(2, 3, 4));
    const float expected[16] = {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1};
    ExpectMatrixNear(Matrix4x4f(expected), m);
    // (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and moved to (1, 4, 3).
    // MultiplyVector3 leaves out the move.
    ExpectVectorNear(Vector3f(1, 4, 3), m.MultiplyPoint3(Vector3f(1, 0, 0)));
    ExpectVectorNear(Vector3f(0, 2, 0), m.MultiplyVector3(Vector3f(1, 0, 0)));
}

TEST(Matrix4x4f, ProductAppliesRightOperandFirst)
{
    Matrix4x4f translate, scale;
    translate.SetTranslate(Vector3f(10, 0, 0));
    scale.SetScale(Vector3f(2, 2, 2));
    // Scale first gives 1 · 2 + 10 = 12. Scale last gives (1 + 10) · 2 = 22, because the
    // translation is scaled too.
    ExpectVectorNear(Vector3f(12, 2, 2), (translate * scale).MultiplyPoint3(Vector3f(1, 1, 1)));
    ExpectVectorNear(Vector3f(22, 2, 2), (scale * translate).MultiplyPoint3(Vector3f(1, 1, 1)));

    // In-place forms equal the products they stand for.
    Matrix4x4f a = translate;
    // Scale and Translate multiply on the right, so they act on a point before whatever the matrix
    // already held.
    a.Scale(Vector3f(2, 3, 4));
    Matrix4x4f s;
    s.SetScale(Vector3f(2, 3, 4));
    ExpectMatrixNear(translate * s, a);
    Matrix4x4f b = scale;
    b.Translate(Vector3f(1, 2, 3));
    Matrix4x4f t;
    t.SetTranslate(Vector3f(1, 2, 3));
    ExpectMatrixNear(scale * t, b);
    Matrix4x4f c = translate;
    c *= scale;
    ExpectMatrixNear(translate * scale, c);
}

TEST(Matrix4x4f, TRInverseUndoesTR)
{
    Quaternionf q = Normalize(Quaternionf(0.1f, 0.7f, -0.3f, 0.6f));
    Matrix4x4f tr, inverse;
    tr.SetTR(Vector3f(4, -5, 6), q);
    // Takes the same position and rotation as SetTR, not negated ones.
    inverse.SetTRInverse(Vector3f(4, -5, 6), q);
    EXPECT_TRUE((inverse * tr).IsIdentity(1e-5f));
}

TEST(Matrix4x4f, BasisSetters)
{
    Matrix4x4f m;
    // The three vectors become rows, so (0, 1) is the y of the first and (2, 0) the x of the
    // third.
    m.SetBasisTransposed(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9));
    EXPECT_EQ(2.0f, m.Get(0, 1));
    EXPECT_EQ(7.0f, m.Get(2, 0));
    EXPECT_EQ(1.0f, m[15]);
    // Here the vectors after the position become columns, the opposite of the call above. m still
    // holds the earlier basis, so this also shows that the old 3x3 part is overwritten.
    m.SetPositionAndOrthoNormalBasis(Vector3f(9, 8, 7), Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1));
    const float expected[16] = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 9, 8, 7, 1};
    ExpectMatrixNear(Matrix4x4f(expected), m, 0.0f + 1e-7f);
}

TEST(Matrix4x4f, InvertGeneral)
{
    // Each of the first three rows is a scale d and an offset t, which invert to 1 / d and -t / d:
    // the third gives 1 / 8 and -3 / 8 = -0.375.
    const float rows[4][4] = {{2, 0, 0, 1}, {0, 4, 0, 2}, {0, 0, 8, 3}, {0, 0, 0, 1}};
    const float inverseRows[4][4] = {{0.5f, 0, 0, -0.5f}, {0, 0.25f, 0, -0.5f}, {0, 0, 0.125f, -0.375f}, {0, 0, 0, 1}};
    Matrix4x4f out;
    ASSERT_TRUE(FromRows(rows).Invert(out));
    ExpectMatrixNear(FromRows(inverseRows), out, 1e-6f);

    // A zero on the diagonal needs the pivot search: a permutation inverts to its transpose.
    const float permutation[4][4] = {{0, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0}};
    Matrix4x4f p = FromRows(permutation);
    ASSERT_TRUE(p.Invert(out));
    Matrix4x4f transposed = p;
    transposed.Transpose();
    ExpectMatrixNear(transposed, out, 0.0f + 1e-7f);

    // No epsilon: tiny pivots still invert.
    Matrix4x4f tiny;
    // The determinant is about 1e-30, so a cut-off on its size would reject this matrix.
    tiny.SetScale(Vector3f(1e-10f, 1e-10f, 1e-10f));
    ASSERT_TRUE(tiny.Invert(out));
    EXPECT_FLOAT_EQ(1e10f, out.Get(0, 0));
    EXPECT_FLOAT_EQ(1e10f, out.Get(2, 2));

    // A dense matrix: the product with its inverse is the identity.
    const float dense[4][4] = {{3, 1, -2, 4}, {0.5f, 5, 1, -1}, {2, -3, 6, 0}, {1, 2, 0.25f, 7}};
    Matrix4x4f d = FromRows(dense);
    ASSERT_TRUE(d.Invert(out));
    EXPECT_TRUE((d * out).IsIdentity(1e-5f));
}

TEST(Matrix4x4f, InvertSingularGivesZeros)
{
    // A new matrix is the identity, so clearing these elements leaves column 1 without a pivot. A
    // failed Invert must still fill the output, with zeros.
    Matrix4x4f zeroColumn;
    zeroColumn.Get(0, 1) = 0.0f;
    zeroColumn.Get(1, 1) = 0.0f; // column 1 all zero
    Matrix4x4f out;
    EXPECT_FALSE(zeroColumn.Invert(out));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0.0f, out[i]);

    // Row 1 is twice row 0, so no column is empty at first and the missing pivot shows only once
    // elimination has cleared one of the two rows.
    const float dependent[4][4] = {{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 1, 0, 0}, {0, 0, 0, 1}};
    EXPECT_FALSE(FromRows(dependent).Invert(out));
}

TEST(Matrix4x4f, InvertAffine)
{
    Matrix4x4f m, out;
    // InvertAffine refuses this matrix, whose 3x3 determinant is about 1e-15, yet accepts the one
    // below with about 1e-6. Unlike Invert it has a cut-off, which must stay between the two.
    m.SetScale(Vector3f(1e-5f, 1e-5f, 1e-5f));
    m.SetPosition(Vector3f(1, 2, 3));
    EXPECT_FALSE(m.InvertAffine(out));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0.0f, out[i]);

    m.SetScale(Vector3f(0.01f, 0.01f, 0.01f));
    ASSERT_TRUE(m.InvertAffine(out));
    EXPECT_NEAR(100.0f, out.Get(1, 1), 1e-3f);

    const float rows[4][4] = {{2, 0, 0, 1}, {0, 4, 0, 2}, {0, 0, 8, 3}, {0, 0, 0, 1}};
    const float inverseRows[4][4] = {{0.5f, 0, 0, -0.5f}, {0, 0.25f, 0, -0.5f}, {0, 0, 0.125f, -0.375f}, {0, 0, 0, 1}};
    ASSERT_TRUE(FromRows(rows).InvertAffine(out));
    ExpectMatrixNear(FromRows(inverseRows), out, 1e-6f);

    Matrix4x4f trs;
    // With a rotation and unequal scales the inverse is no longer easy to write down, so the
    // product is compared with the identity.
    trs.SetTRS(Vector3f(3, -1, 2), Normalize(Quaternionf(0.3f, -0.2f, 0.5f, 0.8f)), Vector3f(2, 0.5f, 3));
    ASSERT_TRUE(trs.InvertAffine(out));
    EXPECT_TRUE((trs * out).IsIdentity(1e-5f));
}

TEST(Matrix4x4f, Determinant)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(2, 3, 4));
    EXPECT_DOUBLE_EQ(24.0, m.GetDeterminant());
    // Exchanging two rows of the identity flips the sign of the determinant.
    const float swap[4][4] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_DOUBLE_EQ(-1.0, FromRows(swap).GetDeterminant());
    const float dense[4][4] = {{1, 2, 0, 0}, {3, 4, 0, 0}, {0, 0, 2, 1}, {0, 0, 1, 2}};
    EXPECT_DOUBLE_EQ(-6.0, FromRows(dense).GetDeterminant()); // (4 - 6) · (4 - 1)
}

TEST(Matrix4x4f, ClassifyMatrixScale)
{
    // expected is the returned class: 0 for no scale, 1 for uniform, 2 for non-uniform. uniform
    // drops the sign, so -3 is reported as 3, and it is 1 for the non-uniform cases.
    struct Case { Vector3f scale; int expected; float uniform; };
    const Case cases[] = {
        {Vector3f(1, 1, 1), 0, 1.0f},
        {Vector3f(2, 2, 2), 1, 2.0f},
        {Vector3f(1, 2, 1), 2, 1.0f},
        {Vector3f(1, 0, 1), 2, 1.0f},
        {Vector3f(-3, -3, -3), 1, 3.0f},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        // The rotation and position ensure that the scale cannot simply be read off the diagonal.
        m.SetTRS(Vector3f(5, 5, 5), Normalize(Quaternionf(0.2f, 0.4f, 0.1f, 0.9f)), c.scale);
        // No case expects -1, so a call that leaves uniform unwritten fails.
        float uniform = -1.0f;
        EXPECT_EQ(c.expected, ClassifyMatrixScale(m, uniform, 1e-5f)) << c.scale.x << " " << c.scale.y;
        EXPECT_NEAR(c.uniform, uniform, 1e-5f);
    }
}

TEST(Matrix4x4f, Projections)
{
    Matrix4x4f p;
    p.SetPerspective(60.0f, 1.0f, 0.3f, 1000.0f);
    // 1 / tan(30°), from half of the 60° field of view.
    EXPECT_NEAR(1.7320508f, p.Get(1, 1), 1e-5f);
    EXPECT_NEAR(1.7320508f, p.Get(0, 0), 1e-5f);
    // -(far + near) / (far - near) = -1000.3 / 999.7, and the next one is -2 · far · near / (far -
    // near) = -600 / 999.7.
    EXPECT_NEAR(-1.0006002f, p.Get(2, 2), 1e-6f);
    EXPECT_NEAR(-0.6001800f, p.Get(2, 3), 1e-6f);
    // The resulting w is -z, so points in front of the camera have negative z.
    EXPECT_EQ(-1.0f, p.Get(3, 2));
    EXPECT_EQ(0.0f, p.Get(3, 3));

    p.SetPerspective(90.0f, 2.0f, 1.0f, 3.0f);
    // 1 / tan(45°) = 1, divided by the aspect of 2. The angle is therefore the vertical one.
    EXPECT_NEAR(0.5f, p.Get(0, 0), 1e-6f);

    // Arguments (left, right, top, bottom, near, far).
    p.SetFrustum(-1, 3, 2, -2, 1, 3);
    // 2 · near / width = 2 / 4. The window is off centre in x only, so (0, 2) is (right + left) /
    // width = 2 / 4 while (1, 2) is 0.
    EXPECT_FLOAT_EQ(0.5f, p.Get(0, 0));
    EXPECT_FLOAT_EQ(0.5f, p.Get(0, 2));
    EXPECT_FLOAT_EQ(0.5f, p.Get(1, 1));
    EXPECT_FLOAT_EQ(0.0f, p.Get(1, 2));
    EXPECT_FLOAT_EQ(-2.0f, p.Get(2, 2));
    EXPECT_FLOAT_EQ(-3.0f, p.Get(2, 3));
    EXPECT_EQ(-1.0f, p.Get(3, 2));

    // Arguments (left, right, bottom, top, near, far): maps the box to the unit cube.
    p.SetOrtho(0, 4, -1, 3, 1, 5);
    Vector3f corner;
    // Near 1 and far 5 lie at z = -1 and z = -5, so the far corner maps to z = 1 and the near one
    // to z = -1.
    ASSERT_TRUE(p.PerspectiveMultiplyPoint3(Vector3f(4, 3, -5), corner));
    ExpectVectorNear(Vector3f(1, 1, 1), corner);
    ASSERT_TRUE(p.PerspectiveMultiplyPoint3(Vector3f(0, -1, -1), corner));
    ExpectVectorNear(Vector3f(-1, -1, -1), corner);
}

TEST(Matrix4x4f, MultiplyMatrices3x4MatchesFullProductForAffine)
{
    Matrix4x4f a, b, full, affine;
    a.SetTRS(Vector3f(1, 2, 3), Normalize(Quaternionf(0.5f, 0.1f, 0.2f, 0.8f)), Vector3f(1, 2, 3));
    b.SetTRS(Vector3f(-4, 0, 2), Normalize(Quaternionf(-0.3f, 0.6f, 0.1f, 0.7f)), Vector3f(0.5f, 0.5f, 2));
    MultiplyMatrices4x4(a, b, full);
    // Agreement is expected because both inputs have (0, 0, 0, 1) as their last row.
    MultiplyMatrices3x4(a, b, affine);
    ExpectMatrixNear(full, affine);
}

TEST(Matrix4x4f, TransformPointsStrided)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, kHalfSqrt2, kHalfSqrt2), Vector3f(2, 2, 2));
    // pad makes the source stride larger than the packed output stride, so mixing up the two would
    // misplace the second point.
    struct Vertex { Vector3f position; float pad; };
    Vertex in[2] = {{Vector3f(1, 0, 0), 9}, {Vector3f(0, 1, 0), 9}};
    Vector3f out3x4[2], out3x3[2];
    TransformPoints3x4(m, &in[0].position, sizeof(Vertex), out3x4, sizeof(Vector3f), 2);
    TransformPoints3x3(m, &in[0].position, sizeof(Vertex), out3x3, sizeof(Vector3f), 2);
    ExpectVectorNear(Vector3f(1, 4, 3), out3x4[0]);
    ExpectVectorNear(Vector3f(-1, 2, 3), out3x4[1]);
    ExpectVectorNear(Vector3f(0, 2, 0), out3x3[0]);
    ExpectVectorNear(Vector3f(-2, 0, 0), out3x3[1]);
}

TEST(Matrix3x3f, QuaternionToMatrixAndAxisAngleAgree)
{
    // +90° about x: y goes to z.
    Matrix3x3f m;
    QuaternionToMatrix(Quaternionf(kHalfSqrt2, 0, 0, kHalfSqrt2), m);
    ExpectVectorNear(Vector3f(0, 0, 1), m.MultiplyVector3(Vector3f(0, 1, 0)));
    // This element is -sin 90°, which pins down the direction of the turn.
    EXPECT_NEAR(-1.0f, m.Get(1, 2), 1e-6f);

    Vector3f axis = Normalize(Vector3f(1, -2, 3));
    float angle = 1.1f;
    Matrix3x3f fromAxis, fromQuat;
    fromAxis.SetAxisAngle(axis, angle);
    QuaternionToMatrix(AxisAngleToQuaternion(axis, angle), fromQuat);
    // A matrix has no sign ambiguity, unlike a quaternion, so the two routes can be compared
    // element by element.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(fromQuat[i], fromAxis[i], 1e-5f);
}

TEST(Matrix3x3f, SetFromToRotation)
{
    Matrix3x3f m;
    Vector3f f = Normalize(Vector3f(1, 2, 3));
    m.SetFromToRotation(f, f);
    // The diagonal of the nine elements sits at 0, 4 and 8, the multiples of 4. Equal vectors must
    // give the identity exactly.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(i % 4 == 0 ? 1.0f : 0.0f, m[i]);

    m.SetFromToRotation(Vector3f(1, 0, 0), Vector3f(0, 1, 0));
    // The arguments run column by column, so (0, 1, 0) is where x goes.
    const Matrix3x3f quarter(0, 1, 0, -1, 0, 0, 0, 0, 1);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(quarter[i], m[i], 1e-6f);

    // Opposite x: side vector from f × (0, 1, 0) = (0, 0, 1), giving a half-turn about y.
    m.SetFromToRotation(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
    const Matrix3x3f halfTurn(-1, 0, 0, 0, 1, 0, 0, 0, -1);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(halfTurn[i], m[i], 1e-6f);

    Vector3f t = Normalize(Vector3f(-2, 0.5f, 1));
    m.SetFromToRotation(f, t);
    ExpectVectorNear(t, m.MultiplyVector3(f));
}

TEST(Matrix3x3f, InvertAndSingular)
{
    Matrix3x3f m;
    m.SetScale(Vector3f(2, 4, 8));
    // The 3x3 Invert works in place. When it fails, as below, the matrix itself is zeroed and its
    // former contents are lost.
    ASSERT_TRUE(m.Invert());
    EXPECT_FLOAT_EQ(0.5f, m.Get(0, 0));
    EXPECT_FLOAT_EQ(0.125f, m.Get(2, 2));

    Matrix3x3f singular;
    singular.SetScale(Vector3f(1, 0, 1));
    EXPECT_FALSE(singular.Invert());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(0.0f, singular[i]);

    Matrix3x3f rows;
    rows.SetBasisTransposed(Vector3f(1, 2, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
    EXPECT_EQ(2.0f, rows.Get(0, 1));
    // rows is not symmetric, so leaving out the transpose would change the result.
    Matrix3x3f invT = rows;
    ASSERT_TRUE(invT.InvertTranspose());
    EXPECT_FLOAT_EQ(-2.0f, invT.Get(1, 0)); // inverse has (0, 1) = −2, transposed to (1, 0)
}
