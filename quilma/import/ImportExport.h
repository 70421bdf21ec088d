#pragma once
// The Petal import: the reader of Petal files (the lexer Stream and the parse
// nodes Ptl*, nested here) and the converter of their tree into the open
// project. The converter works in two passes: the first makes the modules,
// diagrams and classes of the category tree and collects every class-like
// object; the second fills them in once every class exists, so references
// resolve whatever their order in the file.

#include "framework/core/CString.h"
#include "quilma/kernel/QLMKernelId.h"

class CFile;

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class IImportWindows;
class QLMKernelInterface;
class QLMProjectEntity;

class ImportExport
{
public:
    class Stream;
    class Ptl;
    class PtlData;
    class PtlNumeric;
    class PtlInt;
    class PtlReal;
    class PtlString;
    class PtlReference;
    class PtlBool;
    class PtlIdentifier;
    class PtlObject;
    class PtlValue;
    class PtlList;
    class PtlSequence;
    class PtlAttribute;
    class PtlFile;

    // Forms nested deeper than this end the read, as the end of input does.
    static constexpr int kMaxDepth = 256;

    // A class-like object of the first pass and the basic module it goes to.
    struct ClassIntermediarInformation
    {
        PtlObject* object = nullptr;
        QLMKERNELID module = 0;
    };

    // The windows may be null: no messages, progress or diagrams then.
    ImportExport(QLMKernelInterface* kernel, IImportWindows* windows);
    virtual ~ImportExport();
    ImportExport(const ImportExport&) = delete;
    ImportExport& operator=(const ImportExport&) = delete;

    // Reads the file and converts its model into the open project.
    void Import(const CString& path);
    // The file's forms: read plainly, and when its parentheses do not
    // balance, read again closing by indentation the forms whose ")" is
    // missing; failure says where the reading kept fell short, or is empty.
    static std::unique_ptr<PtlFile> ReadTree(CFile& file, const std::function<void(int)>& progress,
                                             CString& failure);
    // The root category of the first "Design" object, or null.
    static PtlData* FindModel(PtlFile* file);
    // Pass 1 on the root category, then pass 2 on what it collected.
    // The classes' progress, 0 to 100, goes to progress when given.
    void Convert(PtlData* model, QLMKERNELID rootModule, const std::function<void(int)>& progress = {});
    void ConvertCategory(PtlData* category, QLMKERNELID parent);
    void ConvertClass(PtlData* node, QLMKERNELID owner);
    // The entity a "::"-separated name leads to from the project down, a
    // missing level tried once more through "QlmAutogenModule"; 0 for none.
    QLMKERNELID ResolveQualifiedName(const CString& name);

    static CString SanitizeName(const CString& text);
    // The entity a supplier text names: resolved sanitised; a class whose
    // name holds letters beyond ASCII (taken as written, not sanitised) is
    // found with those letters kept.
    QLMKERNELID ResolveReference(const CString& supplier);
    static bool IsStandardType(const CString& name);
    static CString MapStandardType(const CString& name);
    static bool IsMultiple(const CString& multiplicity);
    // A text the multiplicity grammar does not accept counts as single.
    static bool IsSingleMultiplicity(const CString& multiplicity);

    const std::vector<ClassIntermediarInformation>& GetClasses() const { return m_classes; }

private:
    // The children of one entity, by name: the first child of each name that
    // holds no ":", and in order those whose names hold ":" or are empty.
    struct ChildIndex
    {
        int count = -1;
        std::unordered_map<std::string, std::pair<int, QLMKERNELID>> first;
        std::vector<std::pair<int, QLMKERNELID>> unusual;
    };
    ChildIndex& IndexOf(QLMProjectEntity* entity);
    // The first child (in the entity's order) whose candidate matches the
    // name after the prefix; 0 for none.
    QLMKERNELID MatchChild(QLMProjectEntity* entity, const CString& prefix, const CString& name);

    // Names in the output window, with its line in the file, an element
    // that the import leaves out, and why.
    void LeftOut(const Ptl* node, const CString& what, const CString& why);
    // The elements of other views of the model than the logical one.
    void NameOtherViews(PtlObject* design);
    // The elements of a class that the conversion does not take.
    void NameClassLeftovers(PtlObject* object, const CString& className);
    // The placed diagrams of a category, which the import draws anew.
    void NameCategoryDiagrams(PtlObject* category, const CString& categoryName);

    void ConvertClassObject(PtlObject* object, bool parameterized);
    void ConvertFormalArguments(PtlObject* object, QLMKERNELID cls);
    void ConvertInstantiation(PtlObject* object, QLMKERNELID module);
    void ConvertGeneralisation(PtlObject* object, QLMKERNELID owner);
    void ConvertAttribute(PtlObject* object, QLMKERNELID owner);
    void ConvertOperation(PtlObject* object, QLMKERNELID owner);
    void ConvertAssociation(PtlObject* object);
    void DeleteSurplusConstructor(QLMKERNELID cls);

    QLMKernelInterface* m_kernel;
    IImportWindows* m_windows;
    // The name of the file read, for what is left out.
    CString m_fileName;
    // The constructors made from the file's operations, with their lines: a
    // surplus one deleted is named.
    std::unordered_map<QLMKERNELID, const Ptl*> m_constructors;
    std::vector<ClassIntermediarInformation> m_classes;
    std::unordered_map<QLMKERNELID, ChildIndex> m_children;
};

// The command's entry: converts the Petal file into the facade's open
// project when the format code is 1, with the installed import windows.
void ImportPetalFile(QLMKernelInterface* kernel, const CString& path, int format);
