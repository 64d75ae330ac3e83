/*
 * Sends each message through one global handler, which is never null: it starts as the standard
 * error writer and a null argument brings that back.
 */
#include "Platform/Metal/Messages.h"

#include <cstdio>

namespace mtl
{
namespace
{
void ToStandardError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

MessageHandler g_Handler = &ToStandardError;
}  // namespace

void SetMessageHandler(MessageHandler handler) { g_Handler = handler != nullptr ? handler : &ToStandardError; }

void TellMessage(const std::string& line) { g_Handler(line); }
}  // namespace mtl
