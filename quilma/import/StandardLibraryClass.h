#pragma once
// The classes of the standard library and of the compiler, which an analyser
// project's import never takes, whatever include folder reached them: the
// analyser's project lists the compiler's own folders among its include
// folders, so a folder alone cannot tell them from a library the user added.

class VxlNode;

// The class is the implementation's: it, or a class or namespace around it,
// is named "std" or with a name the language reserves for the
// implementation ("__" first, "_" and a capital letter, or "_" first at
// global scope), or its file is a header of the C library and POSIX in the
// system's include folder or lies in the standard library's or the
// compiler's own folders (a "c++" or "bits" folder, gcc's or clang's library
// folders, the C library's "sys" and "gnu" folders, the Linux kernel's
// "linux" and "asm" folders that the C library's headers include).
bool IsStandardLibraryClass(const VxlNode* node);
