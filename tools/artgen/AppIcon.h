#pragma once
// The program's icon: the quill of the splash and the print logo on a paper tile, with the board's done tick.
// One description drawn two ways, so the pictures and the scalable icon show the same thing.
#include <QByteArray>
#include <QImage>
#include <vector>

// The sizes of the icon theme's pictures.
inline constexpr int kAppIconSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};

// The icon drawn at `size` x `size` pixels, transparent around its tile.
QImage appIcon(int size);
// The same icon as an SVG document (128 x 128 user units).
QByteArray appIconSvg();
