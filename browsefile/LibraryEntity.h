// Which entities of an analysis are the libraries' rather than the project's
// own: the analyser's browser hides them on request, and the modelling
// program's import leaves them out.
#pragma once

class VxlNode;

// An entity of a file under an include folder of its project, or of the
// compiler's own headers (the front end marks those). The files the project
// lists as its own modules are never library files, and a namespace is a
// library entity only while everything in it is.
bool VxlIsLibraryEntity(VxlNode* node);

// The node's file is the file of a module of its project.
bool VxlIsInOwnModuleFile(const VxlNode* node);
