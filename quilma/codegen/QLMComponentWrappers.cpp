// The client wrapper of a component: one header and one source file with a
// COleDispatchDriver class per class of the component's project.

#include "quilma/codegen/CodeGenConventions.h"
#include "quilma/codegen/CodeGenSession.h"
#include "quilma/codegen/QLMComponent.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"

#include <functional>
#include <set>
#include <string>

namespace
{
// A file name that stays inside the generation folder.
bool CanWriteCodeFile(const CString& fileName)
{
    return fileName.Find('/') < 0 && fileName != ".h" && fileName != ".cpp" && fileName.Left(2) != "..";
}

// Each class of the project once by name: a second definition of a name
// could not compile.
void ForEachClass(QLMProject* project, const std::function<void(QLMClass*)>& visit)
{
    if (project == nullptr)
        return;
    std::set<std::string> written;
    QLMIdArray& ids = project->GetIdList();
    for (int i = 0; i < int(ids.GetSize()); ++i)
    {
        auto* cls = dynamic_cast<QLMClass*>(project->GetEntity(ids[i]));
        if (cls != nullptr && written.insert(cls->GetName().str()).second)
            visit(cls);
    }
}

// The wrappers hold "\n" line ends only.
CString WithoutCarriageReturns(CString text)
{
    text.Remove('\r');
    return text;
}

QLMProject* OpenProject()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetProject() : nullptr;
}
} // namespace

void QLMComponent::WriteWrapperHeader(const CString& folder, CString& log)
{
    if (m_project == nullptr)
        return;
    const CString fileName = m_project->GetName() + ".h";
    if (!CanWriteCodeFile(fileName))
        return;
    const CString path = folder + "/" + fileName;
    CodeGenScope session(OpenProject());
    CString& text = session->Create(path, this, true, true);
    text += MakeFileHeader(fileName);
    ForEachClass(m_project, [&](QLMClass* cls) {
        const CString name = cls->GetName();
        log += "Generating header for class " + name + "\r\n";
        if (!cls->GetDescription().IsEmpty())
            text += "/* " + IndentText(CommentSafe(cls->GetDescription()), 0) + " */\n";
        CString block = "class " + name + ": " + "public COleDispatchDriver" + "\n{" +
                        "\n\n\t//Constructor & Destructor:\npublic:";
        QLMMethodArray& constructors = cls->GetConstructors();
        for (int i = 0; i < int(constructors.GetSize()); ++i)
        {
            QLMMethod* constructor = constructors[i];
            block += "\n\t" + constructor->GenerateDeclaration();
            QLMParameterArray& parameters = constructor->GetParameters();
            block += parameters.GetSize() == 0 ? CString(" {}")
                                               : " : COleDispatchDriver(" + parameters[0]->GetName() + ") {}";
        }
        QLMMethodArray& methods = cls->GetMethods();
        if (methods.GetSize() > 0)
            block += "\n\n\t//Methods:";
        for (int access = 0; access < 3; ++access)
        {
            bool opened = false;
            for (int i = 0; i < int(methods.GetSize()); ++i)
            {
                if (methods[i]->GetVisibility() != access)
                    continue;
                if (!opened)
                    block += CString("\n") + GetAccessText(access) + ":";
                opened = true;
                block += "\n\t" + methods[i]->GenerateDeclaration() + ";";
            }
        }
        block += "\n};\t//class " + name + "\n\n";
        text += WithoutCarriageReturns(block);
        log += "Generating source for class " + name + "\r\n";
    });
    text += MakeFileFooter(fileName);
    session->Close(path);
}

void QLMComponent::WriteWrapperSource(const CString& folder, CString& log)
{
    if (m_project == nullptr)
        return;
    const CString fileName = m_project->GetName() + ".cpp";
    if (!CanWriteCodeFile(fileName))
        return;
    const CString path = folder + "/" + fileName;
    CodeGenScope session(OpenProject());
    CString& text = session->Create(path, this, false, false);
    text += "#include \"stdafx.h\"\n";
    text += "#include \"" + m_project->GetName() + ".h\"\n";
    text += "#ifdef _DEBUG\n#define new DEBUG_NEW\n#undef THIS_FILE\nstatic char THIS_FILE[] = __FILE__;\n#endif\n";
    ForEachClass(m_project, [&](QLMClass* cls) {
        QLMMethodArray& methods = cls->GetMethods();
        if (methods.GetSize() == 0)
            return;
        CString block = "//Methods:\n";
        for (int i = 0; i < int(methods.GetSize()); ++i)
            block += methods[i]->GenerateDefinition(log, 2);
        text += WithoutCarriageReturns(block);
    });
    session->Close(path);
}
