/*
 * Merges the geometry of several meshes into one target mesh. CheckInstances runs first and can
 * refuse the whole job before the target is touched. The vertex pass then gathers all inputs in a
 * CombinedVertices, clears the target and writes the gathered arrays to it; the index pass follows
 * and appends triangles shifted to the new vertex positions. Both passes walk the instances in the
 * same order and leave out the same ones through IsValid, and the index offsets are right only as
 * long as they agree. Bounds and stream layout are brought up to date last.
 */
#include "Runtime/Mesh/MeshCombiner.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Mesh/Mesh.h"

namespace
{
// Serves both as the allowed distance of an axis length from 1 and as the allowed excess of the
// largest-to-smallest length ratio over 1. A length of 1.000005 passes as unit, 1.0001 does not.
constexpr float kScaleEpsilon = 0.00001f;
// The optional channels that a combination carries over. Positions are missing here because
// CombinedVertices starts with their bit set; a channel outside both is not copied.
constexpr uint32_t kCombinedChannelsMask = (1u << kVertexChannelNormal) | (1u << kVertexChannelColor) |
                                           (1u << kVertexChannelTexCoord0) | (1u << kVertexChannelTexCoord1) |
                                           (1u << kVertexChannelTangent);

// Holds its vertex data in memory and has the submesh asked for.
bool IsValid(const CombineInstance& instance)
{
    // The null test has to stay first, as the other conditions dereference the mesh.
    return instance.mesh != nullptr && instance.mesh->HasVertexData() && instance.subMeshIndex >= 0 &&
           instance.subMeshIndex < instance.mesh->GetSubMeshCount();
}

bool IsSkinned(const Mesh& mesh)
{
    // Weights without bind poses do not count as skinning, since the bone indices would have
    // nothing to refer to.
    return !mesh.GetSkin().empty() && !mesh.GetBindPoses().empty();
}

// A channel of up to four components as floats (colour bytes become 0..1); empty when the mesh
// lacks it or stores it in a form other than floats or colour bytes.
std::vector<float> ReadChannel(const Mesh& mesh, int channel, int dimension)
{
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& info = data.GetChannel(channel);
    const StrideIterator it = data.MakeChannelIterator(channel);
    std::vector<float> values;
    if (!info.IsValid() || it.pointer == nullptr)
        return values;
    const size_t count = mesh.GetVertexCount();
    // Filled with zeros so that components the channel does not store have a defined value: a
    // channel of 2 floats read with dimension 4 gives x, y, 0, 0.
    values.assign(count * size_t(dimension), 0.0f);
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* element = it.pointer + i * size_t(it.stride);
        float* out = &values[i * size_t(dimension)];
        if (info.format == kChannelFormatColor)
            for (int c = 0; c < dimension && c < 4; ++c)
                out[c] = element[c] / 255.0f;
        else if (info.format == kChannelFormatFloat)
            std::memcpy(out, element, sizeof(float) * size_t(std::min<int>(dimension, info.dimension)));
        else
            return {};
    }
    return values;
}

// The reverse of ReadChannel. The values must hold dimension floats for each vertex of the mesh,
// and four per vertex for a channel stored as colour bytes. A channel that the mesh lacks is
// skipped before the values are looked at, so the caller may pass an empty array for it.
void WriteChannel(Mesh& mesh, int channel, const std::vector<float>& values, int dimension)
{
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& info = data.GetChannel(channel);
    const StrideIterator it = data.MakeChannelIterator(channel);
    if (!info.IsValid() || it.pointer == nullptr)
        return;
    for (size_t i = 0; i < mesh.GetVertexCount(); ++i)
    {
        uint8_t* element = it.pointer + i * size_t(it.stride);
        const float* in = &values[i * size_t(dimension)];
        if (info.format == kChannelFormatColor)
            for (int c = 0; c < 4; ++c)
                element[c] = uint8_t(std::clamp(in[c], 0.0f, 1.0f) * 255.0f + 0.5f);
        else
            std::memcpy(element, in, sizeof(float) * size_t(std::min<int>(dimension, info.dimension)));
    }
}

// The matrix normals go through, and whether they need renormalising afterwards.
struct NormalTransform
{
    Matrix4x4f matrix;
    bool renormalize = false;
};

// Picks the cheapest matrix that keeps normals correct, judging by the lengths of the three axes.
// Lengths 1, 1, 1 use the transform as it is; 2, 2, 2 use it divided by 2; 1, 2, 1 need the
// inverse transpose and a renormalisation of each result.
NormalTransform ClassifyNormalTransform(const Matrix4x4f& transform)
{
    NormalTransform result;
    const float lengths[3] = {Magnitude(transform.GetAxisX()), Magnitude(transform.GetAxisY()),
                              Magnitude(transform.GetAxisZ())};
    const float smallest = std::min({lengths[0], lengths[1], lengths[2]});
    const float largest = std::max({lengths[0], lengths[1], lengths[2]});
    bool unit = true;
    for (float length : lengths)
        unit = unit && std::fabs(length - 1.0f) <= kScaleEpsilon;
    // The zero test guards the division; a transform with a collapsed axis goes on to the general
    // case below.
    if (unit || (smallest != 0.0f && largest / smallest < 1.0f + kScaleEpsilon))
    {
        const float divisor = unit ? 1.0f : smallest;
        result.matrix = transform;
        // Divides just the 3x3 part, so the translation stays as it was.
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                result.matrix.Get(row, column) /= divisor;
        return result;
    }
    // Under uneven scaling the plain matrix would tilt normals off their surface; the inverse
    // transpose keeps them perpendicular. It does not keep their length, hence the
    // renormalisation.
    transform.InvertAffine(result.matrix);
    result.matrix.Transpose();
    result.renormalize = true;
    return result;
}

Vector3f TransformNormal(const NormalTransform& normal, const Vector3f& v)
{
    const Vector3f d = normal.matrix.MultiplyVector3(v);
    if (!normal.renormalize)
        return d;
    const float length = Magnitude(d);
    // A zero vector is returned unchanged, because dividing by its length would produce NaNs.
    return length > 0.0f ? d / length : d;
}

// The per-vertex channels of all valid instances, appended in instance order.
struct CombinedVertices
{
    // The position bit is set from the start; CombineVertices adds the union of the inputs' other
    // channels.
    uint32_t channels = 1u << kVertexChannelVertex;
    bool skinned = false;
    size_t vertexCount = 0;
    size_t bindPoseCount = 0;
    // Flat float arrays: three per vertex for positions and normals, four for tangents and
    // colours, two for each UV set. Ten vertices with colours make 40 floats.
    std::vector<float> positions, normals, tangents, uv0, uv1, colors;
    std::vector<BoneInfluence> skin;
    // Runs parallel to boneNameHashes, one hash per bind pose; the bone indices in skin point into
    // both.
    std::vector<Matrix4x4f> bindPoses;
    std::vector<uint32_t> boneNameHashes;
};

// Appends one instance's share of a channel. The values are either complete, count * dimension
// floats, or empty, and then the fallback is repeated for every vertex so that later instances
// stay aligned. A mesh of 3 vertices without normals adds 0, 1, 0 three times. The fallback must
// have at least dimension entries.
void AppendFloats(std::vector<float>& into, const std::vector<float>& values, size_t count, int dimension,
                  std::initializer_list<float> fallback)
{
    if (!values.empty())
    {
        into.insert(into.end(), values.begin(), values.end());
        return;
    }
    for (size_t i = 0; i < count; ++i)
        into.insert(into.end(), fallback.begin(), fallback.begin() + dimension);
}

// Appends one instance to every array the combination uses. The channel mask and the skinned flag
// must be final before the first call: a channel added later would lack the elements of the
// earlier instances.
void AppendInstance(CombinedVertices& out, const CombineInstance& instance, const NormalTransform& normalTransform,
                    bool useMatrices)
{
    Mesh& mesh = *instance.mesh;
    const size_t count = mesh.GetVertexCount();
    std::vector<Vector3f> positions;
    mesh.GetVertices(positions);
    for (const Vector3f& p : positions)
    {
        const Vector3f q = useMatrices ? instance.transform.MultiplyPoint3(p) : p;
        out.positions.insert(out.positions.end(), {q.x, q.y, q.z});
    }
    const uint32_t channels = out.channels;
    if (channels & (1u << kVertexChannelNormal))
    {
        std::vector<float> normals = ReadChannel(mesh, kVertexChannelNormal, 3);
        if (useMatrices)
            for (size_t i = 0; i < normals.size(); i += 3)
            {
                const Vector3f n = TransformNormal(normalTransform, Vector3f(normals[i], normals[i + 1], normals[i + 2]));
                normals[i] = n.x, normals[i + 1] = n.y, normals[i + 2] = n.z;
            }
        AppendFloats(out.normals, normals, count, 3, {0, 1, 0});
    }
    if (channels & (1u << kVertexChannelTangent))
    {
        std::vector<float> tangents = ReadChannel(mesh, kVertexChannelTangent, 4);
        if (useMatrices)
            for (size_t i = 0; i < tangents.size(); i += 4)
            {
                const Vector3f t =
                    TransformNormal(normalTransform, Vector3f(tangents[i], tangents[i + 1], tangents[i + 2]));
                // The fourth component stays as read; the first three are the direction.
                tangents[i] = t.x, tangents[i + 1] = t.y, tangents[i + 2] = t.z;
            }
        AppendFloats(out.tangents, tangents, count, 4, {1, 0, 0, 1});
    }
    if (channels & (1u << kVertexChannelTexCoord0))
        AppendFloats(out.uv0, ReadChannel(mesh, kVertexChannelTexCoord0, 2), count, 2, {0, 0});
    if (channels & (1u << kVertexChannelTexCoord1))
    {
        std::vector<float> uv1 = ReadChannel(mesh, kVertexChannelTexCoord1, 2);
        // An instance without a second UV set repeats its first one, and gets zeros when it has
        // neither.
        if (uv1.empty())
            uv1 = ReadChannel(mesh, kVertexChannelTexCoord0, 2);
        AppendFloats(out.uv1, uv1, count, 2, {0, 0});
    }
    if (channels & (1u << kVertexChannelColor))
        AppendFloats(out.colors, ReadChannel(mesh, kVertexChannelColor, 4), count, 4, {1, 1, 1, 1});
    if (out.skinned)
    {
        // Bone indices are relative to their own mesh, so they are raised by the number of bind
        // poses already gathered. After a mesh with 20 bind poses, bone 3 of the next one becomes
        // 23. The offset must be read before this mesh's poses are appended below.
        const int32_t offset = int32_t(out.bindPoses.size());
        const std::vector<BoneInfluence>& skin = mesh.GetSkin();
        for (size_t v = 0; v < count; ++v)
        {
            // A vertex without weights, as in an unskinned mesh among skinned ones, gets a default
            // influence, which keeps one entry per vertex.
            BoneInfluence influence;
            if (v < skin.size())
            {
                influence = skin[v];
                for (int32_t& bone : influence.boneIndex)
                    bone += offset;
            }
            out.skin.push_back(influence);
        }
        const std::vector<Matrix4x4f>& bindPoses = mesh.GetBindPoses();
        const std::vector<uint32_t>& hashes = mesh.GetBoneNameHashes();
        out.bindPoses.insert(out.bindPoses.end(), bindPoses.begin(), bindPoses.end());
        // A hash list that does not match the bind poses cannot be paired with them, so zeros take
        // its place: 5 bind poses without hashes add five zeros.
        if (hashes.size() == bindPoses.size())
            out.boneNameHashes.insert(out.boneNameHashes.end(), hashes.begin(), hashes.end());
        else
            out.boneNameHashes.resize(out.boneNameHashes.size() + bindPoses.size(), 0);
    }
}

// Works in two rounds over the instances. The first finds the vertex total, the union of the
// channels and whether anything is skinned; the second appends the data on that basis. The target
// is cleared after all input has been gathered.
void CombineVertices(const std::vector<CombineInstance>& instances, Mesh& target, bool useMatrices)
{
    CombinedVertices combined;
    for (const CombineInstance& instance : instances)
    {
        if (!IsValid(instance))
            continue;
        combined.vertexCount += instance.mesh->GetVertexCount();
        combined.channels |= instance.mesh->GetAvailableChannels() & kCombinedChannelsMask;
        combined.skinned = combined.skinned || IsSkinned(*instance.mesh);
        combined.bindPoseCount += instance.mesh->GetBindPoses().size();
    }
    std::vector<NormalTransform> normalTransforms;
    if (combined.channels & ((1u << kVertexChannelNormal) | (1u << kVertexChannelTangent)))
        for (const CombineInstance& instance : instances)
            normalTransforms.push_back(ClassifyNormalTransform(instance.transform));
    for (size_t i = 0; i < instances.size(); ++i)
        if (IsValid(instances[i]))
            AppendInstance(combined, instances[i], normalTransforms.empty() ? NormalTransform() : normalTransforms[i],
                           useMatrices);

    target.Clear(true);
    // Full-precision formats let WriteChannel copy the gathered floats without converting them to
    // a smaller type.
    target.ResizeVertices(uint32_t(combined.vertexCount), combined.channels, target.GetStreamsLayout(),
                          kFullPrecisionFormats);
    WriteChannel(target, kVertexChannelVertex, combined.positions, 3);
    WriteChannel(target, kVertexChannelNormal, combined.normals, 3);
    WriteChannel(target, kVertexChannelTangent, combined.tangents, 4);
    WriteChannel(target, kVertexChannelTexCoord0, combined.uv0, 2);
    WriteChannel(target, kVertexChannelTexCoord1, combined.uv1, 2);
    WriteChannel(target, kVertexChannelColor, combined.colors, 4);
    if (!combined.skinned)
        return;
    target.GetSkinForEditing() = combined.skin;
    target.GetBindPosesForEditing() = combined.bindPoses;
    target.GetBoneNameHashes() = combined.boneNameHashes;
    // The result has room for one root bone hash, and the first valid instance supplies it.
    for (const CombineInstance& instance : instances)
        if (IsValid(instance))
        {
            target.SetRootBoneNameHash(instance.mesh->GetRootBoneNameHash());
            break;
        }
}

// Appends the instance's submesh triangles raised by the vertex base, reversed under a mirroring
// transform, and advances the base.
void AppendInstanceTriangles(const CombineInstance& instance, uint32_t& vertexBase, std::vector<uint16_t>& destination)
{
    const Mesh& mesh = *instance.mesh;
    if (instance.subMeshIndex < 0 || instance.subMeshIndex >= mesh.GetSubMeshCount())
        return;
    const uint32_t base = vertexBase;
    // Advances by the whole mesh, not by what the submesh uses, because the vertex pass appended
    // every vertex. After a mesh of 100 vertices, index 7 of the next one becomes 107.
    vertexBase += mesh.GetVertexCount();
    std::vector<uint32_t> triangles;
    mesh.GetTriangles(triangles, instance.subMeshIndex);
    // A negative determinant mirrors the mesh and turns its triangles inside out. Reversing the
    // whole list also reverses each triangle: 0 1 2 3 4 5 becomes 5 4 3 2 1 0, that is 5 4 3 and 2
    // 1 0.
    if (instance.transform.GetDeterminant() < 0)
        std::reverse(triangles.begin(), triangles.end());
    for (uint32_t index : triangles)
        destination.push_back(uint16_t(index + base));
}

void CombineIndices(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes)
{
    uint32_t vertexBase = 0;
    std::vector<uint16_t> indices;
    if (mergeSubMeshes)
    {
        target.SetSubMeshCount(1, true);
        for (const CombineInstance& instance : instances)
            if (IsValid(instance))
                AppendInstanceTriangles(instance, vertexBase, indices);
        target.SetTriangles(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles,
                            kSetTriangles16BitIndices);
        return;
    }
    // Null instances are counted as well, so submesh j belongs to instance j.
    target.SetSubMeshCount(unsigned(instances.size()), true);
    for (size_t j = 0; j < instances.size(); ++j)
    {
        // Just a null mesh is passed over here. An instance that has a mesh but is otherwise
        // invalid still gets its submesh set, with an empty index list, and does not move the
        // vertex base.
        if (!IsValid(instances[j]) && instances[j].mesh == nullptr)
            continue;
        indices.clear();
        if (IsValid(instances[j]))
            AppendInstanceTriangles(instances[j], vertexBase, indices);
        target.SetTriangles(indices.data(), uint32_t(indices.size()), int(j), kPrimitiveTriangles,
                            kSetTriangles16BitIndices);
    }
}

// False, with the error logged, when the combination is refused whole; warns about instances left out.
bool CheckInstances(const std::vector<CombineInstance>& instances, const Mesh& target)
{
    if (!target.IsReadable())
    {
        ErrorStringObject(FormatString("Cannot combine into mesh that does not allow access: %s", target.GetName()),
                          target.GetInstanceID());
        return false;
    }
    size_t totalVertices = 0;
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const CombineInstance& instance = instances[i];
        if (instance.mesh == nullptr)
        {
            WarningString(FormatString("Combine mesh instance %zu is null.", i));
            continue;
        }
        // A bad submesh index brings a warning but no skip: the mesh still goes through the checks
        // below, and an unreadable one refuses the whole combination.
        if (instance.subMeshIndex < 0 || instance.subMeshIndex >= instance.mesh->GetSubMeshCount())
            WarningStringObject(FormatString("Submesh index %d is invalid for mesh %s.", instance.subMeshIndex,
                                             instance.mesh->GetName()),
                                instance.mesh->GetInstanceID());
        if (!instance.mesh->IsReadable())
        {
            ErrorStringObject(FormatString("Cannot combine mesh that does not allow access: %s", instance.mesh->GetName()),
                              instance.mesh->GetInstanceID());
            return false;
        }
        // The index pass reads the inputs' triangles after the target has been cleared, so a mesh
        // in both roles would have lost its own by then.
        if (instance.mesh == &target)
        {
            ErrorStringObject(FormatString("Cannot combine into a mesh that is also in the CombineInstances input: %s",
                                           target.GetName()),
                              target.GetInstanceID());
            return false;
        }
        // Counts the same instances as CombineVertices, so the limit is tested against the real
        // size of the result.
        if (IsValid(instance))
            totalVertices += instance.mesh->GetVertexCount();
    }
    // Indices are 16 bits: more vertices would wrap them and corrupt the result.
    if (totalVertices > Mesh::kMaxVertexCount)
    {
        ErrorStringObject(FormatString("Cannot combine %zu vertices into mesh %s: a mesh holds at most %u.",
                                       totalVertices, target.GetName(), Mesh::kMaxVertexCount),
                          target.GetInstanceID());
        return false;
    }
    return true;
}
}  // namespace

void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& destination, bool mergeSubMeshes,
                   bool useMatrices)
{
    // An empty list, or one of null meshes alone, passes the checks with 0 vertices, so the
    // destination ends up emptied rather than left alone.
    if (!CheckInstances(instances, destination))
        return;
    CombineVertices(instances, destination, useMatrices);
    CombineIndices(instances, destination, mergeSubMeshes);
    destination.RecalculateBounds();
    destination.RelayoutStreams();
}
