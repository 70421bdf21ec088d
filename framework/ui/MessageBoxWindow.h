#pragma once
// The window of a message box the user answers: the text, the caption as
// its title, the icon and buttons of its type, over its owner (the main
// window without one), and at least as wide as its title needs.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <QMessageBox>

#include <memory>
#include <vector>

class CWnd;

struct MessageBoxButton
{
    QMessageBox::StandardButton qt;
    int id; // IDOK, IDCANCEL ...
};

// The buttons of a type (MB_OK, MB_YESNO ...) in their order, and which one is the default.
std::vector<MessageBoxButton> AfxMessageBoxButtons(UINT nType);
std::size_t AfxMessageBoxDefault(UINT nType);

std::unique_ptr<QMessageBox> AfxMakeMessageBox(CWnd* pOwner, const CString& text, const CString& caption, UINT nType);
