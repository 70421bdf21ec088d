#pragma once
// How deep an OCL constraint may nest: its tree, the parser's stack and each
// text stack stop here, and the parse fails with kOclTooDeepMessage. Nothing
// that walks a tree then recurses deeper than this.

constexpr int OclNestingLimit = 256;
constexpr const char* kOclTooDeepMessage = "expression too deeply nested";
