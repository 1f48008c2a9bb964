// libFuzzer target for the lesson reader. Every input either reads as a
// lesson or is refused with ELessonError, nothing else; a lesson read is
// written again and read back to the same text and the same composites, bit
// for bit, and its figure and settings keep their limits.
#include "figure/Lesson.h"
#include "util/RunError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

using namespace affine;

namespace {

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "fuzz_lesson: %s\n", what);
    std::abort();
}

bool SameComposite(const TComposite& a, const TComposite& b)
{
    if (a.Top != b.Top || a.Shown != b.Shown)
        return false;
    for (int k = 0; k <= a.Top; ++k)
        if (std::memcmp(a.Stack[k].A, b.Stack[k].A, sizeof a.Stack[k].A) != 0 || a.Stack[k].Expr != b.Stack[k].Expr ||
            a.Stack[k].Slot != b.Stack[k].Slot)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static auto built = std::make_unique<TComposites>();
    static auto again = std::make_unique<TComposites>();
    TLesson lesson;
    try {
        lesson = ReadLesson(text, *built);
    } catch (const ELessonError& e) {
        if (std::strncmp(e.Text(), "授業を開けません：", std::strlen("授業を開けません：")) != 0)
            Fail("a refusal without its message");
        return 0;
    }
    if (lesson.Points.size() > MaxPoints || (!lesson.Points.empty() && lesson.Points[0].Kind != PenUp))
        Fail("a figure beyond its limits");
    for (const TFigPoint& p : lesson.Points)
        if (p.Kind != PenUp && p.Kind != 1 && p.Kind != 2)
            Fail("a point of no known kind");
    if (lesson.Current < 1 || lesson.Current > 2 || lesson.ColorIndex < 1 || lesson.ColorIndex > 2 ||
        lesson.FigureKind < 0 || lesson.FigureKind > 2)
        Fail("a setting out of range");
    for (int n = 1; n <= 2; ++n)
        if ((*built)[n].Top != lesson.Composites[n - 1].Steps.size())
            Fail("composites that do not hold the steps read");

    const std::string written = WriteLesson(lesson);
    TLesson back;
    try {
        back = ReadLesson(written, *again);
    } catch (const ELessonError& e) {
        Fail(e.Text());
    }
    if (WriteLesson(back) != written)
        Fail("written again, the lesson reads differently");
    for (int n = 1; n <= 2; ++n)
        if (!SameComposite((*built)[n], (*again)[n]))
            Fail("the composites rebuilt differ");
    return 0;
}
