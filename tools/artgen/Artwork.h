#pragma once
// The program's own pictures and cursors, drawn with QPainter.
#include <QImage>
#include <QString>
#include <vector>

struct NamedImage {
    QString name; // file name without extension, the resource's name
    QImage image;
};

// Skinned button pieces: caps 11 x 25, middle 5 x 25; masks are white where the face shows.
std::vector<NamedImage> buttonPieces();
// List icons, 21 x 21 with transparency.
std::vector<NamedImage> listIcons();
// The board's three boxes, idle and active, each an opaque colour picture with a grey mask (white opaque).
std::vector<NamedImage> boardBoxes();
// The about window's backdrop, 700 x 200.
QImage splash(const QString& version);
// 32 x 32 hand cursors with transparency; the hot spot is the centre.
std::vector<NamedImage> handCursors();
// The logo drawn on the printed booklet's cover.
QImage printLogo();
