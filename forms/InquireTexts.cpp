/*
 * Returns the parameter dialog's explanation for a mode as a new list of lines, built on each call
 * by a switch over the five elementary modes. Line for line, including the bracket drawings and
 * the trailing single-space lines, each list matches the Explanation of the same mode in
 * InquireModes.
 */
#include "forms/InquireTexts.h"

#include "model/Composite.h"

using namespace Qt::StringLiterals;

namespace affine {

// Takes a plain int, so any number may come in.
QStringList ExplanationLines(int mode)
{
    // In every case, index 1 is the title, 9 the effect and 11 the request.
    switch (mode) {
    case ModeEnlarge:
        return {u""_s, u"　拡大縮小 （Enlarge）"_s, u""_s,
                u"　　　　┌　　　┐"_s,
                u"　　　　│ａ　０│"_s,
                u"　行列　│　　　│　で表される変換"_s,
                u"　　　　│０　ａ│"_s,
                u"　　　　└　　　┘"_s, u""_s,
                u"　ａ倍に拡大または縮小します"_s, u""_s,
                u"　ａ の値を入力してください"_s, u" "_s};
    case ModeRotate:
        return {u""_s, u"　回転移動 （Rotate）"_s, u""_s,
                u"　　　　┌　　　　　　 ┐"_s,
                u"　　　　│cosθ －sinθ│"_s,
                u"　行列　│　　　　　 　│　で表される変換"_s,
                u"　　　　│sinθ 　cosθ│"_s,
                u"　　　　└　　　　　　 ┘"_s, u""_s,
                u"　原点の周りにθだけ回転します"_s, u""_s,
                u"　θ の値を入力してください"_s, u""_s, u" "_s, u" "_s};
    case ModeTranslate:
        return {u""_s, u"　平行移動 （Translate）"_s, u""_s,
                u"　　　　　　　┌　┐"_s,
                u"　　　　　　　│ｅ│"_s,
                u"　ベクトル　＋│　│　の部分"_s,
                u"　　　　　　　│ｆ│"_s,
                u"　　　　　　　└　┘"_s, u""_s,
                u"　ｘ方向に ｅ だけ，ｙ方向に ｆ だけ移動します"_s, u""_s,
                u"　ｅ と ｆ の値を入力してください"_s, u" "_s, u" "_s, u" "_s};
    case ModeSymmetric:
        return {u""_s, u"　対称移動 （Symmetric）"_s, u""_s,
                u"　　　　┌　　　　  　　 ┐"_s,
                u"　　　　│cos2θ   sin2θ│"_s,
                u"　行列　│　　　　　   　│　で表される変換"_s,
                u"　　　　│sin2θ －cos2θ│"_s,
                u"　　　　└　　　　　　   ┘"_s, u""_s,
                u"　原点を通りｘ軸となす角がθの直線に関して対称に移動します"_s, u""_s,
                u"　θ の値を入力してください"_s, u""_s, u" "_s, u" "_s};
    // Sixteen lines, the most of any mode; the number of trailing blank lines varies by mode, so
    // the lists differ in length.
    case ModeMatrix:
        return {u""_s, u"　任意の行列"_s, u""_s,
                u"　　　　┌　　　┐"_s,
                u"　　　　│ａ  ｂ│"_s,
                u"　行列　│　　　│　で表される変換"_s,
                u"　　　　│ｃ　ｄ│"_s,
                u"　　　　└　　  ┘"_s, u""_s,
                u"　点(1,0)が(ａ,ｃ)，(0,1)が(ｂ,ｄ)に移るように移動します"_s, u""_s,
                u"　ａ,ｂ,ｃ,ｄ の値を入力してください"_s, u""_s, u" "_s, u" "_s, u" "_s};
    default:
        return {};
    }
}

} // namespace affine
