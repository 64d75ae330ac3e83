/*
 * Holds one process-wide save function; installing another replaces it, and null removes it.
 */
#include "Game/Utility/SnapshotSaver.h"

namespace Game
{
namespace
{
SnapshotSaveFunction installed = nullptr;
}  // namespace

void SetSnapshotSaver(SnapshotSaveFunction save) { installed = save; }

std::string SaveSnapshot(const char* name) { return installed ? installed(name) : std::string(); }
}  // namespace Game
