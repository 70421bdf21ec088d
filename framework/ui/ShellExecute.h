#pragma once
// Opening a web address in the user's browser, as the platform's shell
// execution offers it. Only the verb "open" on an absolute http or https
// address is carried out (through the desktop's URL handler, never a shell);
// anything else starts nothing and answers an error.

#include "framework/ui/UiTypes.h"

#include <functional>
#include <string>

// Error answers (any answer of 32 or less is a failure).
constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
constexpr INT_PTR SE_ERR_NOASSOC = 31;

// lpFile is the address; parameters must be empty. Answers a value above 32
// when the address was handed to the browser, SE_ERR_NOASSOC for another verb,
// parameters or a failing handler, SE_ERR_ACCESSDENIED for anything that is
// not an absolute http or https address.
HINSTANCE ShellExecute(HWND hwnd, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters, LPCTSTR lpDirectory,
                       int nShowCmd);

// Tests record the addresses instead of opening them: the seam sees each
// address that would be opened and answers whether opening succeeded. It is
// one for the process, so component libraries use the same.
void AfxSetShellExecuteSeamForTests(std::function<bool(const std::string& url)> seam);

// The desktop's own action on a folder: opens an existing absolute folder in
// the file manager (through the desktop's URL handler, never a shell). Goes
// through the same test seam, as a "file://" address. TRUE when handed over.
BOOL AfxOpenFolder(LPCTSTR lpszFolder);
