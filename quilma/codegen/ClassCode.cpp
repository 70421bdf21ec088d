/*
 * Turns one model class into C++ text: its declaration goes into the header of the owning module,
 * its definitions into a .cpp file or, for a template class, into that same header. Generate
 * drives the work on texts the session hands out, while MakeSection builds the declaration by
 * itself. Declarations and definitions are made separately, so both must follow the same rules
 * about the test build and about classes of the basic and collection modules. Offsets into the
 * growing texts are recorded on the way, which makes the order of appending matter.
 */
#include "quilma/codegen/ClassCode.h"

#include "framework/core/Assert.h"
#include "quilma/codegen/ClassChecks.h"
#include "quilma/codegen/CodeGenConventions.h"
#include "quilma/codegen/CodeGenModel.h"
#include "quilma/codegen/CodeGenPorts.h"
#include "quilma/codegen/CodeGenSession.h"
#include "quilma/codegen/ForeignClasses.h"
#include "quilma/codegen/MemberCode.h"
#include "quilma/codegen/OclSupportCode.h"
#include "quilma/codegen/RoleCode.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"

#include <vector>

using namespace CodeGenModel;

namespace
{
bool IsTestBuild()
{
    // Build kind 0 is the test build. Without a kernel the answer is also true, so the test
    // members are then generated.
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel != nullptr)
        kernel->NoteOptionsUsed();
    return kernel == nullptr || kernel->GetBuildKind() == 0;
}

bool IsMfcProject()
{
    // Without a kernel the answer is false, and the source gets no MFC lines.
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel != nullptr)
        kernel->NoteOptionsUsed();
    return kernel != nullptr && kernel->IsMfcProject() != 0;
}

// Indexed by the access loops below, so the order must follow the numbers MemberAccess returns: 0,
// 1, 2.
const char* const kAccessHeadings[] = {"\npublic:", "\nprotected:", "\nprivate:"};

void AppendHead(CString& text, QLMClass* cls)
{
    // The defaults of value arguments stand in the forward declaration only
    // (C++ refuses them twice).
    if (cls->IsA("QLMTemplateClass"))
        text += "template <" + GetFormalArgumentsText(cls, false) + "> class " + cls->GetName();
    else
        text += "class " + cls->GetName();
    CArray<QLMRelation*, QLMRelation*> inheritances;
    GetInheritances(cls, inheritances);
    CString bases;
    // Each base adds a trailing ", ", which the Left call below cuts off: bases A and B collect
    // "public A, public B, " and end as ": public A, public B".
    for (int i = 0; i < int(inheritances.GetSize()); ++i)
        bases += "public " + GetBaseText(inheritances[i], true) + ", ";
    if (!bases.IsEmpty())
        text += ": " + bases.Left(bases.GetLength() - 2);
    text += "\n{";
}

void AppendAttributes(CString& text, QLMClass* cls)
{
    QLMAttributeArray& attributes = cls->GetAttributes();
    if (attributes.GetSize() == 0)
        return;
    text += "\n\n\t// Attributes:";
    // One pass per access groups the attributes by section and keeps the model's order within
    // each. A heading is written only with the first attribute of its access, so an access without
    // attributes leaves no empty section.
    for (int access = 0; access <= 2; ++access)
    {
        bool first = true;
        for (int i = 0; i < int(attributes.GetSize()); ++i)
        {
            QLMAttribute* attribute = attributes[i];
            if (MemberAccess(attribute) != access)
                continue;
            if (first)
                text += kAccessHeadings[access];
            first = false;
            // A derived attribute ends in a line break in place of the semicolon, so the text
            // MemberCode returns for it has to stand without one.
            text += "\n" + MemberCode::AttributeDeclaration(attribute) + (attribute->IsDerived() ? "\n" : ";");
        }
    }
}

void AppendMethods(CString& text, QLMClass* cls)
{
    QLMMethodArray& methods = cls->GetMethods();
    if (methods.GetSize() == 0)
        return;
    text += "\n\n\t//Methods:";
    // Grouped by access in the same way as the attributes.
    for (int access = 0; access <= 2; ++access)
    {
        bool first = true;
        for (int i = 0; i < int(methods.GetSize()); ++i)
        {
            if (MemberAccess(methods[i]) != access)
                continue;
            if (first)
                text += kAccessHeadings[access];
            first = false;
            text += "\n\t" + MemberCode::MethodDeclaration(methods[i]) + ";";
        }
    }
}

// The protected `_internal` declarations of the non-const methods.
CString MakeInternalDeclarations(QLMClass* cls)
{
    CString text;
    // The same test keeps AppendDefinitions from writing the mode 1 definitions of these classes;
    // the two must change together.
    if (IsInBasicOrCollectionTypes(cls))
        return text;
    QLMMethodArray& methods = cls->GetMethods();
    for (int i = 0; i < int(methods.GetSize()); ++i)
    {
        // Const methods are skipped here because AppendDefinitions gives them a single definition
        // even in a test build.
        if (methods[i]->IsConst())
            continue;
        const CString declaration =
            MemberCode::MethodDeclaration(methods[i], MemberCode::InternalName(methods[i]->GetName())) + ";";
        // The heading comes with the first declaration, so a class with const methods only gets no
        // protected section here.
        if (text.IsEmpty())
            text = "\n\nprotected:";
        text += "\n\t" + declaration;
    }
    return text;
}

CString MakeComparisonOperators(const CString& name)
{
    // Opens a public section again, because MakeInternalDeclarations may have left the class text
    // in a protected one.
    return "\npublic:" + ("\n\tbool operator<( const " + name + "& _another) const\n") +
           "\t{\n\t\treturn ( memcmp( (void*) this, (void*) &_another, sizeof( " + name + ")) <0);\n\t}\n" +
           "\n\tbool operator==( const " + name + "& _another) const\n" +
           "\t{\n\t\treturn ( memcmp( (void*) this, (void*) &_another, sizeof( " + name + ")) ==0);\n\t}\n" + "\n";
}

// Sets the generated-file offset for the definition appended next.
void AppendDefinition(CString& text, const CString& file, QLMMethod* method, int mode)
{
    // The definition will start after the text already in the file and the text still waiting to
    // be added: 1000 bytes in the file and 200 waiting give offset 1200. This has to be set before
    // MethodDefinition runs, as the offset describes the definition being built.
    SetGeneratedFileOffset(file.GetLength() + GetCrLfLength(text));
    text += MemberCode::MethodDefinition(method, mode);
}

void AppendDefinitions(CString& text, const CString& file, QLMClass* cls, bool testBuild)
{
    const int constructorMode = testBuild ? 0 : 2;
    const bool standardClass = IsInBasicOrCollectionTypes(cls);
    text += "// Constructor & Destructor:\n";
    QLMMethodArray& constructors = cls->GetConstructors();
    for (int i = 0; i < int(constructors.GetSize()); ++i)
        AppendDefinition(text, file, constructors[i], constructorMode);
    // (The relations' hook after the constructors writes nothing in this system.)
    if (cls->GetDestructor() != nullptr)
        AppendDefinition(text, file, cls->GetDestructor(), constructorMode);
    QLMMethodArray& methods = cls->GetMethods();
    if (methods.GetSize() == 0)
        return;
    text += "//Methods:\n";
    for (int i = 0; i < int(methods.GetSize()); ++i)
    {
        QLMMethod* method = methods[i];
        // Outside a test build each method is defined once, in mode 2. In a test build only const
        // methods are; the others get mode 0 and, outside the basic and collection modules, mode 1
        // as well. One const and two non-const methods thus make five definitions in a test build
        // and three otherwise.
        if (!testBuild || method->IsConst())
            AppendDefinition(text, file, method, 2);
        else
        {
            AppendDefinition(text, file, method, 0);
            if (!standardClass)
                AppendDefinition(text, file, method, 1);
        }
    }
}
} // namespace

namespace ClassCode
{
CString MakeSection(QLMClass* cls)
{
    const bool testBuild = IsTestBuild();
    CString text;
    AppendHead(text, cls);
    QLMRelationArray& relations = cls->GetRelations();
    // These follow the opening brace directly, ahead of any access heading; C++ gives friend
    // declarations the same meaning in every section.
    for (int i = 0; i < int(relations.GetSize()); ++i)
        relations[i]->AppendFriendDeclaration(text, cls);
    AppendAttributes(text, cls);
    // The access is stated again because the attributes may have ended in a private section.
    // Constructors and destructor are listed here without asking MemberAccess.
    text += "\n\n\t//Constructor & Destructor:\npublic:";
    QLMMethodArray& constructors = cls->GetConstructors();
    for (int i = 0; i < int(constructors.GetSize()); ++i)
        text += "\n\t" + MemberCode::MethodDeclaration(constructors[i]) + ";";
    if (cls->GetDestructor() != nullptr)
        text += "\n\t" + MemberCode::MethodDeclaration(cls->GetDestructor()) + ";";
    // (The relations' hook after the destructor writes nothing in this system.)
    AppendMethods(text, cls);
    RoleCode::AppendAssociationObjects(text, cls);
    RoleCode::AppendRoleMembers(text, cls);
    text += "\n";
    // Generate adds the matching OCL implementation and the extra definitions under the same
    // condition. A declaration dropped here would leave those definitions without one.
    if (testBuild)
    {
        OclSupportCode::MakeOclInterfaceDeclarations(text, cls);
        text += MakeInternalDeclarations(cls);
        text += MakeComparisonOperators(cls->GetName());
    }
    text += "\n};\t//class " + cls->GetName() + "\n\n" + "\n";
    return text;
}

void Generate(QLMClass* cls, const CString& folder, CString& log)
{
    const CString name = cls->GetName();
    // These four names are left out before a session is begun, so nothing is logged or opened for
    // them.
    if (name == "Set" || name == "Bag" || name == "Collection" || name == "Sequence")
        return;
    CodeGenScope session(cls);
    auto* module = dynamic_cast<QLMModule*>(cls->GetOwner());
    // Both names end up in file names and in the generated C++ text. The null test has to come
    // before the module's name is read.
    if (!IsCppIdentifier(name) || module == nullptr || !IsCppIdentifier(module->GetName()))
    {
        session->ReportError(log, "Class \"" + name + "\" is not generated: its name is no C++ identifier");
        return;
    }
    // The checks the class's code holds name the model as it is now.
    const ClassChecks checks(cls, log);
    log += "Generating header for class " + name + "\r\n";
    const bool testBuild = IsTestBuild();
    const CString headerName = module->GetName() + ".h";
    const CString headerPath = folder + "/" + headerName;
    cls->SetHeaderFileName(headerPath);
    CString* header = session->Open(headerPath);
    if (header == nullptr)
    {
        session->ReportOpenFailure(headerName);
        return;
    }
    *header += "\n\n" + CString(std::string(64, '/')) + "\n" + "//Class - " + name + "\n";
    if (!cls->GetDescription().IsEmpty())
        *header += "/* " + IndentText(CommentSafe(cls->GetDescription()), 0) + " */\n";
    // Taken after the banner and the description but before the section is added, so the offset
    // points at the first character of the class head.
    cls->SetHeaderOffset(header->GetLength());
    *header += MakeSection(cls);

    log += "Generating source for class " + name + "\r\n";
    const bool isTemplate = cls->IsA("QLMTemplateClass") != FALSE;
    CString sourcePath = headerPath;
    CString sourceName;
    // For a template class source stays an alias of header, and everything meant for the source is
    // appended after the class section. Its text starts empty, as the banner and includes are for
    // a separate .cpp only.
    CString* source = header;
    CString text;
    if (!isTemplate)
    {
        sourceName = name + ".cpp";
        sourcePath = folder + "/" + sourceName;
        source = &session->Create(sourcePath, cls, false, true);
        text = MakeFileHeader(sourceName);
        // With MSVC precompiled headers, whatever stands before this include is ignored, so it has
        // to precede the other includes.
        if (IsMfcProject())
            text += "\n#include <stdafx.h>\n";
        text += "#include \"" + headerName + "\"\n";
        // The other modules' classes that roles and bodies use whole.
        for (QLMModule* named : ForeignClasses::ModulesNamedByClass(cls))
            text += "#include \"" + GetIncludePath(module, named) + "\"\n";
        // Placed after the includes so that the macro for new cannot reach into the included
        // headers.
        if (IsMfcProject())
            text += "\n#ifdef _DEBUG_NOPE\n#define new DEBUG_NEW\n#undef THIS_FILE\nstatic char THIS_FILE[] = "
                    "__FILE__;\n#endif\n\n";
    }
    cls->SetSourceFileName(sourcePath);
    // The text already holds the banner and includes, so they count in the offsets. The source
    // must not grow until this text is added to it, or the offsets set for the definitions would
    // be wrong.
    AppendDefinitions(text, *source, cls, testBuild);
    *source += text;
    if (testBuild)
        *source += OclSupportCode::MakeOclImplementation(cls);

    text = "\n\n//Relations\n";
    QLMRelationArray& relations = cls->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        // Only associations can be left out here, namely those with an alternative path; any other
        // relation writes its role code.
        auto* association = dynamic_cast<QLMAssociation*>(relations[i]);
        if (association == nullptr || !RoleCode::HasAlternativePath(association))
            relations[i]->AppendRoleCode(text, cls);
    }
    RoleCode::AppendAssociationObjectImplementations(text, cls);
    *source += text;
    // A template class shares the module header, so no footer is written for it, and closing
    // sourcePath as well would close the same path twice.
    if (!isTemplate)
    {
        *source += MakeFileFooter(sourceName);
        session->Close(sourcePath);
    }
    session->Close(headerPath);
}
} // namespace ClassCode
