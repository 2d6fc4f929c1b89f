#pragma once
// The look of a board cell, drawn onto any surface of the cell's size: the grey slot of an empty cell, or the
// tile in its category colour with the star, progress bar, wrapped text and goal name of a filled one.
#include <QColor>
#include <QFont>
#include <QPolygon>
#include <QString>
#include <QStringList>

class QPainter;

namespace cellpaint {

inline const QColor kSlot(0x86, 0x86, 0x86);
inline const QColor kBoard(0xCB, 0xCB, 0xCB);
inline const QColor kBarFill(0xAD, 0xAD, 0xAD);
inline const QColor kNameText(0x51, 0x51, 0x51);
inline const QString kFontFamily = QStringLiteral("Arial");
constexpr int kTextSize = 20;
constexpr int kNameSize = 13;

// What a filled cell shows, read by its caller from the cell record and the goal store.
struct CellLook {
    QString text; // the goal's or the next action's description
    QColor tile;  // the category colour
    bool priority = false;
    bool nextAction = false; // a step: progress bar and goal name
    double percentage = 0;   // share of the goal's steps done
    QString goalName;        // for a next action
    int lineShrink = 0;      // pixels the text size drops from one line to the next
};

// The category colour of a colour text "&hRRGGBB"; black for anything else.
QColor tileColour(const QString& colourText);
// Each channel halfway towards the board's grey.
QColor starColour(const QColor& tile);
// The ten points of the priority star of a W x H cell.
QPolygon starPoints(int W, int H);
// Width of the bar's done share, never below 0 nor beyond the track.
int barFillWidth(int W, double percentage);

// How much smaller each line of text is drawn: 0 with the lists pane docked away, 3 while the splitter stands
// in the upper half of its travel (a small board), else 2.
int lineShrink(int windowHeight, int splitterPosition, int splitterHeight, int minBeforeArea,
               int dockAfterSize);

QFont cellFont(int pixelSize);
// Whether `text` takes a single line when wrapped at `width` (at word boundaries, inside an overlong word).
bool fitsOnOneLine(const QString& text, const QFont& font, int width);
// The cell text cut into lines, each measured in the size it is drawn in (20, then smaller by `shrink`).
QStringList breakLines(const QString& text, int width, int shrink);
// The goal's name on one line of `width`, cut after a whole word with "..." when it is longer.
QString nameLine(const QString& name, int width);

void paintSlot(QPainter& g, int W, int H);
void paintFilled(QPainter& g, int W, int H, const CellLook& look);

} // namespace cellpaint
