/*
 * Puts the shell's messages, profile names, file filter and document template strings into the
 * process-wide string table, so that other code can load them by id. It is one table handed over
 * in one call, which has to run before the first of these ids is loaded.
 */
#include "quilma/shell/ShellStrings.h"

#include "framework/core/StringTable.h"
#include "quilma/resources/QuilmaCommands.h"

void QLMRegisterShellStrings()
{
    // The template strings hold seven fields separated by line breaks, in the order the framework
    // reads them: window title, document name, name for a new file, filter text, filter extension,
    // registered type id and registered type name. For IDR_MODULE_DIAGRAM the title is empty, the
    // document name is "Module" and the extension ".dmo". The leading line break stands for the
    // empty title; dropping it would shift the other fields by one. The project filter uses bars
    // instead, pairing a text with its pattern and closing with two bars.
    static const StringResource strings[] = {
        {IDS_CANNOT_CREATE_DIRECTORY, "Cannot create directory %s.\nPlease make sure that the disk is not full and\n"
                                      "you are have the appropriate permission."},
        {IDS_SAVE_PROJECT_CHANGES, "Do you want to save the changes you made\nin project %s?"},
        {IDS_CANNOT_READ_PROJECT, "Could not open project file for reading.\nPlease make sure the file exists and\n"
                                  "you have the required rights."},
        {IDS_CANNOT_WRITE_PROJECT, "Quilma could not write project %s.\nPlease make sure there is space available on "
                                   "device and\nyou have the required permission."},
        {IDS_CANNOT_LOAD_PREDEFINED_TYPES,
         "Cannot load UML predefined types.\nPlease insert the project directory in "
         "Tools->Options->Directories->UML predefined types\nAlso, make sure that the parent of "
         "UMLPredefinedType directory is listed in Tools->Options->Directories->Library Files"},
        {IDS_PREDEFINED_TYPES_FILE, "UMLPredefinedTypes.prj"},
        {IDS_PROJECT_FILTER, "Project files (*.prj) |*.prj|All Files (*.*) |*.*||"},
        {IDS_DIRECTORIES_SECTION, "Directories"},
        {IDS_LIBRARY_FILES, "Library files"},
        {IDS_UML_PREDEFINED_TYPES, "UML predefined types"},
        {IDS_MESSAGE_HANDLERS_DATABASE, "VC++ message handlers database"},
        {IDS_DESIGN_PATTERNS, "Design Patterns"},
        {IDS_FAILED_EMPTY_DOCUMENT, "Failed to create empty document."},
        // The document strings of the templates, by the templates' resource ids.
        {IDR_MODULE_DIAGRAM, "\nModule\nModule Document\nModule (*.dmo)\n.dmo\nModule.Document\nModule Document"},
        {IDR_CLASS_DIAGRAM, "\nClass\nClass Document\nClass Files (*.der)\n.der\nClass.Document\nClass Document"},
        {IDR_STATE_DIAGRAM, "\nState\nState Document\nStates Files (*.dst)\n.dst\nState.Document\nState Document"},
        {IDR_OBJECT_DIAGRAM, "\nObject\nObject Document\nObject (*.dob)\n.dob\nObject.Document\nObject Document"},
        {IDR_TEXT_CPP, "\nSource File\nSource File Document\nSource Files (*.cpp)\n.cpp\nSourceFile.Document\n"
                       "Source File Document"},
        {IDR_TEXT_C, "\nSource File\nSource File Document\nSource Files (*.c)\n.c\nSourceFile.Document\n"
                     "Source File Document"},
        {IDR_TEXT_H, "\nHeader File\nHeader File Document\nHeader Files (*.h)\n.h\nHeaderFile.Document\n"
                     "Header File Document"},
        {IDR_TEXT_INL, "\nInline File\nInline File Document\nInliner Files (*.inl)\n.inl\nHeaderFile.Document\n"
                       "Inline File Document"},
        {IDR_TEXT_TMP, "\nSource File\nSource File Document\nSource Files (*.tmp)\n.tmp\nSourceFile.Document\n"
                       "Source File Document"},
        {IDR_USECASE_DIAGRAM, "\nUseCase\nUse Case Document\nUse Case Files (*.duc)\n.duc\nUseCase.Document\n"
                              "Use Case Diagram"},
    };
    // The array is static, so its entries still exist after this function returns.
    AfxRegisterStringTable(strings);
}
