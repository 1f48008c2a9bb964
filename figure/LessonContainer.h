// The lesson text inside a file's bytes: a lesson file is its own text, a
// PNG picture carries it in a text chunk, an SVG picture in its metadata.
// What a file is, is told by its first bytes, not by its name. Qt Core and
// zlib only, so that the readers of the containers can be fuzzed.
//
// A file handed round a class is outside input: each reader is bounded by
// the size of its input. Nothing is inflated beyond MaxLessonBytes, and an
// SVG is refused before it is parsed when it holds what the program's own
// never do and what makes an XML reader's work grow beyond its size: a
// DOCTYPE with declarations (entities expand, defaults repeat), elements
// nested deeper than MaxSvgDepth, one with more than MaxSvgAttributes, or
// more than MaxSvgMarkup tags, comments, instructions and references.
#pragma once

#include <QByteArray>

namespace affine {

// The keyword of the PNG text chunk and the element of the SVG metadata.
inline constexpr char LessonChunkKey[] = "affinep-lesson";
inline constexpr char LessonSvgNamespace[] = "http://example.org/affinep/lesson";
inline constexpr char LessonSvgElement[] = "lesson";

// The program's own SVGs nest five deep, give an element at most eight
// attributes and hold a polyline a stroke on each plane, a few hundred
// thousand elements for a full figure, and next to no references; a drawing
// program that keeps their metadata nests layers in groups, a few dozen deep
// at most.
// The largest, a full figure with both composites at 255 steps, is about
// 2 MB; an XML reader takes some 60 ms a megabyte, so larger ones are
// refused unread.
constexpr qsizetype MaxSvgBytes = 8 << 20;
constexpr int MaxSvgDepth = 64;
constexpr int MaxSvgAttributes = 256;
constexpr int MaxSvgMarkup = 1 << 20;

// The lesson text that Bytes, a whole file, holds; throws ELessonError
// (without the path) when there is none or it cannot be taken out.
QByteArray LessonTextIn(const QByteArray& Bytes);

} // namespace affine
