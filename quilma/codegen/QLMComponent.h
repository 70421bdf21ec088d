#pragma once
// A COM component of the open project: its file, its two conversion tables,
// and the project built from its type library, which the wrapper writers use.

#include "quilma/kernel/QLMProjectEntity.h"

#include <memory>
#include <vector>

class CReturnTypes;
class CTypeInfoItem;
class QLMBasicModule;
class QLMClass;
class QLMMethod;
class QLMProject;
class QLMStandardType;

class QLMComponent : public QLMProjectEntity
{
    DECLARE_SERIAL(QLMComponent)
public:
    explicit QLMComponent(const CString& name = CString(), const CString& description = CString(),
                          QLMProjectEntity* owner = nullptr);
    ~QLMComponent() override;

    void Serialize(CArchive& ar) override;
    CString GetClassName() override;
    BOOL IsA(const CString& className) override;

    // Builds the project of the component's type library and keeps it. Null
    // (after a message box naming the file) when the library cannot be read.
    QLMProject* Import();
    // The wrapper header and source of the component, under the folder.
    void WriteWrapperHeader(const CString& folder, CString& log);
    void WriteWrapperSource(const CString& folder, CString& log);

    const CString& GetFilePath() const { return m_filePath; }
    QLMProject* GetProject() const { return m_project; }
    CReturnTypes* GetParamTypes() const { return m_paramTypes.get(); }
    CReturnTypes* GetReturnTypes() const { return m_returnTypes.get(); }

    // The folder the two tables are read from (the program's data folder).
    static void SetDataFolder(const CString& folder);
    static CString GetDataFolder();

private:
    friend class ComponentWalk;
    // A type made for a member; the component frees it, as no member owns its type.
    QLMStandardType* MakeType(const CString& name, QLMProjectEntity* owner);

    CString m_filePath;
    QLMProject* m_project = nullptr;
    std::unique_ptr<CReturnTypes> m_paramTypes;
    std::unique_ptr<CReturnTypes> m_returnTypes;
    std::vector<QLMStandardType*> m_types;
};
