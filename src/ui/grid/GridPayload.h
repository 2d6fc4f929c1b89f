#pragma once
// The text a board cell carries when it is dragged out: its id, parent id, category id and order joined by
// "<*>" (a goal 42 of category 3 at order 2: "42<*>0<*>3<*>2"). The boxes read it back, but only as far as it
// is well formed: every field a whole number, the id above 0.
#include "ui/shared/GridStep.h"

#include <QString>
#include <optional>

namespace gridpayload {

struct Payload {
    int id = 0;
    int parentId = 0; // 0 for a goal
    int catId = 0;
    int order = 0;
};

QString compose(const GridStep& cell);
std::optional<Payload> parse(const QString& text);

} // namespace gridpayload
