// The Japanese texts of the run-time errors live here and nowhere else.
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

const char* const TextEnterNumber = "数値を入れてください";
const char* const TextOutOfMemory = "メモリが足りません";
const char* const TextUnexpected = "予期しないエラーが起きました";

} // namespace affine
