// The movie's completion hook: it completes a waiting operation once, releases and forgets it.
#include <gtest/gtest.h>

#include "Classes/FullScreenMovieCompletion.h"
#include "Runtime/Assets/AsyncOperation.h"

namespace
{
// Never complete by itself, so a completion seen in the test must come from the hook.
class WaitingOperation : public AsyncOperation
{
public:
    bool IsComplete() const override { return false; }
    float GetProgressFraction() const override { return 0.0f; }
};

void CountCompletion(void* count)
{
    ++*static_cast<int*>(count);
}

TEST(FullScreenMovieCompletionTest, APendingOperationCompletesOnceAndIsForgotten)
{
    // The hook's state lies outside the test object, so whatever ran before has to be reset first.
    ResetFullScreenMovieCompletion();
    EXPECT_FALSE(IsFullScreenMovieFinished());
    CompleteFullScreenMovie();
    EXPECT_TRUE(IsFullScreenMovieFinished()) << "finished with nothing waiting";

    ResetFullScreenMovieCompletion();
    int completions = 0;
    auto* operation = new WaitingOperation();
    operation->SetCompletionCallback([](Object*, void*) {}, nullptr, &completions, &CountCompletion);
    SetPendingFullScreenMovieOperation(operation);
    // One reference from creating the operation, one taken by the hook when it was set.
    EXPECT_EQ(operation->GetRetainCount(), 2);
    CompleteFullScreenMovie();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(operation->GetRetainCount(), 1) << "released by the hook";
    EXPECT_TRUE(IsFullScreenMovieFinished());
    // Forgotten: a second completion touches it no more.
    operation->SetCompletionCallback([](Object*, void*) {}, nullptr, &completions, &CountCompletion);
    CompleteFullScreenMovie();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(operation->GetRetainCount(), 1);
    // Dropping the callback runs CountCompletion as well. The count going from 1 to 2 here proves
    // that the second callback was still in place, untouched by the second completion.
    operation->DropCompletionCallback();
    EXPECT_EQ(completions, 2);
    // Gives up the reference from new, the last one left.
    operation->Release();
}
}  // namespace
