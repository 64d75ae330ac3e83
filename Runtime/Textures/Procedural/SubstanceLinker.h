#pragma once
// Links procedural materials for exactly the outputs they use: one run pushes
// their packages' assemblies into one linker, creates an output copy per
// texture in its format and channel layout, links once, and shares the linked
// data and its kit engine handle among the materials that succeeded. Each
// material either ends up linked or gets the unusable flag (0x800), with the
// failure logged. Runs are serialised: the worker links pending materials and
// the main thread relinks one whose baked size or seed changes.

#include <vector>

class ProceduralMaterial;

namespace proctex
{
class Linker;
}

void PackSubstances(const std::vector<ProceduralMaterial*>& materials);
// Creates the material's output copies; the kit's error code, 0 when all succeeded.
int ShuffleOutputs(proctex::Linker* linker, ProceduralMaterial& material);
