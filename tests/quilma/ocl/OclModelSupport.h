#pragma once
// The fixture of the OCL checks: a current project holding the shop of
// OclModelBuilder.h, and constraints analysed as the model's members do.

#include "../kernel/KernelTestSupport.h"
#include "OclModelBuilder.h"

#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/EAExpression.h"
#include "quilma/ocl/EAFeatureCall.h"
#include "quilma/ocl/OclAnalysis.h"
#include "quilma/ocl/OclGrammar.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/TranslationContext.h"

#include <string>

class OclModelTest : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        RegisterOclMessages();
        project = MakeCurrentProject("P");
        model.Build(project);
        types = model.types;
        shop = model.module;
        order = model.order;
        item = model.item;
        total = model.total;
        reset = model.reset;
        pay = model.pay;
        colour = model.colour;
    }

    // One analysis of the text in the context of Order (or the class given).
    OclAnalysisResult Analyse(const char* text, int kind = TranslationContext::ClassInvariant,
                              QLMClass* context = nullptr, QLMMethod* method = nullptr)
    {
        OclAnalysisResult result;
        marks.clear();
        OclAnalysis::Run(text, kind, context != nullptr ? context : order, method != nullptr ? method : nullptr,
                         method, "//Header\r\n", &marks, result);
        return result;
    }

    QLMProject* project = nullptr;
    OclModel::Shop model;
    OclModel::PredefinedTypes types;
    QLMBasicModule* shop = nullptr;
    QLMSimpleClass* order = nullptr;
    QLMSimpleClass* item = nullptr;
    QLMMethod* total = nullptr;
    QLMMethod* reset = nullptr;
    QLMMethod* pay = nullptr;
    QLMEnumeratedType* colour = nullptr;
    OclMarkList marks;
};
