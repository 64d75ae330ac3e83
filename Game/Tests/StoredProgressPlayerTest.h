#pragma once
// For player tests of behaviours over the progress store: a level of the save-file host alone,
// the store opened on a file of the test's bundle, and both forgotten afterwards.
#include <gtest/gtest.h>

#include "Game/Levels/ProgressStore.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Utility/SaveFileStoreHost.h"

namespace gametest
{
class StoredProgressPlayerTest : public GamePlayerTest
{
protected:
    void SetUp() override;
    void TearDown() override;
};
}  // namespace gametest
