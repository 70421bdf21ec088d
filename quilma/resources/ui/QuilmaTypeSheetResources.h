#pragma once
// The pages of the enumerated and subdomain type sheets (templates 110,
// 141 and 142) and the label list's popup menu (144).

class CResourceModule;

void QlmAddTypeSheetResources(CResourceModule& module);
