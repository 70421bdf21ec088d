#pragma once
// One framework class's part of "Update code from model": every text the
// model gives for the class written into its header and implementation file
// in memory first, and both files written only when every zone took its
// text. A class with a zone that is not whole keeps both files as they were.

#include "quilma/codegen/CLWAnaliser.h"

#include <vector>

// A value variable's start value: the member, its model type ("Integer")
// and the value it starts with ("-1").
struct CLWMemberStart
{
    CString member;
    CString type;
    CString value;
};

// What the update writes into one class's files.
struct CLWClassTexts
{
    CString attributes;  // the header's zone of the user's attributes
    bool hasDialog = false;
    CString members;     // the dialog data members
    CString exchange;    // the data exchange lines
    // The start value of each value variable, in the members' order; a
    // variable the data zone did not hold as a value of its type gets its
    // line in the constructor's //{{AFX_DATA_INIT zone.
    std::vector<CLWMemberStart> startValues;
    CString methods;     // the header's zone of method declarations
    CString definitions; // the implementation's zone of method definitions
    CLWClassHandlers handlers;
};

struct CLWClassUpdate
{
    // A writer that could not write: its error text and what is wrong,
    // one line for each zone or file.
    struct Failure
    {
        CString error;
        std::vector<CString> problems;
    };
    std::vector<Failure> failures;
    // What kept the files as they were: a zone, a file that could not be
    // read, or one that could not be written.
    enum class Fault
    {
        Zones,
        Reading,
        Writing
    } fault = Fault::Zones;
    // The handlers whose code is in the files now.
    std::vector<CLWHandlerRef> handlersWritten;
    // The note on the handlers whose entries were taken out; empty when none was.
    CString removedReport;
    // What the user should know of a written update (value variables left
    // without a start value), one line each.
    std::vector<CString> notes;
    bool Written() const { return failures.empty(); }
};

CLWClassUpdate CLWUpdateClassFiles(const CString& folder, const CLWClassFiles& files, const CLWClassTexts& texts);
