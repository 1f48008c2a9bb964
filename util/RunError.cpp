// The Japanese texts of the run-time errors and the program's own messages live
// here and nowhere else.
#include "util/RunError.h"

namespace affine {

ERangeError::ERangeError() : ERunError("範囲チェックエラー") {}
EIntOverflow::EIntOverflow() : ERunError("整数のオーバーフロー") {}
EOverflow::EOverflow() : ERunError("浮動小数点数のオーバーフロー") {}
EInvalidOp::EInvalidOp() : ERunError("不正な浮動小数点数演算命令") {}
EConvertError::EConvertError(const std::string& input)
    : ERunError("'" + input + "' は浮動小数点数として正しくありません")
{
}

namespace {

const char* WriteFaultText(TWriteFault fault)
{
    switch (fault) {
    case TWriteFault::NoFolder: return "保存先のフォルダがありません";
    case TWriteFault::NoPermission: return "保存先に書き込む権限がありません";
    case TWriteFault::DiskFull: return "ディスクの空きが足りません";
    case TWriteFault::UnknownFormat: return "ファイル名の拡張子を .affinep か .png か .svg にしてください";
    case TWriteFault::Other: break;
    }
    return "ファイルに書き込めません";
}

} // namespace

EWriteError::EWriteError(TWriteFault fault, const std::string& path, const std::string& detail)
    : ERunError(std::string("図を保存できません：") + WriteFaultText(fault) +
                (detail.empty() ? std::string() : "（" + detail + "）") + "\n" + path),
      Fault(fault)
{
}

namespace {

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
    case TLessonFault::Folder: return "フォルダです。ファイルを選んでください";
    case TLessonFault::Unreadable: return "ファイルを読めません";
    }
    return "授業のファイルではありません";
}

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

const char* const TextEnterNumber = "数値を入れてください";
const char* const TextOutOfMemory = "メモリが足りません";
const char* const TextUnexpected = "予期しないエラーが起きました";
const char* const TextSaveCaption = "図を保存";
const char* const TextSaveFilter = "PNG 画像 (*.png);;SVG 画像 (*.svg);;授業 (*.affinep)";
const char* const TextOpenCaption = "授業を開く";
const char* const TextOpenFilter = "授業と図 (*.affinep *.png *.svg);;授業 (*.affinep);;すべてのファイル (*)";

} // namespace affine
