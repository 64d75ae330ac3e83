#pragma once
// The generated vertex programs of transform-feedback skinning, cached by
// configuration (channels, bones per vertex, bone-matrix method, padded bone
// count) and shared by every mesh of that configuration. They write the skinned
// position, normal and tangent as interleaved transform-feedback output; one
// fragment shader serves them all, since nothing is rasterised.

#include <cstdint>
#include <map>
#include <string>

enum TFSkinningAttribute
{
    kTFAttributeVertex = 0,
    kTFAttributeNormal,
    kTFAttributeTangent,
    kTFAttributeBoneIndices,
    kTFAttributeBoneWeights,
    kTFAttributeCount,
};

struct TFSkinningProgram
{
    uint64_t key = 0;
    uint32_t program = 0;
    uint32_t vertexShader = 0;
    // The "bones" uniform, or the "MtxBlock" block index for the uniform-buffer method.
    int32_t bonesLocation = -1;
    int32_t attributes[kTFAttributeCount] = { -1, -1, -1, -1, -1 };
};

uint64_t TFSkinningProgramKey(uint32_t channelMask, int bonesPerVertex, int methodKind, int boneCount);
// The vertex shader text of a configuration (boneCount already a multiple of 8).
std::string TFSkinningVertexSource(uint32_t channelMask, int bonesPerVertex, int methodKind, int boneCount);

class TFSkinningProgramCache
{
public:
    TFSkinningProgramCache() = default;
    ~TFSkinningProgramCache();
    TFSkinningProgramCache(const TFSkinningProgramCache&) = delete;
    TFSkinningProgramCache& operator=(const TFSkinningProgramCache&) = delete;

    // The program of the configuration, built on first use; null (with the
    // GL's log printed) when a shader does not compile or the program does not link.
    const TFSkinningProgram* Get(uint32_t channelMask, int bonesPerVertex, int methodKind, int boneCount);
    // Deletes every program, its vertex shader and the shared fragment shader.
    void Release();
    // After a context loss: forgets every name without deleting it.
    void Forget();

    size_t GetCount() const { return m_Programs.size(); }

private:
    bool MakeFragmentShader();

    std::map<uint64_t, TFSkinningProgram> m_Programs;
    uint32_t m_FragmentShader = 0;
};
