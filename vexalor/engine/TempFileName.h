// Temporary files of an analysis: unique names in the user's temporary folder.
#pragma once

#include <string>

// The temporary folder: $TMPDIR, else /tmp; looked up once per process.
std::string AnalysisTempFolder();
// Points the temporary folder elsewhere (tests); an empty path looks it up again.
void SetAnalysisTempFolder(const std::string& folder);
// Creates a new empty file "<folder>/<prefix>XXXXXX" of the user's only and
// returns its path; empty when none can be created.
std::string MakeTempFileName(const char* prefix);
