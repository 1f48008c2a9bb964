// The Japanese texts of the run-time errors and the program's own messages live
// here and nowhere else.
#include "util/RunError.h"

#include <utility>

namespace affine {

// Each fixed-text error passes its message straight to ERunError; only EConvertError, EWriteError
// and ELessonError build theirs from arguments.
ERangeError::ERangeError() : ERunError("範囲チェックエラー") {}
EIntOverflow::EIntOverflow() : ERunError("整数のオーバーフロー") {}
EOverflow::EOverflow() : ERunError("浮動小数点数のオーバーフロー") {}
EInvalidOp::EInvalidOp() : ERunError("不正な浮動小数点数演算命令") {}
// The input is quoted as given; ReadNumber passes the user's original text, not its folded ASCII
// form.
EConvertError::EConvertError(const std::string& input)
    : ERunError("'" + input + "' は浮動小数点数として正しくありません")
{
}

namespace {

// Returns the reason alone. Other, and any value outside the listed enumerators, falls past the
// switch to the general text.
const char* WriteFaultText(TWriteFault fault)
{
    switch (fault) {
    case TWriteFault::NoFolder: return "保存先のフォルダがありません";
    case TWriteFault::NoPermission: return "保存先に書き込む権限がありません";
    case TWriteFault::DiskFull: return "ディスクの空きが足りません";
    case TWriteFault::UnknownFormat: return "ファイル名の拡張子を .affinep か .png か .svg にしてください";
    case TWriteFault::Replaced:
        return "開いた後でほかのプログラムがファイルを書き換えました。名前を付けて保存してください";
    case TWriteFault::Removed: return "開いた後でファイルが消されました。名前を付けて保存してください";
    case TWriteFault::Other: break;
    }
    return "ファイルに書き込めません";
}

} // namespace

// The message is the prefix, the reason, the detail in full-width parentheses only when it is
// non-empty, then the path on a line of its own. For example, DiskFull with an empty detail and
// the path a.png gives the prefix and reason, a line break, then a.png. Fault is kept so callers
// can branch without parsing the text.
EWriteError::EWriteError(TWriteFault fault, const std::string& path, const std::string& detail)
    : ERunError(std::string("図を保存できません：") + WriteFaultText(fault) +
                (detail.empty() ? std::string() : "（" + detail + "）") + "\n" + path),
      Fault(fault)
{
}

namespace {

// BadMode is the only case that uses detail here: a non-empty detail lists the allowed letters
// inside the reason itself.
std::string LessonFaultText(TLessonFault fault, const std::string& detail)
{
    switch (fault) {
    case TLessonFault::NotALesson: return "授業のファイルではありません";
    case TLessonFault::PictureWithout: return "この画像には授業が入っていません";
    case TLessonFault::Newer: return "この版より新しい版で保存された授業です。新しい版で開いてください";
    case TLessonFault::StepRefused: return "合成できない変換があります";
    case TLessonFault::CutShort: return "ファイルが途中で切れています";
    case TLessonFault::BadLine: return "行の書き方が正しくありません";
    case TLessonFault::BadNumber: return "数が正しくありません";
    case TLessonFault::BadKind: return "点の種類は 1, 2, 255 のどれかです";
    case TLessonFault::TooManyPoints: return "点が多すぎます（65535 個まで）";
    case TLessonFault::TooManySteps: return "変換が多すぎます（合成変換ひとつに 255 個まで）";
    case TLessonFault::BadMode: // the letters the file's version knows come from the lesson reader
        return detail.empty() ? "変換の種類が正しくありません" : "変換の種類は " + detail + " のどれかです";
    case TLessonFault::BadSetting: return "設定の値が範囲の外です";
    case TLessonFault::TooLarge: return "授業のファイルとしては大きすぎます";
    case TLessonFault::Damaged: return "ファイルが壊れています";
    case TLessonFault::SvgShape: return "このプログラムが保存した SVG にはない書き方があります";
    case TLessonFault::TwoLessons: return "授業が２つ以上入っています";
    case TLessonFault::Folder: return "フォルダです。ファイルを選んでください";
    case TLessonFault::NotRegular: return "通常のファイルではありません";
    case TLessonFault::Unreadable: return "ファイルを読めません";
    }
    return "授業のファイルではありません";
}

// Places the detail after the line number. Newer and BadLine get a labelled line of their own, and
// StepRefused gets a bare new line. BadMode gets nothing, since its reason already holds the
// detail. Every other fault gets full-width parentheses.
std::string LessonDetailText(TLessonFault fault, const std::string& detail)
{
    if (detail.empty())
        return {};
    switch (fault) {
    case TLessonFault::Newer: return "\n保存した版の形式：" + detail;
    case TLessonFault::BadMode: return {};
    case TLessonFault::BadLine: return "\nここに来る行：" + detail;
    case TLessonFault::StepRefused: return "\n" + detail;
    default: return "（" + detail + "）";
    }
}

} // namespace

ELessonError::ELessonError(TLessonFault fault, int line, const std::string& detail, const std::string& path)
    : ERunError(std::string("授業を開けません：") + LessonFaultText(fault, detail) +
                (line > 0 ? "（" + std::to_string(line) + " 行目）" : std::string()) + LessonDetailText(fault, detail) +
                (path.empty() ? std::string() : "\n" + path)),
      Fault(fault), Line(line), Detail(detail)
{
}

namespace {

// The code point of the well-formed UTF-8 sequence at the start of Text and
// its length; length 0 when there is none (a stray byte, an overlong form, a
// surrogate, beyond U+10FFFF, cut short).
std::pair<char32_t, std::size_t> CodePoint(std::string_view Text)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(Text[k]); };
    const unsigned char c = byte(0);
    // The lead byte alone fixes the length. C0, C1 and F5 to FF give 0, so two-byte overlong forms
    // and leads beyond U+10FFFF fail here already.
    const std::size_t n = c < 0x80                 ? 1
                          : c >= 0xC2 && c <= 0xDF ? 2
                          : c >= 0xE0 && c <= 0xEF ? 3
                          : c >= 0xF0 && c <= 0xF4 ? 4
                                                   : 0;
    // A sequence cut short by the end of Text fails before any continuation byte is read.
    if (n == 0 || n > Text.size())
        return {0, 0};
    // 0x7F >> n keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(k) & 0xC0) != 0x80)
            return {0, 0};
        cp = cp << 6 | (byte(k) & 0x3F);
    }
    // This catches the overlong three- and four-byte forms the lead-byte check lets through: E0 80
    // 80 decodes to 0, which is below 0x800.
    constexpr char32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < Least[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        return {0, 0};
    return {cp, n};
}

// Characters that would break a message's line or turn its text round.
bool Unshown(char32_t cp)
{
    // Covers C0 controls (newline and tab included), DEL and C1, the directional marks,
    // embeddings, overrides and isolates, the line and paragraph separators, and the byte order
    // mark.
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x200E || cp == 0x200F || (cp >= 0x2028 && cp <= 0x202E) ||
           (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
}

} // namespace

std::string Excerpt(std::string_view Text, std::size_t Max)
{
    std::string out;
    std::size_t i = 0;
    // Max counts characters, not bytes. A malformed byte counts as one character, becomes '?', and
    // decoding resumes at the next byte. For example, Max 3 on "abcd" gives "abc…".
    for (std::size_t taken = 0; i < Text.size() && taken < Max; ++taken) {
        const auto [cp, n] = CodePoint(Text.substr(i));
        if (n == 0 || Unshown(cp))
            out += '?';
        else
            out.append(Text.substr(i, n));
        i += n == 0 ? 1 : n;
    }
    // The ellipsis appears only when text was left out; with Max 0 any non-empty text gives just
    // "…".
    if (i < Text.size())
        out += "…";
    return out;
}

const char* const TextEnterNumber = "数値を入れてください";
const char* const TextOutOfMemory = "メモリが足りません";
const char* const TextUnexpected = "予期しないエラーが起きました";
const char* const TextSaveCaption = "図を保存";
const char* const TextSaveFilter = "PNG 画像 (*.png);;SVG 画像 (*.svg);;授業 (*.affinep)";
const char* const TextOpenCaption = "授業を開く";
const char* const TextPrintFailed = "印刷できません";
const char* const TextOpenFilter = "授業と図 (*.affinep *.png *.svg);;授業 (*.affinep);;すべてのファイル (*)";

} // namespace affine
