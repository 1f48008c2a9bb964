/*
 * Holds the dialog's table, one row per elementary mode, as a function-local static built on the
 * first call. InquireModes returns the whole array by reference, and InquireMode searches it by
 * mode number, returning a pointer into that same static array that stays valid for the program's
 * life.
 */
#include "forms/InquireModes.h"

#include <iterator>

using namespace Qt::StringLiterals;

namespace affine {

const TInquireMode (&InquireModes())[ElementaryCount]
{
    // Ideographic spaces place each label left of its field.
    static const QString s3(3, QChar(0x3000)), s6(6, QChar(0x3000)), s7(7, QChar(0x3000));
    // One explanation line a source line, so that the brackets read as drawn.
    // clang-format off
    static const TInquireMode rows[] = {
        {ModeEnlarge, s3 + u"ａ＝"_s + s7,
            {u""_s, u"　拡大縮小 （Enlarge）"_s, u""_s,
             u"　　　　┌　　　┐"_s,
             u"　　　　│ａ　０│"_s,
             u"　行列　│　　　│　で表される変換"_s,
             u"　　　　│０　ａ│"_s,
             u"　　　　└　　　┘"_s, u""_s,
             u"　ａ倍に拡大または縮小します"_s, u""_s,
             u"　ａ の値を入力してください"_s, u" "_s},
            u"MemoEnlarge"_s,
            u"行列は、1 行目 ａ ０、2 行目 ０ ａ。"_s, {{u"ａ"_s, u"拡大縮小の倍率"_s}}},
        {ModeRotate, s3 + u"θ＝"_s + s6 + u"゜"_s,
            {u""_s, u"　回転移動 （Rotate）"_s, u""_s,
             u"　　　　┌　　　　　　 ┐"_s,
             u"　　　　│cosθ －sinθ│"_s,
             u"　行列　│　　　　　 　│　で表される変換"_s,
             u"　　　　│sinθ 　cosθ│"_s,
             u"　　　　└　　　　　　 ┘"_s, u""_s,
             u"　原点の周りにθだけ回転します"_s, u""_s,
             u"　θ の値を入力してください"_s, u""_s, u" "_s, u" "_s},
            u"MemoRotate"_s,
            u"行列は、1 行目 cosθ －sinθ、2 行目 sinθ cosθ。"_s, {{u"θ"_s, u"回転の角、度"_s}}},
        {ModeTranslate, s3 + u"ｅ＝"_s + s7 + u"ｆ＝"_s,
            {u""_s, u"　平行移動 （Translate）"_s, u""_s,
             u"　　　　　　　┌　┐"_s,
             u"　　　　　　　│ｅ│"_s,
             u"　ベクトル　＋│　│　の部分"_s,
             u"　　　　　　　│ｆ│"_s,
             u"　　　　　　　└　┘"_s, u""_s,
             u"　ｘ方向に ｅ だけ，ｙ方向に ｆ だけ移動します"_s, u""_s,
             u"　ｅ と ｆ の値を入力してください"_s, u" "_s, u" "_s, u" "_s},
            u"MemoTranslate"_s,
            u"ベクトル ｅ、ｆ を足す部分。"_s, {{u"ｅ"_s, u"x 方向に移動する量"_s}, {u"ｆ"_s, u"y 方向に移動する量"_s}}},
        {ModeSymmetric, s3 + u"θ＝"_s + s6 + u"゜"_s,
            {u""_s, u"　対称移動 （Symmetric）"_s, u""_s,
             u"　　　　┌　　　　  　　 ┐"_s,
             u"　　　　│cos2θ   sin2θ│"_s,
             u"　行列　│　　　　　   　│　で表される変換"_s,
             u"　　　　│sin2θ －cos2θ│"_s,
             u"　　　　└　　　　　　   ┘"_s, u""_s,
             u"　原点を通りｘ軸となす角がθの直線に関して対称に移動します"_s, u""_s,
             u"　θ の値を入力してください"_s, u""_s, u" "_s, u" "_s},
            u"MemoSymmetric"_s,
            u"行列は、1 行目 cos2θ sin2θ、2 行目 sin2θ －cos2θ。"_s, {{u"θ"_s, u"対称軸が x 軸となす角、度"_s}}},
        {ModeMatrix, s3 + u"ａ＝"_s + s7 + u"ｂ＝"_s + s7 + u"ｃ＝"_s + s7 + u"ｄ＝"_s + s7,
            {u""_s, u"　任意の行列"_s, u""_s,
             u"　　　　┌　　　┐"_s,
             u"　　　　│ａ  ｂ│"_s,
             u"　行列　│　　　│　で表される変換"_s,
             u"　　　　│ｃ　ｄ│"_s,
             u"　　　　└　　  ┘"_s, u""_s,
             u"　点(1,0)が(ａ,ｃ)，(0,1)が(ｂ,ｄ)に移るように移動します"_s, u""_s,
             u"　ａ,ｂ,ｃ,ｄ の値を入力してください"_s, u""_s, u" "_s, u" "_s, u" "_s},
            u"MemoAny"_s,
            u"行列は、1 行目 ａ ｂ、2 行目 ｃ ｄ。"_s,
            {{u"ａ"_s, u"行列の1行1列"_s}, {u"ｂ"_s, u"行列の1行2列"_s},
             {u"ｃ"_s, u"行列の2行1列"_s}, {u"ｄ"_s, u"行列の2行2列"_s}}},
    };
    // clang-format on
    static_assert(std::size(rows) == ElementaryCount, "InquireModes: one row for every mode of ElementaryModes");
    // The array's size is part of the return type, so callers iterate exactly ElementaryCount
    // rows.
    return rows;
}

const TInquireMode* InquireMode(int mode)
{
    // A linear search over the rows that returns the first whose Mode matches.
    for (const TInquireMode& row : InquireModes())
        if (row.Mode == mode)
            return &row;
    // Any number that is not an elementary mode gives nullptr, which callers must check.
    return nullptr;
}

} // namespace affine
