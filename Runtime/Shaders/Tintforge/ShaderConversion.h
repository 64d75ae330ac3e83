#pragma once
// From shader text to a runtime shader: parse into the tree, then build
// subshaders, passes, render states and program variants for the installed
// graphics device, resolving fallbacks, use-passes and dependencies through
// the given lookup.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ShaderErrorList;
class SortedIntSet;

namespace Tintforge
{
class IntShader;
class Pass;
class Program;
class ShaderLookup;
class SubProgram;
class SubShader;
class ParserGrabPass;
class ParserPass;
struct ParserProgram;
struct ParserShader;
struct ParserSubProgram;
struct ParserSubShader;

// The whole conversion. Transient entries of errors are cleared first. The tree
// (when the text parsed) is handed back through outParsed for the caller. Null
// when the text does not parse, holds errors, or no subshader can run here;
// the caller then uses the error shader. lookup may be null (nothing is found).
IntShader* ParseShader(const char* text, size_t length, std::vector<int32_t>& dependencies,
                       bool useDependencyList, std::unique_ptr<ParserShader>& outParsed, ShaderErrorList& errors,
                       int rendererType, ShaderLookup* lookup);

// The parse step alone: null on a parse failure ("Parse error: ..." in errors).
std::unique_ptr<ParserShader> ParseShaderText(const char* text, size_t length, int rendererType,
                                              ShaderErrorList& errors);

IntShader* BuildIntShader(const ParserShader& parsed, std::vector<int32_t>& dependencies, bool useDependencyList,
                          ShaderErrorList& errors, ShaderLookup* lookup);
SubShader* BuildSubShader(const ParserSubShader& parsed, std::vector<int32_t>& dependencies, bool useDependencyList,
                          ShaderErrorList& errors, ShaderLookup* lookup);
Pass* BuildPass(const ParserPass& parsed, ShaderErrorList& errors, std::vector<int32_t>& subShaderPropertyIDs);
Pass* BuildGrabPass(const ParserGrabPass& parsed);
Program* BuildProgram(const ParserProgram& parsed, int programType, int gpuProgramID, ShaderErrorList& errors,
                      SortedIntSet& propertyIDs);
SubProgram* BuildSubProgram(const ParserSubProgram& parsed, ShaderErrorList& errors, SortedIntSet& propertyIDs);
// True when a subprogram with this platform text is dropped on the renderer.
bool IsSubProgramForOtherPlatform(int rendererType, const char* platformText);

// A lookup that saves and restores the current shader name, refuses names
// longer than 255 bytes and nested parses deeper than a fixed limit.
IntShader* FindReferencedIntShader(ShaderLookup* lookup, const std::string& name, std::vector<int32_t>& dependencies,
                                   bool useDependencyList);
}
