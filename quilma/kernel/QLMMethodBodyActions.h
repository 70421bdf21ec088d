#pragma once
// The method "Body" row of the property pages: the body opens in a text
// window, from the method's source file or, before any code was generated, from
// a temporary file holding the generator's text of that one method. Not
// undoable: the method's recorded positions and folder change directly.

#include "quilma/kernel/QLMPropertyStruct.h"

class QLMMethod;

// The change callback: 1, except 0 when the temporary file cannot be made and,
// after a folder change, the result of the repeated call.
int EditMethodBody(CObjectWithProperties* object, const char* text, INT_PTR number, _QLMProperties* properties);

// The temporary body file: folder + "/" + name + "_" + identifier + ".tmp",
// with "/" and NUL in the name made "_" so that the file stays in the folder.
CString MethodBodyTemporaryPath(QLMMethod* method, const CString& folder);

// Every method of the open project and of the loaded libraries whose source
// path holds the old folder gets the new one in its place.
void ReplaceMethodFolder(const CString& oldFolder, const CString& newFolder);
