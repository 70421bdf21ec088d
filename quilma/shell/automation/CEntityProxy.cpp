/*
 * Answers automation calls on model entities through twelve member tables, one for each entity
 * family. ForEntity classifies an entity with FamilyOf, then finds or creates the proxy for its
 * identifier and the current project generation. A call goes through the family's table from MapOf
 * to a guarded handler, which has Entity() look the object up again and receives it cast to its
 * own class. The proxies of a family share one table and hold no pointer to their entity.
 * FamilyOf, the table order in MapOf and the class named in each table must agree, or a handler
 * would get an entity under the wrong type.
 */
#include "quilma/shell/automation/CEntityProxy.h"

#include "framework/com/ComRegistry.h"
#include "framework/core/Assert.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/shell/CQuilmaApp.h"
#include "quilma/shell/automation/AutomationHandles.h"
#include "quilma/shell/automation/CKernelObjectList.h"

#include <functional>

namespace
{
// First half of the key under which proxies are found; the handle is the second. ForEntity casts
// whatever is found under this kind to CEntityProxy, so no other proxy class may use the number.
constexpr long kEntityKind = 3;

// One proxy per entity of one project: the generation above the identifier.
long HandleOf(unsigned long generation, QLMKERNELID id)
{
    // The generation is widened before the shift, because shifting a 32-bit type by 32 is
    // undefined. With a 64-bit long, entity 7 of generation 1 gets 0x100000007 and entity 7 of
    // generation 2 gets 0x200000007, so the two don't share a proxy.
    return long((static_cast<unsigned long long>(generation) << 32) | id);
}

using P = CEntityProxy;

// Builds a family's member table; every handler runs on the serving thread
// while the entity lives, and gets the entity as its own class.
template <class E> class EntityMap
{
public:
    EntityMap(const char* iid, const char* name) : m_map(MakeGUID(iid), name) { m_map.WithoutTypeInfo(); }

    // A field property: read and written on the stored field alone (no
    // command, check or refresh); a write marks the project modified.
    EntityMap& Text(DISPID id, const char* name, std::function<CString(E&)> get,
                    std::function<void(E&, const CString&)> set)
    {
        // One handler serves both directions: QlmPutting tells a write from a read. A write takes
        // args[0] as a string without checking its variant type, so the value must arrive already
        // converted to the declared VT_BSTR.
        return Add(id, name, DispKind::Property, VT_BSTR,
                   [get, set](P&, E& e, WORD flags, std::vector<VARIANT>& args, VARIANT& result) {
                       if (QlmPutting(flags))
                       {
                           set(e, CString(args[0].bstrVal.c_str()));
                           // Runs after each write, even if the new text equals the old one, since
                           // the values aren't compared.
                           CAutomationProxy::MarkProjectModified();
                       }
                       else
                           result = VARIANT(std::string(get(e).GetString()));
                       return S_OK;
                   });
    }
    EntityMap& Flag(DISPID id, const char* name, std::function<BOOL(E&)> get, std::function<void(E&, BOOL)> set)
    {
        // Automation's true is -1 and BOOL's is 1, so both directions test against zero instead of
        // passing the number through. A client's -1 reaches the setter as TRUE.
        return Add(id, name, DispKind::Property, VT_BOOL,
                   [get, set](P&, E& e, WORD flags, std::vector<VARIANT>& args, VARIANT& result) {
                       if (QlmPutting(flags))
                       {
                           set(e, args[0].boolVal != 0 ? TRUE : FALSE);
                           CAutomationProxy::MarkProjectModified();
                       }
                       else
                           result = VARIANT::Bool(get(e) != 0);
                       return S_OK;
                   });
    }
    // Read-only properties: their writers do nothing.
    EntityMap& ReadText(DISPID id, const char* name, std::function<CString(E&)> get)
    {
        // A write is accepted with S_OK and dropped: the client sees no error, the entity is
        // unchanged and the project isn't marked modified.
        return Add(id, name, DispKind::Property, VT_BSTR,
                   [get](P&, E& e, WORD flags, std::vector<VARIANT>&, VARIANT& result) {
                       if (!QlmPutting(flags))
                           result = VARIANT(std::string(get(e).GetString()));
                       return S_OK;
                   });
    }
    // The getter works in LONG for both widths. With VT_I2 the value is narrowed to SHORT so that
    // the result matches the declared type; a value beyond 16 bits would not survive that. Writes
    // are dropped as in ReadText.
    EntityMap& Number(DISPID id, const char* name, VARTYPE type, std::function<LONG(E&)> get)
    {
        return Add(id, name, DispKind::Property, type,
                   [get, type](P&, E& e, WORD flags, std::vector<VARIANT>&, VARIANT& result) {
                       if (!QlmPutting(flags))
                           result = type == VT_I2 ? VARIANT(SHORT(get(e))) : VARIANT(get(e));
                       return S_OK;
                   });
    }
    // An entity; when missing reports an internal check if asked to, and reads null.
    EntityMap& Object(DISPID id, const char* name, std::function<QLMProjectEntity*(E&)> get, bool reportMissing)
    {
        // The getter may return null: ForEntity turns that into a null object, so the client still
        // gets S_OK. reportMissing only decides whether the gap also trips the ASSERT, as it does
        // for a class without a destructor or an attribute without a type.
        return Add(id, name, DispKind::Property, VT_DISPATCH,
                   [get, reportMissing](P&, E& e, WORD flags, std::vector<VARIANT>&, VARIANT& result) {
                       if (QlmPutting(flags))
                           return S_OK;
                       QLMProjectEntity* object = get(e);
                       ASSERT(object != nullptr || !reportMissing);
                       result = VARIANT(CEntityProxy::ForEntity(object), false);
                       return S_OK;
                   });
    }
    // The owner, null for the root (a module's owner may be the project).
    EntityMap& Parent(DISPID id)
    {
        // Passes false because having no owner is a normal state for the root and must not trip
        // the check.
        return Object(id, "Parent", [](E& e) { return e.GetOwner(); }, false);
    }
    // Declared, but always null.
    EntityMap& Null(DISPID id, const char* name)
    {
        return Add(id, name, DispKind::Property, VT_DISPATCH,
                   [](P&, E&, WORD flags, std::vector<VARIANT>&, VARIANT& result) {
                       if (!QlmPutting(flags))
                           result = VARIANT(static_cast<IDispatch*>(nullptr), false);
                       return S_OK;
                   });
    }
    // A new list over one of the entity's own arrays.
    EntityMap& List(DISPID id, const char* name, const EntityArray* array)
    {
        // The table is built before any entity is at hand, so array describes which array to read,
        // and the proxy passed along says whose. The descriptor is captured as a pointer and must
        // live as long as the table, which MapOf keeps in a static.
        return Add(id, name, DispKind::Property, VT_DISPATCH,
                   [array](P& p, E&, WORD flags, std::vector<VARIANT>&, VARIANT& result) {
                       if (!QlmPutting(flags))
                           result = VARIANT(CKernelObjectList::OfEntities(&p, array), false);
                       return S_OK;
                   });
    }
    // The bare identifier without the generation, so the number alone doesn't tell entities of two
    // projects apart.
    EntityMap& UniqueID(DISPID id)
    {
        return Number(id, "UniqueID", VT_I4, [](E& e) { return LONG(e.GetId()); });
    }
    // The number is fixed per table and is not the EntityFamily value: a basic module answers 11
    // although its table comes first in MapOf. Clients compare against these numbers, so they must
    // stay as they are. Module uses, attributes, methods and parameters don't offer this member.
    EntityMap& IdentifyKind(DISPID id, LONG kind)
    {
        return Add(id, "IdentifyKind", DispKind::Method, VT_I4,
                   [kind](P&, E&, WORD, std::vector<VARIANT>&, VARIANT& result) {
                       result = VARIANT(kind);
                       return S_OK;
                   });
    }
    // The first view of the first open diagram of the module; the name is
    // not consulted. None: an internal check and null.
    EntityMap& Diagram(DISPID id, const char* name)
    {
        return Add(id, name, DispKind::Method, VT_DISPATCH,
                   [](P&, E& e, WORD, std::vector<VARIANT>&, VARIANT& result) {
                       // The lookup goes by the module's identifier. Having no open diagram is a
                       // result the client can cause at any time; the call still succeeds and
                       // returns null.
                       IDispatch* diagram = CDiagramProxy::ForViewObject(QlmGetApp()->FindDiagramView(e.GetId()));
                       ASSERT(diagram != nullptr);
                       result = VARIANT(diagram, false);
                       return S_OK;
                   },
                   {{"Name", VT_BSTR}});
    }
    // The name, description and stereotype text of every entity.
    EntityMap& Name(DISPID id)
    {
        // The qualified call reads the name stored in the base class even if a derived class
        // overrides GetName. The write goes through SetName on the entity's own class.
        return Text(id, "Name", [](E& e) { return e.QLMProjectEntity::GetName(); },
                    [](E& e, const CString& text) { e.SetName(text); });
    }
    EntityMap& Description(DISPID id)
    {
        return Text(id, "Description", [](E& e) { return e.GetDescription(); },
                    [](E& e, const CString& text) { e.SetDescription(text); });
    }
    EntityMap& Stereotype(DISPID id)
    {
        return Text(id, "Stereotype", [](E& e) { return e.GetText(); },
                    [](E& e, const CString& text) { e.SetText(text); });
    }
    // The three modifiers of a typed entity, each written alone.
    EntityMap& Modifier(DISPID id, const char* name, int which)
    {
        // Here 0 is const, 1 pointer and 2 reference, but SetTypeModifiers takes pointer,
        // reference, const, and all three at once. The two modifiers not being written are
        // therefore read back and passed unchanged: setting Pointer on a const entity that is no
        // reference calls it with TRUE, FALSE, TRUE.
        return Flag(id, name,
                    [which](E& e) { return which == 0 ? e.IsConst() : which == 1 ? e.IsPointer() : e.IsReference(); },
                    [which](E& e, BOOL value) {
                        e.SetTypeModifiers(which == 1 ? value : e.IsPointer(), which == 2 ? value : e.IsReference(),
                                           which == 0 ? value : e.IsConst());
                    });
    }

    // Ends the chain. The handlers hold copies of their getters and setters, so the finished table
    // doesn't depend on this builder, which is gone once the table function returns.
    AFX_DISPMAP Build() { return m_map.Build(); }

private:
    using Handler = std::function<HRESULT(P&, E&, WORD, std::vector<VARIANT>&, VARIANT&)>;
    // Every member is registered here, which is how each handler gets the guard and the typed
    // entity. A member added to m_map directly would have neither.
    EntityMap& Add(DISPID id, const char* name, DispKind kind, VARTYPE type, Handler handler,
                   std::vector<DispParamInfo> params = {})
    {
        m_map.Member(QlmMember(id, name, kind, type, std::move(params)),
                     CAutomationProxy::Guard<P>([handler](P& p, WORD flags, std::vector<VARIANT>& args,
                                                          VARIANT& result) -> HRESULT {
                         // Entity() is dereferenced without a null test, relying on Guard having
                         // refused the call if the object is gone. The cast to E holds because
                         // Entity() returns an object only if its family is still the proxy's, and
                         // MapOf chose this table by the same family.
                         return handler(p, *static_cast<E*>(p.Entity()), flags, args, result);
                     }));
        return *this;
    }

    DispatchMap<P> m_map;
};

// Module members over the module's own arrays.
const EntityArray* Relations()
{
    // The array belongs to QLMDiagramEntity, so one descriptor serves modules, classes and
    // associations alike.
    return ArrayOf<QLMDiagramEntity, QLMRelation, &QLMDiagramEntity::GetRelations>();
}

// The DISPIDs here and in the tables below are what clients call by, so a member's number must not
// change or be reused. Interface is backed by the module's visibility, not by a flag of its own.
AFX_DISPMAP BasicModuleMap()
{
    using E = QLMBasicModule;
    return EntityMap<E>("{526028D9-3AC3-11D4-A0CE-00400565623E}", "IBasicModule")
        .Name(1)
        .Description(2)
        .Stereotype(3)
        .Flag(4, "Interface", [](E& e) { return BOOL(e.GetVisibility()); },
              [](E& e, BOOL value) { e.SetVisibility(value); })
        .List(5, "Relations", Relations())
        .List(6, "DefinedRelations", ArrayOf<E, QLMTypeRelation, &E::GetTypeRelations>())
        .Null(7, "AssociationConstraits")
        .List(8, "InstantiatedClasses", ArrayOf<E, QLMInstantiatedClass, &E::GetInstantiatedClasses>())
        .Null(9, "AssociationClasses")
        .List(10, "Classes", ArrayOf<E, QLMClass, &E::GetClasses>())
        .IdentifyKind(11, 11)
        .UniqueID(12)
        .Parent(13)
        .Diagram(14, "GetClassDiagram")
        .Build();
}

// Differs from the basic module in more than its numbers: DefinedRelations reads null here while
// the basic module returns a list, and Modules takes the place of the class lists.
AFX_DISPMAP ComposedModuleMap()
{
    using E = QLMComposedModule;
    return EntityMap<E>("{526028DC-3AC3-11D4-A0CE-00400565623E}", "IComposedModule")
        .Name(1)
        .Description(2)
        .Stereotype(3)
        .Flag(4, "Interface", [](E& e) { return BOOL(e.GetVisibility()); },
              [](E& e, BOOL value) { e.SetVisibility(value); })
        .List(5, "Modules", ArrayOf<E, QLMModule, &E::GetSubModules>())
        .List(6, "Relations", Relations())
        .Null(7, "DefinedRelations")
        .IdentifyKind(8, 12)
        .UniqueID(9)
        .Parent(10)
        .Diagram(11, "GetModuleDiagram")
        .Build();
}

// Only the name is offered, so a client can't ask a module use for its identifier, kind or parent.
AFX_DISPMAP ModuleUseMap()
{
    return EntityMap<QLMModuleUse>("{395EC854-3AF1-11D4-A0A8-00E07D77A6D4}", "IModuleUse").Name(1).Build();
}

// What simple and template classes share.
template <class E> EntityMap<E>& ClassMembers(EntityMap<E>& map, DISPID destructor)
{
    // Takes four consecutive DISPIDs starting at destructor. Simple classes pass 9 and use 9 to
    // 12, so UniqueID follows at 13; template classes pass 8 and use 8 to 11, which leaves 12 for
    // FormalArguments. A fifth member here would collide with the numbers that follow in both
    // tables.
    return map.Object(destructor, "Destructor", [](E& e) { return e.GetDestructor(); }, true)
        .List(destructor + 1, "Attributes", ArrayOf<QLMClass, QLMAttribute, &QLMClass::GetAttributes>())
        .List(destructor + 2, "Methods", ArrayOf<QLMClass, QLMMethod, &QLMClass::GetMethods>())
        .List(destructor + 3, "Constructors", ArrayOf<QLMClass, QLMMethod, &QLMClass::GetConstructors>());
}

// Stereotype is 2 and Description 3 here, HeaderFileName 6 and SourceFileName 7. Template classes
// have both pairs the other way round, so these members can't move into ClassMembers without
// changing the numbers clients use.
AFX_DISPMAP SimpleClassMap()
{
    using E = QLMSimpleClass;
    EntityMap<E> map("{C4D811A8-4D03-11D4-A0CF-00E07D77A6D4}", "ISimpleClass");
    map.Name(1)
        .Stereotype(2)
        .Description(3)
        .Flag(4, "Abstract", [](E& e) { return BOOL(e.GetAbstract()); }, [](E& e, BOOL value) { e.SetAbstract(value); })
        .Flag(5, "Interface", [](E& e) { return BOOL(e.GetInterface()); },
              [](E& e, BOOL value) { e.SetInterface(value); })
        .Text(6, "HeaderFileName", [](E& e) { return e.GetHeaderFileName(); },
              [](E& e, const CString& text) { e.SetHeaderFileName(text); })
        .Text(7, "SourceFileName", [](E& e) { return e.GetSourceFileName(); },
              [](E& e, const CString& text) { e.SetSourceFileName(text); })
        .List(8, "Relations", Relations());
    return ClassMembers(map, 9).UniqueID(13).IdentifyKind(14, 1).Parent(15).Build();
}

// Unlike a simple class it has no Abstract member. FormalArguments is the argument list as one
// text, and a write to it is ignored.
AFX_DISPMAP TemplateClassMap()
{
    using E = QLMTemplateClass;
    EntityMap<E> map("{0EABE174-4D14-11D4-A0CF-00E07D77A6D4}", "ITemplateClass");
    map.Name(1)
        .Description(2)
        .Stereotype(3)
        .List(4, "Relations", Relations())
        .Flag(5, "Interface", [](E& e) { return BOOL(e.GetInterface()); },
              [](E& e, BOOL value) { e.SetInterface(value); })
        .Text(6, "SourceFileName", [](E& e) { return e.GetSourceFileName(); },
              [](E& e, const CString& text) { e.SetSourceFileName(text); })
        .Text(7, "HeaderFileName", [](E& e) { return e.GetHeaderFileName(); },
              [](E& e, const CString& text) { e.SetHeaderFileName(text); });
    return ClassMembers(map, 8)
        .ReadText(12, "FormalArguments", [](E& e) { return e.GetFormalArgumentsText(); })
        .UniqueID(13)
        .IdentifyKind(14, 2)
        .Parent(15)
        .Build();
}

// Abstract can be written, but there is no Interface member, no file names and no Parent.
// ActualArguments lists the types bound to the template.
AFX_DISPMAP InstantiatedClassMap()
{
    using E = QLMInstantiatedClass;
    return EntityMap<E>("{0EABE177-4D14-11D4-A0CF-00E07D77A6D4}", "IInstantiatedClass")
        .Name(1)
        .Description(2)
        .Stereotype(3)
        .Flag(4, "Abstract", [](E& e) { return BOOL(e.GetAbstract()); }, [](E& e, BOOL value) { e.SetAbstract(value); })
        .List(5, "Relations", Relations())
        .List(6, "ActualArguments", ArrayOf<E, QLMType, &E::GetActualArguments>())
        .UniqueID(7)
        .IdentifyKind(8, 3)
        .Build();
}

// The shortest table with a kind number: the three texts can be written, but neither UniqueID nor
// Parent is offered.
AFX_DISPMAP StandardTypeMap()
{
    return EntityMap<QLMStandardType>("{05DF7F54-6B82-11D4-A11A-00E07D77A6D4}", "IStandardType")
        .Name(1)
        .Stereotype(2)
        .Description(3)
        .IdentifyKind(4, 4)
        .Build();
}

// TypeName, DefaultValue and IsPredefinedType are stored independently of each other: writing one
// leaves the other two as they were, and nothing here checks that they fit together.
AFX_DISPMAP FormalGenericMap()
{
    using E = QLMDummyType;
    return EntityMap<E>("{F701B5B4-6BA9-11D4-A11A-00E07D77A6D4}", "IFormalGeneric")
        .Name(1)
        .Stereotype(2)
        .Description(3)
        .Text(4, "TypeName", [](E& e) { return e.GetTypeName(); },
              [](E& e, const CString& text) { e.SetTypeName(text); })
        .Text(5, "DefaultValue", [](E& e) { return e.GetDefaultValue(); },
              [](E& e, const CString& text) { e.SetDefaultValue(text); })
        .Flag(6, "IsPredefinedType", [](E& e) { return BOOL(e.GetIsPredefinedType()); },
              [](E& e, BOOL value) { e.SetIsPredefinedType(value); })
        .IdentifyKind(7, 5)
        .Build();
}

// Kind 0 is a real answer here, so a client must not take a zero from IdentifyKind for a failure.
// The related entities are reached through Relations; the end and role members read null.
AFX_DISPMAP AssociationMap()
{
    using E = QLMAssociation;
    return EntityMap<E>("{0EABE17A-4D14-11D4-A0CF-00E07D77A6D4}", "IAssociation")
        .Name(1)
        .Description(2)
        .Stereotype(3)
        .Flag(4, "Derived", [](E& e) { return BOOL(e.IsDerived()); }, [](E& e, BOOL value) { e.SetDerived(value); })
        .Null(5, "FirstEnd")
        .Null(6, "SecondEnd")
        .List(7, "Relations", Relations())
        .Null(8, "FirstRole")
        .Null(9, "SecondRole")
        .ReadText(10, "AlternativePath", [](E&) { return CString(); })
        .IdentifyKind(11, 0)
        .Build();
}

// InitialValue, Export and Type can only be read: writes to them return S_OK and change nothing.
// Export is the access level as a 16-bit number.
AFX_DISPMAP AttributeMap()
{
    using E = QLMAttribute;
    return EntityMap<E>("{681C4DA3-4DA3-11D4-A0F1-00400565623E}", "IAttribute")
        .Name(1)
        .Flag(2, "Derived", [](E& e) { return e.IsDerived(); }, [](E& e, BOOL value) { e.SetDerived(value); })
        .Flag(3, "Static", [](E& e) { return e.IsStatic(); }, [](E& e, BOOL value) { e.SetStatic(value); })
        .Modifier(4, "Const", 0)
        .Modifier(5, "Pointer", 1)
        .Modifier(6, "Reference", 2)
        .Description(7)
        .Stereotype(8)
        .ReadText(9, "InitialValue", [](E& e) { return e.GetInitialValue()->GetExpression(); })
        .Number(10, "Export", VT_I2, [](E& e) { return LONG(e.GetAccess()); })
        .Object(11, "Type", [](E& e) { return e.GetType(); }, true)
        .Build();
}

// Body is the one expression that can be written: the text goes into the method's existing body
// object, which is kept. Precondition and Postcondition can only be read. The modifiers are
// numbered Reference, Pointer, Const here, but Const, Pointer, Reference for attributes; the last
// argument of Modifier, not the DISPID, picks the flag.
AFX_DISPMAP MethodMap()
{
    using E = QLMMethod;
    return EntityMap<E>("{DA65B823-4DC1-11D4-A0F1-00400565623E}", "IMethod")
        .Name(1)
        .Description(2)
        .Stereotype(3)
        .Modifier(4, "Reference", 2)
        .Modifier(5, "Pointer", 1)
        .Modifier(6, "Const", 0)
        .Flag(7, "Static", [](E& e) { return e.IsStatic(); }, [](E& e, BOOL value) { e.SetStatic(value); })
        .Text(8, "Body", [](E& e) { return e.GetBody()->GetExpression(); },
              [](E& e, const CString& text) { e.GetBody()->SetExpression(text); })
        .Flag(9, "Pure", [](E& e) { return e.IsPure(); }, [](E& e, BOOL value) { e.SetPure(value); })
        .Object(10, "Type", [](E& e) { return e.GetType(); }, true)
        .Number(11, "Export", VT_I2, [](E& e) { return LONG(e.GetAccess()); })
        .List(12, "Arguments", ArrayOf<QLMMember, QLMParameter, &QLMMember::GetParameters>())
        .ReadText(13, "Precondition", [](E& e) { return e.GetPrecondition()->GetExpression(); })
        .ReadText(14, "Postcondition", [](E& e) { return e.GetPostcondition()->GetExpression(); })
        .Build();
}

// The modifiers come in a third order, Const, Reference, Pointer, so the index passed to Modifier
// runs 0, 2, 1. DefaultValue is read from an expression object and can't be written, unlike the
// plain text of the same name on a formal generic.
AFX_DISPMAP ParameterMap()
{
    using E = QLMParameter;
    return EntityMap<E>("{6980C6B4-5278-11D4-A0FB-00400565623E}", "IParameter")
        .Name(1)
        .Stereotype(2)
        .Description(3)
        .Modifier(4, "Const", 0)
        .Modifier(5, "Reference", 2)
        .Modifier(6, "Pointer", 1)
        .ReadText(7, "DefaultValue", [](E& e) { return e.GetDefaultValue()->GetExpression(); })
        .Object(8, "Type", [](E& e) { return e.GetType(); }, true)
        .Build();
}
} // namespace

// Used when a proxy is made and again on each lookup, where it confirms that the identifier still
// names an entity of the same family.
EntityFamily FamilyOf(QLMProjectEntity* entity)
{
    // Most derived classes first: a template class is no simple class, a
    // formal argument no standard type.
    if (entity == nullptr)
        return EntityFamily::None;
    // A dynamic_cast also succeeds for classes derived from the one tested, so the first hit
    // decides. A new class derived from a listed one needs its test above that of its base.
    if (dynamic_cast<QLMBasicModule*>(entity) != nullptr)
        return EntityFamily::BasicModule;
    if (dynamic_cast<QLMComposedModule*>(entity) != nullptr)
        return EntityFamily::ComposedModule;
    if (dynamic_cast<QLMModuleUse*>(entity) != nullptr)
        return EntityFamily::ModuleUse;
    if (dynamic_cast<QLMTemplateClass*>(entity) != nullptr)
        return EntityFamily::TemplateClass;
    if (dynamic_cast<QLMSimpleClass*>(entity) != nullptr)
        return EntityFamily::SimpleClass;
    if (dynamic_cast<QLMInstantiatedClass*>(entity) != nullptr)
        return EntityFamily::InstantiatedClass;
    if (dynamic_cast<QLMDummyType*>(entity) != nullptr)
        return EntityFamily::FormalGeneric;
    if (dynamic_cast<QLMStandardType*>(entity) != nullptr)
        return EntityFamily::StandardType;
    if (dynamic_cast<QLMAssociation*>(entity) != nullptr)
        return EntityFamily::Association;
    if (dynamic_cast<QLMAttribute*>(entity) != nullptr)
        return EntityFamily::Attribute;
    if (dynamic_cast<QLMMethod*>(entity) != nullptr)
        return EntityFamily::Method;
    if (dynamic_cast<QLMParameter*>(entity) != nullptr)
        return EntityFamily::Parameter;
    // An entity of a class without an interface here; ForEntity gives the client null for it.
    return EntityFamily::None;
}

// The identifier and generation are kept beside the handle so that Entity() needn't take the
// handle apart. The family is fixed for the proxy's life.
CEntityProxy::CEntityProxy(long handle, QLMKERNELID id, unsigned long generation, EntityFamily family)
    : CAutomationProxy(kEntityKind, handle), m_id(id), m_generation(generation), m_family(family)
{
}

// Returns an interface with one reference for the caller, or null for a null entity, one without a
// family or one with identifier 0. Call it only for entities of the open project, since the
// current generation is stamped on the proxy.
IDispatch* CEntityProxy::ForEntity(QLMProjectEntity* entity)
{
    const EntityFamily family = FamilyOf(entity);
    // The family test must come first: a null entity yields None, and the short circuit keeps
    // GetId() from being called on it. Entities with identifier 0 would all share one handle, so
    // they get no proxy.
    if (family == EntityFamily::None || entity->GetId() == 0)
        return nullptr;
    const unsigned long generation = CAutomationHandles::Get().GetProjectGeneration();
    const long handle = HandleOf(generation, entity->GetId());
    // Reusing the live proxy gives a client the same object each time it reaches the same entity,
    // so comparing interfaces works.
    if (auto* proxy = static_cast<CEntityProxy*>(CAutomationHandles::Get().FindProxy(kEntityKind, handle)))
        return proxy->Dispatch();
    // A new object starts with one reference, which becomes the caller's; FALSE keeps GetIDispatch
    // from adding a second one that nobody would release.
    return (new CEntityProxy(handle, entity->GetId(), generation, family))->GetIDispatch(FALSE);
}

// Looks the entity up anew, so a deleted entity gives null instead of a dangling pointer. The
// result is meant for the current call and shouldn't be stored.
QLMProjectEntity* CEntityProxy::Entity() const
{
    CQuilmaApp* app = QlmGetApp();
    // Identifiers can recur in another project. A proxy made for entity 7 in generation 1 stays
    // dead in generation 2 even if that project has an entity 7.
    if (app == nullptr || m_generation != CAutomationHandles::Get().GetProjectGeneration() ||
        app->GetKernel().GetProject() == nullptr)
        return nullptr;
    QLMProjectEntity* entity = app->GetKernel().GetEntity(m_id);
    // Covers two cases: a missing entity has family None, which no proxy carries, and an
    // identifier now naming another kind of entity doesn't match. Either would break the cast in
    // the handlers.
    return FamilyOf(entity) == m_family ? entity : nullptr;
}

const AFX_DISPMAP* CEntityProxy::MapOf(EntityFamily family)
{
    // Built once, on the first call, and kept until the program ends, so the pointers handed out
    // stay valid. The order must follow EntityFamily, with BasicModule as 1 and Parameter as 12; a
    // family added to the enum needs its table at the same place.
    static const AFX_DISPMAP maps[] = {BasicModuleMap(),   ComposedModuleMap(), ModuleUseMap(),
                                       SimpleClassMap(),   TemplateClassMap(),  InstantiatedClassMap(),
                                       StandardTypeMap(),  FormalGenericMap(),  AssociationMap(),
                                       AttributeMap(),     MethodMap(),         ParameterMap()};
    if (family == EntityFamily::None)
        return nullptr;
    // None has no table, so the families start at 1 and the index is one less: BasicModule, 1,
    // takes maps[0] and Parameter, 12, takes maps[11].
    return &maps[int(family) - 1];
}

// Depends on the stored family alone, so a proxy whose entity is gone still has its table, and the
// guard can refuse the call with an error.
const AFX_DISPMAP* CEntityProxy::GetDispatchMap() const
{
    return MapOf(m_family);
}
