#include "Classes/UI/ViewDrawPlan.h"

#include <algorithm>
#include <cmath>

#include "Classes/UI/ViewScene.h"

namespace viewdrawplan_detail
{
// A rectangle of framebuffer pixels, top left origin.
struct Box
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    bool IsEmpty() const { return !(right > left && bottom > top); }
    float Area() const { return IsEmpty() ? 0.0f : (right - left) * (bottom - top); }
    // Cells are cut at every box edge, so a cell's centre never lies on one.
    bool HoldsPoint(float x, float y) const { return x > left && x < right && y > top && y < bottom; }
};

Box BoxOf(const SceneRect& rect) { return Box{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}; }

Box Intersection(const Box& a, const Box& b)
{
    return Box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

Box Grown(const Box& box, float by) { return Box{box.left - by, box.top - by, box.right + by, box.bottom + by}; }

Box BoxOf(const ViewPiece& piece) { return Box{piece.left, piece.top, piece.right, piece.bottom}; }

bool Overlap(const ViewPiece& a, const ViewPiece& b) { return !Intersection(BoxOf(a), BoxOf(b)).IsEmpty(); }

// Where the coverage shader gives a rounded box a coverage of exactly one: each pixel centre
// at least half a pixel inside, beside the corners (the radius clamped as the shader clamps it).
// Two bands, empty where the box is too thin.
struct Whole
{
    Box bands[2];

    bool HoldsPoint(float x, float y) const { return bands[0].HoldsPoint(x, y) || bands[1].HoldsPoint(x, y); }
};

Whole WholeCoverage(const Box& box, float radius)
{
    const float width = box.right - box.left;
    const float height = box.bottom - box.top;
    const float r = std::clamp(radius, 0.0f, std::max(0.0f, std::min(width, height) * 0.5f));
    const float corner = std::max(r, 0.5f);
    return Whole{{Box{box.left + 0.5f, box.top + corner, box.right - 0.5f, box.bottom - corner},
                  Box{box.left + corner, box.top + 0.5f, box.right - corner, box.bottom - 0.5f}}};
}

void AddEdges(const Box& box, const Box& within, std::vector<float>& xs, std::vector<float>& ys)
{
    if (box.IsEmpty())
        return;
    for (const float x : {box.left, box.right})
        if (x > within.left && x < within.right)
            xs.push_back(x);
    for (const float y : {box.top, box.bottom})
        if (y > within.top && y < within.bottom)
            ys.push_back(y);
}

void SortUnique(std::vector<float>& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

// What covers a quad's pixels, and where it needs no coverage worked out.
struct QuadShape
{
    // Drawn at all: the shape with its soft edge, inside the scissor and the framebuffer.
    Box drawn;
    // Every pixel whole (a square quad without a ring or a round clip).
    bool plain = false;
    Whole own;
    // A ring's hole: where it draws nothing, and outside which its inner edge is not near.
    bool ring = false;
    Whole hole;
    Box nearHole;
    bool roundClipped = false;
    Whole clip;
    Box nearClip;

    // The shading of a cell around the point, or false when the cell shows nothing.
    bool Classify(float x, float y, bool& whole) const
    {
        if (ring && hole.HoldsPoint(x, y))
            return false;
        if (roundClipped && !nearClip.HoldsPoint(x, y))
            return false;
        whole = plain || (own.HoldsPoint(x, y) && !(ring && nearHole.HoldsPoint(x, y)) &&
                          !(roundClipped && !clip.HoldsPoint(x, y)));
        return true;
    }
};

QuadShape ShapeOf(const SceneQuad& quad, int width, int height)
{
    QuadShape shape;
    const Box box = BoxOf(quad.shape);
    const bool rounded = quad.cornerRadius > 0.0f;
    const bool ring = quad.kind == SceneQuad::kBorder;
    shape.plain = !rounded && !ring && !quad.roundClipped;
    // The coverage shader draws a pixel more all round for the soft edge.
    Box drawn = shape.plain ? box : Grown(box, 1.0f);
    drawn = Intersection(drawn, Box{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)});
    if (quad.clipped)
    {
        // The scissor the clip gives, in whole pixels.
        const Box scissor{std::floor(quad.clip.x), std::floor(quad.clip.y), std::ceil(quad.clip.x + quad.clip.width),
                          std::ceil(quad.clip.y + quad.clip.height)};
        drawn = Intersection(drawn, scissor);
    }
    shape.own = WholeCoverage(box, quad.cornerRadius);
    if (ring)
    {
        const Box inner{box.left + quad.borderWidth, box.top + quad.borderWidth, box.right - quad.borderWidth,
                        box.bottom - quad.borderWidth};
        shape.ring = !inner.IsEmpty();
        shape.hole = WholeCoverage(inner, quad.cornerRadius - quad.borderWidth);
        shape.nearHole = Grown(inner, 0.5f);
    }
    if (quad.roundClipped)
    {
        shape.roundClipped = true;
        const Box clip = BoxOf(quad.roundClip);
        shape.clip = WholeCoverage(clip, quad.roundClipRadius);
        shape.nearClip = Grown(clip, 0.5f);
        drawn = Intersection(drawn, shape.nearClip);
    }
    shape.drawn = drawn;
    return shape;
}

bool IsOpaqueQuad(const SceneQuad& quad, ViewDrawPlan::PictureState picture)
{
    if (quad.kind == SceneQuad::kPicture)
        return picture == ViewDrawPlan::kOpaque && quad.color[3] >= 1.0f;
    return quad.color[3] >= 1.0f;
}

// The parts of the piece outside the box, at most four.
void Subtract(const ViewPiece& piece, const Box& box, std::vector<ViewPiece>& out)
{
    const Box cut = Intersection(BoxOf(piece), box);
    if (cut.IsEmpty())
    {
        out.push_back(piece);
        return;
    }
    const auto add = [&](float left, float top, float right, float bottom) {
        ViewPiece part = piece;
        part.left = left;
        part.top = top;
        part.right = right;
        part.bottom = bottom;
        if (!BoxOf(part).IsEmpty())
            out.push_back(part);
    };
    add(piece.left, piece.top, piece.right, cut.top);
    add(piece.left, cut.top, cut.left, cut.bottom);
    add(cut.right, cut.top, piece.right, cut.bottom);
    add(piece.left, cut.bottom, piece.right, piece.bottom);
}
}  // namespace viewdrawplan_detail

using namespace viewdrawplan_detail;

void ViewDrawPlan::Make(const ViewScene& scene, const std::vector<PictureState>& pictures, bool cut)
{
    m_Pieces.clear();
    m_Ordered.clear();
    m_Groups.clear();
    for (size_t i = 0; i < scene.quads.size(); ++i)
    {
        const PictureState picture = i < pictures.size() ? pictures[i] : kNoPicture;
        if (picture == kUnusable)
            continue;
        if (cut)
            CutQuad(scene.quads[i], static_cast<uint32_t>(i), picture, scene.width, scene.height);
        else
            AddWholeQuad(scene.quads[i], static_cast<uint32_t>(i), scene.width, scene.height);
    }
    if (!cut)
    {
        for (uint32_t i = 0; i < m_Pieces.size(); ++i)
            m_Groups.push_back(ViewDrawGroup{m_Pieces[i].shading, true, m_Pieces[i].quad, i, 1});
        m_Ordered = m_Pieces;
        return;
    }
    LeaveOutCovered();
    Group();
}

void ViewDrawPlan::AddWholeQuad(const SceneQuad& quad, uint32_t index, int width, int height)
{
    const QuadShape shape = ShapeOf(quad, width, height);
    if (shape.drawn.IsEmpty())
        return;
    const PieceShading shading = !shape.plain ? PieceShading::kCoverage
                                              : (quad.kind == SceneQuad::kPicture ? PieceShading::kPicture : PieceShading::kFlat);
    m_Pieces.push_back(ViewPiece{shape.drawn.left, shape.drawn.top, shape.drawn.right, shape.drawn.bottom, index, shading, false});
}

void ViewDrawPlan::CutQuad(const SceneQuad& quad, uint32_t index, PictureState picture, int width, int height)
{
    const QuadShape shape = ShapeOf(quad, width, height);
    if (shape.drawn.IsEmpty())
        return;
    const size_t firstPiece = m_Pieces.size();
    // The cells between every edge of the shape's regions, each wholly in or out of each region.
    m_Xs.assign({shape.drawn.left, shape.drawn.right});
    m_Ys.assign({shape.drawn.top, shape.drawn.bottom});
    if (!shape.plain)
    {
        for (const Box& band : shape.own.bands)
            AddEdges(band, shape.drawn, m_Xs, m_Ys);
        if (shape.ring)
        {
            for (const Box& band : shape.hole.bands)
                AddEdges(band, shape.drawn, m_Xs, m_Ys);
            AddEdges(shape.nearHole, shape.drawn, m_Xs, m_Ys);
        }
        if (shape.roundClipped)
            for (const Box& band : shape.clip.bands)
                AddEdges(band, shape.drawn, m_Xs, m_Ys);
    }
    SortUnique(m_Xs);
    SortUnique(m_Ys);
    const bool textured = quad.kind == SceneQuad::kPicture;
    const bool opaque = IsOpaqueQuad(quad, picture);
    // Runs of like cells along a row, then the same runs of the rows below joined to them.
    m_Open.clear();
    for (size_t row = 0; row + 1 < m_Ys.size(); ++row)
    {
        const float top = m_Ys[row];
        const float bottom = m_Ys[row + 1];
        m_Row.clear();
        for (size_t column = 0; column + 1 < m_Xs.size(); ++column)
        {
            const float left = m_Xs[column];
            const float right = m_Xs[column + 1];
            bool whole = false;
            if (!shape.Classify((left + right) * 0.5f, (top + bottom) * 0.5f, whole))
                continue;
            const PieceShading shading =
                !whole ? PieceShading::kCoverage : (textured ? PieceShading::kPicture : PieceShading::kFlat);
            const ViewPiece cell{left, top, right, bottom, index, shading, whole && opaque};
            if (!m_Row.empty() && m_Row.back().right == left && m_Row.back().shading == cell.shading)
                m_Row.back().right = right;
            else
                m_Row.push_back(cell);
        }
        // A run of the row above with the same ends and shading grows down; the others are done.
        std::vector<ViewPiece>& stillOpen = m_StillOpen;
        stillOpen.clear();
        for (ViewPiece& run : m_Row)
        {
            auto above = std::find_if(m_Open.begin(), m_Open.end(), [&](const ViewPiece& open) {
                return open.left == run.left && open.right == run.right && open.shading == run.shading && open.bottom == top;
            });
            if (above != m_Open.end())
            {
                run.top = above->top;
                m_Open.erase(above);
            }
            stillOpen.push_back(run);
        }
        for (const ViewPiece& done : m_Open)
            m_Pieces.push_back(done);
        m_Open.swap(stillOpen);
    }
    for (const ViewPiece& done : m_Open)
        m_Pieces.push_back(done);
    // The quad's pieces touch apart: its plain ones first, to join the flat groups, and its
    // coverage pieces after them together, for one draw call.
    std::stable_partition(m_Pieces.begin() + static_cast<std::ptrdiff_t>(firstPiece), m_Pieces.end(),
                          [](const ViewPiece& piece) { return piece.shading != PieceShading::kCoverage; });
}

void ViewDrawPlan::LeaveOutCovered()
{
    // From the last piece drawn back: what the opaque pieces above cover is left out.
    // Past this many the opaque pieces above are not looked at any more: the checks would cost more.
    constexpr size_t kMostAbove = 256;
    m_Above.clear();
    m_Kept.clear();
    for (size_t i = m_Pieces.size(); i-- > 0;)
    {
        const ViewPiece& piece = m_Pieces[i];
        m_Cut.assign(1, piece);
        for (const ViewPiece& above : m_Above)
        {
            if (above.quad == piece.quad)
                continue;
            std::vector<ViewPiece>& next = m_Next;
            next.clear();
            for (const ViewPiece& part : m_Cut)
            {
                const Box over = Intersection(BoxOf(part), BoxOf(above));
                // Small covers leave the piece whole: more pieces cost more than the pixels saved.
                if (over.Area() * kCutOutShare < BoxOf(part).Area() && over.Area() < BoxOf(part).Area())
                    next.push_back(part);
                else
                    Subtract(part, BoxOf(above), next);
            }
            if (next.size() > kMostCutPieces)
                break;
            m_Cut.swap(next);
            if (m_Cut.empty())
                break;
        }
        for (auto part = m_Cut.rbegin(); part != m_Cut.rend(); ++part)
            m_Kept.push_back(*part);
        if (piece.opaque && m_Above.size() < kMostAbove)
            m_Above.push_back(piece);
    }
    m_Pieces.assign(m_Kept.rbegin(), m_Kept.rend());
}

void ViewDrawPlan::Group()
{
    // A flat piece joins the open flat group of its blending when none of the pieces drawn after
    // that group's start overlaps it (they touch other pixels, so the order between them does not
    // matter); other pieces go in order, a group for each run of one quad's pieces of one shading.
    constexpr uint32_t kNone = static_cast<uint32_t>(-1);
    // Past this many pieces drawn since its start a flat group closes: the checks would cost more.
    constexpr size_t kMostChecked = 256;
    uint32_t openFlat[2] = {kNone, kNone};
    for (std::vector<ViewPiece>& since : m_Since)
        since.clear();
    m_GroupOf.clear();
    for (const ViewPiece& piece : m_Pieces)
    {
        const int side = piece.opaque ? 0 : 1;
        if (piece.shading == PieceShading::kFlat && openFlat[side] != kNone &&
            std::none_of(m_Since[side].begin(), m_Since[side].end(), [&](const ViewPiece& drawn) { return Overlap(drawn, piece); }))
        {
            m_GroupOf.push_back(openFlat[side]);
            ++m_Groups[openFlat[side]].count;
            m_Since[1 - side].push_back(piece);
        }
        else
        {
            const bool continues = piece.shading != PieceShading::kFlat && !m_Groups.empty() &&
                                   m_Groups.back().shading == piece.shading && m_Groups.back().quad == piece.quad &&
                                   m_Groups.back().blend == !piece.opaque;
            if (!continues)
            {
                ViewDrawGroup group;
                group.shading = piece.shading;
                group.blend = !piece.opaque;
                group.quad = piece.quad;
                m_Groups.push_back(group);
            }
            const uint32_t current = static_cast<uint32_t>(m_Groups.size() - 1);
            m_GroupOf.push_back(current);
            ++m_Groups[current].count;
            if (piece.shading == PieceShading::kFlat)
            {
                openFlat[side] = current;
                m_Since[side].clear();
                m_Since[1 - side].push_back(piece);
            }
            else
            {
                m_Since[0].push_back(piece);
                m_Since[1].push_back(piece);
            }
        }
        for (int other = 0; other < 2; ++other)
            if (m_Since[other].size() > kMostChecked)
            {
                openFlat[other] = kNone;
                m_Since[other].clear();
            }
    }
    // The pieces in group order, each group's in the order they came.
    uint32_t first = 0;
    for (ViewDrawGroup& group : m_Groups)
    {
        group.first = first;
        first += group.count;
        group.count = 0;
    }
    m_Ordered.resize(m_Pieces.size());
    for (size_t i = 0; i < m_Pieces.size(); ++i)
    {
        ViewDrawGroup& group = m_Groups[m_GroupOf[i]];
        m_Ordered[group.first + group.count++] = m_Pieces[i];
    }
}
