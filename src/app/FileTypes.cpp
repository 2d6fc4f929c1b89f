/*
 * Keeps the declared file types in one function-local static vector: initialize() replaces its
 * contents with seven fixed entries, release() empties it, and declared() returns a reference to
 * it, so callers see an empty list before initialize() and after release().
 */
#include "app/FileTypes.h"

namespace FileTypes {
namespace {

// Built on the first call, so all three functions share this one vector.
QVector<FileType>& holders() {
    static QVector<FileType> types;
    return types;
}

} // namespace

void initialize() {
    // name, extensions, type, creator
    holders() = {
        {QStringLiteral("text"), QString(), QStringLiteral("TEXT"), QStringLiteral("R*ch")},
        {QStringLiteral("special/any"), QString(), QStringLiteral("????"), QStringLiteral("????")},
        {QStringLiteral("video/quicktime"), QStringLiteral(".moov;.mov;.qt"), QStringLiteral("MooV"),
         QStringLiteral("TVOD")},
        {QStringLiteral("application/x-xml"), QStringLiteral(".xml"), QStringLiteral("XML"),
         QStringLiteral("KeyG")},
        {QStringLiteral("Image/JPEG"), QStringLiteral(".jpg; .jpeg"), QStringLiteral("JPEG"), QString()},
        {QStringLiteral("Image/PNG"), QStringLiteral(".png"), QStringLiteral("PNG"), QString()},
        {QStringLiteral("Image/PICT"), QStringLiteral(".pct"), QStringLiteral("PICT"), QString()},
    };
}

void release() {
    holders().clear();
}

const QVector<FileType>& declared() {
    return holders();
}

} // namespace FileTypes
