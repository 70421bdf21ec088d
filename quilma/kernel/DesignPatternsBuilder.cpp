/*
 * Fills a fresh project with four pattern modules by driving the kernel facade from Build.
 * AddPattern creates a module and remembers it in m_module, and the AddClass calls that follow
 * land there until the next AddPattern, so call order decides which pattern owns a class. Build
 * keeps the returned class identifiers in locals and passes them on to members, inheritances and
 * associations, so a class has to be added before whatever refers to it.
 */
#include "quilma/kernel/DesignPatternsBuilder.h"

#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"

QLMKERNELID DesignPatternsBuilder::AddPattern(const char* name)
{
    m_module = m_kernel.AddTopModule(0);
    m_kernel.GetEntity(m_module)->SetName(name);
    m_patterns.emplace_back(m_module, name);
    return m_module;
}

QLMKERNELID DesignPatternsBuilder::AddClass(const char* name, CPoint centre)
{
    const QLMKERNELID cls = m_kernel.AddClass(m_module, 0, name);
    m_places[cls] = centre;
    return cls;
}

QLMKERNELID DesignPatternsBuilder::AddMethod(QLMKERNELID cls, const char* name,
                                             std::vector<std::pair<const char*, QLMKERNELID>> parameters)
{
    // The type is given by name, which is why Build loads the predefined types before the first
    // pattern.
    const QLMKERNELID method = m_kernel.AddMethodTyped(name, "Undefined", cls);
    for (const auto& [parameterName, type] : parameters)
    {
        const QLMKERNELID parameter = m_kernel.AddParameter(parameterName, type, method);
        // The cast gives null for a null entity or one of another kind; the modifiers are then
        // left alone.
        if (auto* added = dynamic_cast<QLMParameter*>(m_kernel.GetEntity(parameter)))
            added->SetTypeModifiers(TRUE, FALSE, FALSE);
    }
    return method;
}

QLMKERNELID DesignPatternsBuilder::Build(const CString& predefinedTypesPath)
{
    CStringArray arguments;
    arguments.Add("new");
    arguments.Add("DesignPatterns");
    const QLMKERNELID project = m_kernel.NewProject(arguments);
    if (project == 0)
        return 0;
    m_kernel.GetEntity(m_kernel.GetRootModule())->SetName("DesignPatterns");
    // Unlike the failure above, a 0 from here comes after the new project has been made and its
    // root module named.
    if (!m_kernel.GetProject()->LoadPredefinedTypesLibrary(predefinedTypesPath))
        return 0;
    // Cleared after both early returns, so a failed call leaves the lists of an earlier build as
    // they were.
    m_patterns.clear();
    m_places.clear();

    AddPattern("Singleton");
    const QLMKERNELID singleton = AddClass("Singleton", {120, -80});
    const QLMKERNELID instance = m_kernel.AddAttribute("instance", singleton, singleton);
    const QLMKERNELID accessor = m_kernel.AddMethod("Instance", singleton, singleton);
    // Both members have Singleton itself as their type; the modifier makes them pointers, since a
    // class cannot hold an object of its own type by value.
    for (QLMKERNELID member : {instance, accessor})
        if (auto* property = dynamic_cast<QLMProperty*>(m_kernel.GetEntity(member)))
            property->SetTypeModifiers(TRUE, FALSE, FALSE);

    // Parents first: the diagrams draw them above their children.
    AddPattern("Observer");
    const QLMKERNELID subject = AddClass("Subject", {120, -80});
    const QLMKERNELID observer = AddClass("Observer", {440, -80});
    const QLMKERNELID concreteSubject = AddClass("ConcreteSubject", {120, -320});
    const QLMKERNELID concreteObserver = AddClass("ConcreteObserver", {440, -320});
    AddMethod(subject, "Attach", {{"o", observer}});
    AddMethod(subject, "Detach", {{"o", observer}});
    AddMethod(subject, "Notify");
    AddMethod(observer, "Update");
    AddMethod(concreteObserver, "Update");
    m_kernel.AddInheritance(concreteSubject, subject);
    m_kernel.AddInheritance(concreteObserver, observer);
    m_kernel.AddAssociation(subject, observer);

    AddPattern("Composite");
    // The parent stands midway over its children: (120 + 480) / 2 = 300. With y upward, -80 lies
    // above -320.
    const QLMKERNELID component = AddClass("Component", {300, -80});
    const QLMKERNELID leaf = AddClass("Leaf", {120, -320});
    const QLMKERNELID composite = AddClass("Composite", {480, -320});
    AddMethod(component, "Operation");
    AddMethod(component, "Add", {{"c", component}});
    AddMethod(component, "Remove", {{"c", component}});
    AddMethod(leaf, "Operation");
    AddMethod(composite, "Operation");
    AddMethod(composite, "Add", {{"c", component}});
    AddMethod(composite, "Remove", {{"c", component}});
    m_kernel.AddInheritance(leaf, component);
    m_kernel.AddInheritance(composite, component);
    m_kernel.AddAssociation(composite, component);

    AddPattern("Adapter");
    const QLMKERNELID target = AddClass("Target", {120, -80});
    const QLMKERNELID adapter = AddClass("Adapter", {120, -320});
    // Not a child of Target, so it stands level with Adapter and is tied to it by an association
    // instead of an inheritance.
    const QLMKERNELID adaptee = AddClass("Adaptee", {440, -320});
    AddMethod(target, "Request");
    AddMethod(adapter, "Request");
    AddMethod(adaptee, "SpecificRequest");
    m_kernel.AddInheritance(adapter, target);
    m_kernel.AddAssociation(adapter, adaptee);
    return project;
}
