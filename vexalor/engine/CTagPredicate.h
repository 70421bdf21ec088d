// Accepts the nodes of one tag ("nsp", "cls", ...).
#pragma once

#include "browsefile/vxliterator.h"

class CTagPredicate : public VxlNodePredicate {
public:
    explicit CTagPredicate(const char* tag) : m_tag(tag) {}   // not owned
    int Test(VxlNode* node, int status) override;

private:
    const char* m_tag;
};
