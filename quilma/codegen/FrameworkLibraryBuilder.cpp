/*
 * Turns a list of class names and their bases into a kernel project with one module of classes
 * linked by inheritance. ReadClassList checks the text and yields the pairs, with a base standing
 * before what derives from it. Build needs that order, because it looks a base up among the
 * identifiers it has collected so far.
 */
#include "quilma/codegen/FrameworkLibraryBuilder.h"

#include "framework/core/Collections.h"
#include "quilma/codegen/CAnaliser.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <map>
#include <string>

BOOL FrameworkLibraryBuilder::ReadClassList(const CString& text, ClassList& classes, CString& error)
{
    // On FALSE, classes holds the pairs of the lines before the faulty one.
    classes.clear();
    std::map<std::string, int> named;
    int number = 0;
    for (int position = 0, next = 0; position < text.GetLength(); position = next)
    {
        CString line = CAnaliser::ReadLine(text, position, next);
        // Blank and comment lines count too, so the number in an error is the one an editor shows.
        ++number;
        line.Trim();
        if (line.IsEmpty() || line[0] == '#')
            continue;
        const std::vector<CString> words = SplitWords(line, " \t");
        const CString where = "line " + CString(std::to_string(number)) + ": ";
        if (words.size() > 2)
        {
            error = where + "more than a class and its base";
            return FALSE;
        }
        if (named.count(words[0].str()) != 0)
        {
            error = where + words[0] + " is named twice";
            return FALSE;
        }
        // The class's own name enters the map only after this test, so a line "A A" is refused as
        // well.
        if (words.size() == 2 && named.count(words[1].str()) == 0)
        {
            error = where + "the base " + words[1] + " of " + words[0] + " is not named before it";
            return FALSE;
        }
        named[words[0].str()] = number;
        classes.emplace_back(words[0], words.size() == 2 ? words[1] : CString());
    }
    return TRUE;
}

QLMKERNELID FrameworkLibraryBuilder::Build(const ClassList& classes)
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
    for (const auto& [name, base] : classes)
    {
        const QLMKERNELID id = m_kernel.AddClass(m_module, 0, name);
        if (id == 0)
            return 0;
        ids[name.str()] = id;
        if (!base.IsEmpty())
        {
            const auto found = ids.find(base.str());
            if (found == ids.end())
                return 0;
            m_kernel.AddInheritance(id, found->second);
        }
    }
    return project;
}
