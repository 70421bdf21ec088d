// Which classes of an analysis are the standard library's and the
// compiler's, by their names, their scopes and their files.
#include "quilma/import/StandardLibraryClass.h"

#include "browsefile/vxlpriv.h"

#include <gtest/gtest.h>

namespace
{
VxlNode* Add(VxlNode* parent, uint32_t kind, const char* name, const char* file)
{
    auto* node = new VxlNode;
    node->m_kind = kind;
    node->SetString(node->m_name, name);
    node->SetFileName(file);
    parent->AppendChild(node);
    return node;
}

TEST(StandardLibraryClass, ByNameScopeAndFile)
{
    VxlNode root;
    root.m_kind = VXL_K_MODULE;
    const char* const lib = "/opt/ogre/include/OgreNode.h";
    VxlNode* ogre = Add(&root, VXL_K_NAMESPACE, "Ogre", lib);
    VxlNode* stdSpace = Add(&root, VXL_K_NAMESPACE, "std", "/usr/include/c++/12/bits/stl_deque.h");
    VxlNode* gnu = Add(&root, VXL_K_NAMESPACE, "__gnu_cxx", lib);
    const struct
    {
        VxlNode* node;
        bool standard;
    } rows[] = {
        {Add(ogre, VXL_K_CLASS, "SceneNode", lib), false},
        {Add(ogre, VXL_K_CLASS, "_ConfigOption", lib), true},            // "_" and a capital letter
        {Add(ogre, VXL_K_CLASS, "_config", lib), false},                 // reserved only at global scope
        {Add(&root, VXL_K_CLASS, "_pthread_cleanup_buffer", lib), true}, // "_" first at global scope
        {Add(stdSpace, VXL_K_CLASS, "sentry", lib), true},               // in namespace std
        {Add(gnu, VXL_K_CLASS, "__aligned_buffer", lib), true},
        {Add(&root, VXL_K_CLASS, "Vector3", "/usr/include/OGRE/OgreVector3.h"), false},
        {Add(&root, VXL_K_CLASS, "lconv", "/usr/include/locale.h"), true},     // the C library's header
        {Add(&root, VXL_K_CLASS, "z_stream_s", "/usr/include/zlib.h"), false}, // a library's header beside it
        {Add(&root, VXL_K_CLASS, "timespec", "/usr/include/x86_64-linux-gnu/bits/types/struct_timespec.h"),
         true},
        {Add(&root, VXL_K_CLASS, "max_align_t",
             "/usr/lib/llvm-14/lib/clang/14.0.6/include/__stddef_max_align_t.h"),
         true},
        {Add(&root, VXL_K_CLASS, "Deque", "/usr/include/c++/12/deque"), true},
        // The Linux kernel's headers that <sys/stat.h> and others include.
        {Add(&root, VXL_K_CLASS, "statx", "/usr/include/linux/stat.h"), true},
        {Add(&root, VXL_K_CLASS, "sockaddr_nl", "/usr/include/linux/netfilter/nfnetlink.h"), true},
        {Add(&root, VXL_K_CLASS, "sigcontext", "/usr/include/x86_64-linux-gnu/asm/sigcontext.h"), true},
        {Add(&root, VXL_K_CLASS, "termio", "/usr/include/asm-generic/termios.h"), true},
        {Add(&root, VXL_K_CLASS, "stat", "/usr/include/asm/stat.h"), true},
        {Add(&root, VXL_K_CLASS, "Driver", "/home/dev/kmod/include/linux/driver.h"), false}, // the user's own
        {Add(&root, VXL_K_CLASS, "Clock", "/usr/include/linuxcnc/clock.h"), false},          // a library's folder
        {Add(&root, VXL_K_CLASS, "Assembler", "/usr/include/asmjit/core/assembler.h"), false},
        {Add(&root, VXL_K_CLASS, "Frame", "/usr/include/x86_64-linux-gnu/qt6/QtGui/frame.h"), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(IsStandardLibraryClass(row.node), row.standard)
            << row.node->GetName() << " " << row.node->GetFile();
}
} // namespace
