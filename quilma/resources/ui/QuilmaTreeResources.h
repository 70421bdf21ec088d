#pragma once
// The model tree's item pictures (the 34 bitmaps of its image list), the
// tab icons and captions of the project bar's model tree, overview and
// files pages, and the pictures of the overview's and the tree's cursors.

class CResourceModule;

void QlmAddTreeResources(CResourceModule& module);
