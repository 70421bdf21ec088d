// Loading an analysis result into its module node (the model half of the
// browser's WM_APP handler).
#pragma once

class VxlNode;

enum AnalysisLoad : int {
    ANALYSIS_NO_FILE = 0,    // no file at the path: nothing changed
    ANALYSIS_LOADED = 1,     // the module's children are the result's records
    ANALYSIS_DAMAGED = -1    // the file could not be read: the module keeps its children
};

// Reads the result into a fresh root, merges equally named namespaces, and only
// then replaces the module's children, so a damaged file never half-loads.
AnalysisLoad LoadAnalysisResult(const char* path, VxlNode* module);
// Merges equally named sibling namespaces throughout the node's subtree.
void MergeNameSpacesBelow(VxlNode* node);
