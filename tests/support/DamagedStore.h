#pragma once
// A store file whose pages SQLite's check refuses: a table spread over a few pages, its root page then
// overwritten with garbage.
#include "platform/sql/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

inline bool writeDamagedStore(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    qint64 root = 0;
    qint64 pageSize = 0;
    {
        Database db;
        if (!db.createFile(path)) return false;
        if (!db.execute("CREATE TABLE notes (text TEXT)")) return false;
        for (int k = 0; k < 60; ++k)
            if (!db.execute("INSERT INTO notes VALUES (?1)", {QString(80, QChar('a' + k % 26))}))
                return false;
        auto rs = db.select("SELECT rootpage FROM sqlite_master WHERE name = 'notes'");
        auto size = db.select("PRAGMA page_size");
        if (!rs || rs->eof() || !size || size->eof()) return false;
        root = rs->integer(1);
        pageSize = size->integer(1);
    }
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.seek((root - 1) * pageSize) &&
           f.write(QByteArray(static_cast<int>(pageSize), '\xA5')) == pageSize;
}
