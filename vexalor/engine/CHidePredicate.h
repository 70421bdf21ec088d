// The browser's visibility test under the application's hide options; the
// export dialog uses it too.
#pragma once

#include "browsefile/LibraryFiles.h"
#include "browsefile/vxliterator.h"

#include <array>
#include <cstddef>
#include <functional>

class CHidePredicate : public VxlNodePredicate {
public:
    enum : unsigned {
        HIDE_DECLARATIONS = 0x1,
        HIDE_LIBRARY_ENTITIES = 0x2,
        HIDE_C_ENTITIES = 0x4,
        HIDE_CPP_OPERATORS = 0x8
    };

    // `files`, when given, keeps what it learns of the entities' files for
    // the other predicates of the same walk (see VxlLibraryFiles).
    explicit CHidePredicate(unsigned hideOptions, VxlLibraryFiles* files = nullptr)
        : m_hideOptions(hideOptions), m_files(files)
    {
    }
    // `status` for a visible node, its inverse for a hidden one.
    int Test(VxlNode* node, int status) override;
    bool IsHidden(VxlNode* node) const;
    // The lowest of this predicate's option bits (0 to 3) that hides the node; -1 when none does.
    int HidingOption(VxlNode* node) const { return HidingOption(node, false); }
    // As HidingOption, for a child of a node that a predicate of the same
    // options found shown, nothing having changed since: what would hide a
    // member with its class does not, so it is not asked again.
    int HidingOptionUnderShown(VxlNode* node) const { return HidingOption(node, true); }
    unsigned Options() const { return m_hideOptions; }

    // A struct or union that is not a template.
    static bool IsCStructure(const VxlNode* node);
    // An alias outside a class that does not name a class.
    static bool IsCAlias(const VxlNode* node);
    // A method's full name that declares an operator, in any spelling.
    static bool NamesAnOperator(const char* fullName);
    // An entity of a file under an include folder of its project. The files
    // the project lists as its own modules are never library files, and a
    // namespace is a library entity only while everything in it is.
    static bool IsLibraryEntity(VxlNode* node);
    // The node's file is the file of a module of its project.
    static bool IsInOwnModuleFile(const VxlNode* node);

    // Every entity below `top` in tree order, with the option that keeps it
    // out of sight: its own, or that of the hidden entity it is in (-1 when
    // it is shown).
    static void VisitBelow(VxlNode* top, unsigned hideOptions, const std::function<void(VxlNode*, int)>& visit);
    // The entities below `top`: all of them, those shown, and those hidden by
    // each option (index 0 to 3 for the bits above); found is the sum of the
    // others, as the browser's fill counts them.
    struct EntityCounts {
        size_t found = 0;
        size_t shown = 0;
        std::array<size_t, 4> hiddenBy{};
    };
    static EntityCounts CountEntities(VxlNode* top, unsigned hideOptions);

private:
    int HidingOption(VxlNode* node, bool parentShown) const;
    bool IsLibraryEntityHere(VxlNode* node) const;

    unsigned m_hideOptions;
    VxlLibraryFiles* m_files;
};
