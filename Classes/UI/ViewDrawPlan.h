#pragma once
// How a view scene is drawn at little cost on a software renderer, worked out
// before any GL call. Each quad is cut into pieces, rectangles of framebuffer
// pixels (top left origin) inside its scissor: where its rounded coverage is
// whole the piece is plain (a flat colour, or the picture as it is), and only
// where a corner, a soft edge, a ring or a round clip cuts the quad does a piece
// need the coverage shader; inside a ring nothing is drawn. Pieces wholly
// covered by an opaque plain piece drawn later are left out, and a large opaque
// piece is cut out of the pieces under it. The pieces come in draw groups: a
// flat group is one draw call of plain untextured pieces of many quads, moved
// together where no piece drawn between them overlaps them; a picture or a
// coverage group is the pieces of one quad. The pixels drawn are those the
// quads drawn one by one would give.

#include <cstdint>
#include <vector>

struct SceneQuad;
struct ViewScene;

enum class PieceShading : uint8_t
{
    // A plain piece of a fill or a ring: its colour.
    kFlat,
    // A plain piece of a picture.
    kPicture,
    // Through the coverage shader (corners, soft edges, rings, round clips).
    kCoverage,
};

struct ViewPiece
{
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    uint32_t quad = 0;
    PieceShading shading = PieceShading::kFlat;
    // Plain and opaque: drawn without blending, and nothing under it shows.
    bool opaque = false;
};

struct ViewDrawGroup
{
    PieceShading shading = PieceShading::kFlat;
    bool blend = true;
    // The quad of a picture or coverage group (a flat group's pieces name their own).
    uint32_t quad = 0;
    // Its pieces: [first, first + count) of GetPieces().
    uint32_t first = 0;
    uint32_t count = 0;
};

class ViewDrawPlan
{
public:
    // What the renderer knows of a quad's picture.
    enum PictureState : uint8_t
    {
        kNoPicture,
        // The picture cannot be drawn: the quad is left out.
        kUnusable,
        kTranslucent,
        // Every pixel of the picture is opaque.
        kOpaque,
    };

    // pictures[i] for the scene's quad i (kNoPicture for fills and rings). Uncut, each quad is one
    // piece drawn on its own, blended, through the coverage shader unless it is a square quad: the
    // pixels a cut plan must give (tests draw both).
    void Make(const ViewScene& scene, const std::vector<PictureState>& pictures, bool cut = true);

    const std::vector<ViewPiece>& GetPieces() const { return m_Ordered; }
    const std::vector<ViewDrawGroup>& GetGroups() const { return m_Groups; }

    // A piece more than this many times smaller than the opaque piece over it keeps it whole.
    static constexpr float kCutOutShare = 8.0f;
    // At most this many pieces come of one piece cut by the opaque ones over it.
    static constexpr size_t kMostCutPieces = 8;

private:
    void CutQuad(const SceneQuad& quad, uint32_t index, PictureState picture, int width, int height);
    void AddWholeQuad(const SceneQuad& quad, uint32_t index, int width, int height);
    void LeaveOutCovered();
    void Group();

    std::vector<ViewPiece> m_Pieces;
    std::vector<ViewPiece> m_Ordered;
    std::vector<ViewDrawGroup> m_Groups;
    // Scratch, kept so that a plan made every frame allocates nothing once grown.
    std::vector<float> m_Xs;
    std::vector<float> m_Ys;
    std::vector<ViewPiece> m_Row;
    std::vector<ViewPiece> m_Open;
    std::vector<ViewPiece> m_StillOpen;
    std::vector<ViewPiece> m_Cut;
    std::vector<ViewPiece> m_Next;
    std::vector<ViewPiece> m_Above;
    std::vector<ViewPiece> m_Kept;
    // Pieces drawn since the open flat group of each blending began (opaque, blended).
    std::vector<ViewPiece> m_Since[2];
    std::vector<uint32_t> m_GroupOf;
};
