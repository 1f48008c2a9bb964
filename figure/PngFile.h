// The bytes of a PNG that carries a text. Pictures of the planes go in a
// palette (InPalette): they have a handful of colours (the pens, white,
// silver, the window's background), and Qt's writer encodes a palette ten
// times faster than 32-bit pixels, to the same pixels. The text goes in a
// zTXt chunk written here, compressed with libdeflate on a second thread
// while the pixels are encoded: through Qt the whole lesson would be
// compressed at libpng's default level, slower than all of the picture.
#pragma once

#include <QByteArray>
#include <QImage>

namespace affine {

// Image as it is, with Text under Key (Latin-1, 1 to 79 characters) unless
// Text is empty; empty when Qt's writer fails.
QByteArray PngBytes(const QImage& Image, const QByteArray& Key, const QByteArray& Text);

// Image in Format_Indexed8 with its own colours when it has at most 256,
// else unchanged; the dots per metre kept.
QImage InPalette(const QImage& Image);

} // namespace affine
