#include "Classes/UI/ViewVideoPictureGLES.h"

#include <GLES2/gl2.h>

#include <string>

#include "Classes/UI/ViewScene.h"
#include "Classes/Zelvo/CopyBlitGLES.h"
#include "Platform/UIKit/Layer.h"
#include "Platform/Video/YuvTextureGLES.h"

namespace videopicture
{
// The shown picture's coordinates (from its top left) turned back to the decoded picture's.
const char* const kPictureMain =
    "uniform vec4 u_PictureRect;\n"
    "uniform vec4 u_UV;\n"
    "uniform mat2 u_Turn;\n"
    "uniform vec2 u_TurnOffset;\n"
    "uniform vec4 u_Color;\n"
    "void main() {\n"
    "  vec2 t = (gl_FragCoord.xy - u_PictureRect.xy) / u_PictureRect.zw;\n"
    "  vec2 shown = u_UV.xy + vec2(t.x, 1.0 - t.y) * u_UV.zw;\n"
    "  gl_FragColor = YuvColour(u_Turn * shown + u_TurnOffset) * u_Color;\n"
    "}\n";

enum Uniform
{
    kBounds,
    kViewport,
    kPictureRect,
    kUV,
    kTurn,
    kTurnOffset,
    kColor,
    kChromaScale,
    kYuvOffset,
    kYuvMatrix,
    kUniformCount,
};
constexpr const char* kUniformNames[kUniformCount] = {"u_Bounds", "u_Viewport",   "u_PictureRect",
                                                      "u_UV",     "u_Turn",       "u_TurnOffset",
                                                      "u_Color",  "u_ChromaScale", "u_YuvOffset", "u_YuvMatrix"};

// Column by column, with the offset after: shown (u, v) to decoded, a quarter turn clockwise each.
constexpr float kTurns[4][6] = {
    {1, 0, 0, 1, 0, 0},
    {0, -1, 1, 0, 0, 1},
    {-1, 0, 0, -1, 1, 1},
    {0, 1, -1, 0, 1, 0},
};

void SetRect(GLint location, const SceneRect& rect, int height)
{
    glUniform4f(location, rect.x, static_cast<float>(height) - rect.y - rect.height, rect.width, rect.height);
}

bool IsWholeVideo(const uikit::LayerImage& picture)
{
    const uikit::LayerVideoPlanes& video = picture.video;
    if (video.decodedWidth <= 0 || video.decodedHeight <= 0)
        return false;
    const size_t chroma = static_cast<size_t>((video.decodedWidth + 1) / 2) * static_cast<size_t>((video.decodedHeight + 1) / 2);
    return video.bytes.size() == static_cast<size_t>(video.decodedWidth) * static_cast<size_t>(video.decodedHeight) + 2 * chroma;
}
}  // namespace videopicture

bool ViewVideoPictureGLES::EnsureProgram(const char* vertexShader)
{
    if (m_Program != 0 || m_Failed)
        return m_Program != 0;
    const std::string fragment = std::string(video::kYuvColourShader) + videopicture::kPictureMain;
    m_Program = MakeProgramGLES(vertexShader, fragment.c_str());
    if (m_Program == 0)
    {
        m_Failed = true;
        return false;
    }
    glUseProgram(m_Program);
    for (int i = 0; i < videopicture::kUniformCount; ++i)
        m_Uniforms[i] = glGetUniformLocation(m_Program, videopicture::kUniformNames[i]);
    const char* const samplers[3] = {"u_Luma", "u_ChromaU", "u_ChromaV"};
    for (int unit = 0; unit < 3; ++unit)
        glUniform1i(glGetUniformLocation(m_Program, samplers[unit]), unit);
    return true;
}

ViewVideoPictureGLES::Planes* ViewVideoPictureGLES::PlanesOf(const SceneQuad& quad, uint64_t frame)
{
    const uikit::LayerImage& picture = *quad.picture;
    if (!videopicture::IsWholeVideo(picture))
        return nullptr;
    Planes& planes = m_Planes[&picture];
    planes.frame = frame;
    if (planes.textures[0] != 0 && planes.picture == quad.picture && planes.version == quad.pictureVersion)
        return &planes;
    if (planes.textures[0] == 0)
        glGenTextures(3, planes.textures);
    planes.picture = quad.picture;
    planes.version = quad.pictureVersion;
    const uikit::LayerVideoPlanes& video = picture.video;
    const int widths[3] = {video.decodedWidth, (video.decodedWidth + 1) / 2, (video.decodedWidth + 1) / 2};
    const int heights[3] = {video.decodedHeight, (video.decodedHeight + 1) / 2, (video.decodedHeight + 1) / 2};
    const uint8_t* bytes = video.bytes.data();
    for (int plane = 0; plane < 3; ++plane)
    {
        glBindTexture(GL_TEXTURE_2D, planes.textures[plane]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, widths[plane], heights[plane], 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, bytes);
        // Scaled smoothly on the screen.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        bytes += static_cast<size_t>(widths[plane]) * static_cast<size_t>(heights[plane]);
    }
    ++m_Uploads;
    return &planes;
}

bool ViewVideoPictureGLES::Draw(const SceneQuad& quad, int viewportWidth, int viewportHeight, uint64_t frame,
                                const char* vertexShader)
{
    if (quad.picture == nullptr || !EnsureProgram(vertexShader))
        return false;
    glActiveTexture(GL_TEXTURE0);
    const Planes* planes = PlanesOf(quad, frame);
    if (planes == nullptr)
        return false;
    const uikit::LayerVideoPlanes& video = quad.picture->video;
    glUseProgram(m_Program);
    for (int unit = 2; unit >= 0; --unit)
    {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, planes->textures[unit]);
    }
    glUniform2f(m_Uniforms[videopicture::kViewport], static_cast<float>(viewportWidth), static_cast<float>(viewportHeight));
    videopicture::SetRect(m_Uniforms[videopicture::kBounds], quad.shape, viewportHeight);
    videopicture::SetRect(m_Uniforms[videopicture::kPictureRect], quad.pictureRect, viewportHeight);
    glUniform4f(m_Uniforms[videopicture::kUV], quad.uv.x, quad.uv.y, quad.uv.width, quad.uv.height);
    const float* turn = videopicture::kTurns[video.quarterTurns & 3];
    glUniformMatrix2fv(m_Uniforms[videopicture::kTurn], 1, GL_FALSE, turn);
    glUniform2f(m_Uniforms[videopicture::kTurnOffset], turn[4], turn[5]);
    glUniform4f(m_Uniforms[videopicture::kColor], quad.color[3], quad.color[3], quad.color[3], quad.color[3]);
    float chromaScale[2], offset[3], matrix[9];
    video::YuvUniformValues(media::VideoColour{video.fullRange, video.bt709}, video.decodedWidth, video.decodedHeight,
                            chromaScale, offset, matrix);
    glUniform2fv(m_Uniforms[videopicture::kChromaScale], 1, chromaScale);
    glUniform3fv(m_Uniforms[videopicture::kYuvOffset], 1, offset);
    glUniformMatrix3fv(m_Uniforms[videopicture::kYuvMatrix], 1, GL_FALSE, matrix);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return true;
}

void ViewVideoPictureGLES::DeleteUnused(uint64_t frame)
{
    for (auto planes = m_Planes.begin(); planes != m_Planes.end();)
    {
        if (planes->second.frame == frame)
        {
            ++planes;
            continue;
        }
        glDeleteTextures(3, planes->second.textures);
        planes = m_Planes.erase(planes);
    }
}

void ViewVideoPictureGLES::Release()
{
    for (auto& [picture, planes] : m_Planes)
        glDeleteTextures(3, planes.textures);
    m_Planes.clear();
    if (m_Program != 0)
        glDeleteProgram(m_Program);
    m_Program = 0;
    m_Failed = false;
}
