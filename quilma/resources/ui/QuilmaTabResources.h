#pragma once
// The tab control's keys (accelerators 273), the properties page's tab
// icon (278) and caption (string 500).

class CResourceModule;

void QlmAddTabResources(CResourceModule& module);
