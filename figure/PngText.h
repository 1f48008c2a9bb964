// The text a PNG carries under a keyword, read from its chunks alone: the
// pixels are never decoded. Qt Core and zlib only, so that it can be fuzzed.
#pragma once

#include <QByteArray>

namespace affine {

enum class TPngText {
    Found,
    None,     // no such text, or the bytes are no PNG up to that chunk
    TooLarge, // the text would be more than Max bytes; it is not inflated beyond
    Damaged,  // the chunk fails its CRC, or its compression is unknown or broken
};

// The text under Key in the PNG's tEXt, zTXt or iTXt chunks, the first that
// has it; Text is empty unless Found.
TPngText PngText(const QByteArray& Png, const QByteArray& Key, qsizetype Max, QByteArray& Text);

// The 8 bytes every PNG starts with.
inline const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);

} // namespace affine
