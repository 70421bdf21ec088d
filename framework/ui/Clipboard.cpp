/*
 * Emulates global memory handles on the heap and carries CF_TEXT between them and Qt's clipboard.
 * A caller opens the clipboard, sets or gets data, then closes it; the process-wide ClipboardState
 * refuses set, empty and get calls while it is closed. Text passes through the two line-end
 * converters on its way out and in. The picture function needs no opening and hands Qt its formats
 * directly.
 */
#include "framework/ui/Clipboard.h"

#include "framework/gdi/QtBridge.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QVariant>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

// An HGLOBAL is a pointer to one of these. The vector is sized once in GlobalAlloc, so the address
// GlobalLock returns holds until the block is freed; locks is only a count and does not delay
// GlobalFree.
struct GlobalBlock
{
    std::vector<char> bytes;
    int locks = 0;
};

// One seam for the process, kept on the application object: a component
// library's copy of this layer allocates through the same.
std::function<bool(std::size_t)>& Seam()
{
    using SeamFn = std::function<bool(std::size_t)>;
    static SeamFn local;
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is nowhere to share the seam, so this copy's own is
    // used; one set that early is not carried over to the shared one.
    if (!app) return local;
    void* shared = app->property("qlm_global_alloc_seam").value<void*>();
    if (!shared) {
        shared = new SeamFn; // lives as long as the process
        app->setProperty("qlm_global_alloc_seam", QVariant::fromValue(shared));
    }
    return *static_cast<SeamFn*>(shared);
}

// CF_TEXT holds the platform's "\r\n" line ends; the desktop's clipboard "\n".
QString ToDesktopText(const char* bytes, std::size_t length)
{
    std::string text;
    text.reserve(length);
    // Drops a '\r' only when '\n' follows: the four bytes "a\r\nb" become "a\nb", while a lone
    // '\r' stays.
    for (std::size_t i = 0; i < length; ++i)
        if (!(bytes[i] == '\r' && i + 1 < length && bytes[i + 1] == '\n')) text += bytes[i];
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QByteArray FromDesktopText(const QString& desktop)
{
    QByteArray in = desktop.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        // Looking back one byte keeps an existing "\r\n" from becoming "\r\r\n"; only a bare '\n'
        // gains a '\r'.
        if (in[i] == '\n' && (i == 0 || in[i - 1] != '\r')) out += '\r';
        out += in[i];
    }
    return out;
}

struct ClipboardState
{
    bool open = false;
    HWND owner = nullptr;
    HGLOBAL text = nullptr; // what GetClipboardData handed out during this opening
};

ClipboardState& State()
{
    static ClipboardState s;
    return s;
}

GlobalBlock* Block(HGLOBAL h) { return static_cast<GlobalBlock*>(h); }

} // namespace

void AfxSetGlobalAllocSeamForTests(std::function<bool(std::size_t)> seam) { Seam() = std::move(seam); }

HGLOBAL GlobalAlloc(UINT, std::size_t dwBytes)
{
    // The seam is asked before anything is allocated, so a forced failure leaves nothing to clean
    // up.
    if (Seam() && Seam()(dwBytes)) return nullptr;
    auto* b = new (std::nothrow) GlobalBlock;
    if (!b) return nullptr;
    try {
        b->bytes.assign(dwBytes, 0);
    } catch (const std::bad_alloc&) {
        delete b;
        return nullptr;
    }
    return b;
}

void* GlobalLock(HGLOBAL hMem)
{
    if (!hMem) return nullptr;
    ++Block(hMem)->locks;
    return Block(hMem)->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    if (!hMem || Block(hMem)->locks == 0) return FALSE;
    // TRUE means the block is still locked by someone; the last unlock answers FALSE, as does
    // unlocking a block with no locks.
    return --Block(hMem)->locks > 0;
}

std::size_t GlobalSize(HGLOBAL hMem) { return hMem ? Block(hMem)->bytes.size() : 0; }

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    delete Block(hMem);
    return nullptr;
}

BOOL OpenClipboard(HWND hWndNewOwner)
{
    if (State().open) return FALSE;
    State().open = true;
    State().owner = hWndNewOwner;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!State().open) return FALSE;
    State().open = false;
    State().owner = nullptr;
    // The handle from GetClipboardData dies here, so a reader must copy the text before closing.
    if (State().text) State().text = GlobalFree(State().text);
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!State().open) return FALSE;
    if (QClipboard* c = QGuiApplication::clipboard()) c->clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    // A refusal here leaves hMem with the caller, who must still free it; only the successful path
    // below takes it over.
    if (!State().open || uFormat != CF_TEXT || !hMem) return nullptr;
    QClipboard* c = QGuiApplication::clipboard();
    if (!c) return nullptr;
    const std::vector<char>& bytes = Block(hMem)->bytes;
    // The search for the terminating zero is bounded by the block's size, so a block without one
    // is taken whole.
    std::size_t length = strnlen(bytes.data(), bytes.size());
    c->setText(ToDesktopText(bytes.data(), length));
    GlobalFree(hMem); // the clipboard owns the memory now
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    if (!State().open || uFormat != CF_TEXT) return nullptr;
    QClipboard* c = QGuiApplication::clipboard();
    const QMimeData* data = c ? c->mimeData() : nullptr;
    if (!data || !data->hasText()) return nullptr;
    QByteArray text = FromDesktopText(data->text());
    // A second read in the same opening frees the first handle, so earlier pointers into it must
    // not be kept.
    if (State().text) GlobalFree(State().text);
    // The extra byte is the terminating zero: GlobalAlloc fills the block with zeros and the copy
    // below leaves the last one alone.
    State().text = GlobalAlloc(GMEM_MOVEABLE, std::size_t(text.size()) + 1);
    if (!State().text) return nullptr;
    std::memcpy(Block(State().text)->bytes.data(), text.constData(), std::size_t(text.size()));
    return State().text;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    QClipboard* c = QGuiApplication::clipboard();
    const QMimeData* data = c ? c->mimeData() : nullptr;
    return format == CF_TEXT && data && data->hasText();
}

BOOL AfxSetClipboardPicture(const std::string& svg, const CBitmap& bitmap)
{
    QClipboard* c = QGuiApplication::clipboard();
    if (!c) return FALSE;
    auto data = std::make_unique<QMimeData>();
    data->setData("image/svg+xml", QByteArray(svg.data(), qsizetype(svg.size())));
    // With no image behind the bitmap, the SVG goes out alone. Otherwise the picture is offered
    // both as PNG bytes and as Qt image data, so that programs reading either form can paste it.
    if (QImage* image = GdiBitmapImage(bitmap)) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image->save(&buffer, "PNG");
        data->setData("image/png", png);
        data->setImageData(*image);
    }
    // Qt's clipboard takes ownership of the mime data, hence release().
    c->setMimeData(data.release());
    return TRUE;
}
