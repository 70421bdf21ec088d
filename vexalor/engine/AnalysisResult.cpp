// Loading an analysis result.
#include "vexalor/engine/AnalysisResult.h"

#include "browsefile/vxliterator.h"
#include "vexalor/engine/CTagPredicate.h"

#include <memory>

void MergeNameSpacesBelow(VxlNode* node)
{
    if (node == nullptr)
        return;
    CTagPredicate namespaces("nsp");
    MergeNameSpaces merge;
    VxlTreeWalker walker(node, new VxlNodeFilter(&namespaces, &merge));
    walker.Walk();
}

AnalysisLoad LoadAnalysisResult(const char* path, VxlNode* module)
{
    if (path == nullptr || module == nullptr || !VxlNode::FileExists(path))
        return ANALYSIS_NO_FILE;
    auto fresh = std::make_unique<VxlNode>();
    try {
        fresh->ReadFile(path);
        MergeNameSpacesBelow(fresh.get());
    } catch (...) {
        return ANALYSIS_DAMAGED;
    }
    while (VxlNode* old = module->GetFirstChild())
        delete module->RemoveChild(old);
    while (VxlNode* child = fresh->GetFirstChild())
        module->AppendChild(fresh->RemoveChild(child));
    return ANALYSIS_LOADED;
}
