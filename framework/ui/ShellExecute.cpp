/*
 * Checks a web address or folder path, turns it into a URL and hands it to the test seam when one
 * is set, else to the desktop's handler. The checks come before the seam, so tests exercise the
 * same refusals as the program. The seam gets the fully encoded text, the desktop the URL object
 * itself.
 */
#include "framework/ui/ShellExecute.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QVariant>

#include <filesystem>
#include <system_error>

namespace {

using Seam = std::function<bool(const std::string&)>;

// One seam for the process, kept on the application object: every copy of
// this layer (a component library carries its own) reads the same.
Seam& TheSeam()
{
    // Serves only while there is no application object; a seam set then is not carried over to the
    // shared one.
    static Seam local;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return local;
    void* shared = app->property("qlm_shell_execute_seam").value<void*>();
    if (!shared) {
        shared = new Seam; // lives as long as the process
        app->setProperty("qlm_shell_execute_seam", QVariant::fromValue(shared));
    }
    return *static_cast<Seam*>(shared);
}

HINSTANCE Answer(INT_PTR code) { return reinterpret_cast<HINSTANCE>(code); }

} // namespace

void AfxSetShellExecuteSeamForTests(std::function<bool(const std::string& url)> seam)
{
    TheSeam() = std::move(seam);
}

HINSTANCE ShellExecute(HWND, LPCTSTR lpOperation, LPCTSTR lpFile, LPCTSTR lpParameters, LPCTSTR, int)
{
    if (!lpOperation || std::string(lpOperation) != "open") return Answer(SE_ERR_NOASSOC);
    if (lpParameters && *lpParameters) return Answer(SE_ERR_NOASSOC);
    if (!lpFile) return Answer(SE_ERR_ACCESSDENIED);
    const QUrl url(QString::fromUtf8(lpFile), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return Answer(SE_ERR_ACCESSDENIED);
    const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
    bool opened = TheSeam() ? TheSeam()(text) : QDesktopServices::openUrl(url);
    // 42 has no meaning beyond being above 32, the limit for failures.
    return Answer(opened ? 42 : SE_ERR_NOASSOC);
}

BOOL AfxOpenFolder(LPCTSTR lpszFolder)
{
    if (!lpszFolder || lpszFolder[0] != '/') return FALSE;
    std::error_code ec;
    // With the error code a missing or unreachable folder gives false instead of an exception.
    if (!std::filesystem::is_directory(lpszFolder, ec)) return FALSE;
    const QUrl url = QUrl::fromLocalFile(QString::fromUtf8(lpszFolder));
    const std::string text = url.toString(QUrl::FullyEncoded).toStdString();
    return (TheSeam() ? TheSeam()(text) : QDesktopServices::openUrl(url)) ? TRUE : FALSE;
}
