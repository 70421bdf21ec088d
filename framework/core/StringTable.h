#pragma once
// The process-wide table of string resources. Each program and library fills
// it at start-up from its own resource tables; CString::LoadString reads it.

#include "framework/core/CString.h"
#include "framework/core/WinTypes.h"

#include <cstddef>
#include <string>

struct StringResource
{
    UINT id;
    const char* text;
};

// Adds the entries (the texts are copied). An id registered again takes the newer text.
void AfxRegisterStringTable(const StringResource* entries, std::size_t count);
template <std::size_t N> void AfxRegisterStringTable(const StringResource (&entries)[N])
{
    AfxRegisterStringTable(entries, N);
}

// Answers whether the id has a text, and copies it.
bool AfxLookupStringResource(UINT id, std::string& text);
// The platform's form: copies at most maxLength-1 bytes and a terminating 0,
// and answers the number of bytes copied (0 for an unknown id).
int AfxLoadString(UINT id, char* buffer, UINT maxLength);
// Empties the table (tests).
void AfxResetStringTable();
