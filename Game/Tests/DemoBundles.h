#pragma once
// The demo's bundles the game's end-to-end tests play, compiled by the build once (the
// game_test_bundles target) instead of by each test: a bundle's folder, and the compiler's run that
// wrote it, which the tests check as they checked a compile of their own. The folders are shared:
// players only read them.
#include <cstdlib>
#include <string>

#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"

namespace demobundles
{
// The folder holding "Data", compiled from Data/Demo/<name>.json.
inline std::string Folder(const std::string& name) { return std::string(DEMO_BUNDLES_FOLDER) + "/" + name; }

// The compiler's exit code and output for that bundle (exit code -1 when the build left no record).
testsupport::ProgramRun Compiled(const std::string& name);

// The game's bundle in `folder` as scripts/run.sh lays it out: the compiled data linked, the bundle's
// settings and the sharing dialog's images.
void LayOutGameBundle(const std::string& folder);
}  // namespace demobundles
