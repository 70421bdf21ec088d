#pragma once
// The template of the three-answer question (129): "Yes", "Yes To All" and
// "No" under a centred message.

class CResourceModule;

void QlmAddQuestionResources(CResourceModule& module);
