// Loading an analysis result into its module node (the model half of the
// browser's WM_APP handler).
#pragma once

#include <cstddef>
#include <memory>

class VxlNode;
class VxlReadWatch;

enum AnalysisLoad : int {
    ANALYSIS_NO_FILE = 0,    // no file at the path: nothing changed
    ANALYSIS_LOADED = 1,     // the module's children are the result's records
    ANALYSIS_DAMAGED = -1    // the file could not be read: the module keeps its children
};

// Reads the result into a fresh root, merges equally named namespaces, and only
// then replaces the module's children, so a damaged file never half-loads. A
// result prepared for the path (PrepareAnalysisResult) is taken instead of
// reading the file again; the children it replaces are then kept with it, for
// the worker to delete (DiscardPreparedResult) or to put back
// (RestoreReplacedChildren).
AnalysisLoad LoadAnalysisResult(const char* path, VxlNode* module);
// Merges equally named sibling namespaces throughout the node's subtree;
// returns how many nodes the subtree then holds below the node.
size_t MergeNameSpacesBelow(VxlNode* node);

// The worker's side: reads the result at the path ahead of its load, off the
// windows' thread. Returns the number of entities read (0 for a damaged file,
// which the load then reports as before). The watch sees the read's progress
// and may end it: a stopped read frees what it read and prepares nothing, so
// the module keeps its children.
size_t PrepareAnalysisResult(const char* path, VxlReadWatch* watch = nullptr);
// The same for a result the front end handed over in memory: its records
// prepared for the path as a read of its file would prepare them, or, when
// the hand-off was damaged, a damaged file. Returns the number of entities.
size_t PrepareHandedResult(const char* path, std::unique_ptr<VxlNode> records, bool damaged);
// Deletes what is left of a prepared result: the records when no load took
// them, else the children they replaced. Called by the worker after the load.
void DiscardPreparedResult(const char* path);
// Whether a load took the result prepared for the path into its module and
// kept it (not put back by RestoreReplacedChildren). Asked by the worker
// before DiscardPreparedResult.
bool PreparedResultLoaded(const char* path);
// A load stopped before it was shown: the module gets back the children the
// prepared result replaced, and the result's records go with the rest.
// False when nothing was replaced for the path.
bool RestoreReplacedChildren(const char* path, VxlNode* module);
