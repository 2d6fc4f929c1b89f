#pragma once
// The preferences file's format: reading a whole document, writing one, the saved logo reference and the
// value forms. QMpreferences decides what goes in and what comes out.
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <utility>

class QMpreferences;

namespace prefsfile {

// One element of a "dict" as read: its name, its text and, for the grid memory, its children's names and
// texts.
struct Element {
    QString name;
    QString text;
    QList<std::pair<QString, QString>> children;
};

// What a well-formed file holds: whether its root is "plist", and the elements of every "dict" in document
// order.
struct Document {
    bool rootIsPlist = false;
    QList<Element> settings;
};

// Parses the whole text first; nothing comes back unless it is well-formed XML, so a half-written file is
// never taken for settings. `error` receives the parser's message.
std::optional<Document> parse(const QByteArray& xml, QString* error = nullptr);

// The whole file for `prefs`, every element in its fixed order. `grid` is left out when it is null.
QByteArray render(const QMpreferences& prefs, bool showCompleted, const std::array<qint32, 9>* grid);

// Writes `data` to `path` in one piece: the old file stays whole until the new one is complete.
bool writeAtomically(const QString& path, const QByteArray& data, QString* error = nullptr);

// A saved reference to a file, found again relative to the Documents folder or at its full path.
QByteArray logoReference(const QString& file);
// The file that a saved reference names; empty when it names none that exists.
QString resolveLogoReference(const QByteArray& reference);

// Base64 in lines of 76 characters, and back; nothing comes back for text that is not Base64.
QString encodeBase64Lines(const QByteArray& data);
std::optional<QByteArray> decodeBase64Lines(const QString& text);

// Value forms of the file.
bool readBoolean(const QString& text);                 // "true" in any letter case
std::optional<QColor> readColour(const QString& text); // "&hRRGGBB"
QString colourText(const QColor& colour);
qint32 readGridId(const QString& text); // a whole positive number, else 0 (an empty cell)

} // namespace prefsfile
