#include "store/WordMatches.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace WordQuery {

namespace {

using namespace DatabaseMethods;

struct Kept {
    QString version;
    QString word;
    std::shared_ptr<const std::vector<Match>> rows;
};

Kept& kept() {
    static Kept k;
    return k;
}

// The conditions are SQLite's own, evaluated on the values as stored; a NULL outcome does not hold.
const QString kMatches = QStringLiteral(
    "SELECT step_id, parent_id, cat_id, parent_id = 0 AND myorder > 0 AND uchild = 0, myorder = 1 AND "
    "parent_id <> 0 FROM steps WHERE description LIKE '%' || ?1 || '%'");

// --- The names kept in memory -----------------------------------------------------------------------------
//
// SQLite's LIKE over every name costs a pass over the whole table at each keystroke, most of it the engine's
// work per row rather than the test (40 ms on 250,000 names). Instead every name is read once, with what a
// match reports of its row, and tested here. SQLite tells of each row this connection changes afterwards
// (sqlite3_update_hook), and only those rows are read again. Whatever the hook cannot account for (another
// connection's commit, a rollback, a change of the schema, a change SQLite made without telling, a rowid
// moved) makes every name be read again. The one change it cannot see is a rowid moved onto another row's
// (UPDATE OR REPLACE), which SQLite reports as an update of that row alone: the store never moves a rowid.
// Nothing of this reaches the file: the hook lives in the connection.

// Each row as the search sees it: its description as LIKE reads it (the bytes of its text up to the first
// NUL) and whether it is a blob, the other columns as a match reports them, and whether step_id is the rowid
// that the hook names rows by. Both conditions of a match hold only where "myorder > 0" does (myorder = 1
// implies it under any affinity), and most rows of a store are completed: they are not evaluated there.
const std::string kNameColumns =
    "SELECT CAST(description AS BLOB), rowid, parent_id, cat_id, (step_id IS rowid) + 8 * "
    "(typeof(description) = 'blob') + CASE WHEN myorder > 0 THEN 2 * ((parent_id = 0 AND myorder > 0 AND "
    "uchild = 0) IS 1) + 4 * ((myorder = 1 AND parent_id <> 0) IS 1) ELSE 0 END FROM steps";
const std::string kNames = kNameColumns + " ORDER BY rowid";
const std::string kChangedNames =
    kNameColumns + " WHERE rowid IN (SELECT value FROM json_each(?1)) ORDER BY rowid";
// How many rows there can be, to make room for them at once.
const char* const kRowidSpan = "SELECT (SELECT max(rowid) FROM steps) - (SELECT min(rowid) FROM steps) + 1";
// LIKE folds only ASCII letters, and only while the connection's LIKE ignores case (the pragma
// case_sensitive_like, which nobody here sets, would change that); the bytes read are those LIKE compares
// only in a UTF-8 database. Whether LIKE reads a blob at all is SQLite's choice when it is built
// (SQLITE_LIKE_DOESNT_MATCH_BLOBS).
const char* const kLikeAsRead = "SELECT 'A' LIKE 'a' AND (SELECT encoding = 'UTF-8' FROM pragma_encoding), "
                                "CAST('a' AS BLOB) LIKE 'a'";

// A statement of this file's own on the store's connection. The record set of the wrapper makes a value of
// every field it is asked for; reading every name through it took three times as long as reading them here.
class Reading {
public:
    explicit Reading(const char* sql) {
        if (sqlite3_prepare_v2(DB->handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK) m_stmt = nullptr;
    }
    ~Reading() { sqlite3_finalize(m_stmt); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    sqlite3_stmt* get() const { return m_stmt; }
    // The next row; false at the end, and when the statement failed (then `failed` says so).
    bool next() {
        if (!m_stmt) return false;
        const int rc = sqlite3_step(m_stmt);
        m_failed = rc != SQLITE_ROW && rc != SQLITE_DONE;
        return rc == SQLITE_ROW;
    }
    bool failed() const { return !m_stmt || m_failed; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_failed = false;
};

enum Flag : quint8 {
    Named = 1,         // LIKE reads the description (it is not NULL, nor a blob that LIKE never matches)
    ParentWhole = 2,   // parent_id is a whole number (in `parent`); otherwise it is NULL, text or a blob
    CategoryWhole = 4, // cat_id is a whole number (in `category`)
    GoalItem = 8,      // "parent_id = 0 AND myorder > 0 AND uchild = 0" holds
    ActionItem = 16,   // "myorder = 1 AND parent_id <> 0" holds
    Gone = 32,         // deleted since it was read
};

// Ids, parents and categories as a store holds them fit in 32 bits; a store whose do not (or whose parent_id
// is a real number) is searched by SQLite instead.
struct Row {
    quint32 id = 0; // the rowid, which is step_id
    quint32 parent = 0;
    qint32 category = 0;
    quint32 text = 0; // where its folded description starts in Names::texts, ended by a NUL
    quint8 flags = 0;
};

struct Names {
    QString refused;        // the content version at which the rows could not be kept
    bool blobsMatch = true; // LIKE reads a blob's bytes (else a blob never matches)
    quint64 connection = 0; // Database::serial() they were read from
    QString base;           // detail::contentBase() they stand at
    qint64 changes = 0;     // the connection's totalChanges() they stand at
    quint64 heard = 0;      // the changes the hook had told of by then
    std::vector<Row> rows;  // by rowid
    std::string texts;      // every description, ASCII letters in lower case, each ended by a NUL
    size_t unusedText = 0;  // bytes of texts no row points to any more
    size_t gone = 0;        // rows flagged Gone
};

Names& names() {
    static Names n;
    return n;
}

// What SQLite tells of the rows changed since the names were read.
struct Heard {
    sqlite3* connection = nullptr;
    quint64 changes = 0;          // every row inserted, updated or deleted in any table
    std::vector<qint64> rows;     // the rowids of steps rows among them
    std::vector<qint64> inserted; // ...of those inserted
    std::vector<qint64> updated;  // ...of those updated
    bool tooMany = false;         // more than reading them one by one is worth: every name is read again
};

Heard& heard() {
    static Heard h;
    return h;
}

constexpr size_t kHeardAtMost = 50000;

void onRowChange(void* context, int operation, const char*, const char* table, sqlite3_int64 rowid) {
    auto* h = static_cast<Heard*>(context);
    ++h->changes;
    if (h->tooMany || std::strcmp(table, "steps") != 0) return;
    if (h->rows.size() >= kHeardAtMost) {
        h->tooMany = true;
        return;
    }
    h->rows.push_back(rowid);
    if (operation == SQLITE_INSERT) h->inserted.push_back(rowid);
    if (operation == SQLITE_UPDATE) h->updated.push_back(rowid);
}

void listen() {
    Heard& h = heard();
    h = Heard();
    h.connection = DB->handle();
    // The only hook on the connection: nothing else in the program listens to it.
    sqlite3_update_hook(h.connection, onRowChange, &h);
}

void foldCase(char* text, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
}

// The current row of a names statement; false when it is not a row the names can hold.
bool readRow(sqlite3_stmt* s, bool blobsMatch, Row& row, std::string& texts) {
    const sqlite3_int64 id = sqlite3_column_int64(s, 1);
    const int known = sqlite3_column_int(s, 4);
    if (id < 0 || id > std::numeric_limits<quint32>::max() || (known & 1) == 0) return false;
    row.id = static_cast<quint32>(id);
    row.flags = static_cast<quint8>((known & 2 ? GoalItem : 0) | (known & 4 ? ActionItem : 0));
    const bool blob = (known & 8) != 0;
    if (sqlite3_column_type(s, 0) != SQLITE_NULL && (blobsMatch || !blob)) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 0));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(s, 0));
        const auto* end = size > 0 ? static_cast<const char*>(std::memchr(bytes, 0, size)) : nullptr;
        const size_t length = end ? static_cast<size_t>(end - bytes) : size;
        if (texts.size() + length + 1 > std::numeric_limits<quint32>::max()) return false;
        row.flags |= Named;
        row.text = static_cast<quint32>(texts.size());
        texts.append(bytes, length);
        foldCase(texts.data() + row.text, length);
        texts.push_back('\0');
    }
    switch (sqlite3_column_type(s, 2)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 parent = sqlite3_column_int64(s, 2);
        if (parent < 0 || parent > std::numeric_limits<quint32>::max()) return false;
        row.flags |= ParentWhole;
        row.parent = static_cast<quint32>(parent);
        break;
    }
    case SQLITE_FLOAT:
        return false;
    default:
        break;
    }
    if (sqlite3_column_type(s, 3) == SQLITE_INTEGER) {
        const sqlite3_int64 category = sqlite3_column_int64(s, 3);
        if (category < std::numeric_limits<qint32>::min() || category > std::numeric_limits<qint32>::max())
            return false;
        row.flags |= CategoryWhole;
        row.category = static_cast<qint32>(category);
    }
    return true;
}

bool likeAsRead(bool& blobsMatch) {
    Reading like(kLikeAsRead);
    if (!like.next() || sqlite3_column_int(like.get(), 0) != 1) return false;
    blobsMatch = sqlite3_column_int(like.get(), 1) == 1;
    return true;
}

// Reads every row; false (nothing kept) when the store cannot be read or holds rows the names cannot hold.
bool readAll(Names& n) {
    // The room of an earlier read is taken again: fresh memory costs more than the reading.
    n.rows.clear();
    n.texts.clear();
    n.unusedText = n.gone = 0;
    if (!likeAsRead(n.blobsMatch)) return false;
    listen();
    n.connection = DB->serial();
    n.base = detail::contentBase();
    n.changes = DB->totalChanges();
    // Room for every row at once, and for more text than most names hold: what is never written is never
    // touched, and costs no memory.
    Reading span(kRowidSpan);
    constexpr qint64 kRoomAtMost = 4'000'000;
    const qint64 room =
        span.next() ? std::clamp<qint64>(sqlite3_column_int64(span.get(), 0), 0, kRoomAtMost) : 0;
    n.rows.reserve(static_cast<size_t>(room));
    n.texts.reserve(static_cast<size_t>(room) * 48);
    Reading all(kNames.c_str());
    while (all.next()) {
        Row row;
        if (!readRow(all.get(), n.blobsMatch, row, n.texts)) return false;
        n.rows.push_back(row);
        services::yieldToEventLoop();
    }
    if (all.failed()) return false;
    n.heard = heard().changes;
    return true;
}

void compact(Names& n) {
    std::vector<Row> rows;
    rows.reserve(n.rows.size() - n.gone);
    std::string texts;
    texts.reserve(n.texts.size() - n.unusedText);
    for (Row r : n.rows) {
        if (r.flags & Gone) continue;
        if (r.flags & Named) {
            const char* text = n.texts.data() + r.text;
            r.text = static_cast<quint32>(texts.size());
            texts.append(text, std::strlen(text) + 1);
        }
        rows.push_back(r);
    }
    n.rows = std::move(rows);
    n.texts = std::move(texts);
    n.unusedText = 0;
    n.gone = 0;
}

// Reads again the rows the hook told of; false when they do not account for every change since.
bool catchUp(Names& n) {
    Heard& h = heard();
    // The hook still listens to this very connection (it answers with its own context).
    if (h.connection != DB->handle() || sqlite3_update_hook(h.connection, onRowChange, &h) != &h)
        return false;
    if (h.tooMany || DB->totalChanges() - n.changes != static_cast<qint64>(h.changes - n.heard)) return false;
    // Many rows are read again faster in one pass over all of them.
    constexpr size_t kReadAgainAtLeast = 1000;
    if (h.rows.size() > std::max(kReadAgainAtLeast, n.rows.size() / 4)) return false;
    std::sort(h.rows.begin(), h.rows.end());
    h.rows.erase(std::unique(h.rows.begin(), h.rows.end()), h.rows.end());
    std::sort(h.inserted.begin(), h.inserted.end());
    const auto at = [&](qint64 id) {
        return std::lower_bound(n.rows.begin(), n.rows.end(), id,
                                [](const Row& r, qint64 v) { return static_cast<qint64>(r.id) < v; });
    };
    const auto known = [&](std::vector<Row>::iterator r, qint64 id) {
        return r != n.rows.end() && static_cast<qint64>(r->id) == id;
    };
    // An update of a row that was not there (neither read and kept nor inserted since) moved a rowid, whose
    // old place SQLite does not name.
    for (qint64 id : h.updated) {
        const auto r = at(id);
        if ((!known(r, id) || (r->flags & Gone)) &&
            !std::binary_search(h.inserted.begin(), h.inserted.end(), id))
            return false;
    }
    if (!h.rows.empty()) {
        QByteArray ids = "[";
        for (qint64 id : h.rows) {
            if (ids.size() > 1) ids += ',';
            ids += QByteArray::number(id);
        }
        ids += ']';
        Reading changed(kChangedNames.c_str());
        if (!changed.get() || sqlite3_bind_text(changed.get(), 1, ids.constData(),
                                                static_cast<int>(ids.size()), SQLITE_STATIC) != SQLITE_OK)
            return false;
        // Each row told of is either read again or gone.
        auto next = h.rows.begin();
        const auto leave = [&](qint64 upTo) {
            for (; next != h.rows.end() && *next < upTo; ++next) {
                auto r = at(*next);
                if (!known(r, *next) || (r->flags & Gone)) continue;
                if (r->flags & Named) n.unusedText += std::strlen(n.texts.data() + r->text) + 1;
                r->flags = Gone;
                ++n.gone;
            }
        };
        while (changed.next()) {
            Row row;
            if (!readRow(changed.get(), n.blobsMatch, row, n.texts)) return false;
            leave(row.id);
            if (next != h.rows.end() && *next == row.id) ++next;
            auto r = at(row.id);
            if (known(r, row.id)) {
                if (r->flags & Named) n.unusedText += std::strlen(n.texts.data() + r->text) + 1;
                if (r->flags & Gone) --n.gone;
                *r = row;
            } else if (r == n.rows.end()) {
                n.rows.push_back(row);
            } else {
                return false; // a row made with a rowid below the last one read: every name is read again
            }
            services::yieldToEventLoop();
        }
        if (changed.failed()) return false;
        leave(std::numeric_limits<qint64>::max());
    }
    // Rows deleted and names changed leave room behind, taken back once it is a good part of the whole.
    constexpr size_t kGoneAtLeast = 1000, kUnusedAtLeast = 1 << 16;
    if (n.gone > std::max(kGoneAtLeast, n.rows.size() / 8) ||
        n.unusedText > std::max(kUnusedAtLeast, n.texts.size() / 2))
        compact(n);
    n.changes = DB->totalChanges();
    n.heard = h.changes;
    h.rows.clear();
    h.inserted.clear();
    h.updated.clear();
    return true;
}

// The names brought up to date, or nothing when they cannot be kept (the search then asks SQLite).
const Names* currentNames(const QString& version) {
    Names& n = names();
    if (n.refused == version) return nullptr;
    const bool same = n.connection == DB->serial() && n.base == detail::contentBase() && !n.base.isEmpty();
    if (same && catchUp(n)) return &n;
    if (readAll(n)) return &n;
    n = Names();
    n.refused = version;
    return nullptr;
}

// --- LIKE --------------------------------------------------------------------------------------------------
//
// SQLite's pattern match (func.c, patternCompare) for LIKE without ESCAPE, on a pattern and a text whose
// ASCII letters are both in lower case, which is what its case folding compares. A character is what SQLite's
// UTF-8 reader makes of the bytes, invalid sequences included, so that every stored text matches as it does
// there.

quint32 readChar(const unsigned char*& z) {
    static const unsigned char kTrans1[] = {
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00,
    };
    quint32 c = *z++;
    if (c >= 0xc0) {
        c = kTrans1[c - 0xc0];
        while ((*z & 0xc0) == 0x80)
            c = (c << 6) + (0x3f & *z++);
        if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
    }
    return c;
}

enum class Like { Match, NoMatch, NoWildcardMatch };

Like patternCompare(const unsigned char* pattern, const unsigned char* text) {
    quint32 c;
    while ((c = readChar(pattern)) != 0) {
        if (c == '%') {
            while ((c = readChar(pattern)) == '%' || c == '_')
                if (c == '_' && readChar(text) == 0) return Like::NoWildcardMatch;
            if (c == 0) return Like::Match;
            if (c < 0x80) {
                const char stop[2] = {static_cast<char>(c), 0};
                while (true) {
                    text += std::strcspn(reinterpret_cast<const char*>(text), stop);
                    if (*text == 0) break;
                    ++text;
                    if (const Like m = patternCompare(pattern, text); m != Like::NoMatch) return m;
                }
            } else {
                quint32 t;
                while ((t = readChar(text)) != 0) {
                    if (t != c) continue;
                    if (const Like m = patternCompare(pattern, text); m != Like::NoMatch) return m;
                }
            }
            return Like::NoWildcardMatch;
        }
        const quint32 t = readChar(text);
        if (c == t) continue;
        if (c == '_' && t != 0) continue;
        return Like::NoMatch;
    }
    return *text == 0 ? Like::Match : Like::NoMatch;
}

// A word that SQLite would take otherwise than by its UTF-8 bytes is left to SQLite: one holding a NUL (the
// pattern ends there) or one longer than a LIKE pattern may be.
constexpr qsizetype kLongestWord = 1000;

std::optional<std::string> patternOf(const QString& word) {
    const QByteArray bytes = word.toUtf8();
    if (bytes.contains('\0') || bytes.size() > kLongestWord) return std::nullopt;
    std::string pattern = '%' + bytes.toStdString() + '%';
    foldCase(pattern.data(), pattern.size());
    return pattern;
}

std::vector<Match> matching(const Names& n, const std::string& pattern) {
    // A word of ASCII characters without wildcards is found where its bytes are: an ASCII byte is a whole
    // character in UTF-8 and in SQLite's reading alike.
    const std::string literal = pattern.substr(1, pattern.size() - 2);
    const bool plain = std::none_of(literal.begin(), literal.end(), [](char ch) {
        return ch == '%' || ch == '_' || static_cast<unsigned char>(ch) >= 0x80;
    });
    const auto* like = reinterpret_cast<const unsigned char*>(pattern.c_str());
    std::vector<Match> found;
    for (const Row& r : n.rows) {
        if ((r.flags & (Named | Gone)) != Named) continue;
        const char* text = n.texts.data() + r.text;
        const bool holds =
            plain ? std::strstr(text, literal.c_str()) != nullptr
                  : patternCompare(like, reinterpret_cast<const unsigned char*>(text)) == Like::Match;
        if (!holds) continue;
        Match m;
        m.id = r.id;
        if (r.flags & ParentWhole) m.parent = r.parent;
        if (r.flags & CategoryWhole) m.category = r.category;
        m.goalItem = (r.flags & GoalItem) != 0;
        m.actionItem = (r.flags & ActionItem) != 0;
        found.push_back(m);
        services::yieldToEventLoop();
    }
    return found;
}

// The same rows by SQLite's own LIKE.
std::optional<std::vector<Match>> selected(const QString& word) {
    auto rs = DBselect({kMatches, {word}});
    if (!rs) return std::nullopt;
    std::vector<Match> rows;
    for (; !rs->eof(); rs->moveNext()) {
        Match m;
        m.id = rs->integer(1);
        if (rs->isInteger(2)) {
            m.parent = rs->integer(2);
        } else if (rs->value(2).typeId() == QMetaType::Double) {
            m.parentReal = true;
            m.parentValue = rs->value(2).toDouble();
        }
        if (rs->isInteger(3)) m.category = rs->integer(3);
        m.goalItem = !rs->isNull(4) && rs->integer(4) != 0;
        m.actionItem = !rs->isNull(5) && rs->integer(5) != 0;
        rows.push_back(m);
        services::yieldToEventLoop();
    }
    rs->close();
    if (!DB->lastError().isEmpty()) return std::nullopt;
    return rows;
}

} // namespace

bool Match::parentIsNot(qint64 other) const {
    if (parent) return *parent != other;
    if (parentReal) return parentValue != static_cast<double>(other);
    return true; // a text or blob is never equal to a number; a NULL parent has no action item to ask about
}

void prepare() {
    if (const QString version = DBcontentVersion(); !version.isEmpty()) currentNames(version);
}

void forget() {
    names() = Names();
    kept() = Kept();
}

std::shared_ptr<const std::vector<Match>> matches(const QString& word) {
    Kept& k = kept();
    const QString version = DBcontentVersion();
    if (!version.isEmpty() && k.rows && k.version == version && k.word == word) return k.rows;
    std::optional<std::vector<Match>> rows;
    const auto pattern = patternOf(word);
    const Names* n = pattern && !version.isEmpty() ? currentNames(version) : nullptr;
    if (n)
        rows = matching(*n, *pattern);
    else
        rows = selected(word);
    if (!rows) return nullptr;
    k = Kept{version, word, std::make_shared<const std::vector<Match>>(std::move(*rows))};
    return k.rows;
}

} // namespace WordQuery
