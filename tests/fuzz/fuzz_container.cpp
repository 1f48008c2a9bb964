// libFuzzer target for the containers a lesson comes in: the file's first
// bytes choose the reader, the PNG chunk walker or the SVG metadata reader,
// and the text they give is read as a lesson. Every input is either a lesson
// or refused with ELessonError; nothing else is thrown, nothing grows beyond
// the bounds, and a PNG's text never exceeds the lesson limit.
#include "figure/Lesson.h"
#include "figure/LessonContainer.h"
#include "util/RunError.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace affine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    static auto built = std::make_unique<TComposites>();
    try {
        const QByteArray text = LessonTextIn(bytes);
        if (std::size_t(text.size()) > MaxLessonBytes && text.constData() != bytes.constData()) {
            std::fprintf(stderr, "fuzz_container: a text beyond the lesson limit\n");
            std::abort();
        }
        ReadLesson(std::string_view(text.constData(), std::size_t(text.size())), *built);
    } catch (const ELessonError& e) {
        if (std::strncmp(e.Text(), "授業を開けません：", std::strlen("授業を開けません：")) != 0) {
            std::fprintf(stderr, "fuzz_container: a refusal without its message\n");
            std::abort();
        }
    }
    return 0;
}
