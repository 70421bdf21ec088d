/*
 * Checks the class descriptions that objects carry, the reference counting and hooks of command
 * targets, and the exceptions with their messages. Small local classes are declared with the
 * different macros, and the tests compare what each macro makes possible: asking for the type,
 * creating by name, or serializing. The class registry, the target hooks and the report handler
 * are set through free or static functions and outlive a single object, so the tests that replace
 * hooks or the handler put the former state back.
 */
#include "framework/core/CException.h"
#include "framework/core/CObject.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

// Root of the local hierarchy. DECLARE_DYNAMIC gives type information only, so this class can be
// asked about but not created by name.
class CShape : public CObject
{
    DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape
{
    DECLARE_DYNCREATE(CCircle)
public:
    // A nonzero default, so that a test can see that an object created by name really went through
    // its constructor.
    int m_radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

class CSquare : public CShape
{
    DECLARE_SERIAL(CSquare)
};
// The flag is combined with the version number 4; the schema test expects both in one value.
IMPLEMENT_SERIAL(CSquare, CShape, VERSIONABLE_SCHEMA | 4)

class CTriangle : public CShape
{
    // Not creatable, and therefore unknown by name until a test registers it by hand.
    DECLARE_DYNAMIC(CTriangle)
};
IMPLEMENT_DYNAMIC(CTriangle, CShape)

// A target that counts its final release instead of deleting itself.
class CCountingTarget : public CCmdTarget
{
public:
    // Not calling the base version matters: the base deletes the object, and this one is used on
    // the stack.
    void OnFinalRelease() override { ++m_finalReleases; }
    int m_finalReleases = 0;
};

} // namespace

TEST(RuntimeClass, RecordsNameSchemaAndBaseChain)
{
    const CRuntimeClass* pSquare = RUNTIME_CLASS(CSquare);
    EXPECT_STREQ(pSquare->m_lpszClassName, "CSquare");
    // The versionable flag is the top bit and the version fills the low ones: 0x80000000 | 4.
    EXPECT_EQ(pSquare->m_wSchema, 0x80000004u);
    EXPECT_EQ(pSquare->m_nObjectSize, int(sizeof(CSquare)));
    EXPECT_EQ(pSquare->m_pBaseClass, RUNTIME_CLASS(CShape));
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_pBaseClass, RUNTIME_CLASS(CObject));
    // The base chain ends in a null pointer at CObject, which is where a walk up the chain stops.
    EXPECT_EQ(RUNTIME_CLASS(CObject)->m_pBaseClass, nullptr);
    // The schema of a class that was not declared as serializable.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->m_wSchema, 0xFFFFu);

    EXPECT_TRUE(pSquare->IsDerivedFrom(RUNTIME_CLASS(CObject)));
    // A class counts as derived from itself. Siblings do not count, and neither does a base asked
    // about its derived class.
    EXPECT_TRUE(pSquare->IsDerivedFrom(pSquare));
    EXPECT_FALSE(pSquare->IsDerivedFrom(RUNTIME_CLASS(CCircle)));
    EXPECT_FALSE(RUNTIME_CLASS(CShape)->IsDerivedFrom(pSquare));
}

TEST(RuntimeClass, ObjectsKnowTheirClass)
{
    CCircle circle;
    CSquare square;
    // Asked through a base reference, so the answer must come from the object and not from the
    // type of the expression.
    const CObject& asObject = circle;
    EXPECT_EQ(asObject.GetRuntimeClass(), RUNTIME_CLASS(CCircle));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CShape)));
    EXPECT_FALSE(circle.IsKindOf(RUNTIME_CLASS(CSquare)));
    EXPECT_FALSE(circle.IsSerializable());
    EXPECT_TRUE(square.IsSerializable());
}

TEST(RuntimeClass, CreatableClassesAreFoundByName)
{
    // The caller owns the created object, hence the smart pointer.
    std::unique_ptr<CObject> p(CRuntimeClass::CreateObject("CCircle"));
    ASSERT_NE(p, nullptr);
    // Has to hold before the static_cast below, which checks nothing itself.
    ASSERT_TRUE(p->IsKindOf(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(static_cast<CCircle*>(p.get())->m_radius, 7);

    EXPECT_EQ(CRuntimeClass::FromName("CSquare"), RUNTIME_CLASS(CSquare));
    // Only creatable classes are in the registry.
    EXPECT_EQ(CRuntimeClass::FromName("CShape"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
    // Without a creation function the result is null, not an exception.
    EXPECT_EQ(RUNTIME_CLASS(CShape)->CreateObject(), nullptr);
}

TEST(RuntimeClass, RegistrationIsIdempotentAndKeepsTheFirstOwnerOfAName)
{
    // The same class twice in one list, and again in the next call, is accepted without effect.
    AfxRegisterClasses({RUNTIME_CLASS(CCircle), RUNTIME_CLASS(CCircle), RUNTIME_CLASS(CSquare)});
    EXPECT_TRUE(CRuntimeClass::Register(RUNTIME_CLASS(CCircle)));
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));

    // Same name but a different description. It is static so that its address stays valid whatever
    // the registry does with it.
    static const CRuntimeClass impostor = {"CCircle", 1, 1, nullptr, RUNTIME_CLASS(CObject)};
    EXPECT_FALSE(CRuntimeClass::Register(&impostor));
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));

    // Registering a class that is not creatable makes it known by name.
    EXPECT_EQ(CRuntimeClass::FromName("CTriangle"), nullptr);
    // Nothing in this test takes the registration back, so no other test here relies on CTriangle
    // being unknown.
    CRuntimeClass::Register(RUNTIME_CLASS(CTriangle));
    EXPECT_EQ(CRuntimeClass::FromName("CTriangle"), RUNTIME_CLASS(CTriangle));
    // Being found by name does not make a class creatable.
    EXPECT_EQ(CRuntimeClass::CreateObject("CTriangle"), nullptr);
}

TEST(CmdTarget, ExternalReferenceCountEndsInFinalRelease)
{
    CCountingTarget target;
    // A new target already holds one reference, so the first AddRef gives 2 and two releases are
    // needed to reach 0.
    EXPECT_EQ(target.ExternalAddRef(), 2u);
    EXPECT_EQ(target.ExternalRelease(), 1u);
    EXPECT_EQ(target.m_finalReleases, 0);
    EXPECT_EQ(target.ExternalRelease(), 0u);
    EXPECT_EQ(target.m_finalReleases, 1);
    // A release past zero does not release again.
    EXPECT_EQ(target.ExternalRelease(), 0u);
    EXPECT_EQ(target.m_finalReleases, 1);
}

// A target whose teardown reaches itself again, as a control's window
// handlers may call into the control while it is being destroyed.
class CReenteringTarget : public CCmdTarget
{
public:
    // Static because the object is already deleted when the test reads the count.
    static inline int s_finalReleases = 0;
    void OnFinalRelease() override
    {
        ++s_finalReleases;
        // The count has just reached zero here. This pair raises it and drops it again, which must
        // not start a second final release.
        ExternalAddRef();
        ExternalRelease();
        // Deletes the object, so it comes last and no member may be touched after it.
        CCmdTarget::OnFinalRelease();
    }
};

TEST(CmdTarget, FinalReleaseRunsOnceEvenWhenTeardownTakesAReference)
{
    CReenteringTarget::s_finalReleases = 0;
    auto* p = new CReenteringTarget; // deleted once; a second delete would be caught by the sanitizer
    EXPECT_EQ(p->ExternalRelease(), 0u);
    EXPECT_EQ(CReenteringTarget::s_finalReleases, 1);
}

TEST(CmdTarget, DefaultFinalReleaseDeletesAHeapTarget)
{
    auto* p = new CCmdTarget; // freed by its own release; the leak checker proves it
    EXPECT_EQ(p->ExternalRelease(), 0u);
}

namespace {
// The hook lambdas capture nothing, so what they observe is kept in these globals.
int g_destroyed = 0;
CCmdTarget* g_lastDispatchOwner = nullptr;
} // namespace

TEST(CmdTarget, LayersPlugInThroughHooks)
{
    CCmdTarget target;
    // With no hooks installed a target handles no command and has no interface or maps.
    EXPECT_FALSE(target.OnCmdMsg(100, 0, nullptr, nullptr));
    EXPECT_EQ(target.GetIDispatch(FALSE), nullptr);
    EXPECT_EQ(target.GetMessageMap(), nullptr);
    EXPECT_EQ(target.GetDispatchMap(), nullptr);

    CCmdTargetHooks hooks;
    hooks.pfnOnCmdMsg = [](CCmdTarget*, UINT nID, int, void*, AFX_CMDHANDLERINFO*) -> BOOL { return nID == 100; };
    hooks.pfnGetIDispatch = [](CCmdTarget* p, BOOL) -> LPDISPATCH {
        g_lastDispatchOwner = p;
        // The target's own address stands in for an interface. It is never called through;
        // pfnFromIDispatch only casts it back.
        return reinterpret_cast<LPDISPATCH>(p);
    };
    hooks.pfnFromIDispatch = [](LPDISPATCH d) { return reinterpret_cast<CCmdTarget*>(d); };
    hooks.pfnOnDestroy = [](CCmdTarget*) { ++g_destroyed; };
    AfxSetCmdTargetHooks(hooks);

    // The hooks also apply to a target built before they were installed. The hook accepts 100
    // alone, and its refusal of 101 is passed on.
    EXPECT_TRUE(target.OnCmdMsg(100, 0, nullptr, nullptr));
    EXPECT_FALSE(target.OnCmdMsg(101, 0, nullptr, nullptr));
    // Without automation enabled there is no dispatch interface.
    EXPECT_EQ(target.GetIDispatch(FALSE), nullptr);
    target.EnableAutomation();
    LPDISPATCH d = target.GetIDispatch(TRUE);
    EXPECT_EQ(g_lastDispatchOwner, &target);
    EXPECT_EQ(CCmdTarget::FromIDispatch(d), &target);
    {
        // Lives only for this block, so its destruction is the one counted below.
        CCmdTarget other;
    }
    EXPECT_EQ(g_destroyed, 1);

    // Empty hooks restore the defaults. This happens before target is destroyed, so its end is not
    // counted and later tests start without hooks.
    AfxSetCmdTargetHooks(CCmdTargetHooks());
    EXPECT_FALSE(target.OnCmdMsg(100, 0, nullptr, nullptr));
}

TEST(Exceptions, CarryTheirCauseAndNameAndAreCaughtByBase)
{
    try {
        AfxThrowArchiveException(CArchiveException::badSchema, "model.prj");
    } catch (CException& e) {
        // Caught by the base type, so the class is confirmed before the cast down.
        ASSERT_TRUE(e.IsKindOf(RUNTIME_CLASS(CArchiveException)));
        auto& ae = static_cast<CArchiveException&>(e);
        EXPECT_EQ(ae.m_cause, CArchiveException::badSchema);
        EXPECT_EQ(ae.m_strFileName, "model.prj");
        EXPECT_NE(e.GetErrorMessage().Find("model.prj"), -1);
    }
    try {
        // The errno value is translated into a cause and also kept as it was, so neither is lost.
        CFileException::ThrowOsError(ENOENT, "/no/such");
        FAIL();
    } catch (CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e.m_lOsError, ENOENT);
        EXPECT_EQ(e.m_strFileName, "/no/such");
    }
    EXPECT_THROW(AfxThrowMemoryException(), CMemoryException);
}

TEST(Exceptions, ErrnoMapsToTheFileCauses)
{
    struct Case
    {
        int nErrno;
        int cause;
    };
    // Zero means no error, and a value without an entry of its own, here EPROTO, falls back to
    // genericException.
    const Case cases[] = {
        {ENOENT, CFileException::fileNotFound},   {ENOTDIR, CFileException::badPath},
        {EMFILE, CFileException::tooManyOpenFiles}, {EACCES, CFileException::accessDenied},
        {EBADF, CFileException::invalidFile},      {ESPIPE, CFileException::badSeek},
        {EIO, CFileException::hardIO},             {ENOSPC, CFileException::diskFull},
        {EBUSY, CFileException::sharingViolation}, {EDEADLK, CFileException::lockViolation},
        {0, CFileException::none},                 {EPROTO, CFileException::genericException},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.nErrno), c.cause) << c.nErrno;
}

TEST(Exceptions, GetErrorMessageTruncatesIntoTheCallersBuffer)
{
    CFileException e(CFileException::diskFull, ENOSPC, "/tmp/x.prj");
    char small[8];
    // Starts at 99 so that the check for 0 proves the call wrote to it.
    UINT help = 99;
    EXPECT_TRUE(e.GetErrorMessage(small, sizeof small, &help));
    // The message is longer than the buffer: 7 characters are kept and the eighth byte is the
    // terminator.
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
    EXPECT_EQ(help, 0u);
    CFileException none;
    char buffer[16] = "x";
    // Without a cause there is no message: the call returns FALSE and also clears the "x" left in
    // the buffer.
    EXPECT_FALSE(none.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");
}

namespace {
CString g_reported;
} // namespace

TEST(Exceptions, ReportErrorGoesToTheInstalledHandler)
{
    // The former handler is returned and put back at the end, so that later reports do not reach
    // this lambda.
    auto old = AfxSetExceptionReportHandler([](const char* text, UINT) {
        g_reported = text;
        return 1;
    });
    // Reporting does not need a throw; a temporary object is enough.
    CArchiveException(CArchiveException::endOfFile, "a.prj").ReportError();
    EXPECT_NE(g_reported.Find("a.prj"), -1);
    AfxSetExceptionReportHandler(old);
}
