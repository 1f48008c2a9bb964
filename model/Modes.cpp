#include "model/Modes.h"

namespace affine {

const TModeInfo ElementaryModes[5] = {
    {ModeEnlarge, 1, 'E', [](TTransMat& M, const double (&v)[4]) { Enlarge(M, v[0]); }},
    {ModeRotate, 1, 'R', [](TTransMat& M, const double (&v)[4]) { Rotate(M, v[0]); }},
    {ModeTranslate, 2, 'T', [](TTransMat& M, const double (&v)[4]) { Translate(M, v[0], v[1]); }},
    {ModeSymmetric, 1, 'S', [](TTransMat& M, const double (&v)[4]) { Symmetric(M, v[0]); }},
    {ModeMatrix, 4, 'A', [](TTransMat& M, const double (&v)[4]) { ApplyMatrix(M, v[0], v[1], v[2], v[3]); }},
};

const TModeInfo* ModeInfo(int mode)
{
    for (const TModeInfo& m : ElementaryModes)
        if (m.Mode == mode)
            return &m;
    return nullptr;
}

const TModeInfo* ModeOfLetter(char letter)
{
    for (const TModeInfo& m : ElementaryModes)
        if (m.Letter == letter)
            return &m;
    return nullptr;
}

} // namespace affine
