#pragma once
// Where a method's body lies in the text of its generated source. A place
// recorded in the method belongs to the text it was recorded in: the file may
// have been written again since (the method absent from that generation, its
// class renamed, another body saved, the file edited outside), so the body is
// taken where the method's own definition stands in the text: its comment
// and signature as the generator writes them now, then the marker line that
// opens the body; the body runs to the brace that closes that definition.

#include <string>

class QLMMethod;

// Whether the method's place is one code generation recorded and can be
// checked this way (not a body read from the user's own sources nor a
// library's, and with a code generator to write the head).
bool IsCheckedBodyPlace(QLMMethod* method);

// The body's start and end in the text. FALSE when the text holds no such
// definition with a closing brace: the method is not in it (start and end
// stay as they were).
bool FindBodyPlace(QLMMethod* method, const std::string& text, int& start, int& end);
