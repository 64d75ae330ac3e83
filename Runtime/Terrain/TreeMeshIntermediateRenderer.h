#pragma once
// The renderer of one material of one full-detail terrain tree. It lives in
// its tree renderer's block storage for as long as the tree renderer keeps
// its trees; destroying it frees nothing, the storage is reset as a whole.

#include <cstddef>

#include "Runtime/RenderLoop/IntermediateRenderer.h"

class TreeMeshIntermediateRenderer : public MeshIntermediateRenderer
{
public:
    static void* operator new(size_t, void* place) { return place; }
    static void operator delete(void*) {}
    static void operator delete(void*, void*) {}

    // What each frame of full-detail drawing changes.
    void SetLayer(int layer) { m_Layer = static_cast<unsigned>(layer) < 32u ? layer : 0; }
};
