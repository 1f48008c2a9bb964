#include "model/TransMat.h"

#include "model/Modes.h"
#include "util/RunError.h"

#include <cmath>
#include <numbers>

namespace affine {

namespace {

using TBlock = double[2][3];

// Stores a new block only when every entry is a finite double.
void Commit(TTransMat& M, const TBlock& block)
{
    for (const auto& row : block)
        for (double v : row)
            if (!std::isfinite(v))
                throw EOverflow();
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            M.A[i][j] = block[i][j];
}

// new row 1 = p·row 1 + q·row 2; new row 2 = r·row 1 + s·row 2, built in a scratch block.
void CombineRows(TTransMat& M, double p, double q, double r, double s)
{
    TBlock scratch;
    for (int j = 0; j < 3; ++j) {
        scratch[0][j] = p * M.A[0][j] + q * M.A[1][j];
        scratch[1][j] = r * M.A[0][j] + s * M.A[1][j];
    }
    Commit(M, scratch);
}

// Degrees to radians: the product first, then the division.
double Radians(double degrees) { return (degrees * std::numbers::pi) / 180.0; }

} // namespace

void SetIdentity(TTransMat& M)
{
    const TBlock identity = {{1, 0, 0}, {0, 1, 0}};
    Commit(M, identity);
    M.Expr = "I";
}

void Enlarge(TTransMat& M, double k)
{
    TBlock scratch;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 3; ++j)
            scratch[i][j] = k * M.A[i][j];
    Commit(M, scratch);
    PutTerm(M, ModeEnlarge, {k});
}

void Rotate(TTransMat& M, double theta)
{
    const double r = Radians(theta);
    const double c = std::cos(r), s = std::sin(r);
    CombineRows(M, c, -s, s, c);
    PutTerm(M, ModeRotate, {theta});
}

void Translate(TTransMat& M, double e, double f)
{
    TBlock scratch = {{M.A[0][0], M.A[0][1], M.A[0][2] + e}, {M.A[1][0], M.A[1][1], M.A[1][2] + f}};
    Commit(M, scratch);
    PutTerm(M, ModeTranslate, {e, f});
}

void Symmetric(TTransMat& M, double theta)
{
    const double r = Radians(theta);
    const double c = std::cos(2 * r), s = std::sin(2 * r);
    CombineRows(M, c, s, s, -c);
    PutTerm(M, ModeSymmetric, {theta});
}

void ApplyMatrix(TTransMat& M, double a, double b, double c, double d)
{
    CombineRows(M, a, b, c, d);
    PutTerm(M, ModeMatrix, {a, b, c, d});
}

void CopyTransMat(TTransMat& Dst, const TTransMat& Src) { Dst = Src; }

std::int32_t RoundToInt32(double v)
{
    // Far beyond what a 64-bit integer can hold (or not a number): the
    // invalid-operation error, as a rounding to 64 bits would raise it.
    constexpr double limit64 = 9223372036854775808.0; // 2^63
    const double r = std::nearbyint(v);               // ties to even
    if (!(r >= -limit64 && r < limit64))
        throw EInvalidOp();
    if (r < -2147483648.0 || r > 2147483647.0)
        throw ERangeError();
    return static_cast<std::int32_t>(r);
}

} // namespace affine
