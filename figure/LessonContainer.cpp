#include "figure/LessonContainer.h"

#include "figure/Lesson.h"
#include "figure/PngText.h"
#include "util/RunError.h"

#include <QByteArrayView>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

QByteArray LessonInPng(const QByteArray& bytes)
{
    QByteArray text;
    switch (PngText(bytes, LessonChunkKey, qsizetype(MaxLessonBytes), text)) {
    case TPngText::Found: return text;
    case TPngText::None: break;
    case TPngText::TooLarge: throw ELessonError(TLessonFault::TooLarge);
    case TPngText::Damaged: throw ELessonError(TLessonFault::Damaged);
    }
    throw ELessonError(TLessonFault::PictureWithout);
}

[[noreturn]] void Shape(const char* what) { throw ELessonError(TLessonFault::SvgShape, 0, what); }

// Walks the markup as bytes before any XML reader sees it, for what would
// make the reader's work grow beyond the file's size or its time beyond a
// moment: a DOCTYPE with an internal subset (entities that expand, attribute
// defaults repeated on every element), a tag with so many attributes that
// checking them for duplicates takes the square of their number, and more
// tags, comments, instructions and references than any picture of the
// program's holds (the reader takes a while for each). The reader checks the
// rest of the syntax; in well-formed XML each attribute has one "=" outside
// quotes.
void CheckSvgMarkup(QByteArrayView bytes)
{
    qsizetype items = 0;
    const auto count = [&](qsizetype more) {
        if ((items += more) > MaxSvgMarkup)
            Shape("多すぎる要素や参照");
    };
    const auto skipPast = [&](qsizetype from, QByteArrayView end) {
        const qsizetype at = bytes.indexOf(end, from);
        return at < 0 ? bytes.size() : at + end.size();
    };
    // Each round: the text up to the next "<", then the markup there.
    for (qsizetype i = 0; i < bytes.size();) {
        qsizetype open = bytes.indexOf('<', i);
        if (open < 0)
            open = bytes.size();
        count(bytes.sliced(i, open - i).count('&'));
        if (open == bytes.size())
            break;
        count(1);
        const QByteArrayView rest = bytes.sliced(open);
        if (rest.startsWith("<!--")) {
            i = skipPast(open + 4, "-->");
        } else if (rest.startsWith("<![CDATA[")) {
            i = skipPast(open + 9, "]]>");
        } else if (rest.startsWith("<?")) {
            i = skipPast(open + 2, "?>");
        } else {
            // A tag, or a DOCTYPE: its name and identifiers hold no "[" but quoted.
            const bool doctype = rest.startsWith("<!");
            char quote = 0;
            int attributes = 0;
            qsizetype j = open + 1;
            for (; j < bytes.size() && (quote || bytes[j] != '>'); ++j) {
                if (bytes[j] == '&') {
                    count(1); // a reference in an attribute's value
                } else if (quote) {
                    quote = bytes[j] == quote ? 0 : quote;
                } else if (bytes[j] == '"' || bytes[j] == '\'') {
                    quote = bytes[j];
                } else if (doctype && bytes[j] == '[') {
                    Shape("DOCTYPE の宣言");
                } else if (bytes[j] == '=' && ++attributes > MaxSvgAttributes) {
                    Shape("属性の多すぎる要素");
                }
            }
            i = j + 1;
        }
    }
}

// The lesson element of an SVG's metadata. A document whose root is not svg
// is not a picture of this program's. The whole document is read, so that a
// second lesson is seen: which of two the picture shows cannot be told.
QByteArray LessonInSvg(const QByteArray& bytes)
{
    if (bytes.size() > MaxSvgBytes)
        throw ELessonError(TLessonFault::TooLarge);
    CheckSvgMarkup(bytes);
    QXmlStreamReader xml(bytes);
    bool root = true, found = false;
    QString text;
    int depth = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Caught by the walk above; declarations must never reach the reader's expansion.
            if (!xml.entityDeclarations().isEmpty() || xml.text().contains(u'['))
                Shape("DOCTYPE の宣言");
            continue;
        case QXmlStreamReader::EndElement: --depth; continue;
        case QXmlStreamReader::StartElement: break;
        default: continue;
        }
        if (++depth > MaxSvgDepth)
            Shape("深すぎる入れ子");
        if (root && xml.name() != u"svg"_s)
            throw ELessonError(TLessonFault::NotALesson);
        root = false;
        if (xml.name() != QLatin1StringView(LessonSvgElement) ||
            xml.namespaceUri() != QLatin1StringView(LessonSvgNamespace))
            continue;
        if (found)
            throw ELessonError(TLessonFault::TwoLessons);
        found = true;
        // Its text, counted as it comes; an element inside it is no lesson's.
        QXmlStreamReader::TokenType token;
        while ((token = xml.readNext()) == QXmlStreamReader::Characters || token == QXmlStreamReader::Comment ||
               token == QXmlStreamReader::ProcessingInstruction) {
            if (token == QXmlStreamReader::Characters && (text += xml.text()).size() > qsizetype(MaxLessonBytes))
                throw ELessonError(TLessonFault::TooLarge);
        }
        if (token == QXmlStreamReader::StartElement)
            Shape("授業の中の要素");
        if (token == QXmlStreamReader::EndElement)
            --depth;
        // Otherwise the document ends here, cut short or broken: the lesson
        // read so far tells whether it is whole.
    }
    if (root)
        throw ELessonError(TLessonFault::NotALesson);
    if (!found)
        throw ELessonError(TLessonFault::PictureWithout);
    return text.toUtf8();
}

bool LooksLikeXml(const QByteArray& bytes)
{
    qsizetype i = bytes.startsWith(QByteArrayView(Utf8Bom.data(), qsizetype(Utf8Bom.size()))) ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return i < bytes.size() && bytes[i] == '<';
}

} // namespace

QByteArray LessonTextIn(const QByteArray& Bytes)
{
    const QByteArrayView magic(LessonMagic.data(), qsizetype(LessonMagic.size()));
    const QByteArrayView bom(Utf8Bom.data(), qsizetype(Utf8Bom.size()));
    if (Bytes.startsWith(PngSignature))
        return LessonInPng(Bytes);
    if (Bytes.startsWith(magic) ||
        (Bytes.startsWith(bom) && QByteArrayView(Bytes).sliced(bom.size()).startsWith(magic)))
        return Bytes;
    if (LooksLikeXml(Bytes))
        return LessonInSvg(Bytes);
    throw ELessonError(TLessonFault::NotALesson);
}

} // namespace affine
