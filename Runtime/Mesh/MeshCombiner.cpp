#include "Runtime/Mesh/MeshCombiner.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mesh/Mesh.h"

namespace
{
// A float channel of up to four components as floats (colours in bytes become 0..1); empty when the
// mesh lacks it.
std::vector<float> ReadChannel(const Mesh& mesh, int channel, int dimension)
{
    const VertexData& data = mesh.GetVertexData();
    const ChannelInfo& info = data.GetChannel(channel);
    const StrideIterator it = data.MakeChannelIterator(channel);
    std::vector<float> values;
    if (!info.IsValid() || it.pointer == nullptr)
        return values;
    const size_t count = mesh.GetVertexCount();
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

struct Merged
{
    std::vector<Vector3f> positions;
    std::vector<float> normals, colors, uvs;
    bool hasNormals = true, hasColors = true, hasUVs = true;
    std::vector<std::vector<int32_t>> submeshes;
};

Vector3f Direction(const Matrix4x4f& normalMatrix, const Vector3f& v)
{
    const Vector3f d = normalMatrix.MultiplyVector3(v);
    const float length = Magnitude(d);
    return length > 0.00001f ? d / length : Vector3f(0, 0, 0);
}

void Append(Merged& merged, const CombineInstance& instance, bool mergeSubMeshes, bool useMatrices)
{
    const Mesh& mesh = *instance.mesh;
    const int32_t base = int32_t(merged.positions.size());
    std::vector<Vector3f> positions;
    mesh.GetVertices(positions);
    std::vector<float> normals = ReadChannel(mesh, kVertexChannelNormal, 3);
    Matrix4x4f normalMatrix;
    instance.transform.Invert(normalMatrix);
    normalMatrix.Transpose();
    for (size_t i = 0; i < positions.size(); ++i)
    {
        merged.positions.push_back(useMatrices ? instance.transform.MultiplyPoint3(positions[i]) : positions[i]);
        if (normals.empty())
            continue;
        Vector3f normal(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]);
        if (useMatrices)
            normal = Direction(normalMatrix, normal);
        normals[i * 3] = normal.x, normals[i * 3 + 1] = normal.y, normals[i * 3 + 2] = normal.z;
    }
    auto appendChannel = [&](std::vector<float>& into, bool& has, const std::vector<float>& values) {
        has = has && (!values.empty() || positions.empty());
        into.insert(into.end(), values.begin(), values.end());
    };
    appendChannel(merged.normals, merged.hasNormals, normals);
    appendChannel(merged.colors, merged.hasColors, ReadChannel(mesh, kVertexChannelColor, 4));
    appendChannel(merged.uvs, merged.hasUVs, ReadChannel(mesh, kVertexChannelTexCoord0, 2));

    std::vector<uint32_t> triangles;
    mesh.GetTriangles(triangles, instance.subMeshIndex);
    // A mirroring transform turns the faces inside out unless the winding turns too.
    const bool flip = useMatrices && instance.transform.GetDeterminant() < 0;
    if (!mergeSubMeshes || merged.submeshes.empty())
        merged.submeshes.emplace_back();
    std::vector<int32_t>& into = merged.submeshes.back();
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        into.push_back(base + int32_t(triangles[t]));
        into.push_back(base + int32_t(triangles[t + (flip ? 2 : 1)]));
        into.push_back(base + int32_t(triangles[t + (flip ? 1 : 2)]));
    }
}

// The inputs that take part; false when the whole merge is refused.
bool Validate(const std::vector<CombineInstance>& instances, const Mesh& destination,
              std::vector<const CombineInstance*>& used)
{
    if (!destination.IsReadable())
    {
        ErrorStringObject(FormatString("Cannot combine into mesh that does not allow access: %s",
                                       destination.GetName()),
                          destination.GetInstanceID());
        return false;
    }
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const CombineInstance& instance = instances[i];
        if (instance.mesh == nullptr)
        {
            ErrorString(FormatString("Combine mesh instance %zu is null.", i));
            continue;
        }
        if (instance.mesh == &destination)
        {
            ErrorStringObject(FormatString("Cannot combine into a mesh that is also in the CombineInstances input: %s",
                                           destination.GetName()),
                              destination.GetInstanceID());
            return false;
        }
        if (!instance.mesh->IsReadable())
        {
            ErrorStringObject(FormatString("Cannot combine mesh that does not allow access: %s",
                                           instance.mesh->GetName()),
                              instance.mesh->GetInstanceID());
            return false;
        }
        if (instance.subMeshIndex < 0 || instance.subMeshIndex >= instance.mesh->GetSubMeshCount())
        {
            ErrorStringObject(FormatString("Submesh index %d is invalid for mesh %s.", instance.subMeshIndex,
                                           instance.mesh->GetName()),
                              instance.mesh->GetInstanceID());
            continue;
        }
        used.push_back(&instance);
    }
    return true;
}
}  // namespace

void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& destination, bool mergeSubMeshes,
                   bool useMatrices)
{
    std::vector<const CombineInstance*> used;
    if (!Validate(instances, destination, used))
        return;
    Merged merged;
    for (const CombineInstance* instance : used)
        Append(merged, *instance, mergeSubMeshes, useMatrices);

    destination.Clear(false);
    destination.SetVertices(merged.positions.data(), merged.positions.size());
    if (merged.hasNormals && !merged.normals.empty())
        destination.SetNormals(reinterpret_cast<const Vector3f*>(merged.normals.data()), merged.positions.size());
    if (merged.hasUVs && !merged.uvs.empty())
        destination.SetUV(0, reinterpret_cast<const Vector2f*>(merged.uvs.data()), merged.positions.size());
    if (merged.hasColors && !merged.colors.empty())
        destination.SetColors(merged.colors.data(), merged.positions.size());
    destination.SetSubMeshCount(unsigned(merged.submeshes.size()), false);
    for (size_t s = 0; s < merged.submeshes.size(); ++s)
        destination.SetTrianglesInt32(merged.submeshes[s].data(), uint32_t(merged.submeshes[s].size()), int(s),
                                      kPrimitiveTriangles);
    destination.RecalculateBounds();
}
