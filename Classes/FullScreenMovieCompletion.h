#pragma once
// The engine's side of a full-screen movie's end: a finished flag and at most one asynchronous
// operation waiting for it. Nothing in the program waits on a movie yet; the hook is kept for the
// script call that would. Main thread.

class AsyncOperation;

// The finished flag is set; a pending operation completes (its callback runs once), is released
// and forgotten.
void CompleteFullScreenMovie();
// The operation waits for the movie's end (retained); one already waiting is released first.
// Null forgets any.
void SetPendingFullScreenMovieOperation(AsyncOperation* operation);
bool IsFullScreenMovieFinished();
// Not finished, nothing pending (a new movie).
void ResetFullScreenMovieCompletion();
