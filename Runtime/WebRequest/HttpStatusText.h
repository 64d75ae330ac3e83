#pragma once
// The reason phrase of an HTTP status code, for error texts.

// "unknown status" for codes without a standard phrase.
const char* GetHttpStatusText(int status);
