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
    case TWriteFault::NoFolder:
        return "保存先のフォルダがありません";
    case TWriteFault::NoPermission:
        return "保存先に書き込む権限がありません";
    case TWriteFault::DiskFull:
        return "ディスクの空きが足りません";
    case TWriteFault::UnknownFormat:
        return "ファイル名の拡張子を .png か .svg にしてください";
    case TWriteFault::Other:
        break;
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

const char* const TextEnterNumber = "数値を入れてください";
const char* const TextOutOfMemory = "メモリが足りません";
const char* const TextUnexpected = "予期しないエラーが起きました";
const char* const TextSaveCaption = "図を保存";
const char* const TextSaveFilter = "PNG 画像 (*.png);;SVG 画像 (*.svg)";

} // namespace affine
