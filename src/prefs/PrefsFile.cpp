/*
 * Turns preferences into a plist-style XML file and back, and handles the values stored inside it.
 * render writes a fixed sequence of elements from QMpreferences through a helper that drops
 * characters XML cannot carry and keeps carriage returns. parse collects only the children of a
 * dict under the root, plus one level for grid memory, into a Document that the caller applies.
 * writeAtomically puts the rendered bytes in place through QSaveFile. The logo is stored as a
 * tagged reference with NUL-separated relative and absolute paths, encoded as Base64 in lines of
 * 76 characters.
 */
#include "prefs/PrefsFile.h"

#include "prefs/PrefsMessages.h"
#include "prefs/QMpreferences.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace prefsfile {

namespace {

// Letter case is ignored, so a root named PLIST or an element named Dict is accepted.
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Characters that XML 1.0 cannot carry are dropped: one stray control character in a stored text would make
// the whole file unreadable at the next start.
QString xmlSafe(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid surrogate pair is copied whole. A lone surrogate falls in neither allowed range
        // and is dropped, as are U+FFFE and U+FFFF.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        const bool allowed =
            u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD);
        if (allowed) out += c;
    }
    return out;
}

QString documentsFolder() {
    // Empty when the platform reports no Documents folder; callers then skip the relative path.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

const QByteArray kReferenceTag = QByteArrayLiteral("quillmarch-file-1");

} // namespace

std::optional<Document> parse(const QByteArray& xml, QString* error) {
    using namespace prefsmsg;
    QXmlStreamReader reader(xml);
    Document doc;
    int depth = 0; // elements open around the next token
    bool inDict = false;
    // The value of an element is its first child node when that is text, so text is taken only up to the
    // element's first child of any other kind.
    enum class Capture { None, Setting, Child } capture = Capture::None;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const QString name = reader.name().toString();
            // Depth 0 is the root, 1 its children, 2 a setting and 3 a grid memory child. Anything
            // deeper is read past without capture.
            if (depth == 0) {
                doc.rootIsPlist = sameName(name, el::plist);
            } else if (depth == 1) {
                // Only a dict directly under a plist root yields settings. A later dict in the
                // same root is read as well, and its elements are appended after the first one's.
                inDict = doc.rootIsPlist && sameName(name, el::dict);
            }
            capture = Capture::None;
            if (inDict && depth == 2) {
                doc.settings.append(Element{name, {}, {}});
                capture = Capture::Setting;
            } else if (inDict && depth == 3) {
                // settings.last() exists here, because depth 3 inside the dict is only reached
                // through a depth-2 element that appended one.
                doc.settings.last().children.append({name, QString()});
                capture = Capture::Child;
            }
            ++depth;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            // Closing the dict (depth back to 1) or the root stops reading settings until another
            // dict opens.
            if (depth <= 1) inDict = false;
            // Capture also ends on a closing tag, so text after a child element closes is not
            // added to the parent's value.
            capture = Capture::None;
            break;
        case QXmlStreamReader::Characters:
            if (capture == Capture::Setting)
                doc.settings.last().text += reader.text();
            else if (capture == Capture::Child)
                doc.settings.last().children.last().second += reader.text();
            break;
        default:
            capture = Capture::None;
            break;
        }
    }
    // Any parse error, a file cut short included, yields nothing, even when elements were already
    // collected.
    if (reader.hasError()) {
        if (error) *error = reader.errorString();
        return std::nullopt;
    }
    return doc;
}

QByteArray render(const QMpreferences& p, bool showCompleted, const std::array<qint32, 9>* grid) {
    using namespace prefsmsg;
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(el::plist);
    w.writeStartElement(el::dict);

    const auto text = [&w](const QString& name, const QString& value) {
        // A carriage return is written as a character reference: a parser would turn a literal one into a
        // line feed.
        const QStringList lines = xmlSafe(value).split(QLatin1Char('\r'));
        w.writeStartElement(name);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) w.writeEntityReference(QStringLiteral("#13"));
            w.writeCharacters(lines[i]);
        }
        w.writeEndElement();
    };
    const auto integer = [&text](const QString& name, qint32 value) { text(name, QString::number(value)); };
    const auto boolean = [&text](const QString& name, bool value) {
        text(name, value ? QStringLiteral("true") : QStringLiteral("false"));
    };
    const auto page = [&text](const QString& name, const QString& value) {
        // An empty page text is written as kNone, the same value that first-run and repaired
        // preferences hold.
        text(name, value.isEmpty() ? kNone : value);
    };

    // With no logo there is no printlogo element at all. Otherwise the reference bytes, not the
    // picture, are stored as Base64.
    if (!p.companylogo.isEmpty()) text(el::printlogo, encodeBase64Lines(logoReference(p.companylogo)));
    // Example: QColor(255, 128, 0) is written as "&hFF8000".
    text(el::printcolor, colourText(p.companycolor));
    boolean(el::printgrid, p.printgrid);
    integer(el::printmultisteps, p.printmultisteps);
    text(el::printfontstyle, p.printfontstyle);
    page(el::pageformat, p.pageformat);
    page(el::printsettings, p.printsettings);
    page(el::pagesetupsettings, p.pageSetupSettings);
    integer(el::currentcat, p.currentcat);
    integer(el::winwidth, p.winwidth);
    integer(el::winheight, p.winheight);
    integer(el::winleft, p.winleft);
    integer(el::wintop, p.wintop);
    integer(el::winsplit2p, p.winsplit2p);
    integer(el::winsplit2, p.winsplit2);
    integer(el::winsplit3, p.winsplit3);
    integer(el::gridwidth, p.gridwidth);
    integer(el::gridheight, p.gridheight);
    boolean(el::viewdone, showCompleted);
    boolean(el::deletegoals, p.deletegoals);
    integer(el::deletegoalsafter, p.deletegoalsafter);
    boolean(el::soundfx, p.soundfx);
    integer(el::deletegoalsafter, p.deletegoalsafter); // written twice, as readers of older files expect
    // The grid is null on the first-run save from QMpreferences, so such a file has no gridmemory
    // element.
    if (grid) {
        w.writeStartElement(el::gridmemory);
        for (int k = 0; k < 9; ++k)
            integer(el::gridPrefix + QString::number(k + 1), (*grid)[k]);
        w.writeEndElement();
    }
    boolean(el::tooltips, p.tooltips);
    w.writeEndElement(); // dict
    w.writeEndElement(); // plist
    w.writeEndDocument();
    return out;
}

bool writeAtomically(const QString& path, const QByteArray& data, QString* error) {
    const auto fail = [error](const QString& call, int code) {
        if (error) *error = QStringLiteral("%1 failed with error #%2").arg(call).arg(code);
        return false;
    };
    // An empty path arises when no preferences folder could be found, and is reported as that
    // lookup failing, with code 0.
    if (path.isEmpty()) return fail(QStringLiteral("QStandardPaths::writableLocation"), 0);
    const QFileInfo info(path);
    // mkpath creates any missing parent folders and also succeeds when they already exist.
    if (!QDir().mkpath(info.absolutePath())) return fail(QStringLiteral("QDir::mkpath"), 0);
    QSaveFile file(path);
    // Unbuffered, so a failing write shows here: a buffered one fails only inside commit(), which then still
    // puts the cut-short file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("QSaveFile::open"), file.error());
    // A short write, a failed flush or any device error cancels the write, so commit is never
    // reached and the old file stays as it was.
    if (file.write(data) != data.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        const int code = file.error();
        file.cancelWriting();
        return fail(QStringLiteral("QSaveFile::write"), code);
    }
    if (!file.commit()) return fail(QStringLiteral("QSaveFile::commit"), file.error());
    return true;
}

QByteArray logoReference(const QString& file) {
    // absoluteFilePath resolves a relative name against the current folder.
    const QString absolute = QFileInfo(file).absoluteFilePath();
    QString relative;
    const QString docs = documentsFolder();
    if (!docs.isEmpty()) {
        const QString rel = QDir(docs).relativeFilePath(absolute);
        // A path outside Documents comes back starting with "..", and one on another drive as
        // absolute; either way only the absolute part is kept. Example: Documents at /d/Documents
        // and a logo at /d/Documents/Logos/a.png give Logos/a.png.
        if (rel != QLatin1String("..") && !rel.startsWith(QLatin1String("../")) && !QDir::isAbsolutePath(rel))
            relative = rel;
    }
    // Paths hold no NUL, so it separates the parts.
    return kReferenceTag + '\0' + relative.toUtf8() + '\0' + absolute.toUtf8();
}

QString resolveLogoReference(const QByteArray& reference) {
    const QList<QByteArray> parts = reference.split('\0');
    // Exactly the tag, a relative part and an absolute part are required. Since the paths hold no
    // NUL, any other count means bytes not made by logoReference.
    if (parts.size() != 3 || parts[0] != kReferenceTag) return QString();
    QStringList candidates;
    // Relative to Documents first, so the logo is found again when the whole Documents folder has moved.
    const QString relative = QString::fromUtf8(parts[1]);
    const QString docs = documentsFolder();
    if (!relative.isEmpty() && !docs.isEmpty()) candidates << QDir(docs).filePath(relative);
    const QString absolute = QString::fromUtf8(parts[2]);
    // An absolute part that is not absolute is not tried, so the current folder is never searched.
    if (QDir::isAbsolutePath(absolute)) candidates << absolute;
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        // The first candidate that is an existing regular file wins; folders and missing paths are
        // passed over.
        if (info.isFile()) return info.absoluteFilePath();
    }
    return QString();
}

QString encodeBase64Lines(const QByteArray& data) {
    const QString flat = QString::fromLatin1(data.toBase64());
    QString out;
    // Example: 100 Base64 characters become a line of 76 and a line of 24, joined by one line
    // feed.
    for (qsizetype i = 0; i < flat.size(); i += 76) {
        if (i > 0) out += QLatin1Char('\n');
        out += flat.mid(i, 76);
    }
    return out;
}

std::optional<QByteArray> decodeBase64Lines(const QString& text) {
    QByteArray flat;
    for (const QChar c : text)
        if (!c.isSpace()) flat += c.unicode() < 128 ? char(c.unicode()) : '!'; // '!' is no Base64 digit
    auto result = QByteArray::fromBase64Encoding(flat, QByteArray::Base64Encoding |
                                                           QByteArray::AbortOnBase64DecodingErrors);
    if (!result) return std::nullopt;
    return result.decoded;
}

bool readBoolean(const QString& text) {
    // Any other text, empty included, reads as false.
    return text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

std::optional<QColor> readColour(const QString& text) {
    const QString t = text.trimmed();
    // Surrounding spaces are trimmed, and letter case is ignored in both "&h" and the digits.
    // Example: "&hff8000" gives 0xFF8000, which is red 255, green 128, blue 0.
    if (t.size() != 8 || !t.startsWith(QLatin1String("&h"), Qt::CaseInsensitive)) return std::nullopt;
    uint rgb = 0;
    for (const QChar c : t.mid(2)) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c, 0, Qt::CaseInsensitive);
        if (digit < 0) return std::nullopt;
        rgb = rgb * 16 + uint(digit);
    }
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

QString colourText(const QColor& colour) {
    // Alpha is dropped, and the value is padded to six upper-case digits: pure blue is written as
    // "&h0000FF".
    const uint rgb = colour.rgb() & 0xFFFFFF;
    return QStringLiteral("&h") + QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

qint32 readGridId(const QString& text) {
    bool ok = false;
    // Only base 10 is accepted, so text such as "0x10" or a number too large for qint32 fails.
    // Failures, zero and negative numbers all give 0.
    const qint32 id = text.trimmed().toInt(&ok, 10);
    return ok && id > 0 ? id : 0;
}

} // namespace prefsfile
