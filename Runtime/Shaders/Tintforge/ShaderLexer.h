#pragma once
// The scanner of the shader language: one process-wide instance, used by one
// parse at a time on the main thread. Token strings come from the parse's
// temporary string allocator and are handed back with FreeTokenString.

#include <cstddef>
#include <cstdint>

class ShaderErrorList;
class StackAllocator;

namespace Tintforge
{
// The semantic value of a token: one 64-bit slot.
union TokenValue
{
    int32_t integer;
    float number;
    char* string;
    void* pointer;
};

// Copies the text (two NUL bytes appended), line 1, initial condition.
void BeginScan(const char* text, size_t length);
// The next token code, 0 at the end of the text or after an error that ended the stream.
int NextToken(TokenValue& value);
void EndScan();
int GetLexerLine();

// Where parse messages go and where token strings live during one parse.
void SetParseErrorList(ShaderErrorList* errors);
ShaderErrorList* GetParseErrorList();
void SetTokenStringAllocator(StackAllocator* allocator);
char* NewTokenString(const char* text, size_t length);
void FreeTokenString(char* text);

// Adds "Parse error: <message>" as an error on the current line.
void ReportParseError(const char* message);
}
