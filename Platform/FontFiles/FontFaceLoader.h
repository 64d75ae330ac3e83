#pragma once
// The one way the platform layers open a font file as a FreeType face: every
// face is opened from the same library, which is made at the first open and
// kept for the process. Opening and closing are serialised (FreeType asks
// that of faces that share a library); a face itself is used by one thread at
// a time, as FreeType requires.

#include <memory>
#include <string>

struct FT_FaceRec_;

namespace fontfiles
{
struct FontFaceCloser
{
    void operator()(FT_FaceRec_* face) const;
};
typedef std::unique_ptr<FT_FaceRec_, FontFaceCloser> FontFaceHandle;

// Null, with the reason, when the file is not a font FreeType reads or has no units per em.
FontFaceHandle OpenFontFace(const std::string& path, std::string& error);
}  // namespace fontfiles
