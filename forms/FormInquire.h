// The parameter dialog: explains one transformation with its matrix and asks
// for its numbers. The caller sets Mode, shows it modally and reads
// Value1..Value4 when it ends with OK. The fields keep their texts from one
// showing to the next. The dialog exists from start-up on, its controls from
// its first showing (or CreateContents) on: until then their pointers are null,
// and the main window's first frame does not wait for them.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QLineEdit;
class QTextEdit;
class QPushButton;

namespace affine {

class TPanel;
class TPromptPanel;

class TFormInquire : public QDialog {
public:
    explicit TFormInquire(QWidget* parent = nullptr);

    std::uint8_t Mode = 1; // an elementary mode (model/Modes.h)
    double Value1 = 0, Value2 = 0, Value3 = 0, Value4 = 0;

    QTextEdit* MemoEnlarge = nullptr;
    QTextEdit* MemoRotate = nullptr;
    QTextEdit* MemoTranslate = nullptr;
    QTextEdit* MemoSymmetric = nullptr;
    QTextEdit* MemoAny = nullptr;
    TPanel* PanelInquire = nullptr;
    TPromptPanel* PanelEdit = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // Makes the controls at their designed places, once.
    void CreateContents();

    // How many fields the mode asks for (1, 2 or 4).
    static int FieldCount(int mode);
    // The prompt text drawn behind the fields of an elementary mode.
    static QString Prompt(int mode);
    // The memo that explains an elementary mode; nullptr for any other number.
    QTextEdit* Memo(int mode) const;

    // The mode's fields, prompt and explanation. The focus goes to Edit1
    // when the dialog is shown (showEvent), not on every paint.
    void FormPaint();
    void ButtonOkClick();
    void ButtonCancelClick();
    void FormClose();

    // Set by the decorations (forms/Decorations.h), which the dialog does not
    // know of: called once its controls are made, and each time it shows a mode.
    std::function<void()> ContentsMade;
    std::function<void()> ModeShown;
    // Set by the window that opens the dialog: called with its result once
    // the dialog has closed and said so (finished, accepted or rejected),
    // at the very end of done(). Called once, then cleared.
    std::function<void(int Result)> Answered;

    void done(int result) override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* Refused = nullptr; // the field the last OK could not read
    void FocusRefused();
};

extern TFormInquire* FormInquire;

} // namespace affine
