#include "Classes/UI/ViewRendererGLES.h"

#include <GLES2/gl2.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/UI/ViewScene.h"
#include "Classes/Zelvo/CopyBlitGLES.h"
#include "Platform/GLES/Context.h"
#include "Platform/UIKit/Layer.h"

namespace viewrenderer_detail
{
// Positions in pixels of the framebuffer, y up as GL counts them.
const char* const kViewVertexShader =
    "attribute vec2 a_Position;\n"
    "uniform vec4 u_Bounds;\n"
    "uniform vec2 u_Viewport;\n"
    "void main() {\n"
    "  vec2 p = u_Bounds.xy + a_Position * u_Bounds.zw;\n"
    "  gl_Position = vec4(p / u_Viewport * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// Coverage of a rounded box at the pixel's centre, a pixel wide edge; rings and pictures from it.
const char* const kViewFragmentShader =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n"
    "uniform vec4 u_Shape;\n"
    "uniform float u_Radius;\n"
    "uniform float u_Border;\n"
    "uniform vec4 u_Color;\n"
    "uniform float u_Textured;\n"
    "uniform sampler2D u_Texture;\n"
    "uniform vec4 u_PictureRect;\n"
    "uniform vec4 u_UV;\n"
    "uniform vec4 u_RoundClip;\n"
    "uniform float u_RoundClipRadius;\n"
    "float Coverage(vec2 p, vec4 box, float radius) {\n"
    "  vec2 half_ = box.zw * 0.5;\n"
    "  float r = clamp(radius, 0.0, min(half_.x, half_.y));\n"
    "  vec2 q = abs(p - box.xy - half_) - half_ + r;\n"
    "  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;\n"
    "  return clamp(0.5 - d, 0.0, 1.0);\n"
    "}\n"
    "void main() {\n"
    "  vec2 p = gl_FragCoord.xy;\n"
    "  float coverage = Coverage(p, u_Shape, u_Radius);\n"
    "  if (u_Border > 0.0) {\n"
    "    vec4 inner = vec4(u_Shape.xy + u_Border, u_Shape.zw - 2.0 * u_Border);\n"
    "    float inside = inner.z > 0.0 && inner.w > 0.0 ? Coverage(p, inner, u_Radius - u_Border) : 0.0;\n"
    "    coverage = max(coverage - inside, 0.0);\n"
    "  }\n"
    "  if (u_RoundClip.z > 0.0) coverage *= Coverage(p, u_RoundClip, u_RoundClipRadius);\n"
    "  vec4 color = u_Color;\n"
    "  if (u_Textured > 0.5) {\n"
    "    vec2 t = (p - u_PictureRect.xy) / u_PictureRect.zw;\n"
    "    vec2 uv = u_UV.xy + vec2(t.x, 1.0 - t.y) * u_UV.zw;\n"
    "    color = texture2D(u_Texture, uv).bgra * u_Color;\n"
    "  }\n"
    "  gl_FragColor = color * coverage;\n"
    "}\n";

// Square-cornered quads without a ring or a round clip: no coverage to work out, each pixel whose
// centre lies inside is drawn (the cheaper shader for the big flat backdrops).
const char* const kPlainFragmentShader =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n"
    "uniform vec4 u_Color;\n"
    "uniform float u_Textured;\n"
    "uniform sampler2D u_Texture;\n"
    "uniform vec4 u_PictureRect;\n"
    "uniform vec4 u_UV;\n"
    "void main() {\n"
    "  vec4 color = u_Color;\n"
    "  if (u_Textured > 0.5) {\n"
    "    vec2 t = (gl_FragCoord.xy - u_PictureRect.xy) / u_PictureRect.zw;\n"
    "    color = texture2D(u_Texture, u_UV.xy + vec2(t.x, 1.0 - t.y) * u_UV.zw).bgra * u_Color;\n"
    "  }\n"
    "  gl_FragColor = color;\n"
    "}\n";

bool IsPlain(const SceneQuad& quad)
{
    return quad.cornerRadius <= 0.0f && quad.kind != SceneQuad::kBorder && !quad.roundClipped;
}

// A quad's rectangle in GL's pixels: y from the bottom.
void SetRect(GLint location, const SceneRect& rect, int height)
{
    glUniform4f(location, rect.x, static_cast<float>(height) - rect.y - rect.height, rect.width, rect.height);
}
}  // namespace viewrenderer_detail

using namespace viewrenderer_detail;



bool ViewRendererGLES::EnsureProgram()
{
    if (m_Programs[0] != 0)
        return true;
    const char* const fragments[2] = {kViewFragmentShader, kPlainFragmentShader};
    for (int i = 0; i < 2; ++i)
    {
        m_Programs[i] = MakeProgramGLES(kViewVertexShader, fragments[i]);
        if (m_Programs[i] == 0)
        {
            Release();
            return false;
        }
        const GLuint program = m_Programs[i];
        ViewRendererGLESUniforms& u = m_Uniforms[i];
        u.bounds = glGetUniformLocation(program, "u_Bounds");
        u.viewport = glGetUniformLocation(program, "u_Viewport");
        u.shape = glGetUniformLocation(program, "u_Shape");
        u.radius = glGetUniformLocation(program, "u_Radius");
        u.border = glGetUniformLocation(program, "u_Border");
        u.color = glGetUniformLocation(program, "u_Color");
        u.textured = glGetUniformLocation(program, "u_Textured");
        u.texture = glGetUniformLocation(program, "u_Texture");
        u.pictureRect = glGetUniformLocation(program, "u_PictureRect");
        u.uv = glGetUniformLocation(program, "u_UV");
        u.roundClip = glGetUniformLocation(program, "u_RoundClip");
        u.roundClipRadius = glGetUniformLocation(program, "u_RoundClipRadius");
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    m_MaxTextureSize = largest;
    return true;
}

void ViewRendererGLES::SetUpState(const ViewScene& scene, uint32_t framebuffer)
{
    static const GLfloat kCorners[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    gles::Context* context = gles::Context::GetCurrent();
    const bool es3 = context != nullptr && context->HasES3Functions();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, scene.width, scene.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (es3)
    {
        // Client-side corners and plain uploads: nothing the engine left bound may stand in the way.
        glDisable(GL_RASTERIZER_DISCARD);
        glBindVertexArray(0);
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glBindSampler(0, 0);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE0);
    for (int i = 1; i >= 0; --i)
    {
        glUseProgram(m_Programs[i]);
        glUniform2f(m_Uniforms[i].viewport, static_cast<float>(scene.width), static_cast<float>(scene.height));
        glUniform1i(m_Uniforms[i].texture, 0);
    }
    m_UsedProgram = 0;
    UseOnlyClientArrayZeroGLES();
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kCorners);
}

void ViewRendererGLES::Draw(const ViewScene& scene, uint32_t framebuffer)
{
    if (scene.IsEmpty() || scene.width <= 0 || scene.height <= 0)
    {
        // The pictures of the views that went are let go once.
        if (!m_Textures.empty())
        {
            ++m_Frame;
            DeleteUnused();
        }
        m_Video.DeleteUnused(m_Frame);
        return;
    }
    if (!EnsureProgram())
        return;
    ++m_Frame;
    SetUpState(scene, framebuffer);
    for (const SceneQuad& quad : scene.quads)
        DrawQuad(quad, scene.height);
    glDisable(GL_SCISSOR_TEST);
    glDisableVertexAttribArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    DeleteUnused();
}

void ViewRendererGLES::DrawQuad(const SceneQuad& quad, int height)
{
    const int which = IsPlain(quad) ? 1 : 0;
    if (m_UsedProgram != which)
    {
        glUseProgram(m_Programs[which]);
        m_UsedProgram = which;
    }
    const ViewRendererGLESUniforms& u = m_Uniforms[which];
    const bool textured = quad.kind == SceneQuad::kPicture;
    if (textured)
    {
        // A video's planes are converted into a texture of their own.
        const GLuint texture = quad.picture->IsVideo() ? m_Video.TextureOf(quad, m_Frame) : TextureOf(quad);
        if (texture == 0)
            return;
        glBindTexture(GL_TEXTURE_2D, texture);
        SetRect(u.pictureRect, quad.pictureRect, height);
        glUniform4f(u.uv, quad.uv.x, quad.uv.y, quad.uv.width, quad.uv.height);
    }
    if (quad.clipped)
    {
        const int left = static_cast<int>(std::floor(quad.clip.x));
        const int top = static_cast<int>(std::floor(quad.clip.y));
        const int right = static_cast<int>(std::ceil(quad.clip.x + quad.clip.width));
        const int bottom = static_cast<int>(std::ceil(quad.clip.y + quad.clip.height));
        glEnable(GL_SCISSOR_TEST);
        glScissor(left, height - bottom, std::max(0, right - left), std::max(0, bottom - top));
    }
    else
        glDisable(GL_SCISSOR_TEST);
    // A pixel more all round for the soft edge.
    const float margin = which == 1 ? 0.0f : 1.0f;
    const SceneRect bounds{quad.shape.x - margin, quad.shape.y - margin, quad.shape.width + 2.0f * margin,
                           quad.shape.height + 2.0f * margin};
    SetRect(u.bounds, bounds, height);
    SetRect(u.shape, quad.shape, height);
    glUniform1f(u.radius, quad.cornerRadius);
    glUniform1f(u.border, quad.kind == SceneQuad::kBorder ? quad.borderWidth : 0.0f);
    glUniform4f(u.color, quad.color[0], quad.color[1], quad.color[2], quad.color[3]);
    glUniform1f(u.textured, textured ? 1.0f : 0.0f);
    if (quad.roundClipped)
        SetRect(u.roundClip, quad.roundClip, height);
    else
        glUniform4f(u.roundClip, 0.0f, 0.0f, 0.0f, 0.0f);
    glUniform1f(u.roundClipRadius, quad.roundClipRadius);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

uint32_t ViewRendererGLES::TextureOf(const SceneQuad& quad)
{
    const uikit::LayerImage& picture = *quad.picture;
    if (picture.width <= 0 || picture.height <= 0 || picture.width > m_MaxTextureSize ||
        picture.height > m_MaxTextureSize ||
        picture.bgra.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
        return 0;
    Texture& texture = m_Textures[&picture];
    texture.frame = m_Frame;
    if (texture.name != 0 && texture.picture == quad.picture && texture.version == quad.pictureVersion)
        return texture.name;
    if (texture.name == 0)
        glGenTextures(1, &texture.name);
    texture.picture = quad.picture;
    texture.version = quad.pictureVersion;
    glBindTexture(GL_TEXTURE_2D, texture.name);
    // The bytes go up as they are; the shader reads them as BGRA.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.bgra.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ++m_Uploads;
    return texture.name;
}

void ViewRendererGLES::DeleteUnused()
{
    m_Video.DeleteUnused(m_Frame);
    for (auto texture = m_Textures.begin(); texture != m_Textures.end();)
    {
        if (texture->second.frame == m_Frame)
        {
            ++texture;
            continue;
        }
        glDeleteTextures(1, &texture->second.name);
        texture = m_Textures.erase(texture);
    }
}

void ViewRendererGLES::Release()
{
    m_Video.Release();
    for (auto& [picture, texture] : m_Textures)
        glDeleteTextures(1, &texture.name);
    m_Textures.clear();
    for (uint32_t& program : m_Programs)
    {
        if (program != 0)
            glDeleteProgram(program);
        program = 0;
    }
}
