#include "figure/PngFile.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>

#include <cstddef>
#include <future>
#include <memory>

#include <libdeflate.h>
#include <zlib.h>

namespace affine {

namespace {

// Qt's writer takes zlib's level from the quality as (100 - quality) * 9 / 91:
// 89 is level 1, the fastest that still compresses. A picture of the planes
// (large flat areas) comes out about 7% larger than at the default level, in
// a third of the time.
constexpr int PixelQuality = 89;

// Where a second thread can be had. A page built for WebAssembly without
// shared memory has only the one: there the text is compressed when it is
// asked for, after the pixels, on the same thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch SecondThread = std::launch::deferred;
#else
constexpr std::launch SecondThread = std::launch::async;
#endif

void AppendBigEndian(QByteArray& out, quint32 v)
{
    const char bytes[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(bytes, 4);
}

// Type and data framed as a PNG chunk: length, type, data, CRC of type and data.
QByteArray Chunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    AppendBigEndian(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const auto* typed = reinterpret_cast<const Bytef*>(out.constData() + start);
    AppendBigEndian(out, quint32(crc32(crc32(0, nullptr, 0), typed, uInt(out.size() - start))));
    return out;
}

// The zlib stream at libdeflate's fastest level, some four times as fast as
// zlib's and as small; empty if it fails. Any zlib inflates it.
QByteArray Deflated(const QByteArray& text)
{
    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(
        libdeflate_alloc_compressor(1), libdeflate_free_compressor);
    if (!compressor)
        return {};
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), std::size_t(text.size()));
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    const std::size_t size =
        libdeflate_zlib_compress(compressor.get(), text.constData(), std::size_t(text.size()), out.data(), bound);
    if (size == 0)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

} // namespace

QImage InPalette(const QImage& Image)
{
    const QImage source = Image.convertToFormat(QImage::Format_RGB32);
    QImage out(source.size(), QImage::Format_Indexed8);
    QList<QRgb> colours;
    QHash<QRgb, int> index;
    const int width = source.width(), height = source.height();
    for (int y = 0; y < height; ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uchar* to = out.scanLine(y);
        QRgb last = 0;
        int lastIndex = -1;
        for (int x = 0; x < width; ++x) {
            if (lastIndex < 0 || from[x] != last) {
                auto it = index.constFind(from[x]);
                if (it == index.constEnd()) {
                    if (colours.size() == 256)
                        return Image;
                    it = index.insert(from[x], int(colours.size()));
                    colours << from[x];
                }
                last = from[x];
                lastIndex = *it;
            }
            to[x] = uchar(lastIndex);
        }
    }
    out.setColorTable(colours);
    out.setDotsPerMeterX(Image.dotsPerMeterX());
    out.setDotsPerMeterY(Image.dotsPerMeterY());
    return out;
}

QByteArray PngBytes(const QImage& Image, const QByteArray& Key, const QByteArray& Text)
{
    // The text is compressed on a second thread while Qt encodes the pixels:
    // for a full lesson the two take about as long.
    std::future<QByteArray> text;
    if (!Text.isEmpty())
        text = std::async(SecondThread, [&Text] { return Deflated(Text); });
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(PixelQuality);
    const bool written = writer.write(Image);
    const QByteArray deflated = text.valid() ? text.get() : QByteArray();
    if (!written)
        return {};
    if (Text.isEmpty())
        return png;
    if (deflated.isEmpty())
        return {};
    // Right after the header, before the pixels, where every reader looks.
    constexpr qsizetype AfterHeader = 8 + 4 + 4 + 13 + 4;
    if (png.size() < AfterHeader || png.mid(12, 4) != "IHDR")
        return {};
    QByteArray data = Key;
    data.append('\0');
    data.append('\0'); // compression method 0: zlib
    data.append(deflated);
    const QByteArray chunk = Chunk("zTXt", data);
    QByteArray out;
    out.reserve(png.size() + chunk.size());
    out.append(png.first(AfterHeader)).append(chunk).append(QByteArrayView(png).sliced(AfterHeader));
    return out;
}

} // namespace affine
