// One plane affine map. A point (x, y) in units goes to
//   x' = A[0][0]·x + A[0][1]·y + A[0][2]
//   y' = A[1][0]·x + A[1][1]·y + A[1][2]
// (the formula panel's rows 1 and 2 are A[0] and A[1] here). The third column is the
// translation in coordinate units of UnitPixels pixels.
//
// Composition order: every elementary transformation is composed *after* the
// map already held (the matrix is left-multiplied, the translation column
// taking part), and its term is written in front of the old Expr. So
// E(2)←R(30)←I is "first rotate by 30°, then enlarge by 2". The term, its
// letter and its values, is built by the mode's row (model/Modes.h).
//
// Each procedure checks its result before storing it: a result that is not a
// finite double throws EOverflow and leaves the record as it was.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace affine {

constexpr int UnitPixels = 60;

struct TTransMat {
    double A[2][3] = {{1, 0, 0}, {0, 1, 0}};
    std::string Expr = "I"; // UTF-8; the arrow is U+2190
    std::uint8_t Slot = 0;  // the composite (1 or 2) that owns the entry
};

// Angles are in degrees, counter-clockwise; Symmetric mirrors in the line
// through the origin at angle theta; Translate moves by e, f units.
void SetIdentity(TTransMat& M);
void Enlarge(TTransMat& M, double k);
void Rotate(TTransMat& M, double theta);
void Translate(TTransMat& M, double e, double f);
void Symmetric(TTransMat& M, double theta);
void ApplyMatrix(TTransMat& M, double a, double b, double c, double d);
void CopyTransMat(TTransMat& Dst, const TTransMat& Src);

// Rounds to nearest with ties to even. Throws ERangeError when the result
// does not fit 32 bits, EInvalidOp when it lies far beyond the 64-bit integer
// range or is not a number.
std::int32_t RoundToInt32(double v);

// Maps figure points given in pixels from the origin (y upward) to pixels
// from the origin, rounded and checked as RoundToInt32 does. It takes M's
// coefficients once, for the many points of a figure drawn through one map.
class TPointMap {
public:
    explicit TPointMap(const TTransMat& M)
        : A00(M.A[0][0]), A01(M.A[0][1]), T0(M.A[0][2] * UnitPixels), A10(M.A[1][0]), A11(M.A[1][1]),
          T1(M.A[1][2] * UnitPixels)
    {
    }

    std::pair<std::int32_t, std::int32_t> operator()(std::int32_t x, std::int32_t y) const
    {
        const double px = x, py = y;
        const double mx = px * A00 + py * A01 + T0;
        const double my = px * A10 + py * A11 + T1;
        // Well inside 32 bits, adding and taking away 1.5·2^52 rounds to nearest
        // with ties to even (the current rounding mode) without a library call.
        constexpr double safe = 2147483647.0 - 1.0, magic = 6755399441055744.0;
        if (mx > -safe && mx < safe && my > -safe && my < safe) {
            return {static_cast<std::int32_t>((mx + magic) - magic), static_cast<std::int32_t>((my + magic) - magic)};
        }
        return {RoundToInt32(mx), RoundToInt32(my)};
    }

private:
    double A00, A01, T0, A10, A11, T1;
};

// One point through M.
inline std::pair<std::int32_t, std::int32_t> MapPoint(const TTransMat& M, std::int32_t x, std::int32_t y)
{
    return TPointMap(M)(x, y);
}

} // namespace affine
