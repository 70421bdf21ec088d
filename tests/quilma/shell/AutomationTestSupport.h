#pragma once
// The automation tests' fixture: the application started, "Quilma.Application"
// created as an in-process client creates it, and calls by member name.

#include "AppTestSupport.h"

#include "framework/com/Dispatch.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "quilma/diagrams/ui/CGraficView.h"

#include <string>
#include <vector>

class Automation : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_EQ(CoCreateInstanceFromProgID("Quilma.Application", IID_IDispatch,
                                             reinterpret_cast<void**>(&application)),
                  S_OK);
    }
    void TearDown() override
    {
        application.Release();
        AppTest::TearDown();
    }
    // A property or method answering an object; the result code goes to hr.
    CComPtr<IDispatch> Object(IDispatch* on, const char* member, WORD flags = DISPATCH_PROPERTYGET,
                              std::vector<VARIANT> args = {})
    {
        VARIANT result;
        hr = AfxInvokeByName(on, member, flags, std::move(args), &result);
        CComPtr<IDispatch> object;
        if (SUCCEEDED(hr) && result.vt == VT_DISPATCH)
            object = result.pdispVal;
        return object;
    }
    LONG Number(IDispatch* on, const char* member, WORD flags = DISPATCH_PROPERTYGET, std::vector<VARIANT> args = {})
    {
        VARIANT result;
        hr = AfxInvokeByName(on, member, flags, std::move(args), &result);
        return SUCCEEDED(hr) ? result.lVal : -999;
    }
    static CGraficView* ViewOf(CDocument* document)
    {
        POSITION pos = document->GetFirstViewPosition();
        return dynamic_cast<CGraficView*>(document->GetNextView(pos));
    }
    // A class diagram of a new module, activated as the user activates it.
    CGraficDoc* OpenActiveClassDiagram()
    {
        const QLMKERNELID module = Kernel().AddTopModule(0);
        CGraficDoc* classes = app->OpenClassDiagramOf(module);
        if (classes != nullptr)
        {
            dynamic_cast<CMDIChildWnd*>(ViewOf(classes)->GetParentFrame())->MDIActivate();
            AfxPumpMessages();
        }
        return classes;
    }

    std::string Text(IDispatch* on, const char* member)
    {
        VARIANT result;
        hr = AfxInvokeByName(on, member, DISPATCH_PROPERTYGET, {}, &result);
        return SUCCEEDED(hr) ? result.bstrVal : "<failed>";
    }
    // An item of a list by position.
    CComPtr<IDispatch> Item(IDispatch* list, LONG index)
    {
        return Object(list, "Item", DISPATCH_METHOD, {VARIANT(index)});
    }
    // The item of a list whose "Name" reads so.
    CComPtr<IDispatch> Named(IDispatch* list, const std::string& name)
    {
        const LONG count = Number(list, "Count");
        for (LONG i = 0; i < count; ++i)
            if (CComPtr<IDispatch> item = Item(list, i); item.p() != nullptr && Text(item, "Name") == name)
                return item;
        return CComPtr<IDispatch>();
    }

    CComPtr<IDispatch> application;
    HRESULT hr = S_OK;
};

