#include "figure/LessonFile.h"

#include "figure/PngFile.h"
#include "util/RunError.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);

QByteArray LessonInPng(const QByteArray& bytes)
{
    bool tooLarge = false;
    const QByteArray text = PngText(bytes, LessonChunkKey, qsizetype(MaxLessonBytes), tooLarge);
    if (tooLarge)
        throw ELessonError(TLessonFault::TooLarge);
    if (text.isEmpty())
        throw ELessonError(TLessonFault::PictureWithout);
    return text;
}

// The lesson element of an SVG's metadata. A document whose root is not svg
// is not a picture of this program's.
QByteArray LessonInSvg(const QByteArray& bytes)
{
    QXmlStreamReader xml(bytes);
    bool root = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (root && xml.name() != u"svg"_s)
            throw ELessonError(TLessonFault::NotALesson);
        root = false;
        if (xml.name() == QLatin1StringView(LessonSvgElement) &&
            xml.namespaceUri() == QLatin1StringView(LessonSvgNamespace))
            return xml.readElementText().toUtf8();
    }
    if (root || (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError))
        throw ELessonError(root ? TLessonFault::NotALesson : TLessonFault::PictureWithout);
    throw ELessonError(TLessonFault::PictureWithout);
}

bool LooksLikeXml(const QByteArray& bytes)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return i < bytes.size() && bytes[i] == '<';
}

QByteArray FileBytes(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        throw ELessonError(TLessonFault::Folder);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ELessonError(TLessonFault::Unreadable, 0, file.errorString().toStdString());
    // Refused before it is read whole; a device with no size is read up to the limit.
    if (file.size() > MaxLessonFileBytes)
        throw ELessonError(TLessonFault::TooLarge);
    QByteArray bytes = file.read(MaxLessonFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw ELessonError(TLessonFault::Unreadable, 0, file.errorString().toStdString());
    if (bytes.size() > MaxLessonFileBytes)
        throw ELessonError(TLessonFault::TooLarge);
    return bytes;
}

} // namespace

TLesson LessonOf(const TAffineState& S)
{
    TLesson L;
    L.Points.assign(S.Points + 1, S.Points + 1 + S.PointCount);
    for (int n = 1; n <= 2; ++n) {
        const TComposite& c = S.Composites[n];
        L.Composites[n - 1].Shown = c.Shown;
        L.Composites[n - 1].Steps.assign(c.Steps + 1, c.Steps + 1 + c.Top);
    }
    L.Current = S.Current;
    L.ColorIndex = S.ColorIndex;
    L.FigureKind = S.FigureKind;
    return L;
}

QByteArray LessonText(const TAffineState& S)
{
    const std::string text = WriteLesson(LessonOf(S));
    return QByteArray(text.data(), qsizetype(text.size()));
}

TLesson ReadLessonFile(const QString& Path, TComposites& Built)
{
    try {
        const QByteArray bytes = FileBytes(Path);
        QByteArray text;
        if (bytes.startsWith(PngSignature))
            text = LessonInPng(bytes);
        else if (bytes.startsWith(QByteArray::fromRawData(LessonMagic.data(), qsizetype(LessonMagic.size()))))
            text = bytes;
        else if (LooksLikeXml(bytes))
            text = LessonInSvg(bytes);
        else
            throw ELessonError(TLessonFault::NotALesson);
        return ReadLesson(std::string_view(text.constData(), std::size_t(text.size())), Built);
    } catch (const ELessonError& e) {
        throw e.WithPath(Path.toStdString());
    }
}

void PutLesson(TAffineState& S, const TLesson& L, TComposites& Built)
{
    std::copy(L.Points.begin(), L.Points.end(), S.Points + 1);
    S.PointCount = static_cast<std::uint16_t>(L.Points.size());
    for (int n = 1; n <= 2; ++n)
        S.Composites[n] = std::move(Built[n]);
    S.Current = static_cast<std::uint8_t>(L.Current);
    S.ColorIndex = static_cast<std::int8_t>(L.ColorIndex);
    S.FigureKind = static_cast<std::uint8_t>(L.FigureKind);
}

} // namespace affine
