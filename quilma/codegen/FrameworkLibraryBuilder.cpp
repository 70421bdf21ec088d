#include "quilma/codegen/FrameworkLibraryBuilder.h"

#include "framework/core/Collections.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <map>
#include <string>

const std::vector<std::pair<const char*, const char*>>& FrameworkLibraryBuilder::Classes()
{
    // Bases come before the classes deriving from them.
    static const std::vector<std::pair<const char*, const char*>> classes = {
        {"CObject", ""},
        {"CCmdTarget", "CObject"},
        {"CWnd", "CCmdTarget"},
        {"CWinThread", "CCmdTarget"},
        {"CWinApp", "CWinThread"},
        {"CDocument", "CCmdTarget"},
        {"CView", "CWnd"},
        {"CScrollView", "CView"},
        {"CFormView", "CScrollView"},
        {"CFrameWnd", "CWnd"},
        {"CMDIFrameWnd", "CFrameWnd"},
        {"CMDIChildWnd", "CFrameWnd"},
        {"CDialog", "CWnd"},
        {"CPropertyPage", "CDialog"},
        {"CPropertySheet", "CWnd"},
        {"CButton", "CWnd"},
        {"CEdit", "CWnd"},
        {"CStatic", "CWnd"},
        {"CComboBox", "CWnd"},
        {"CListBox", "CWnd"},
        {"CScrollBar", "CWnd"},
        {"CListCtrl", "CWnd"},
        {"CTreeCtrl", "CWnd"},
        {"CString", ""},
    };
    return classes;
}

QLMKERNELID FrameworkLibraryBuilder::Build()
{
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("MFC");
    const QLMKERNELID project = m_kernel.NewProject(arguments);
    if (project == 0)
        return 0;
    m_module = m_kernel.AddTopModule(0);
    m_kernel.GetEntity(m_module)->SetName("MFC");
    std::map<std::string, QLMKERNELID> ids;
    for (const auto& [name, base] : Classes())
    {
        const QLMKERNELID id = m_kernel.AddClass(m_module, 0, name);
        if (id == 0)
            return 0;
        ids[name] = id;
        if (*base != '\0')
            m_kernel.AddInheritance(id, ids.at(base));
    }
    return project;
}
