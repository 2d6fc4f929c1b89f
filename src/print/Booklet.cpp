/*
 * Draws each booklet element against the shared PrintState. m_state.sectionavheight is the free
 * space, counted up from the page's bottom to where the next element may start. DrawATS and
 * DrawNotesATS lower it as they draw. When an element does not fit, they reset it to ph - 20 and
 * set newsection, which ends the page. DrawATS hands m_state.lasttextheight from one list row to
 * the next so that a step's connector can reach up to the row above. Text is broken, measured and
 * drawn through m_text, with line heights truncated to whole points.
 */
#include "print/Booklet.h"

#include "platform/sql/SqlText.h"
#include "store/BoardQueries.h"
#include "ui/shared/ListRows.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace booklet {

// NaN and infinities give 0. Other values are truncated before clamping, so -2.7 gives -2 and 3e10
// gives 2147483647.
qint32 Int(double v) {
    if (!std::isfinite(v)) return 0;
    constexpr double lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
    return static_cast<qint32>(std::clamp(std::trunc(v), lo, hi));
}

// Uses the default QLocale, so month names follow the locale set for the process.
QString abbreviatedDate(const QDate& date) {
    return QLocale().toString(date, QStringLiteral("MMM d, yyyy"));
}

QString monthText(const QDate& date) {
    return QLocale().toString(date, QStringLiteral("MMM")).toUpper();
}

} // namespace booklet

using booklet::Int;

namespace {

// Both the notes heading and the yardstick for the height of each notes writing line.
const QString kNotes = QStringLiteral("Notes");
const QString kEllipsis = QStringLiteral("...");

// Colours reach the page as their 8-bit channels over 255.
void setFill(DrawContext& c, const QColor& colour, double alpha = 1.0) {
    c.setFillColor(colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0, alpha);
}
void setStroke(DrawContext& c, const QColor& colour, double alpha = 1.0) {
    c.setStrokeColor(colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0, alpha);
}
// Sets the width as well as the grey, so callers need no separate setLineWidth.
void setGreyStroke(DrawContext& c, double width) {
    c.setStrokeColor(booklet::kGrey, booklet::kGrey, booklet::kGrey);
    c.setLineWidth(width);
}

// Begins its own path, so segments added earlier are not stroked again.
void strokeLine(DrawContext& c, double x1, double y1, double x2, double y2) {
    c.beginPath();
    c.moveTo(x1, y1);
    c.lineTo(x2, y2);
    c.strokePath();
}

// The outline of a box with corners rounded by r, from the middle of its left side round to where it began;
// the path is left open for the caller to stroke.
void roundedOutline(DrawContext& c, double x, double y, double w, double h, double r) {
    c.moveTo(x, y + r);
    // With y upward, (x, y + h) is the top-left corner; the arcs go top-left, top-right,
    // bottom-right, then bottom-left.
    c.arcTo(x, y + h, x + r, y + h, r);
    c.arcTo(x + w, y + h, x + w, y + h - r, r);
    c.arcTo(x + w, y, x + w - r, y, r);
    c.arcTo(x, y, x, y + r, r);
}

// The priority star: vertices as shares of the star's size from its lower-left corner.
constexpr double kStar[11][2] = {{0.40, 0.00}, {0.62, 0.28}, {0.97, 0.23}, {0.76, 0.54},
                                 {0.91, 0.86}, {0.57, 0.76}, {0.30, 0.99}, {0.30, 0.62},
                                 {0.00, 0.47}, {0.33, 0.35}, {0.40, 0.00}};

} // namespace

// The face comes from m_state.printFace(); every other TextStyle field keeps its default.
TextStyle Booklet::printStyle(double size, bool bold, const QColor& colour) const {
    TextStyle s;
    s.font = m_state.printFace();
    s.size = size;
    s.bold = bold;
    s.colour = colour;
    return s;
}

// Never bold and always black, whatever the text it ends; the callers set a black fill before
// drawing it.
TextStyle Booklet::ellipsisStyle(double size) const {
    TextStyle s;
    s.font = fontfaces::matchFace(printfontstyle, m_state.printfontname);
    s.size = size;
    s.colour = QColor(Qt::black);
    return s;
}

// Each Line's end is an index into the whole text, not a length. Text that yields no first break
// gives an empty vector, which callers treat as nothing to draw.
QVector<Booklet::Line> Booklet::lines(const QString& text, const TextStyle& style, double width) {
    QVector<Line> out;
    for (int start = 0; start < text.size();) {
        const int end = m_text.breakLine(text, style, start, width);
        if (end <= start) break;
        const TextMeasure m = m_text.measure(text, style, start, end - start);
        // The height is truncated: ascent 8.6 plus descent 2.5 gives 11.
        out.append({end, Int(m.ascent + m.descent), m.descent});
        start = end;
    }
    return out;
}

void Booklet::DrawATS(DrawContext& ctx, qint32 pw, qint32 ph, const PrintList& list, qint32 row) {
    if (row < 0 || row >= list.size()) return;
    ctx.setFillColor(0, 0, 0);
    ctx.setStrokeColor(0, 0, 0);
    const PrintRow& pr = list.at(row);
    const QString& text = pr.text;
    const QColor catColour = listcolor::fromText(pr.color);
    const TextStyle catStyle = printStyle(11.0, true, catColour);
    const TextStyle goalStyle = printStyle(9.0, true, Qt::black);
    const TextStyle stepStyle = printStyle(9.0, false, Qt::black);
    const bool isCat = pr.kind == printrow::Cat;
    const bool isGoal = pr.kind == printrow::Goal;
    const bool isStep = !isCat && !isGoal; // any other kind is set as a step
    const TextStyle& own = isCat ? catStyle : isGoal ? goalStyle : stepStyle;

    // F is measured in the goal style whatever this row's kind, one point above its first line. It
    // is a category's indent and the left end of every category rule.
    int e = m_text.breakLine(text, goalStyle, 0, pw);
    if (e <= 0) return;
    TextMeasure m = m_text.measure(text, goalStyle, 0, e);
    const qint32 F = Int(m.ascent + m.descent + 1);
    e = m_text.breakLine(text, own, 0, pw);
    if (e <= 0) return;
    m = m_text.measure(text, own, 0, e);
    const qint32 lh = Int(m.ascent + m.descent);
    // With lh = 11: a goal is indented 12 and its tick box sits at x = 1; a step is indented 23
    // and its box sits at x = 12.
    const qint32 indent = isCat ? F : isGoal ? lh + 1 : 2 * lh + 1;
    const QVector<Line> rowLines = lines(text, own, pw - indent);
    if (rowLines.isEmpty()) return; // no line at the wrap width: skipped like a row without a first line

    const qint32 lastRow = static_cast<qint32>(list.size()) - 1;
    const auto kindAt = [&](qint32 r) { return list.at(r).kind; };
    const auto lookAhead = [&](qint32 L, const QString& t, const TextStyle& style, double width) {
        for (const Line& l : lines(t, style, width))
            L = Int(L + l.height);
        return L;
    };
    // The free space is exactly ph - 20 only when nothing has been drawn since the page began, so
    // the row is first on its page.
    const bool first = m_state.sectionavheight == ph - 20;
    qint32 L = 0;
    if (isCat) {
        // A category takes a gap of lh above it and a goal half of lh; a step takes none. No gap
        // is taken at the top of a page.
        if (!first) m_state.sectionavheight = m_state.sectionavheight - lh;
        // L is the height the following goal and that goal's first step need, so a category or
        // goal is not left alone at a page's bottom. Each one adds 0.3 of this row's lh.
        if (row != lastRow && kindAt(row + 1) == printrow::Goal) {
            L = Int(lookAhead(L, list.at(row + 1).text, goalStyle, pw - indent) + 0.3 * lh);
            if (row + 1 != lastRow && kindAt(row + 2) == printrow::Step)
                L = Int(lookAhead(L, list.at(row + 2).text, stepStyle, pw - (2 * lh + 1)) + 0.3 * lh);
        }
    } else if (isGoal) {
        if (!first) m_state.sectionavheight = Int(m_state.sectionavheight - lh / 2.0);
        if (row != lastRow && kindAt(row + 1) == printrow::Step)
            L = Int(lookAhead(L, list.at(row + 1).text, stepStyle, pw - (2 * lh + 1)) + 0.3 * lh);
    }

    qint32 sum = 0;
    for (const Line& l : rowLines)
        sum += l.height;
    // Lines of 11 and 11 with lh = 11 give 22 + 3.3, truncated to 25.
    const qint32 h = Int(sum + 0.3 * lh);
    const double d = rowLines.last().descent;
    const qint32 B1 = rowLines.first().height;
    // The horizontal middle of a goal's tick box, which sits at x = 1. This is where the vertical
    // connector joining steps runs.
    const double xc = 1 + 0.35 * lh;
    // The row before the first is passed as -1 and is never pending.
    const auto pendingStep = [&](qint32 r) {
        return r >= 0 && sqltext::leadingNumber(list.at(r).pending) > 0;
    };

    // Strictly greater: space equal to the row plus its look-ahead does not fit.
    const bool fits = m_state.sectionavheight > h + L;
    if (!fits && !first) {
        if (pendingStep(row) && pendingStep(row - 1)) {
            // The connector of the step above runs down to the bottom of the used space.
            const double S = m_state.sectionavheight;
            setGreyStroke(ctx, 0.5);
            strokeLine(ctx, xc, S + m_state.lasttextheight - 0.07 * lh + 0.35 * lh, xc, S);
            // This is how far the connector reaches above the step when the step is drawn again on
            // the new page.
            m_state.lasttextheight = Int(B1 / 2.0);
        }
        m_state.newsection = true;
        // Nothing is drawn and the free space is reset, so the caller must call again with the
        // same row.
        m_state.sectionrow = -1;
        m_state.sectionavheight = ph - 20;
        return;
    }

    const qint32 T = m_state.sectionavheight;
    m_state.sectionavheight = T - h;
    // y steps down one line height per line. Every line is raised by the last line's descent.
    double y = T - B1 - 0.15 * lh;
    double yn = y;
    int from = 0;
    for (const Line& l : rowLines) {
        // Only a row taller than an empty page reaches below it: its lines there are dropped.
        if (fits || y >= 0) m_text.draw(ctx, text, own, from, l.end - from, indent, y + d);
        // Keeps the position of the last line drawn, under which the category rule is placed.
        yn = y;
        y -= l.height;
        from = l.end;
    }
    const double yend = y;
    const bool goalFollows = row != lastRow && kindAt(row + 1) == printrow::Goal;
    const auto categoryRule = [&](double width, double at) {
        setStroke(ctx, catColour);
        ctx.setLineWidth(width);
        strokeLine(ctx, F, at, pw, at);
    };
    if (isCat) {
        categoryRule(1.5, yn - 0.15 * lh);
    } else {
        // With T = 500, B1 = 11 and lh = 11: yb = 500 - 11 + 0.08 × 11 = 489.88. The 7.7-high box
        // then stays under T.
        const double yb = yend + h - 0.07 * lh; // the tick box's bottom
        DrawTickBox(ctx, indent - lh, yb, 0.7 * lh, 0.7 * lh);
        if (isStep) {
            const double ym = yb + 0.35 * lh;
            setGreyStroke(ctx, 0.5);
            strokeLine(ctx, indent - lh, ym, xc - 0.25, ym);
            // The vertical runs from the box's middle up by lasttextheight. It starts from the
            // middle when the row above is a pending step and from the box's bottom otherwise.
            strokeLine(ctx, xc, ym, xc, (pendingStep(row - 1) ? ym : yb) + m_state.lasttextheight);
        }
        // A goal followed directly by another goal gets a thinner rule under it.
        if (goalFollows) categoryRule(1.0, yn - 0.35 * lh);
    }
    // The next row's connector measures its reach from this value.
    m_state.lasttextheight = h;
}

double Booklet::DrawTickBox(DrawContext& ctx, double x, double y, double width, double height) {
    // The radius is truncated to whole points: a width of 7.7 gives 2.156, then 2.
    const qint32 r = Int(0.28 * width);
    setGreyStroke(ctx, 1.0);
    ctx.beginPath();
    roundedOutline(ctx, x, y, width, height, r);
    ctx.strokePath();
    return y + height / 2 - 0.25;
}

void Booklet::DrawRoundRect(DrawContext& ctx, qint32 x, qint32 y, qint32 w, qint32 h, const QColor& colour,
                            const GridStep& cell) {
    // With w = 100 the corners are rounded by 14 points.
    const qint32 r = Int(w * 0.14);
    setStroke(ctx, colour);
    ctx.setLineWidth(2);
    ctx.beginPath();
    // An empty cell (id 0) gets its outline only and never queries the store.
    if (cell.id == 0) {
        roundedOutline(ctx, x, y, w, h, r);
        ctx.strokePath();
        ctx.flush();
        return;
    }
    // A cell whose parentid text is "0" is a goal. For a step, the goal's id is parsed from the
    // parentid text.
    const bool isGoal = cell.parentid == QLatin1String("0");
    const QVariant goalId = isGoal ? QVariant(cell.id) : sqltext::id(cell.parentid);
    if (isGoal) {
        roundedOutline(ctx, x, y, w, h, r);
    } else {
        // The bottom edge steps up between the corners, leaving a slot for the progress bar.
        ctx.moveTo(x, y + r);
        ctx.arcTo(x, y + h, x + r, y + h, r);
        ctx.arcTo(x + w, y + h, x + w, y + h - r, r);
        ctx.arcTo(x + w, y, x + w - r, y, r);
        ctx.lineTo(x + w - r, y + r);
        ctx.lineTo(x + r, y + r);
        ctx.lineTo(x + r, y);
        ctx.arcTo(x, y, x, y + r, r);
    }
    ctx.strokePath();
    ctx.flush();
    if (!isGoal) {
        setFill(ctx, colour, 0.35);
        // The bar fills the slot from y - 1 up to y + r. With w = 100, r = 14 and 50 percent, it
        // is (100 - 28) × 50 / 100 = 36 wide.
        ctx.fillRect(x + r, y - 1, (w - 2 * r) * cell.percentage / 100, r + 1);
        ctx.flush();
    }

    if (BoardQuery::priority(goalId)) {
        const qint32 s = Int(h * 0.8);
        const qint32 ox = Int(x + w / 2.0 - s / 2.0);
        // The star is centred in the part of the cell above the slot, from y + r up to y + h.
        const qint32 oy = Int(y + (h - r) / 2.0 - s / 2.0 + r);
        setFill(ctx, colour, 0.35);
        ctx.setLineWidth(1);
        ctx.beginPath();
        for (int v = 0; v < 11; ++v) {
            const qint32 vx = Int(ox + s * kStar[v][0]);
            const qint32 vy = Int(oy + s * kStar[v][1]);
            v == 0 ? ctx.moveTo(vx, vy) : ctx.lineTo(vx, vy);
        }
        ctx.fillPath();
        ctx.flush();
    }

    // The cell text: line k set 1.5 points smaller than line k - 1, down to the text floor.
    const QString& text = cell.desc;
    TextStyle lineStyle;
    lineStyle.font = fontfaces::faceByName(QStringLiteral("Arial"));
    lineStyle.size = 12;
    lineStyle.colour = QColor(Qt::black);
    QVector<TextStyle> styles{lineStyle};
    QVector<int> ends;
    QVector<qint32> heights;
    // Each line is broken with its own, smaller style, so styles always holds one entry more than
    // ends. Sizes run 12, 10.5, 9 and so on, never below 1.
    for (int start = 0; start < text.size();) {
        const int next = m_text.breakLine(text, styles.last(), start, w - 10);
        if (next <= start) break;
        const TextMeasure m = m_text.measure(text, styles.last(), start, next - start);
        ends << next;
        heights << Int(m.ascent + m.descent);
        TextStyle smaller = styles.last();
        smaller.size = std::max(1.0, smaller.size - 1.5);
        styles << smaller;
        start = next;
    }
    if (!ends.isEmpty()) {
        const double X = x + 5;
        // Text stops above the slot, 5 points over the height of the bottom corners.
        const double floor = y + 5 + r;
        double Y = (y + h - heights.first()) - 2.5;
        int from = 0;
        for (int k = 0; k < ends.size(); ++k) {
            const TextStyle& style = styles.at(k);
            const int end = ends.at(k);
            // If the next line would sink to the floor while text remains, three characters are
            // cut from this one and replaced by the ellipsis.
            if (Y - heights.at(k) <= floor && k != ends.size() - 1) {
                // The last line that is drawn while more text follows ends in "...".
                const int length = std::max(0, end - 3 - from);
                const double advance = m_text.measure(text, style, from, length).after;
                m_text.draw(ctx, text, style, from, length, X, Y);
                ctx.setFillColor(0, 0, 0);
                m_text.draw(ctx, kEllipsis, ellipsisStyle(style.size), 0, 3, X + advance, Y);
            } else {
                m_text.draw(ctx, text, style, from, end - from, X, Y);
            }
            Y -= heights.at(k);
            from = end;
            if (Y <= floor) break;
        }
    }

    // Only a step has a slot to name its goal in.
    if (isGoal) return;
    // A step's goal, centred in the bar's slot.
    TextStyle nameStyle = lineStyle;
    nameStyle.size = 6;
    nameStyle.bold = true;
    const double ellipsisWidth = m_text.measure(kEllipsis, nameStyle, 0, 3).after;
    const QString name = BoardQuery::description(goalId);
    // Only the goal name's first line is drawn, within the slot's width less 10.
    int e = m_text.breakLine(name, nameStyle, 0, w - 2 * r - 10);
    if (e <= 0) return;
    const TextMeasure firstLine = m_text.measure(name, nameStyle, 0, e);
    const qint32 lh = Int(firstLine.ascent + firstLine.descent);
    // The name is centred vertically in the slot, whose height is r.
    const double Y = y + r / 2.0 - lh / 2.0 + 1;
    if (e < name.size()) {
        // A trailing space at the break is dropped so the ellipsis follows the last word.
        if (name.at(e - 1) == QLatin1Char(' ')) --e;
        const double drawnWidth = m_text.measure(name, nameStyle, 0, e).after;
        // The centring uses the first line's full measured width plus the ellipsis, measured
        // before the trailing space is dropped.
        const double X = x + w / 2.0 - firstLine.after / 2 - ellipsisWidth / 2;
        m_text.draw(ctx, name, nameStyle, 0, e, X, Y);
        ctx.setFillColor(0, 0, 0);
        m_text.draw(ctx, kEllipsis, ellipsisStyle(nameStyle.size), 0, 3, X + drawnWidth, Y);
    } else {
        m_text.draw(ctx, name, nameStyle, 0, e, x + w / 2.0 - firstLine.after / 2, Y);
    }
}

void Booklet::DrawDateRect(DrawContext& ctx, qint32 x, qint32 y, qint32 w, qint32 h, const QColor& colour) {
    const qint32 r = Int(w * 0.14);
    setStroke(ctx, colour);
    ctx.beginPath();
    roundedOutline(ctx, x, y, w, h, r);
    ctx.strokePath(); // with the line width the page has: this sets none
}

void Booklet::DrawDate(DrawContext& ctx, qint32 x, qint32 y, qint32 w, qint32 h, const QDate& today) {
    const QString day = QString::number(today.day());
    const QString month = booklet::monthText(today);
    DrawDateRect(ctx, x, y, w, h, booklet::kAccent);

    // The band along the bottom, straight on top and rounded below, over the frame.
    setFill(ctx, booklet::kAccent);
    const qint32 r = Int(w * 0.14);
    // The band is the lowest 30% of the box. With h = 50 its top is y + 15.
    const qint32 yb = Int(y + h * 0.3);
    ctx.beginPath();
    ctx.moveTo(x, y + r);
    // The band's top edge is straight; only its two lower corners are rounded.
    ctx.lineTo(x, yb);
    ctx.lineTo(x + w, yb);
    ctx.arcTo(x + w, y, x + w - r, y, r);
    ctx.arcTo(x, y, x, y + r, r);
    ctx.fillPath();

    TextStyle style;
    style.font = fontfaces::faceByName(QStringLiteral("Arial Bold"));
    // Centred by the ink of its glyphs, in the fill colour, within a band of `band` above `bottom`.
    const auto centred = [&](const QString& text, double size, double bottom, double band) {
        style.size = size;
        const QVector<GlyphMetrics> glyphs = m_text.glyphs(text, style);
        if (glyphs.isEmpty()) return;
        qint32 acc = 0;
        for (const GlyphMetrics& g : glyphs)
            acc = Int(acc + g.advance);
        const qint32 tw = Int(acc + glyphs.last().rightBearing);
        const qint32 xt = Int(x + (w - tw) / 2.0 - glyphs.first().leftBearing);
        const qint32 yt = Int(bottom + (band - glyphs.last().height) / 2.0);
        m_text.draw(ctx, text, style, 0, static_cast<int>(text.size()), xt, yt);
    };
    // The day is drawn in the accent fill still in force from the band. The fill then turns white
    // for the month inside the band.
    centred(day, h * 0.7, yb + h * 0.03, h * 0.7);
    ctx.setFillColor(1, 1, 1);
    centred(month, h * 0.3, y + h * 0.01, h * 0.3);
}

// Unlike DrawATS's page break, this one also counts a new section.
void Booklet::endNotesPage(qint32 ph) {
    m_state.newsection = true;
    m_state.sectionavheight = ph - 20;
    m_state.section = m_state.section + 1;
}

Booklet::Notes Booklet::DrawNotesATS(DrawContext& ctx, qint32 pw, qint32 ph) {
    ctx.setFillColor(0, 0, 0);
    ctx.setStrokeColor(0, 0, 0);
    const TextStyle heading = printStyle(11.0, true, booklet::kAccent);
    const TextStyle measuring = printStyle(9.0, true, Qt::black);
    int e = m_text.breakLine(kNotes, measuring, 0, pw);
    if (e <= 0) return Notes::NoProgress;
    TextMeasure m = m_text.measure(kNotes, measuring, 0, e);
    // The indent is one line of 9-point bold text, without the extra point a category's F has.
    const qint32 indent = Int(m.ascent + m.descent);
    e = m_text.breakLine(kNotes, heading, 0, pw);
    if (e <= 0) return Notes::NoProgress;
    m = m_text.measure(kNotes, heading, 0, e);
    const qint32 lh = Int(m.ascent + m.descent);
    // The gap is taken before the fit test, so it is lost even when the page then ends.
    m_state.sectionavheight = m_state.sectionavheight - lh; // the gap above every element
    const double wrap = pw - indent;

    if (m_state.drawnotes) {
        const QVector<Line> headingLines = lines(kNotes, heading, wrap);
        if (headingLines.isEmpty()) return Notes::NoProgress;
        qint32 sum = 0;
        for (const Line& l : headingLines)
            sum += l.height;
        const qint32 total = Int(sum + 0.3 * lh);
        const qint32 L1 = headingLines.first().height;
        // The heading needs its own height plus 2 × L1 more. With L1 = lh = 13, total = 16, so it
        // needs more than 42.
        if (m_state.sectionavheight <= total + (L1 + 0.15 * lh) + (L1 - 0.15 * lh)) {
            endNotesPage(ph);
            return Notes::PageEnded;
        }
        double y = (m_state.sectionavheight - L1) - 0.15 * lh;
        m_state.sectionavheight = m_state.sectionavheight - total;
        const double d = headingLines.last().descent;
        int from = 0;
        for (const Line& l : headingLines) {
            m_text.draw(ctx, kNotes, heading, from, l.end - from, indent, y + d);
            y -= l.height;
            from = l.end;
        }
        // The rule runs 0.15 lh below the top of the heading's last line.
        const double ruleY = y + headingLines.last().height - 0.15 * lh;
        setStroke(ctx, booklet::kAccent);
        ctx.setLineWidth(1.5);
        strokeLine(ctx, indent, ruleY, pw, ruleY);
        // Cleared only after the heading is drawn, so a heading that ended a page is tried again
        // on the next one.
        m_state.drawnotes = false;
        return Notes::Drawn;
    }

    // Each writing line takes the height of one heading line at the wrap width, plus 0.3 lh.
    e = m_text.breakLine(kNotes, heading, 0, wrap);
    if (e <= 0) return Notes::NoProgress;
    m = m_text.measure(kNotes, heading, 0, e);
    const qint32 L1 = Int(m.ascent + m.descent);
    const qint32 total = Int(L1 + 0.3 * lh);
    if (m_state.sectionavheight <= total) {
        endNotesPage(ph);
        return Notes::PageEnded;
    }
    const double y = (m_state.sectionavheight - L1) - 0.15 * lh;
    m_state.sectionavheight = m_state.sectionavheight - total;
    setGreyStroke(ctx, 0.5);
    strokeLine(ctx, indent, y - 0.15 * lh, pw, y - 0.15 * lh);
    return Notes::Drawn;
}
