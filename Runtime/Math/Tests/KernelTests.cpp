/*
 * Checks the vectorised matrix, vertex-transform and skinning kernels against plain matrix
 * arithmetic. Most tests fill inputs from a seeded generator, run a kernel into a buffer that ends
 * in sentinel bytes, and compare each output vertex with a value computed one vector at a time.
 * Transformed values are mostly compared within a tolerance, while copied bytes must match bit for
 * bit. The sentinels are then checked to catch writes beyond the expected output. Small
 * hand-worked cases sit beside the random ones.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/SkinVertices.h"
#include "Runtime/Math/Tests/MathTestHelpers.h"
#include "Runtime/Math/TransformVertexKernels.h"

namespace
{
// Guard bytes behind each output. They reveal an overrun at the end of the buffer only; a spill
// between two vertices would be overwritten by the next vertex or show up as a wrong value.
const uint8_t kSentinel = 0xCD;
const size_t kSentinelBytes = 32;

// Source of repeatable test data: the same seed and the same order of calls give the same values
// in each run. Inserting a draw shifts all the later ones, and another standard library may map
// the engine's output to different numbers.
class KernelRandom
{
public:
    explicit KernelRandom(uint32_t seed) : m_Engine(seed) {}
    float Next(float lo = -4.0f, float hi = 4.0f) { return std::uniform_real_distribution<float>(lo, hi)(m_Engine); }
    // Fills all sixteen elements independently, so the matrices are neither rotations nor affine
    // in general. Mixed-up rows, columns or axes therefore show up in the comparisons.
    Matrix4x4f NextMatrix()
    {
        Matrix4x4f m;
        for (float& v : m.m_Data)
            v = Next();
        return m;
    }
    // The distribution includes both bounds, hence count - 1; count must be at least 1.
    int NextIndex(int count) { return std::uniform_int_distribution<int>(0, count - 1)(m_Engine); }

private:
    std::mt19937 m_Engine;
};

// Copies the bytes because packed outputs are byte buffers, where a cast to a vector pointer would
// break aliasing rules.
Vector3f ReadVector3(const uint8_t* p)
{
    Vector3f v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// A destination buffer with sentinel bytes after the expected size.
std::vector<uint8_t> Destination(size_t size)
{
    return std::vector<uint8_t>(size + kSentinelBytes, kSentinel);
}

// ASSERT_EQ returns from this helper alone, so the first damaged byte is reported once and the
// calling test carries on. The assertion also requires the function to return void.
void ExpectSentinelIntact(const std::vector<uint8_t>& buffer, size_t size)
{
    for (size_t i = size; i < buffer.size(); ++i)
        ASSERT_EQ(kSentinel, buffer[i]) << "byte " << i << " past the output was written";
}

// Allowed error grows with the vector: a length of 9 gives 1e-4. The added 1 keeps the tolerance
// above zero for results near the origin.
float Tolerance(const Vector3f& v)
{
    return 1e-5f * (1.0f + Magnitude(v));
}
}

// Transposing only moves values, so a round trip must restore the source exactly. The palette is
// checked against the ordinary matrix product, then run in place, where the same arithmetic on the
// same inputs has to give equal elements.
TEST(MatrixKernels, TransposeAndPalette)
{
    KernelRandom random(17);
    Matrix4x4f source = random.NextMatrix(), transposed, back;
    TransposeMatrix4x4(source, transposed);
    // The round trip alone would also pass if the kernel just copied its input; this element
    // proves that rows and columns were swapped.
    EXPECT_EQ(source.Get(1, 3), transposed.Get(3, 1));
    TransposeMatrix4x4(transposed, back);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(source[i], back[i]);

    const int kCount = 6;
    Matrix4x4f root = random.NextMatrix();
    std::vector<Matrix4x4f> bones(kCount), bindPoses(kCount), out(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        bones[i] = random.NextMatrix();
        bindPoses[i] = random.NextMatrix();
    }
    MultiplyMatrixPalette(root, bones.data(), bindPoses.data(), out.data(), kCount);
    // Each entry sums 16 products of three factors of magnitude up to 4, so it can reach 16 × 64 =
    // 1024; the tolerance is absolute and sized for that.
    for (int i = 0; i < kCount; ++i)
        ExpectMatrixNear(root * bones[i] * bindPoses[i], out[i], 1e-2f); // entries reach about 10^3

    // In place over the bone matrices: the same result.
    std::vector<Matrix4x4f> inPlace = bones;
    MultiplyMatrixPalette(root, inPlace.data(), bindPoses.data(), inPlace.data(), kCount);
    for (int i = 0; i < kCount; ++i)
        for (int e = 0; e < 16; ++e)
            EXPECT_EQ(out[i][e], inPlace[i][e]);

    // One matrix serves as root, bone and bind pose, which is allowed because the kernel only
    // reads them.
    Matrix4x4f identity;
    MultiplyMatrixPalette(identity, &identity, &identity, &out[0], 1);
    EXPECT_TRUE(out[0].IsIdentity(0.0f + 1e-7f));
}

// Two vertices, 32 bytes apart, are moved by (1, 2, 3) and written 12 bytes apart. The nines fill
// the gaps, so reading at a wrong stride would give visibly wrong positions. Small whole numbers
// are exact in float, which permits equality checks.
TEST(TransformVertexKernels, TranslatesPositions)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    float source[16] = {0, 0, 0, 9, 9, 9, 9, 9, 1, 1, 1, 9, 9, 9, 9, 9}; // stride 32
    std::vector<uint8_t> out = Destination(24);
    // Nothing is copied and no tangent is transformed in this entry, so both of those source
    // pointers are null.
    TransformVertexKernels[TransformVertexKernelIndex(false, false, 0)](source, source + 16, nullptr, m, out.data(), 32, nullptr);
    float result[6];
    std::memcpy(result, out.data(), sizeof result);
    const float expected[6] = {1, 2, 3, 2, 3, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], result[i]);
    ExpectSentinelIntact(out, 24);
}

// Walks the kernel table as three groups: position, position with normal, and position with normal
// and tangent. Within a group, the slot number sets how many 4-byte units are copied between the
// transformed parts.
TEST(TransformVertexKernels, EveryEntryMatchesThePlainComputation)
{
    // Standard layout: position, normal, colour, uv0, uv1, tangent = 60 bytes.
    const int kStride = 60, kVertices = 7;
    KernelRandom random(2024);
    std::vector<uint8_t> stream(size_t(kStride) * kVertices);
    // Random floats fill the colour and uv fields too; their meaning does not matter, as those
    // bytes are only copied and compared.
    for (size_t i = 0; i + 4 <= stream.size(); i += 4)
    {
        float f = random.Next();
        std::memcpy(&stream[i], &f, 4);
    }
    Matrix4x4f m = random.NextMatrix();
    // Byte 24 follows the position and normal; byte 44 is 24 plus 4 bytes of colour and two 8-byte
    // uv sets.
    const uint8_t* copySource = stream.data() + 24;
    const uint8_t* tangentSource = stream.data() + 44;

    for (int group = 0; group < 3; ++group)
    {
        for (int slot = 0; slot < kTransformVertexKernelGroupSize; ++slot)
        {
            int copied = slot * 4;
            // Output size of one vertex. Group 2 with slot 3 gives 12 + 12 + 12 + 16 = 52 bytes.
            size_t perVertex = 12 + (group >= 1 ? 12 : 0) + size_t(copied) + (group == 2 ? 16 : 0);
            std::vector<uint8_t> out = Destination(perVertex * kVertices);
            TransformVertexKernels[group * kTransformVertexKernelGroupSize + slot](
                stream.data(), stream.data() + stream.size(), copySource, m, out.data(), kStride, tangentSource);

            for (int v = 0; v < kVertices; ++v)
            {
                const uint8_t* in = stream.data() + v * kStride;
                // The output is packed, so it advances by perVertex while the input advances by
                // the fixed stride. The pointer o then steps through the parts in the order they
                // were written.
                const uint8_t* o = out.data() + v * perVertex;
                Vector3f position = m.MultiplyPoint3(ReadVector3(in));
                ExpectVectorNear(position, ReadVector3(o), Tolerance(position));
                o += 12;
                if (group >= 1)
                {
                    Vector3f normal = m.MultiplyVector3(ReadVector3(in + 12));
                    ExpectVectorNear(normal, ReadVector3(o), Tolerance(normal));
                    o += 12;
                }
                // In slot 0 the length is zero and the comparison passes without reading anything.
                EXPECT_EQ(0, std::memcmp(o, in + 24, size_t(copied))) << "group " << group << " k " << copied;
                o += copied;
                if (group == 2)
                {
                    Vector3f tangent = m.MultiplyVector3(ReadVector3(in + 44));
                    ExpectVectorNear(tangent, ReadVector3(o), Tolerance(tangent));
                    // The tangent's last float sits at 44 + 12 = 56 in the source and must arrive
                    // unchanged.
                    EXPECT_EQ(0, std::memcmp(o + 12, in + 56, 4));
                }
            }
            ExpectSentinelIntact(out, perVertex * kVertices);
        }
    }
}

// Source vertices are five floats, a position and a uv pair. Output takes 24 bytes (position,
// colour, uv), 36 with a 12-byte normal after the position, or 52 with a 16-byte tangent at the
// end.
TEST(TransformVertexKernels, SpriteVertices)
{
    KernelRandom random(5);
    const int kVertices = 3;
    float source[kVertices * 5];
    for (float& f : source)
        f = random.Next();
    const uint32_t color = 0x11223344u;
    Matrix4x4f m = random.NextMatrix();

    std::vector<uint8_t> plain = Destination(24 * kVertices), normals = Destination(36 * kVertices), tangents = Destination(52 * kVertices);
    TransformSpriteVertices(source, source + 5 * kVertices, m, plain.data(), color);
    TransformSpriteVerticesWithNormals(source, source + 5 * kVertices, m, normals.data(), color);
    TransformSpriteVerticesWithTangents(source, source + 5 * kVertices, m, tangents.data(), color);
    for (int v = 0; v < kVertices; ++v)
    {
        Vector3f position = m.MultiplyPoint3(Vector3f(&source[v * 5]));
        const uint8_t* p = plain.data() + 24 * v;
        const uint8_t* n = normals.data() + 36 * v;
        const uint8_t* t = tangents.data() + 52 * v;
        ExpectVectorNear(position, ReadVector3(p), Tolerance(position));
        EXPECT_EQ(0, std::memcmp(p + 12, &color, 4));
        EXPECT_EQ(0, std::memcmp(p + 16, &source[v * 5 + 3], 8));
        // The source has no normals, so the expected one comes from the matrix: its negated z
        // axis, the same for each vertex.
        EXPECT_EQ(-m.GetAxisZ(), ReadVector3(n + 12));
        EXPECT_EQ(0, std::memcmp(n + 24, &color, 4));
        // The tangent variant must begin with exactly the bytes of the normal variant; only what
        // follows needs its own checks.
        EXPECT_EQ(0, std::memcmp(t, n, 36));
        EXPECT_EQ(m.GetAxisX(), ReadVector3(t + 36));
        float w;
        std::memcpy(&w, t + 48, 4);
        EXPECT_EQ(-1.0f, w);
    }
    ExpectSentinelIntact(plain, 24 * kVertices);
    ExpectSentinelIntact(normals, 36 * kVertices);
    ExpectSentinelIntact(tangents, 52 * kVertices);

    // The sentinels have already been checked, so the buffer can be reused. One vertex under the
    // identity pins the normal's sign: it points along negative z.
    Matrix4x4f identity;
    TransformSpriteVerticesWithNormals(source, source + 5, identity, normals.data(), color);
    EXPECT_EQ(Vector3f(0, 0, -1), ReadVector3(normals.data() + 12));
}

// With weights of one half, the blended translation is 0.5 × (2, 0, 0) + 0.5 × (0, 2, 0) = (1, 1,
// 0), which is where a vertex at the origin must land.
TEST(SkinVertices, TwoHalfWeightedTranslationsMeetHalfway)
{
    Matrix4x4f bones[2];
    bones[0].SetTranslate(Vector3f(2, 0, 0));
    bones[1].SetTranslate(Vector3f(0, 2, 0));
    float position[3] = {0, 0, 0};
    BoneInfluence2 influence = {{0.5f, 0.5f}, {0, 1}};
    float out[3];
    SkinVertices2BonesPos(bones, position, position + 3, &influence, out);
    ExpectVectorNear(Vector3f(1, 1, 0), Vector3f(out));
}

// Covers the nine kernels, three influence counts by three layouts, with the same bones and source
// vertices. The expected matrix is blended element by element in plain loops.
TEST(SkinVertices, EveryVariantMatchesThePlainComputation)
{
    const int kBones = 8, kVertices = 9;
    KernelRandom random(99);
    std::vector<Matrix4x4f> bones(kBones);
    for (Matrix4x4f& bone : bones)
        bone = random.NextMatrix();
    std::vector<float> source(size_t(kVertices) * 10);
    for (float& f : source)
        f = random.Next();
    std::vector<int32_t> one(kVertices);
    std::vector<BoneInfluence2> two(kVertices);
    std::vector<BoneInfluence4> four(kVertices);
    for (int v = 0; v < kVertices; ++v)
    {
        one[v] = random.NextIndex(kBones);
        // The weights are drawn independently and need not sum to 1, so a kernel that normalised
        // them would fail. Braced lists evaluate left to right, which fixes the order of the
        // draws.
        two[v] = BoneInfluence2{{random.Next(0, 1), random.Next(0, 1)}, {random.NextIndex(kBones), random.NextIndex(kBones)}};
        // The fourth weight is zero, but its index is still valid because the kernel loads that
        // matrix anyway.
        four[v] = BoneInfluence4{{random.Next(0, 1), random.Next(0, 1), random.Next(0, 1), 0.0f},
                                 {random.NextIndex(kBones), random.NextIndex(kBones), random.NextIndex(kBones), random.NextIndex(kBones)}};
    }

    auto blended = [&](int bonesPerVertex, int v) {
        Matrix4x4f m;
        // Cleared first because the loop accumulates, and a default matrix is used as the identity
        // elsewhere in these tests.
        m.SetZero();
        for (int k = 0; k < bonesPerVertex; ++k)
        {
            int index = bonesPerVertex == 1 ? one[v] : (bonesPerVertex == 2 ? two[v].boneIndex[k] : four[v].boneIndex[k]);
            float weight = bonesPerVertex == 1 ? 1.0f : (bonesPerVertex == 2 ? two[v].weight[k] : four[v].weight[k]);
            for (int e = 0; e < 16; ++e)
                m[e] += bones[index][e] * weight;
        }
        return m;
    };

    for (int bonesPerVertex : {1, 2, 4})
    {
        for (int floatsPerVertex : {3, 6, 10})
        {
            // Pack the source for this layout.
            std::vector<float> packed;
            // Takes the first 3, 6 or 10 floats of each ten-float vertex, leaving no gaps.
            for (int v = 0; v < kVertices; ++v)
                packed.insert(packed.end(), source.begin() + v * 10, source.begin() + v * 10 + floatsPerVertex);
            size_t bytes = packed.size() * sizeof(float);
            std::vector<uint8_t> out = Destination(bytes);
            const float* begin = packed.data();
            const float* end = packed.data() + packed.size();
            typedef void (*Kernel1)(const Matrix4x4f*, const void*, const void*, const int32_t*, void*);
            typedef void (*Kernel2)(const Matrix4x4f*, const void*, const void*, const BoneInfluence2*, void*);
            typedef void (*Kernel4)(const Matrix4x4f*, const void*, const void*, const BoneInfluence4*, void*);
            // Each array lists its kernels in the order of the variant index: position, with
            // normal, with tangent. Keep the two in step.
            const Kernel1 kernels1[] = {SkinVertices1BonePos, SkinVertices1BonePosNormal, SkinVertices1BonePosNormalTangent};
            const Kernel2 kernels2[] = {SkinVertices2BonesPos, SkinVertices2BonesPosNormal, SkinVertices2BonesPosNormalTangent};
            const Kernel4 kernels4[] = {SkinVertices4BonesPos, SkinVertices4BonesPosNormal, SkinVertices4BonesPosNormalTangent};
            int variant = floatsPerVertex == 3 ? 0 : (floatsPerVertex == 6 ? 1 : 2);
            if (bonesPerVertex == 1)
                kernels1[variant](bones.data(), begin, end, one.data(), out.data());
            else if (bonesPerVertex == 2)
                kernels2[variant](bones.data(), begin, end, two.data(), out.data());
            else
                kernels4[variant](bones.data(), begin, end, four.data(), out.data());

            for (int v = 0; v < kVertices; ++v)
            {
                Matrix4x4f m = blended(bonesPerVertex, v);
                const float* in = &packed[size_t(v) * floatsPerVertex];
                const uint8_t* o = out.data() + size_t(v) * floatsPerVertex * sizeof(float);
                Vector3f position = m.MultiplyPoint3(Vector3f(in));
                // Wider than the shared tolerance, at 1e-3 relative to the length.
                ExpectVectorNear(position, ReadVector3(o), 1e-3f * (1.0f + Magnitude(position)));
                // Visits the directions present in the layout: none for 3 floats, the normal for
                // 6, normal and tangent for 10. A third would need 12 floats, so the lone tangent
                // w is never taken for a vector.
                for (int d = 1; d * 3 + 3 <= floatsPerVertex; ++d)
                {
                    Vector3f direction = m.MultiplyVector3(Vector3f(in + 3 * d));
                    ExpectVectorNear(direction, ReadVector3(o + 12 * d), 1e-3f * (1.0f + Magnitude(direction)));
                }
                if (floatsPerVertex == 10)
                {
                    EXPECT_EQ(0, std::memcmp(o + 36, in + 9, 4)); // tangent w copied
                }
            }
            ExpectSentinelIntact(out, bytes);
        }
    }
}
