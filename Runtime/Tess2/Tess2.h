#pragma once
// The few calls we make into the libtess2 polygon tessellator. The packaged
// library comes without a header; these declarations follow its exported C
// symbols (note the library's own spelling "tessTesselate").

extern "C" {

typedef float TESSreal;
typedef int TESSindex;
typedef struct TESStesselator TESStesselator;
typedef struct TESSalloc TESSalloc;

enum TessWindingRule
{
    TESS_WINDING_ODD = 0,
    TESS_WINDING_NONZERO = 1,
};

enum TessElementType
{
    // Elements are polygons of at most polySize vertex indices each.
    TESS_POLYGONS = 0,
};

// A null allocator selects the library's own allocation.
TESStesselator* tessNewTess(TESSalloc* alloc);
void tessDeleteTess(TESStesselator* tess);

// size: coordinates per vertex (2 or 3); stride: bytes from one vertex to the next.
void tessAddContour(TESStesselator* tess, int size, const void* pointer, int stride, int count);

// Returns 1 on success, 0 on failure; a failure leaves no elements.
int tessTesselate(TESStesselator* tess, int windingRule, int elementType, int polySize, int vertexSize,
                  const TESSreal* normal);

int tessGetVertexCount(TESStesselator* tess);
const TESSreal* tessGetVertices(TESStesselator* tess);
int tessGetElementCount(TESStesselator* tess);
const TESSindex* tessGetElements(TESStesselator* tess);

}
