// What the parameter dialog shows for each elementary transformation: its
// prompt, the lines of its explanation and which of the dialog's memos holds
// them. How many fields it asks for is the model's ValueCount.
#pragma once

#include "model/Modes.h"

#include <QString>
#include <QStringList>

class QTextEdit;

namespace affine {

class TFormInquire;

struct TInquireMode {
    TMode Mode;
    QString Prompt;                 // drawn behind the fields
    QStringList Explanation;        // the memo's text, line by line
    QString MemoName;               // the memo's object name
    QTextEdit* TFormInquire::*Memo; // the memo among the dialog's members
};

// The row of ModeEnlarge .. ModeMatrix; nullptr for any other number.
const TInquireMode* InquireMode(int mode);
// Every row, in mode order.
const TInquireMode (&InquireModes())[5];

// The explanation of a mode, line by line; empty for any other number.
QStringList ExplanationLines(int mode);

} // namespace affine
