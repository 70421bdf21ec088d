/*
 * Lists the visible folders below a path, tidies typed paths and fills the small icon list for
 * folder trees. Listing and the has-subfolders test share one walk, so a tree's expand marks agree
 * with what opening the node shows. File system errors are taken as error codes and end in an
 * empty or fallback result, not in an exception from the directory calls.
 */
#include "framework/ui/ShellFolders.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Links to folders count as folders, since is_directory follows them; an entry whose type cannot
// be read is left out.
bool IsShownFolder(const fs::directory_entry& entry)
{
    const std::string name = entry.path().filename().string();
    std::error_code ec;
    return !name.empty() && name[0] != '.' && entry.is_directory(ec) && !ec;
}

// The visitor returns false to stop the walk. An error on opening or stepping ends it quietly,
// keeping what was visited so far.
template <typename Visit>
void ForEachShownFolder(const std::string& path, Visit visit)
{
    std::error_code ec;
    for (fs::directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec))
        if (IsShownFolder(*it) && !visit(*it)) return;
}

QImage IconImage(const char* themeName, QStyle::StandardPixmap fallback)
{
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeName));
    if (icon.isNull() && QApplication::style()) icon = QApplication::style()->standardIcon(fallback);
    QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        image = QImage(16, 16, QImage::Format_ARGB32);
        image.fill(QColor(224, 192, 96)); // a plain folder colour when there is no picture at all
    }
    // A theme may give a smaller picture than asked for; the caller reads exactly 16 by 16 pixels.
    return image.scaled(16, 16);
}

} // namespace

std::string AfxGetHomeFolder()
{
    std::error_code ec;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/' && std::filesystem::is_directory(home, ec)) return home;
    // The account of the effective user is asked only when HOME is unset, relative or not a
    // folder.
    const passwd* entry = ::getpwuid(::geteuid());
    if (entry && entry->pw_dir && entry->pw_dir[0] == '/' && std::filesystem::is_directory(entry->pw_dir, ec))
        return entry->pw_dir;
    return "/";
}

std::string AfxExpandTypedPath(const std::string& typed, const std::string& base)
{
    if (typed.empty()) return typed;
    fs::path path(typed);
    // "~/docs" drops two characters and leaves "docs"; for "~" alone the minimum keeps substr
    // within its length and leaves "". A name such as "~bob" is an ordinary relative path.
    if (typed == "~" || typed.rfind("~/", 0) == 0)
        path = fs::path(AfxGetHomeFolder()) / typed.substr(std::min<size_t>(typed.size(), 2));
    else if (path.is_relative() && !base.empty())
        path = fs::path(base) / path;
    // Works on the text alone, so the path need not exist: "/home/u/../v/" becomes "/home/v/", and
    // the loop then takes the last slash off.
    std::string clean = path.lexically_normal().string();
    while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    return clean.empty() ? std::string(".") : clean;
}

std::vector<std::string> AfxListSubfolders(const std::string& path)
{
    std::vector<std::string> out;
    ForEachShownFolder(path, [&](const fs::directory_entry& entry) {
        out.push_back(entry.path().string());
        return true;
    });
    // Compares bytes, so "Zoo" comes before "apple".
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return fs::path(a).filename().string() < fs::path(b).filename().string();
    });
    return out;
}

bool AfxHasSubfolders(const std::string& path)
{
    bool found = false;
    ForEachShownFolder(path, [&](const fs::directory_entry&) {
        found = true;
        return false;
    });
    return found;
}

BOOL AfxGetShellSmallIcons(CImageList& list)
{
    // A list that already exists is kept as it is.
    if (list.GetSafeHandle()) return TRUE;
    if (!list.Create(16, 16, ILC_COLOR32 | ILC_MASK, 3, 0)) return FALSE;
    // The order must match the AFX_SHELL_ICON_ constants: folder 0, open folder 1, home 2.
    const QImage images[] = {IconImage("folder", QStyle::SP_DirClosedIcon),
                             IconImage("folder-open", QStyle::SP_DirOpenIcon),
                             IconImage("user-home", QStyle::SP_DirHomeIcon)};
    // Transparent pixels become the mask colour of the strip.
    constexpr COLORREF kMask = RGB(255, 0, 255);
    for (const QImage& image : images) {
        std::vector<BYTE> bits(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb p = image.pixel(x, y);
                BYTE* out = &bits[std::size_t(y * 16 + x) * 4];
                // The mask knows only clear or solid: alpha 127 becomes the mask colour, 128 is
                // drawn in full. The bytes run blue, green, red, so 255, 0, 255 equals kMask.
                const bool clear = qAlpha(p) < 128;
                out[0] = BYTE(clear ? 255 : qBlue(p));
                out[1] = BYTE(clear ? 0 : qGreen(p));
                out[2] = BYTE(clear ? 255 : qRed(p));
                out[3] = 0;
            }
        CBitmap bitmap;
        if (!bitmap.CreateBitmap(16, 16, 1, 32, bits.data()) || list.Add(&bitmap, kMask) < 0) return FALSE;
    }
    return TRUE;
}
