/*
 * Holds one reference to the waiting operation, taken when it is set and given back when it
 * completes, is replaced or is reset.
 */
#include "Classes/FullScreenMovieCompletion.h"

#include "Runtime/Assets/AsyncOperation.h"

namespace
{
bool g_Finished = false;
AsyncOperation* g_Pending = nullptr;
}  // namespace

void CompleteFullScreenMovie()
{
    g_Finished = true;
    AsyncOperation* operation = g_Pending;
    if (operation == nullptr)
        return;
    // Forgotten first: the callback may wait on a new movie.
    g_Pending = nullptr;
    operation->InvokeCompletionCallback();
    operation->Release();
}

void SetPendingFullScreenMovieOperation(AsyncOperation* operation)
{
    // Retained before the old one is released, so setting the operation that is already pending
    // cannot drop its last reference.
    if (operation != nullptr)
        operation->Retain();
    if (g_Pending != nullptr)
        g_Pending->Release();
    g_Pending = operation;
}

bool IsFullScreenMovieFinished()
{
    return g_Finished;
}

void ResetFullScreenMovieCompletion()
{
    g_Finished = false;
    SetPendingFullScreenMovieOperation(nullptr);
}
