#include "store/WordMatches.h"

#include "platform/system/Services.h"
#include "store/DatabaseMethods.h"
#include "store/StoreInternals.h"

#include <algorithm>
#include <cstring>
#include <limits>
#ifdef QM_HAVE_PREUPDATE_HOOK
// Declares the pre-update hook, which only a SQLite built with it has (the build checks for it).
#define SQLITE_ENABLE_PREUPDATE_HOOK
#endif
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
// match reports of its row, and tested here. SQLite's pre-update hook tells of every row this connection is
// about to insert, change or delete, with the row's new values, which are taken into the names as they come;
// values whose comparisons depend on the columns' affinity (text in a number's column) have their row read
// again at the next search. Whatever the hook cannot account for (another connection's commit, a rollback, a
// change of the schema, a statement that failed half-way) makes every name be read again. Nothing of this
// reaches the file: the hook lives in the connection. Debian's SQLite is built with the hook, which its
// session extension needs.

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
// Where the hook finds each column among a row's values.
const char* const kColumns = "SELECT cid, name FROM pragma_table_info('steps')";
// LIKE folds only ASCII letters, and only while the connection's LIKE ignores case (the pragma
// case_sensitive_like, which nobody here sets, would change that); the bytes read are those LIKE compares
// only in a UTF-8 database. Whether LIKE reads a blob at all is SQLite's choice when it is built
// (SQLITE_LIKE_DOESNT_MATCH_BLOBS).
const char* const kLikeAsRead = "SELECT 'A' LIKE 'a' AND (SELECT encoding = 'UTF-8' FROM pragma_encoding), "
                                "CAST('a' AS BLOB) LIKE 'a'";

// The pre-update hook on a connection, where SQLite has one: without it no change can be followed, and the
// names are never kept.
using ChangeHook = void (*)(void*, sqlite3*, int, const char*, const char*, sqlite3_int64, sqlite3_int64);
#ifdef QM_HAVE_PREUPDATE_HOOK
constexpr bool kChangesHeard = true;
void* listen(sqlite3* db, ChangeHook hook, void* context) {
    return sqlite3_preupdate_hook(db, hook, context);
}
sqlite3_value* newValue(sqlite3* db, int place) {
    sqlite3_value* v = nullptr;
    return sqlite3_preupdate_new(db, place, &v) == SQLITE_OK ? v : nullptr;
}
#else
constexpr bool kChangesHeard = false;
void* listen(sqlite3*, ChangeHook, void*) {
    return nullptr;
}
sqlite3_value* newValue(sqlite3*, int) {
    return nullptr;
}
#endif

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

// The columns of a row as the hook sees them, by their place in the table.
struct Places {
    int stepId = -1, description = -1, parent = -1, category = -1, order = -1, steps = -1;
};

struct Names {
    QString refused; // the content version at which the rows could not be kept
    sqlite3* connection = nullptr;
    quint64 serial = 0;     // Database::serial() of the connection they were read from
    bool blobsMatch = true; // LIKE reads a blob's bytes (else a blob never matches)
    Places places;
    QString base;       // detail::contentBase() they stand at
    qint64 changes = 0; // the connection's totalChanges() they stand at, the hook's changes counted in
    qint64 heard = 0;   // every row change the hook told of since, in any table
    bool lost = false;  // a change the hook told of could not be taken in: every name is read again
    std::vector<qint64> readAgain; // rows whose values only SQLite can compare, read at the next search
    std::vector<Row> rows;         // by rowid
    std::string texts;             // every description, ASCII letters in lower case, each ended by a NUL
    size_t unusedText = 0;         // bytes of texts no row points to any more
    size_t gone = 0;               // rows flagged Gone
};

Names& names() {
    static Names n;
    return n;
}

// More rows to read again than reading every name costs.
constexpr size_t kReadAgainAtMost = 50000;

void foldCase(char* text, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
}

// A description's bytes as LIKE reads them: up to the first NUL.
struct Text {
    const char* bytes = "";
    size_t length = 0;
};

void takeText(const char* bytes, size_t size, Row& row, Text& text) {
    if (!bytes) bytes = "";
    const auto* end = size > 0 ? static_cast<const char*>(std::memchr(bytes, 0, size)) : nullptr;
    text = {bytes, end ? static_cast<size_t>(end - bytes) : size};
    row.flags |= Named;
}

// The text, folded, at `at` in the texts.
void write(std::string& texts, size_t at, const Text& text) {
    std::memcpy(texts.data() + at, text.bytes, text.length);
    foldCase(texts.data() + at, text.length);
    texts[at + text.length] = '\0';
}

// A row's text after the others; false when an offset cannot reach it.
bool append(std::string& texts, Row& row, const Text& text) {
    if (!(row.flags & Named)) return true;
    if (texts.size() + text.length + 1 > std::numeric_limits<quint32>::max()) return false;
    row.text = static_cast<quint32>(texts.size());
    texts.resize(texts.size() + text.length + 1);
    write(texts, row.text, text);
    return true;
}

// parent_id and cat_id as a row keeps them; false for values it cannot keep.
bool takeParent(int type, sqlite3_int64 value, Row& row) {
    if (type == SQLITE_FLOAT) return false;
    if (type != SQLITE_INTEGER) return true;
    if (value < 0 || value > std::numeric_limits<quint32>::max()) return false;
    row.flags |= ParentWhole;
    row.parent = static_cast<quint32>(value);
    return true;
}
bool takeCategory(int type, sqlite3_int64 value, Row& row) {
    if (type != SQLITE_INTEGER) return true;
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return false;
    row.flags |= CategoryWhole;
    row.category = static_cast<qint32>(value);
    return true;
}

// The current row of a names statement; false when it is not a row the names can hold.
bool readRow(sqlite3_stmt* s, bool blobsMatch, Row& row, Text& text) {
    const sqlite3_int64 id = sqlite3_column_int64(s, 1);
    const int known = sqlite3_column_int(s, 4);
    if (id < 0 || id > std::numeric_limits<quint32>::max() || (known & 1) == 0) return false;
    row.id = static_cast<quint32>(id);
    row.flags = static_cast<quint8>((known & 2 ? GoalItem : 0) | (known & 4 ? ActionItem : 0));
    const bool blob = (known & 8) != 0;
    if (sqlite3_column_type(s, 0) != SQLITE_NULL && (blobsMatch || !blob))
        takeText(static_cast<const char*>(sqlite3_column_blob(s, 0)),
                 static_cast<size_t>(sqlite3_column_bytes(s, 0)), row, text);
    return takeParent(sqlite3_column_type(s, 2), sqlite3_column_int64(s, 2), row) &&
           takeCategory(sqlite3_column_type(s, 3), sqlite3_column_int64(s, 3), row);
}

std::vector<Row>::iterator rowOf(Names& n, qint64 id) {
    const auto r = std::lower_bound(n.rows.begin(), n.rows.end(), id,
                                    [](const Row& row, qint64 v) { return static_cast<qint64>(row.id) < v; });
    return r != n.rows.end() && static_cast<qint64>(r->id) == id ? r : n.rows.end();
}

void drop(Names& n, std::vector<Row>::iterator r) {
    if (r == n.rows.end() || (r->flags & Gone)) return;
    if (r->flags & Named) n.unusedText += std::strlen(n.texts.data() + r->text) + 1;
    r->flags = Gone;
    ++n.gone;
}

// Puts `row` in its place, in place of what the names held under its id, its text where the old one was when
// it fits there (a change of anything but the name leaves it as it was); false when it would go between rows
// already held, where only reading every name puts it.
bool put(Names& n, Row row, const Text& text) {
    const auto r = rowOf(n, row.id);
    if (r == n.rows.end()) {
        if (!n.rows.empty() && n.rows.back().id >= row.id) return false;
        if (!append(n.texts, row, text)) return false;
        n.rows.push_back(row);
        return true;
    }
    const size_t old = (r->flags & Named) ? std::strlen(n.texts.data() + r->text) : 0;
    if ((r->flags & Named) && (row.flags & Named) && text.length <= old) {
        row.text = r->text;
        write(n.texts, row.text, text);
        n.unusedText += old - text.length;
    } else {
        if (r->flags & Named) n.unusedText += old + 1;
        if (!append(n.texts, row, text)) return false;
    }
    if (r->flags & Gone) --n.gone;
    *r = row;
    return true;
}

// A number's comparison with a whole literal as SQLite makes it: -1, 0 or 1; nothing for NULL.
std::optional<int> compared(sqlite3_value* v, int literal) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_value_int64(v);
        return i < literal ? -1 : i > literal ? 1 : 0;
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        return d < literal ? -1 : d > literal ? 1 : 0;
    }
    default:
        return std::nullopt;
    }
}

// The row a change makes, from the new values the hook gives; false when only SQLite can compare them (text
// or a blob in a number's column, whose comparison depends on the column's affinity) or the names cannot
// hold them.
bool newRow(sqlite3* db, const Names& n, sqlite3_int64 rowid, Row& row, Text& text) {
    const auto value = [db](int place) { return newValue(db, place); };
    sqlite3_value *stepId = value(n.places.stepId), *description = value(n.places.description),
                  *parent = value(n.places.parent), *category = value(n.places.category),
                  *order = value(n.places.order), *steps = value(n.places.steps);
    if (!stepId || !description || !parent || !category || !order || !steps) return false;
    for (sqlite3_value* v : {parent, order, steps}) {
        const int type = sqlite3_value_type(v);
        if (type == SQLITE_TEXT || type == SQLITE_BLOB) return false;
    }
    if (rowid < 0 || rowid > std::numeric_limits<quint32>::max() ||
        sqlite3_value_type(stepId) != SQLITE_INTEGER || sqlite3_value_int64(stepId) != rowid)
        return false;
    row = Row();
    row.id = static_cast<quint32>(rowid);
    const auto parentIs = compared(parent, 0), orderAbove = compared(order, 0), orderIs = compared(order, 1),
               stepsAre = compared(steps, 0);
    if (parentIs == 0 && orderAbove == 1 && stepsAre == 0) row.flags |= GoalItem;
    if (orderIs == 0 && parentIs && *parentIs != 0) row.flags |= ActionItem;
    if (!takeParent(sqlite3_value_type(parent), sqlite3_value_int64(parent), row) ||
        !takeCategory(sqlite3_value_type(category), sqlite3_value_int64(category), row))
        return false;
    const int type = sqlite3_value_type(description);
    if (type == SQLITE_NULL || (type == SQLITE_BLOB && !n.blobsMatch)) return true;
    // As CAST(description AS BLOB) gives them in a UTF-8 store: a text's bytes, or the blob's.
    const void* bytes = type == SQLITE_BLOB ? sqlite3_value_blob(description)
                                            : static_cast<const void*>(sqlite3_value_text(description));
    const auto size = static_cast<size_t>(sqlite3_value_bytes(description));
    if (!bytes && size > 0) return false;
    takeText(static_cast<const char*>(bytes), size, row, text);
    return true;
}

void onChange(void* context, sqlite3* db, int operation, const char* database, const char* table,
              sqlite3_int64 before, sqlite3_int64 after) {
    auto* n = static_cast<Names*>(context);
    ++n->heard;
    if (n->lost || db != n->connection || std::strcmp(database, "main") != 0 ||
        std::strcmp(table, "steps") != 0)
        return;
    if (operation == SQLITE_DELETE || before != after) drop(*n, rowOf(*n, before));
    if (operation == SQLITE_DELETE) return;
    Row row;
    Text text;
    if (!newRow(db, *n, after, row, text)) {
        n->readAgain.push_back(after);
        n->lost = n->readAgain.size() > kReadAgainAtMost;
    } else if (!put(*n, row, text)) {
        n->lost = true;
    }
}

bool likeAsRead(bool& blobsMatch) {
    Reading like(kLikeAsRead);
    if (!like.next() || sqlite3_column_int(like.get(), 0) != 1) return false;
    blobsMatch = sqlite3_column_int(like.get(), 1) == 1;
    return true;
}

bool placesOf(Places& places) {
    Reading columns(kColumns);
    while (columns.next()) {
        const int cid = sqlite3_column_int(columns.get(), 0);
        const std::string_view name(reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1)));
        for (auto [column, place] : {std::pair{"step_id", &places.stepId},
                                     {"description", &places.description},
                                     {"parent_id", &places.parent},
                                     {"cat_id", &places.category},
                                     {"myorder", &places.order},
                                     {"uchild", &places.steps}})
            if (name == column) *place = cid;
    }
    return !columns.failed() && places.stepId >= 0 && places.description >= 0 && places.parent >= 0 &&
           places.category >= 0 && places.order >= 0 && places.steps >= 0;
}

// Reads every row; false (nothing kept) when the store cannot be read or holds rows the names cannot hold.
bool readAll(Names& n) {
    // The room of an earlier read is taken again: fresh memory costs more than the reading.
    n.rows.clear();
    n.texts.clear();
    n.readAgain.clear();
    n.unusedText = n.gone = 0;
    n.lost = false;
    n.places = Places();
    if (!kChangesHeard || !likeAsRead(n.blobsMatch) || !placesOf(n.places)) return false;
    n.connection = DB->handle();
    n.serial = DB->serial();
    n.base = detail::contentBase();
    n.changes = DB->totalChanges();
    n.heard = 0;
    // The only hook on the connection: nothing else in the program listens to it.
    listen(n.connection, onChange, &n);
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
        Text text;
        if (!readRow(all.get(), n.blobsMatch, row, text) || !append(n.texts, row, text)) return false;
        n.rows.push_back(row);
        services::yieldToEventLoop();
    }
    return !all.failed();
}

// Takes back the room of deleted rows and of names changed, in place: fresh memory costs more than moving.
void compact(Names& n) {
    n.rows.erase(std::remove_if(n.rows.begin(), n.rows.end(), [](const Row& r) { return r.flags & Gone; }),
                 n.rows.end());
    // Each text moves down to where the ones before it end, in the order they lie in.
    std::vector<quint32> named;
    for (size_t k = 0; k < n.rows.size(); ++k)
        if (n.rows[k].flags & Named) named.push_back(static_cast<quint32>(k));
    std::sort(named.begin(), named.end(),
              [&](quint32 a, quint32 b) { return n.rows[a].text < n.rows[b].text; });
    size_t to = 0;
    for (quint32 k : named) {
        Row& r = n.rows[k];
        const size_t length = std::strlen(n.texts.data() + r.text) + 1;
        std::memmove(n.texts.data() + to, n.texts.data() + r.text, length);
        r.text = static_cast<quint32>(to);
        to += length;
    }
    n.texts.resize(to);
    n.unusedText = 0;
    n.gone = 0;
}

// Reads again the rows whose values only SQLite can compare; false when what the hook told of does not
// account for every change since.
bool catchUp(Names& n) {
    // The hook still listens to this very connection (it answers with the names as its context), and told of
    // every row the connection changed: a statement that failed half-way counts none of those it told of.
    if (n.connection != DB->handle() || listen(n.connection, onChange, &n) != &n) return false;
    if (n.lost || DB->totalChanges() - n.changes != n.heard) return false;
    if (!n.readAgain.empty()) {
        std::sort(n.readAgain.begin(), n.readAgain.end());
        n.readAgain.erase(std::unique(n.readAgain.begin(), n.readAgain.end()), n.readAgain.end());
        const QByteArray ids = detail::jsonIds(n.readAgain).toUtf8();
        Reading changed(kChangedNames.c_str());
        if (!changed.get() || sqlite3_bind_text(changed.get(), 1, ids.constData(),
                                                static_cast<int>(ids.size()), SQLITE_STATIC) != SQLITE_OK)
            return false;
        while (changed.next()) {
            Row row;
            Text text;
            if (!readRow(changed.get(), n.blobsMatch, row, text) || !put(n, row, text)) return false;
            services::yieldToEventLoop();
        }
        if (changed.failed()) return false;
        n.readAgain.clear();
    }
    // Rows deleted and names changed leave room behind, taken back once it is a good part of the whole.
    if (n.gone > n.rows.size() / 8 || n.unusedText > n.texts.size() / 2) compact(n);
    n.changes = DB->totalChanges();
    n.heard = 0;
    return true;
}

// The names brought up to date, or nothing when they cannot be kept (the search then asks SQLite).
const Names* currentNames(const QString& version) {
    Names& n = names();
    if (n.refused == version) return nullptr;
    const bool same = n.serial == DB->serial() && n.base == detail::contentBase() && !n.base.isEmpty();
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

std::optional<std::vector<qint64>> goalsWithWord(const QString& word, std::optional<qint64> categoryId) {
    const QString version = DBcontentVersion();
    const auto pattern = patternOf(word);
    const Names* n = pattern && !version.isEmpty() ? currentNames(version) : nullptr;
    const auto found = n ? matches(word) : nullptr;
    if (!found) return std::nullopt;
    const auto isGoal = [&](qint64 id) {
        const auto r = std::lower_bound(n->rows.begin(), n->rows.end(), id, [](const Row& row, qint64 v) {
            return static_cast<qint64>(row.id) < v;
        });
        return r != n->rows.end() && static_cast<qint64>(r->id) == id && !(r->flags & Gone) &&
               (r->flags & ParentWhole) && r->parent == 0 &&
               (!categoryId || ((r->flags & CategoryWhole) && r->category == *categoryId));
    };
    std::vector<qint64> goals;
    for (const Match& m : *found) {
        if (isGoal(m.id)) goals.push_back(m.id);
        if (m.parent && isGoal(*m.parent)) goals.push_back(*m.parent);
    }
    std::sort(goals.begin(), goals.end());
    goals.erase(std::unique(goals.begin(), goals.end()), goals.end());
    return goals;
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
