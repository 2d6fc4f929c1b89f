#pragma once
// The rows whose name holds a search word, found among every goal's and step's name kept in memory (read at
// the first search, and afterwards only the rows the connection changes), and kept while the store and the
// word stay the same: the goal list and the board ask about the same word at each keystroke, and each would
// otherwise test every name of the shown categories again, row by row through an index.
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace WordQuery {

struct Match {
    qint64 id = 0;
    std::optional<qint64> parent; // parent_id, when it is a whole number stored as one
    bool parentReal = false;      // parent_id is a real number (then `parentValue` holds it)
    double parentValue = 0;
    std::optional<qint64> category; // cat_id, when it is a whole number stored as one
    bool goalItem = false;          // "parent_id = 0 AND myorder > 0 AND uchild = 0" holds for the row
    bool actionItem = false;        // "myorder = 1 AND parent_id <> 0" holds for the row

    // "parent_id <> id" holds for the row (false when parent_id is NULL).
    bool parentIsNot(qint64 id) const;
};

// Every row whose description holds `word` as the search binds it (LIKE '%' || word || '%': ASCII letters
// of either case, "%" and "_" keeping their pattern meaning). Nothing when the rows could not be read, the
// reason in DBlastError(): the caller shows its alert.
std::shared_ptr<const std::vector<Match>> matches(const QString& word);

// The goals (rows with parent_id = 0), of the category `categoryId` or of every category, whose name holds
// `word` or one of whose steps' names does, by id: what a LIKE on a goal's name or an EXISTS over its steps
// selects. Nothing when the search cannot tell from the names it keeps (the caller then asks SQLite).
std::optional<std::vector<qint64>> goalsWithWord(const QString& word, std::optional<qint64> categoryId);

// Reads the names the search keeps now, so that the first search need not (start-up does it right after the
// window's first paint); nothing when no store is open.
void prepare();
// Drops the names kept for the search, so that the next search reads them again.
void forget();

} // namespace WordQuery
