#include "figure/PngText.h"

#include <QByteArrayView>

#include <zlib.h>

namespace affine {

namespace {

quint32 BigEndian(const QByteArray& bytes, qsizetype at)
{
    const auto b = [&](int i) { return quint32(uchar(bytes[at + i])); };
    return b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
}

// Inflates a zlib stream, refusing to grow beyond max bytes.
TPngText Inflated(QByteArrayView data, qsizetype max, QByteArray& out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return TPngText::Damaged;
    char buffer[64 * 1024];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    TPngText result = TPngText::Damaged;
    for (;;) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        const int status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        if (out.size() > max) {
            result = TPngText::TooLarge;
            break;
        }
        if (status == Z_STREAM_END) {
            result = TPngText::Found;
            break;
        }
        // A broken stream, or one that stops short of its end.
        if (status != Z_OK || (z.avail_in == 0 && z.avail_out != 0))
            break;
    }
    inflateEnd(&z);
    if (result != TPngText::Found)
        out.clear();
    return result;
}

TPngText Plain(QByteArrayView data, qsizetype max, QByteArray& out)
{
    if (data.size() > max)
        return TPngText::TooLarge;
    out = data.toByteArray();
    return TPngText::Found;
}

// The text of a chunk whose keyword matched: data is what follows the keyword's 0.
TPngText ChunkText(QByteArrayView type, QByteArrayView rest, qsizetype max, QByteArray& out)
{
    if (type == "tEXt")
        return Plain(rest, max, out);
    // Compression method 0, zlib, is the only one there is.
    if (type == "zTXt")
        return rest.isEmpty() || rest[0] != 0 ? TPngText::Damaged : Inflated(rest.sliced(1), max, out);
    // iTXt: compression flag and method, then a language tag and a translated keyword.
    if (rest.size() < 2 || uchar(rest[0]) > 1 || rest[1] != 0)
        return TPngText::Damaged;
    const bool compressed = rest[0] == 1;
    rest = rest.sliced(2);
    for (int skip = 0; skip < 2; ++skip) {
        const qsizetype end = rest.indexOf('\0');
        if (end < 0)
            return TPngText::Damaged;
        rest = rest.sliced(end + 1);
    }
    return compressed ? Inflated(rest, max, out) : Plain(rest, max, out);
}

} // namespace

TPngText PngText(const QByteArray& Png, const QByteArray& Key, qsizetype Max, QByteArray& Text)
{
    Text.clear();
    if (!Png.startsWith(PngSignature))
        return TPngText::None;
    for (qsizetype at = 8; at + 12 <= Png.size();) {
        const qsizetype length = BigEndian(Png, at);
        if (length > Png.size() - at - 12)
            return TPngText::None; // cut short
        const QByteArrayView type(Png.constData() + at + 4, 4);
        const QByteArrayView data(Png.constData() + at + 8, length);
        const quint32 crc = BigEndian(Png, at + 8 + length);
        at += 12 + length;
        if (type == "IEND")
            break;
        if (type != "tEXt" && type != "zTXt" && type != "iTXt")
            continue;
        const qsizetype zero = data.indexOf('\0');
        if (zero < 0 || data.first(zero) != Key)
            continue;
        // The CRC covers the type and the data; only the chunk read is checked.
        const auto* typed = reinterpret_cast<const Bytef*>(type.data());
        if (crc32(crc32(0, nullptr, 0), typed, uInt(4 + length)) != crc)
            return TPngText::Damaged;
        return ChunkText(type, data.sliced(zero + 1), Max, Text);
    }
    return TPngText::None;
}

} // namespace affine
