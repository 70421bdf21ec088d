#pragma once
// Files dropped on a window: a window that accepts them gets WM_DROPFILES
// with a drop handle listing the local paths.

#include "framework/ui/UiTypes.h"

#include <string>
#include <vector>

struct HDROP__;
using HDROP = HDROP__*;
constexpr UINT WM_DROPFILES = 0x0233;

// The number of files (iFile 0xFFFFFFFF), or the length of file iFile copied
// (terminated) into the buffer when there is one.
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPTSTR lpszFile, UINT cch);
BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt);
void DragFinish(HDROP hDrop);
// Sends WM_DROPFILES for the paths as if they were dropped at the client point
// (tests, and the drop-target side of the window layer).
LRESULT AfxSendDropFiles(HWND hWnd, const std::vector<std::string>& paths, POINT point);
