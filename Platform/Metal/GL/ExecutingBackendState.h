#pragma once
// What the executing backend keeps between calls: the GL objects mirroring the layer's
// buffers, textures, samplers and pipelines, and the context's own names.

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <vector>

#include "Platform/GLES/Context.h"
#include "Platform/Metal/GL/ExecutingBackend.h"
#include "Platform/Metal/Objects.h"

namespace mtl
{
class MetalLayer;

// GL names freed with their objects, deleted at the next point the context is current.
struct PendingDeletes
{
    std::vector<GLuint> buffers, textures, renderbuffers, programs, samplers;

    void Flush()
    {
        if (!buffers.empty())
            glDeleteBuffers(GLsizei(buffers.size()), buffers.data());
        if (!textures.empty())
            glDeleteTextures(GLsizei(textures.size()), textures.data());
        if (!renderbuffers.empty())
            glDeleteRenderbuffers(GLsizei(renderbuffers.size()), renderbuffers.data());
        for (GLuint program : programs)
            glDeleteProgram(program);
        if (!samplers.empty())
            glDeleteSamplers(GLsizei(samplers.size()), samplers.data());
        buffers.clear();
        textures.clear();
        renderbuffers.clear();
        programs.clear();
        samplers.clear();
    }
};

struct GLBuffer : BackendResource
{
    std::shared_ptr<PendingDeletes> deletes;
    GLuint name = 0;
    ~GLBuffer() override { deletes->buffers.push_back(name); }
};

// How a layer format's bytes reach GL.
enum class Upload : uint8_t
{
    Plain,
    SwapRedBlue,  // BGRA bytes into an RGBA texture
    UnormToHalf,  // 16-bit unsigned normalized into half floats
    Compressed,
    Grey,         // a format Mesa cannot sample: the texture stays mid-grey
};

struct GLTexture : BackendResource
{
    std::shared_ptr<PendingDeletes> deletes;
    GLuint texture = 0;
    GLuint renderbuffer = 0;
    GLenum target = GL_TEXTURE_2D;
    GLenum internalFormat = GL_RGBA8;
    GLenum format = GL_RGBA;
    GLenum type = GL_UNSIGNED_BYTE;
    Upload upload = Upload::Plain;
    bool depthStencil = false;
    ~GLTexture() override
    {
        if (texture != 0)
            deletes->textures.push_back(texture);
        if (renderbuffer != 0)
            deletes->renderbuffers.push_back(renderbuffer);
    }
};

struct GLSampler : BackendResource
{
    std::shared_ptr<PendingDeletes> deletes;
    GLuint sampler = 0;
    ~GLSampler() override { deletes->samplers.push_back(sampler); }
};

struct GLPipeline : BackendResource
{
    std::shared_ptr<PendingDeletes> deletes;
    GLuint program = 0;
    struct Block
    {
        bool vertex = true;
        int bufferIndex = 0;
        uint32_t size = 0;
        GLuint bindingPoint = 0;
        // A plain uniform array, set from the buffer's bytes for each draw.
        bool plain = false;
        GLint location = -1;
    };
    struct Sampler
    {
        bool vertex = true;
        int textureIndex = 0;
        int samplerIndex = 0;
        GLint unit = 0;
    };
    std::vector<Block> blocks;
    std::vector<Sampler> samplers;
    std::vector<int> attributes;
    ~GLPipeline() override { deletes->programs.push_back(program); }
};

struct ExecutingBackend::State
{
    std::unique_ptr<gles::Context> context;
    std::shared_ptr<PendingDeletes> deletes = std::make_shared<PendingDeletes>();
    GLuint vertexArray = 0;
    GLuint readFramebuffer = 0;
    GLuint drawFramebuffer = 0;
    GLuint passFramebuffer = 0;
    GLuint uniformScratch = 0;
    GLint uniformAlignment = 256;
    uint32_t enabledAttributes = 0;
    bool anisotropy = false;
    bool toldGrey = false;
    struct LayerStorage
    {
        GLuint renderbuffer = 0;
        uint64_t width = 0;
        uint64_t height = 0;
        // The texture the layer showed last, to show it again.
        ObjectRef lastShown;
    };
    std::map<MetalLayer*, LayerStorage> layers;

    GLBuffer& Mirror(BufferObject& buffer)
    {
        if (buffer.backendResource == nullptr)
        {
            auto mirror = std::make_unique<GLBuffer>();
            mirror->deletes = deletes;
            glGenBuffers(1, &mirror->name);
            glBindBuffer(GL_COPY_WRITE_BUFFER, mirror->name);
            glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(buffer.length), nullptr, GL_DYNAMIC_DRAW);
            buffer.backendResource = std::move(mirror);
        }
        return static_cast<GLBuffer&>(*buffer.backendResource);
    }
};
}  // namespace mtl
