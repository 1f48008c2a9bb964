// What the parameter dialog shows for each elementary transformation: its
// prompt, the lines of its explanation and the name of the memo that holds
// them; and what a screen reader says of it where the drawing says more than
// its text (the explanation's matrix, the fields the prompt labels). How many
// fields it asks for is the model's ValueCount. One row a row of the model's
// ElementaryModes, in the same order; the dialog's memos are its own.
#pragma once

#include "model/Modes.h"

#include <QString>
#include <QStringList>

namespace affine {

struct TSpokenField {
    QString Name;        // the prompt's label
    QString Description; // what the value is
};

struct TInquireMode {
    TMode Mode;
    QString Prompt;          // drawn behind the fields
    QStringList Explanation; // the memo's text, line by line
    QString MemoName;        // the memo's object name
    QString SpokenMatrix;    // the explanation's brackets, read row by row
    TSpokenField Fields[4];  // the fields asked for, in order
};

// The explanation's lines that say, in every mode, which transformation it is,
// what it does and what to enter.
constexpr int ExplanationTitleLine = 1, ExplanationEffectLine = 9, ExplanationAskLine = 11;

// The row of an elementary transformation; nullptr for any other number.
const TInquireMode* InquireMode(int mode);
// Every row, in the order of ElementaryModes.
const TInquireMode (&InquireModes())[ElementaryCount];

} // namespace affine
