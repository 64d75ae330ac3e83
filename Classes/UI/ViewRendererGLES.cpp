/*
 * Draws a scene of view quads into a framebuffer with OpenGL ES, whose context must be current for
 * every call that touches GL. Draw sets the state, finds or uploads a texture for each picture
 * quad, then hands the pictures' opacity to the draw plan, which answers with groups of pieces. A
 * group becomes one draw call, its corners rebuilt in a vertex list shared by all groups. The
 * program and blending in force are remembered to skip repeated GL calls, so both must change only
 * through their setters once a draw has begun. A frame counter stamped on textures in use decides
 * which are deleted at the end.
 */
#include "Classes/UI/ViewRendererGLES.h"

#include <GLES2/gl2.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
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
    "uniform vec2 u_Viewport;\n"
    "void main() {\n"
    "  gl_Position = vec4(a_Position / u_Viewport * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// The same, with a colour for each corner (a flat piece's, the same at all four).
const char* const kFlatVertexShader =
    "attribute vec2 a_Position;\n"
    "attribute vec4 a_Color;\n"
    "uniform vec2 u_Viewport;\n"
    "varying vec4 v_Color;\n"
    "void main() {\n"
    "  v_Color = a_Color;\n"
    "  gl_Position = vec4(a_Position / u_Viewport * 2.0 - 1.0, 0.0, 1.0);\n"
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
    "    color = texture2D(u_Texture, uv).PICTURE_CHANNELS * u_Color;\n"
    "  }\n"
    "  gl_FragColor = color * coverage;\n"
    "}\n";

// A picture where its coverage is whole: each pixel whose centre lies inside is drawn, the
// picture's coordinates worked out at the corners.
const char* const kPictureVertexShader =
    "attribute vec2 a_Position;\n"
    "uniform vec2 u_Viewport;\n"
    "uniform vec4 u_PictureRect;\n"
    "uniform vec4 u_UV;\n"
    "varying vec2 v_UV;\n"
    "void main() {\n"
    "  vec2 t = (a_Position - u_PictureRect.xy) / u_PictureRect.zw;\n"
    "  v_UV = u_UV.xy + vec2(t.x, 1.0 - t.y) * u_UV.zw;\n"
    "  gl_Position = vec4(a_Position / u_Viewport * 2.0 - 1.0, 0.0, 1.0);\n"
    "}\n";

// No shape, border or round clip is looked at here, so only pieces that lie wholly inside all of
// these give the same result as the coverage program.
const char* const kPictureFragmentShader =
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n"
    "uniform vec4 u_Color;\n"
    "uniform sampler2D u_Texture;\n"
    "varying vec2 v_UV;\n"
    "void main() {\n"
    "  gl_FragColor = texture2D(u_Texture, v_UV).PICTURE_CHANNELS * u_Color;\n"
    "}\n";

// The colour comes with the corners and not from a uniform, which lets quads of different colours
// share one draw call.
const char* const kFlatFragmentShader =
    "precision mediump float;\n"
    "varying vec4 v_Color;\n"
    "void main() {\n"
    "  gl_FragColor = v_Color;\n"
    "}\n";

// A quad's rectangle in GL's pixels: y from the bottom.
void SetRect(GLint location, const SceneRect& rect, int height)
{
    // With a height of 100, a rectangle at y 10 and 20 high gets the y 100 - 10 - 20 = 70, its
    // lower edge, and reaches up to 90.
    glUniform4f(location, rect.x, static_cast<float>(height) - rect.y - rect.height, rect.width, rect.height);
}

// Two triangles of a piece, y from the bottom, with the colour after each corner when given.
void AddPiece(const ViewPiece& piece, int height, const float* color, std::vector<float>& vertices)
{
    // After the flip top is the larger number: in a height of 100 a piece from 10 to 30 has its
    // top at 90 and its bottom at 70.
    const float top = static_cast<float>(height) - piece.top;
    const float bottom = static_cast<float>(height) - piece.bottom;
    const float corners[6][2] = {{piece.left, bottom}, {piece.right, bottom}, {piece.left, top},
                                 {piece.left, top},    {piece.right, bottom}, {piece.right, top}};
    for (const auto& corner : corners)
    {
        vertices.push_back(corner[0]);
        vertices.push_back(corner[1]);
        // A corner takes six floats with a colour and two without, so a piece adds 36 or 12. The
        // stride chosen in DrawGroup must match.
        if (color != nullptr)
            vertices.insert(vertices.end(), color, color + 4);
    }
}

// Looked at once for each version of a picture, a video's every frame among them: a word at a time.
// GL_BGRA_EXT (EXT_texture_format_BGRA8888).
constexpr GLenum kBGRAFormat = 0x80E1;

// Needs a current context; when GL gives no list the answer is false.
bool HasExtension(const char* name)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions == nullptr)
        return false;
    // Spaces around both the list and the name make only a whole word match, so a longer name that
    // merely begins with this one is not taken for it.
    const std::string all = std::string(" ") + extensions + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

// The picture's texels land each on one pixel: sampling the nearest gives what filtering would.
bool LandsPixelForPixel(const SceneQuad& quad)
{
    const SceneRect& rect = quad.pictureRect;
    // Size, place and the whole of the picture must all fit: a 64 by 64 picture drawn 64 by 64 at
    // x 10.5 fails, since each pixel centre would fall on the border between two texels.
    return quad.picture != nullptr && rect.width == static_cast<float>(quad.picture->width) &&
           rect.height == static_cast<float>(quad.picture->height) && rect.x == std::floor(rect.x) &&
           rect.y == std::floor(rect.y) && quad.uv.x == 0.0f && quad.uv.y == 0.0f && quad.uv.width == 1.0f &&
           quad.uv.height == 1.0f;
}

// A bit stays set in the running AND only if every pixel has it, so the alpha ends at 255 only
// when all are 255; a single 254 leaves 254. With no bytes the result is true, but TextureOf turns
// such pictures away first.
bool IsOpaquePicture(const uikit::LayerImage& picture)
{
    const uint8_t* bytes = picture.bgra.data();
    const size_t size = picture.bgra.size();
    uint32_t all = 0xFFFFFFFFu;
    for (size_t at = 0; at + 4 <= size; at += 4)
    {
        uint32_t pixel = 0;
        std::memcpy(&pixel, bytes + at, 4);
        all &= pixel;
    }
    // The fourth byte of each pixel is its alpha, whichever way the word was read.
    uint8_t alphas[4];
    std::memcpy(alphas, &all, 4);
    return alphas[3] == 255;
}
}  // namespace viewrenderer_detail

using namespace viewrenderer_detail;

// The first program stands for all of them: a failure halfway goes through Release, which sets
// every name back to 0, so the next draw tries again from the start.
bool ViewRendererGLES::EnsurePrograms()
{
    if (m_Programs[0] != 0)
        return true;
    m_BGRAUploads = HasExtension("GL_EXT_texture_format_BGRA8888");
    // The pictures' bytes are BGRA: read as such where they went up as such, else swizzled.
    const std::string channels = std::string("#define PICTURE_CHANNELS ") + (m_BGRAUploads ? "rgba" : "bgra") + "\n";
    // The order here must match the Program values, which index m_Programs and m_Uniforms alike.
    const char* const vertices[kProgramCount] = {kViewVertexShader, kPictureVertexShader, kFlatVertexShader};
    const char* const fragments[kProgramCount] = {kViewFragmentShader, kPictureFragmentShader, kFlatFragmentShader};
    for (int i = 0; i < kProgramCount; ++i)
    {
        // The channel define goes in front of each fragment shader, where the picture lookups use
        // it as their swizzle; the flat shader simply ignores it.
        m_Programs[i] = MakeProgramGLES(vertices[i], (channels + fragments[i]).c_str());
        if (m_Programs[i] == 0)
        {
            Release();
            return false;
        }
        const GLuint program = m_Programs[i];
        ViewRendererGLESUniforms& u = m_Uniforms[i];
        // A name that a program doesn't have gives -1, and GL ignores a uniform set at -1. One
        // struct can therefore serve all three programs.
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
        u.colorAttribute = glGetAttribLocation(program, "a_Color");
    }
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    m_MaxTextureSize = largest;
    return true;
}

// Sets whatever the engine's own drawing may have left otherwise. The former values are not kept
// or put back.
void ViewRendererGLES::SetUpState(const ViewScene& scene, uint32_t framebuffer)
{
    gles::Context* context = gles::Context::GetCurrent();
    const bool es3 = context != nullptr && context->HasES3Functions();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, scene.width, scene.height);
    // Every piece is cut to its scissor already.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendEquation(GL_FUNC_ADD);
    // Colours are taken as premultiplied by alpha, which is why the shaders scale all four
    // channels by coverage. Half transparent red is (0.5, 0, 0, 0.5); over white it gives 0.5 + 1
    // * 0.5 = 1 in red and 0.5 in green and blue.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Neither 0 nor 1, so the first SetBlending of the frame reaches GL whatever the engine had
    // set.
    m_Blending = -1;
    if (es3)
    {
        // Client-side corners and plain uploads: nothing the engine left bound may stand in the way.
        glDisable(GL_RASTERIZER_DISCARD);
        // OpenGL ES 3 refuses client-side arrays while a vertex array object other than 0 is
        // bound.
        glBindVertexArray(0);
        // With a buffer bound here, the pointer given to glTexImage2D would be read as an offset
        // into that buffer.
        glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        // A sampler object on the unit would override the filters that UseFiltering sets on the
        // texture.
        glBindSampler(0, 0);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glActiveTexture(GL_TEXTURE0);
    // Runs backwards so that program 0 is the one left in use, as m_UsedProgram is told just
    // after.
    for (int i = kProgramCount - 1; i >= 0; --i)
    {
        glUseProgram(m_Programs[i]);
        glUniform2f(m_Uniforms[i].viewport, static_cast<float>(scene.width), static_cast<float>(scene.height));
        if (m_Uniforms[i].texture >= 0)
            glUniform1i(m_Uniforms[i].texture, 0);
    }
    m_UsedProgram = 0;
    UseOnlyClientArrayZeroGLES();
}

// Both lists have one entry for each quad, at the quad's own index, and are made anew for each
// frame. This must come before the plan is made, which needs the opacity, and before the groups
// are drawn, which need the textures.
void ViewRendererGLES::PreparePictures(const ViewScene& scene)
{
    m_PictureStates.assign(scene.quads.size(), ViewDrawPlan::kNoPicture);
    m_QuadTextures.assign(scene.quads.size(), nullptr);
    for (size_t i = 0; i < scene.quads.size(); ++i)
    {
        if (scene.quads[i].kind != SceneQuad::kPicture)
            continue;
        Texture* texture = TextureOf(scene.quads[i]);
        if (texture == nullptr)
        {
            // No texture is kept for this quad. SetQuadUniforms reads a picture's texture without
            // a null check, so the plan must leave such a quad out of its groups.
            m_PictureStates[i] = ViewDrawPlan::kUnusable;
            continue;
        }
        m_QuadTextures[i] = texture;
        m_PictureStates[i] = texture->opaque ? ViewDrawPlan::kOpaque : ViewDrawPlan::kTranslucent;
    }
}

void ViewRendererGLES::Draw(const ViewScene& scene, uint32_t framebuffer)
{
    m_DrawCalls = 0;
    if (scene.IsEmpty() || scene.width <= 0 || scene.height <= 0)
    {
        // The pictures of the views that went are let go once.
        if (!m_Textures.empty() || !m_VideoTextures.empty())
        {
            // Nothing is stamped with the new number, so DeleteUnused finds every texture out of
            // date. The maps are then empty, and later empty scenes do no work on GL.
            ++m_Frame;
            DeleteUnused();
        }
        return;
    }
    if (!EnsurePrograms())
        return;
    // Has to move on before PreparePictures stamps the textures, or those of the frame before
    // would still count as used.
    ++m_Frame;
    SetUpState(scene, framebuffer);
    PreparePictures(scene);
    m_Plan.Make(scene, m_PictureStates, m_Cutting);
    for (const ViewDrawGroup& group : m_Plan.GetGroups())
        DrawGroup(group, scene);
    // Both attributes point into m_Vertices, whose memory may move when it is next filled. Left
    // enabled, they could make a later draw read stale memory.
    if (m_Uniforms[kFlatProgram].colorAttribute >= 0)
        glDisableVertexAttribArray(static_cast<GLuint>(m_Uniforms[kFlatProgram].colorAttribute));
    glDisableVertexAttribArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    // Comes after the last group, because m_QuadTextures holds pointers to entries that are erased
    // here.
    DeleteUnused();
}

// The colour array is on only while the flat program is in use; the other groups carry no colours,
// and its pointer would be left over from an earlier group.
void ViewRendererGLES::UseProgram(Program program)
{
    if (m_UsedProgram == program)
        return;
    glUseProgram(m_Programs[program]);
    const int color = m_Uniforms[kFlatProgram].colorAttribute;
    if (color >= 0)
    {
        if (program == kFlatProgram)
            glEnableVertexAttribArray(static_cast<GLuint>(color));
        else
            glDisableVertexAttribArray(static_cast<GLuint>(color));
    }
    m_UsedProgram = program;
}

void ViewRendererGLES::SetBlending(bool blend)
{
    if (m_Blending == (blend ? 1 : 0))
        return;
    if (blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    m_Blending = blend ? 1 : 0;
}

// Fills m_Vertices completely before giving GL any pointer, since adding corners can move the
// storage. It must then stay unchanged until glDrawArrays has read it.
void ViewRendererGLES::DrawGroup(const ViewDrawGroup& group, const ViewScene& scene)
{
    const std::vector<ViewPiece>& pieces = m_Plan.GetPieces();
    m_Vertices.clear();
    SetBlending(group.blend);
    GLsizei stride = 2 * sizeof(float);
    if (group.shading == PieceShading::kFlat)
    {
        UseProgram(kFlatProgram);
        // Each piece takes the colour of its own quad, so a flat group may span several quads. In
        // the other branch one quad's uniforms hold for the whole group.
        for (uint32_t i = group.first; i < group.first + group.count; ++i)
            AddPiece(pieces[i], scene.height, scene.quads[pieces[i].quad].color, m_Vertices);
        stride = 6 * sizeof(float);
        // The colour starts two floats in, after the position, and repeats every 24 bytes.
        if (m_Uniforms[kFlatProgram].colorAttribute >= 0)
            glVertexAttribPointer(static_cast<GLuint>(m_Uniforms[kFlatProgram].colorAttribute), 4, GL_FLOAT, GL_FALSE,
                                  stride, m_Vertices.data() + 2);
    }
    else
    {
        const SceneQuad& quad = scene.quads[group.quad];
        UseProgram(group.shading == PieceShading::kCoverage ? kCoverageProgram : kPictureProgram);
        SetQuadUniforms(quad, m_QuadTextures[group.quad], scene.height);
        for (uint32_t i = group.first; i < group.first + group.count; ++i)
            AddPiece(pieces[i], scene.height, nullptr, m_Vertices);
    }
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, m_Vertices.data());
    // Six corners make a piece's two triangles: a group of 3 pieces draws 18.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(group.count * 6));
    ++m_DrawCalls;
}

// Must follow UseProgram, as the locations and the values belong to the program in use.
void ViewRendererGLES::SetQuadUniforms(const SceneQuad& quad, Texture* texture, int height)
{
    const ViewRendererGLESUniforms& u = m_Uniforms[m_UsedProgram];
    const bool textured = quad.kind == SceneQuad::kPicture;
    if (textured)
    {
        glBindTexture(GL_TEXTURE_2D, texture->name);
        UseFiltering(*texture, LandsPixelForPixel(quad));
        SetRect(u.pictureRect, quad.pictureRect, height);
        glUniform4f(u.uv, quad.uv.x, quad.uv.y, quad.uv.width, quad.uv.height);
    }
    glUniform4f(u.color, quad.color[0], quad.color[1], quad.color[2], quad.color[3]);
    // The picture program has none of the uniforms below.
    if (m_UsedProgram != kCoverageProgram)
        return;
    SetRect(u.shape, quad.shape, height);
    glUniform1f(u.radius, quad.cornerRadius);
    // Uniforms keep their values between draws, so a quad without a border must write 0, which
    // makes the shader fill the shape instead of drawing a ring.
    glUniform1f(u.border, quad.kind == SceneQuad::kBorder ? quad.borderWidth : 0.0f);
    glUniform1f(u.textured, textured ? 1.0f : 0.0f);
    // A width of 0 switches the round clip off in the shader, and the radius is then not read.
    if (quad.roundClipped)
        SetRect(u.roundClip, quad.roundClip, height);
    else
        glUniform4f(u.roundClip, 0.0f, 0.0f, 0.0f, 0.0f);
    glUniform1f(u.roundClipRadius, quad.roundClipRadius);
}

// The texture must already be bound. The filter is remembered for each texture, so GL is called
// only when a picture changes between exact and scaled drawing.
void ViewRendererGLES::UseFiltering(Texture& texture, bool nearest)
{
    if (texture.nearest == nearest)
        return;
    const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    texture.nearest = nearest;
}

ViewRendererGLES::Texture* ViewRendererGLES::TextureOf(const SceneQuad& quad)
{
    if (quad.picture == nullptr)
        return nullptr;
    if (quad.picture->IsVideo())
        return VideoTextureOf(quad);
    const uikit::LayerImage& picture = *quad.picture;
    // The byte count must be exact, as GL reads width * height * 4 bytes from the pointer: 32 for
    // a picture of 4 by 2. Fewer would have it read past the end.
    if (picture.width <= 0 || picture.height <= 0 || picture.width > m_MaxTextureSize ||
        picture.height > m_MaxTextureSize ||
        picture.bgra.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4)
        return nullptr;
    // Makes an entry with no texture name the first time a picture is seen.
    Texture& texture = m_Textures[&picture];
    texture.frame = m_Frame;
    // The same picture at the same version is already on GL. A new version keeps the texture name
    // and replaces its contents.
    if (texture.name != 0 && texture.picture == quad.picture && texture.version == quad.pictureVersion)
        return &texture;
    if (texture.name == 0)
        glGenTextures(1, &texture.name);
    texture.picture = quad.picture;
    texture.version = quad.pictureVersion;
    texture.opaque = IsOpaquePicture(picture);
    glBindTexture(GL_TEXTURE_2D, texture.name);
    // As BGRA where the context takes it, so that sampling needs no swizzle.
    const GLenum format = m_BGRAUploads ? kBGRAFormat : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), picture.width, picture.height, 0, format, GL_UNSIGNED_BYTE,
                 picture.bgra.data());
    // Must agree with the linear filters set next, or UseFiltering would skip a change that is
    // needed.
    texture.nearest = false;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ++m_Uploads;
    return &texture;
}

ViewRendererGLES::Texture* ViewRendererGLES::VideoTextureOf(const SceneQuad& quad)
{
    // Converted into a texture of the converter's own, in the channel order the picture program reads.
    const GLuint name = m_Video.TextureOf(quad, m_Frame, !m_BGRAUploads);
    if (name == 0)
        return nullptr;
    Texture& texture = m_VideoTextures[quad.picture.get()];
    // The remembered filter belonged to the former texture, so a new name starts again as linear.
    if (texture.name != name)
        texture.nearest = false;
    texture.name = name;
    texture.picture = quad.picture;
    texture.version = quad.pictureVersion;
    // Lets the plan treat video as opaque without looking through its pixels.
    texture.opaque = true;
    texture.frame = m_Frame;
    return &texture;
}

void ViewRendererGLES::DeleteUnused()
{
    m_Video.DeleteUnused(m_Frame);
    // Only the entries are dropped here; the texture names belong to the converter, which deletes
    // its own.
    for (auto texture = m_VideoTextures.begin(); texture != m_VideoTextures.end();)
        texture = texture->second.frame == m_Frame ? std::next(texture) : m_VideoTextures.erase(texture);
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

// Needs the context current. It also serves a failed EnsurePrograms, and drawing can start again
// afterwards: names of 0 get the programs built anew, and the emptied maps get the pictures
// uploaded again.
void ViewRendererGLES::Release()
{
    m_Video.Release();
    m_VideoTextures.clear();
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
