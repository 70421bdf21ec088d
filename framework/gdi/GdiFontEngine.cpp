// The one font engine: Liberation fonts read through QRawFont, measured from
// their design metrics with per-character rounding, so that every device
// (image, SVG, printer, recording) sees the same numbers.

#include "framework/gdi/GdiPrivate.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <mutex>

namespace
{
// Joins two big-endian bytes, as font tables store them: 0x07 0x3E gives 1854. The quint8 casts
// keep bytes above 0x7F from sign-extending. A read past the end gives 0, so a missing or short
// table reads as zeros.
int ReadU16(const QByteArray& table, int offset)
{
    if (offset + 2 > table.size())
        return 0;
    return (int(quint8(table[offset])) << 8) | int(quint8(table[offset + 1]));
}
// Reinterprets the same 16 bits as signed: 0xFE4F reads as 65103 and comes back as -433.
int ReadS16(const QByteArray& table, int offset)
{
    return int(qint16(quint16(ReadU16(table, offset))));
}

const char* const kFontDirs[] = {"/usr/share/fonts/truetype/liberation/",
                                 "/usr/share/fonts/truetype/liberation2/"};

// The first directory holding the file wins; an empty result means the style is in neither of
// them.
QString FindFile(const QString& family, bool bold, bool italic)
{
    QString style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
    for (const char* dir : kFontDirs)
    {
        QString path = QString::fromLatin1(dir) + family + "-" + style + ".ttf";
        if (QFile::exists(path))
            return path;
    }
    return {};
}

bool SameFace(const char* a, const char* b)
{
    return strcasecmp(a, b) == 0;
}

// Guards the face, lookup, width and render-font maps. It isn't recursive, so code holding it must
// not call FaceFor, RenderFont or DesignAdvance.
std::mutex& EngineMutex()
{
    static auto* m = new std::mutex;
    return *m;
}

// Kept to the end of the process: Qt's font engines must not be released
// after the application object is gone.
std::map<QString, std::unique_ptr<GdiFace>>& Faces()
{
    // Keyed by file path. Entries are never erased, so the raw GdiFace pointers handed out, also
    // used as keys by other caches, stay valid.
    static auto* faces = new std::map<QString, std::unique_ptr<GdiFace>>;
    return *faces;
}

std::unique_ptr<GdiFace> LoadFace(const QString& file, const QString& family, bool bold, bool italic)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray bytes = f.readAll();
    // Loaded at an arbitrary size just to validate the data and learn the units per em.
    QRawFont probe(bytes, 64, QFont::PreferNoHinting);
    if (!probe.isValid())
        return nullptr;
    auto face = std::make_unique<GdiFace>();
    face->file = file;
    face->family = family;
    face->bold = bold;
    face->italic = italic;
    face->fixedPitch = family.contains("Mono");
    face->unitsPerEm = int(probe.unitsPerEm());
    if (face->unitsPerEm <= 0)
        return nullptr;
    // With the pixel size equal to the units per em, one pixel is one design unit, so the advances
    // read from this font need no scaling.
    face->design = QRawFont(bytes, face->unitsPerEm, QFont::PreferNoHinting);
    const QByteArray os2 = face->design.fontTable("OS/2");
    const QByteArray hhea = face->design.fontTable("hhea");
    face->avgCharWidth = ReadS16(os2, 2);
    face->winAscent = ReadU16(os2, 74);
    face->winDescent = ReadU16(os2, 76);
    // The hhea descender is normally negative, hence the subtraction below: 1854, -434 and a gap
    // of 67 give a line height of 2355.
    const int ascender = ReadS16(hhea, 4), descender = ReadS16(hhea, 6), gap = ReadS16(hhea, 8);
    face->lineHeight = ascender - descender + gap;
    face->maxAdvance = ReadU16(hhea, 10);
    // Both are zero when the OS/2 table is absent or too short; the hhea values then stand in,
    // with the descent turned positive.
    if (face->winAscent == 0 && face->winDescent == 0)
    {
        face->winAscent = ascender;
        face->winDescent = -descender;
    }
    // Filled before the face is shared, so that DesignAdvance can read ASCII widths without
    // locking.
    face->asciiAdvances.resize(128);
    for (int c = 0; c < 128; ++c)
    {
        QChar ch(c);
        quint32 glyph = 0;
        int count = 1;
        face->design.glyphIndexesForChars(&ch, 1, &glyph, &count);
        QPointF advance;
        face->design.advancesForGlyphIndexes(&glyph, &advance, 1, QRawFont::UseDesignMetrics);
        face->asciiAdvances[std::size_t(c)] = qRound(advance.x());
    }
    return face;
}

// Returns null if no file is found or loading fails. That answer is cached too, so a font
// installed later isn't noticed while the process runs. The lock is taken in separate scopes, each
// closed before the next opens.
const GdiFace* FaceFor(const QString& family, bool bold, bool italic)
{
    // Resolved once per family and style: no file lookups while drawing.
    static auto* resolved = new std::map<std::tuple<QString, bool, bool>, const GdiFace*>;
    {
        std::lock_guard lock(EngineMutex());
        auto it = resolved->find({family, bold, italic});
        if (it != resolved->end())
            return it->second;
    }
    const GdiFace* face = nullptr;
    QString file = FindFile(family, bold, italic);
    // A missing bold or italic file falls back to the regular one of the family.
    if (file.isEmpty())
        file = FindFile(family, false, false);
    if (!file.isEmpty())
    {
        std::lock_guard lock(EngineMutex());
        auto& slot = Faces()[file];
        if (!slot)
            slot = LoadFace(file, family, bold, italic);
        face = slot.get();
    }
    std::lock_guard lock(EngineMutex());
    (*resolved)[{family, bold, italic}] = face;
    return face;
}

int DesignAdvance(const GdiFace& face, char32_t code)
{
    if (code < 128)
        return face.asciiAdvances[code];
    // A character beyond U+FFFF becomes two UTF-16 units, hence room for two glyph indexes; only
    // the first is used.
    QString s = QString::fromUcs4(&code, 1);
    quint32 glyphs[2] = {0, 0};
    int count = 2;
    std::lock_guard lock(EngineMutex());
    face.design.glyphIndexesForChars(s.constData(), int(s.size()), glyphs, &count);
    // Glyph 0 is the font's "missing character" glyph.
    if (glyphs[0] == 0 && code >= 0x20)
    {
        // A character the face lacks is drawn from a font of the system
        // that has it: it takes that font's width, at the face's em.
        static auto* widths = new std::map<std::pair<const GdiFace*, char32_t>, int>;
        // The insertion reports whether the pair is new, so each face and character is measured
        // once.
        auto [it, added] = widths->try_emplace({&face, code}, 0);
        if (added)
        {
            // Turns the file-style name into the spaced family name: "LiberationSans" becomes
            // "Liberation Sans".
            QFont font(QString(face.family).replace("Liberation", "Liberation "));
            font.setPixelSize(face.unitsPerEm);
            font.setBold(face.bold);
            font.setItalic(face.italic);
            font.setKerning(false);
            it->second = qRound(QFontMetricsF(font).horizontalAdvance(s));
        }
        return it->second;
    }
    QPointF advance;
    face.design.advancesForGlyphIndexes(glyphs, &advance, 1, QRawFont::UseDesignMetrics);
    return qRound(advance.x());
}
} // namespace

namespace GdiFontEngine
{
// Qt allows one application object, so a host that makes its own must do so before the first
// Resolve.
void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // Headless programs and tests measure text without a window system.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "morvent";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

const GdiFace* Resolve(const LOGFONT& lf)
{
    EnsureApplication();
    // One byte longer than the name field and zeroed, so a name filling the whole field is still
    // terminated.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, lf.lfFaceName, LF_FACESIZE);
    static const char* const serif[] = {"Times", "Times New Roman", "MS Serif", "Roman", "Georgia",
                                        "Liberation Serif", "Serif"};
    static const char* const mono[] = {"Courier", "Courier New", "Fixedsys", "Terminal", "Lucida Console",
                                       "Consolas", "Liberation Mono", "Monospace", "System Fixed"};
    QString family = "LiberationSans";
    bool known = false;
    for (const char* name : serif)
        if (SameFace(face, name))
        {
            family = "LiberationSerif";
            known = true;
        }
    for (const char* name : mono)
        if (SameFace(face, name))
        {
            family = "LiberationMono";
            known = true;
        }
    // Pitch and family count only for an empty name: "Arial" with FIXED_PITCH stays
    // LiberationSans.
    if (!known && face[0] == '\0')
    {
        // No face: the pitch and family decide.
        if ((lf.lfPitchAndFamily & 0x3) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN)
            family = "LiberationMono";
        else if ((lf.lfPitchAndFamily & 0xF0) == FF_ROMAN)
            family = "LiberationSerif";
    }
    // Weights from 600 up select bold, so 500 stays regular.
    return FaceFor(family, lf.lfWeight >= FW_SEMIBOLD, lf.lfItalic != 0);
}

// A negative height is the em itself, a positive one limits the whole cell, and zero means a cell
// of 16.
int EmFor(const GdiFace& face, LONG deviceHeight)
{
    const int cell = face.winAscent + face.winDescent;
    if (deviceHeight < 0)
        return -deviceHeight;
    if (deviceHeight == 0)
        deviceHeight = 16;
    // A cell height: the largest character height whose cell fits.
    int em = std::max(1, MulDiv(deviceHeight, face.unitsPerEm, cell > 0 ? cell : face.unitsPerEm));
    // The first guess ignores that ascent and descent round up separately. With 2048 units, ascent
    // 1854 and descent 434, height 20 gives em 18, whose cell is 17 + 4 = 21; em 17 gives 16 + 4 =
    // 20 and fits. Searching downwards is enough, as the guess isn't below the exact quotient
    // rounded down.
    while (em > 1 && Metrics(face, em).height > deviceHeight)
        --em;
    return em;
}

// Needs a positive unitsPerEm, which LoadFace ensures by rejecting other faces.
GdiFontMetrics Metrics(const GdiFace& face, int em)
{
    GdiFontMetrics m;
    const int upem = face.unitsPerEm;
    m.em = em;
    // Ascent and descent round up, so that the cell holds every glyph.
    auto up = [&](int units) { return int((qint64(units) * em + upem - 1) / upem); };
    m.ascent = up(face.winAscent);
    m.descent = up(face.winDescent);
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - em);
    // Only the part of the line height beyond the cell counts: 2355 - 2288 = 67 units, or 1 pixel
    // at em 17. A shorter line height gives 0.
    m.externalLeading = MulDiv(std::max(0, face.lineHeight - face.winAscent - face.winDescent), em, upem);
    m.aveCharWidth = MulDiv(face.avgCharWidth, em, upem);
    m.maxCharWidth = MulDiv(face.maxAdvance, em, upem);
    return m;
}

// Returns one entry per code point, not per UTF-16 unit, so indexes drift from those of the string
// after a surrogate pair.
std::vector<int> Advances(const GdiFace& face, int em, const QString& text)
{
    std::vector<int> result;
    const QList<uint> codes = text.toUcs4();
    result.reserve(std::size_t(codes.size()));
    for (uint code : codes)
        result.push_back(MulDiv(DesignAdvance(face, char32_t(code)), em, face.unitsPerEm));
    return result;
}

// Sums rounded advances instead of rounding the sum: ten characters of 1139 units at em 16 and
// 2048 units per em take 10 × 9 = 90 pixels, though the exact width is 88.98.
int TextWidth(const GdiFace& face, int em, const QString& text)
{
    int width = 0;
    for (int a : Advances(face, em, text))
        width += a;
    return width;
}

// Gives the font at its drawing size, cached per face and em. An invalid font is not kept as a
// final answer: the next call tries the file again.
QRawFont RenderFont(const GdiFace& face, int em)
{
    static auto* cache = new std::map<std::pair<const GdiFace*, int>, QRawFont>;
    std::lock_guard lock(EngineMutex());
    auto& slot = (*cache)[{&face, em}];
    if (!slot.isValid())
        slot = QRawFont(face.file, em, QFont::PreferNoHinting);
    return slot;
}
} // namespace GdiFontEngine

// The length counts bytes, not characters; a negative one means the text is NUL-terminated. Null
// text gives a null string whatever the length.
QString GdiFromUtf8(const char* text, int length)
{
    if (!text)
        return {};
    if (length < 0)
        length = int(std::strlen(text));
    return QString::fromUtf8(text, length);
}
