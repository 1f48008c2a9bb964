// The parameter dialog: explains one transformation with its matrix and asks
// for its numbers. The caller sets Mode, shows it modally and reads
// Value1..Value4 when it ends with OK. The fields keep their texts from one
// showing to the next.
#pragma once

#include <QDialog>

#include <cstdint>

class QLineEdit;
class QTextEdit;
class QPushButton;

namespace affine {

class TPanel;
class TPromptPanel;

class TFormInquire : public QDialog {
public:
    explicit TFormInquire(QWidget* parent = nullptr);

    std::uint8_t Mode = 1; // ModeEnlarge .. ModeMatrix
    double Value1 = 0, Value2 = 0, Value3 = 0, Value4 = 0;

    QTextEdit* MemoEnlarge;
    QTextEdit* MemoRotate;
    QTextEdit* MemoTranslate;
    QTextEdit* MemoSymmetric;
    QTextEdit* MemoAny;
    TPanel* PanelInquire;
    TPromptPanel* PanelEdit;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QPushButton* ButtonOk;
    QPushButton* ButtonCancel;

    // How many fields the mode asks for (1, 2 or 4).
    static int FieldCount(int mode);
    // The prompt text drawn behind the fields for ModeEnlarge .. ModeMatrix.
    static QString Prompt(int mode);
    QTextEdit* Memo(int mode) const;

    // The mode's fields, prompt and explanation; the focus to Edit1 with its
    // text selected.
    void FormPaint();
    void ButtonOkClick();
    void ButtonCancelClick();
    void FormClose();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

extern TFormInquire* FormInquire;

} // namespace affine
