/*
 * Finds rows of the mode table by number or by term letter with a linear search, and builds a
 * push's term text, which PutTerm puts in front of a matrix's Expr.
 */
#include "model/Modes.h"

#include "util/NumberText.h"

namespace affine {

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

std::string TermText(const TModeInfo& Mode, const double (&Values)[4])
{
    std::string term(1, Mode.Letter);
    for (int i = 0; i < Mode.ValueCount; ++i) {
        term += i == 0 ? '(' : ',';
        term += FloatText(Values[i]);
    }
    term += ')';
    return term;
}

void PutTerm(TTransMat& M, TMode Mode, const double (&Values)[4])
{
    // Mode must have a row in ElementaryModes: the result of ModeInfo is used here without a null
    // check.
    std::string expr = TermText(*ModeInfo(Mode), Values);
    expr += "\u2190"; // the arrow
    expr += M.Expr;
    M.Expr = std::move(expr);
}

} // namespace affine
