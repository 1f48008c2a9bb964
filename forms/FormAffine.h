// The main window. It owns the whole state of the running program, the
// plain data of a TAffineState (figure, geometry, stroke, composites, images),
// and the controls that show it. Handlers are thin: they call into model/
// and figure/ and show the results; each runs through the error handler.
#pragma once

#include "figure/AffineState.h"
#include "figure/DesignSizes.h"
#include "figure/History.h"
#include "figure/LessonDocument.h"
#include "forms/FormulaLabel.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QPushButton;

namespace affine {

class TFormInquire;
class TImageView;
class TPanel;

class TFormAffine : public QMainWindow {
public:
    TFormAffine();

    // Start-up, in its fixed order; runs before the window is shown.
    void FormCreate();
    void ShowMatrix(const TTransMat& M);
    void SelectComposite(int n);
    // Shows the whole work through the usual read-outs, as after start-up:
    // both strips, the current composite's formula, tint and greyed strip,
    // the checked colour and kind, both planes drawn from the stored figure.
    // After an undo or an opened lesson, when more than one thing changed.
    void PresentWork();

    // The work and its history. The window owns both.
    TAffineState& State() { return S; }
    const TAffineState& State() const { return S; }
    THistory History;

    // The handlers; Tag is the number the control passes.
    void MenuEnlargeClick(int Tag);
    void MenuIdentityClick();
    void ButtonHenkan1Click(int Tag);
    void ButtonHyouji2Click(int Tag);
    void MenuClearClick();
    void MenuEnClick(int Tag);
    void MenuMaroonClick(int Tag, QAction* Sender);
    void ButtonCloseClick();

    void ImageMotoMouseDown(int X, int Y);
    void ImageMotoMouseMove(int X, int Y, bool Shift);
    void ImageMotoMouseUp(int X, int Y);

    // Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y: the last change of the work taken
    // back or done again, shown as it is then.
    void UndoClick();
    void RedoClick();
    // Ctrl+O: asks for a lesson or a picture saved with one, and opens it.
    void OpenLessonClick();
    // Replaces the work with the lesson in Path, as one undoable change,
    // after reading and checking all of it: a file that is no lesson gets
    // its message and changes nothing. Path becomes the window's file.
    void OpenLesson(const QString& Path);
    // The same, leaving the window's file alone (work kept from an earlier
    // run) and showing nothing: the caller shows the work (PresentWork).
    void ReplaceWork(const QString& Path);

    // The window's file, which Ctrl+S writes back to.
    TLessonDocument Document;
    TOpenedFiles OpenedFiles;
    // Called when Path has just become the window's file, opened or saved.
    // Set by the decorations, like WorkShown.
    std::function<void(const QString& Path)> FileTaken;
    // Path becomes the window's file, holding the work as it is now.
    void TakeFile(const QString& Path);

    // Ends a stroke in progress exactly as a release at its last accepted
    // position would. Runs before any command, when a modal window opens,
    // when the window is deactivated and when the left image sees the mouse
    // move with no button held: a stroke never outlives the mouse.
    void EndStroke();
    // True while a command runs (its dialog or message box included) and
    // while any modal window is open: every command of the window is then
    // refused, silently, and nothing is kept for later.
    bool CommandsRefused() const;
    // What a command does with a stroke in progress: the designed buttons and
    // menu items end it as a release would, then run; the keys of our own
    // (pictures, undo, opening) are refused until the button is up.
    enum class TInStroke { Ends, Refused };
    // The one way every button, menu item and key runs: refused while
    // CommandsRefused() (and during a stroke, for Refused), otherwise run
    // through the error handler with the other commands refused meanwhile;
    // the planes are shown afterwards.
    void Command(TInStroke InStroke, const std::function<void()>& handler);
    // The rest of a command whose dialog has been answered (the dialog, the
    // file and print dialogs open and return; their answer comes later):
    // run as a command is, through the error handler, the planes shown
    // afterwards, but not refused, since it belongs to a command already let
    // in. Run at once when the answer came inside the command itself.
    void Resume(const std::function<void()>& handler);
    // Answers a command waits for from a file or print dialog: commands stay
    // refused until each has come (Resume then runs the rest), even in the
    // moment between the dialog closing and its answer.
    int AnswersAwaited = 0;

    // True from the first frame of a replay until its last frame's wait is
    // over and the right plane is drawn again; every command is refused
    // meanwhile, and the user's input waits (TInputHold) until it is over.
    bool Replaying() const { return ReplayOf != 0; }
    // The wait after each of a replay's frames: Next is called once the
    // frame has been shown for Ms milliseconds. By default a timer, with the
    // event loop running meanwhile so that the frame reaches the screen;
    // tests count the frames instead, and may call Next at once.
    std::function<void(int Ms, std::function<void()> Next)> FrameWait;

    // Called after every command and mouse event, which may have changed
    // what the window shows. Set by the decorations (forms/Decorations.h),
    // which the window does not know of.
    std::function<void()> WorkShown;

    // The parameter dialog this window asks; set by StartUp with the dialog.
    TFormInquire* Inquire = nullptr;

    // The button and the 変換 menu's item of a mode (forms/WindowModes.h);
    // nullptr for a number that is no mode.
    QPushButton* ModeButton(int mode) const;
    QAction* ModeItem(int mode) const;

    // The controls, by the design's names; each made once, by the constructor.
    QWidget* Client = nullptr;
    TImageView* ViewMoto = nullptr;
    TImageView* ViewSaki = nullptr;
    TPanel* PanelMain = nullptr;
    TPanel* PanelHenkan = nullptr;
    QPushButton* ButtonIdentity = nullptr;
    QPushButton* ButtonEnlarge = nullptr;
    QPushButton* ButtonTranslate = nullptr;
    QPushButton* ButtonRotate = nullptr;
    QPushButton* ButtonSymmetric = nullptr;
    QPushButton* ButtonMatrix = nullptr;
    QPushButton* ButtonBack = nullptr;
    TPanel* PanelShiki = nullptr;
    TPanel* PanelHenkan1 = nullptr;
    QPushButton* ButtonHenkan1 = nullptr;
    QLineEdit* EditHenkan1 = nullptr;
    QPushButton* ButtonHouji1 = nullptr;
    TPanel* PanelShiki1 = nullptr;
    TPanel* PanelHenkan2 = nullptr;
    QPushButton* ButtonHenkan2 = nullptr;
    QLineEdit* EditHenkan2 = nullptr;
    QPushButton* ButtonHyouji2 = nullptr;
    TPanel* PanelClose = nullptr;
    QPushButton* ButtonClear = nullptr;
    QPushButton* ButtonClose = nullptr;

    TFormulaLabel* Label1 = nullptr;
    TFormulaLabel* LabelPDash = nullptr;
    TFormulaLabel* Label2 = nullptr;
    TPanel* PanelMatrix = nullptr;
    TFormulaLabel* Label3 = nullptr;
    TFormulaLabel* LabelP = nullptr;
    TFormulaLabel* Label4 = nullptr;
    TPanel* PanelVector = nullptr;
    TFormulaLabel* Label5 = nullptr;
    QLineEdit* EditA11 = nullptr;
    QLineEdit* EditA12 = nullptr;
    QLineEdit* EditA13 = nullptr;
    QLineEdit* EditA21 = nullptr;
    QLineEdit* EditA22 = nullptr;
    QLineEdit* EditA23 = nullptr;

    QMenu* MenuHenkan = nullptr;
    QAction* MenuIdentity = nullptr;
    QAction* MenuEnlarge = nullptr;
    QAction* MenuRotate = nullptr;
    QAction* MenuSymmetric = nullptr;
    QAction* MenuTranslate = nullptr;
    QAction* MenuAny = nullptr;
    QAction* Back1 = nullptr;
    QMenu* MenuDraw = nullptr;
    QAction* MenuClear = nullptr;
    QMenu* MenuLineKind = nullptr;
    QAction* MenuLine = nullptr;
    QAction* MenuCurve = nullptr;
    QAction* MenuEn = nullptr;
    QMenu* MenuColor = nullptr;
    QAction* MenuLime = nullptr;
    QAction* MenuGreen = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Large (the figure alone holds 65536 points): on the heap.
    std::unique_ptr<TAffineState> Work = std::make_unique<TAffineState>();
    TAffineState& S = *Work;

    void CreateControls();
    void CreateFormula();
    void CreateMenu();
    void ConnectCommands();
    void ConnectHistoryKeys();
    void ConnectStrokes();
    void SetFormulaColor(std::uint32_t rgb);
    void ShowStrip(const TTransMat& M);
    // Runs a handler through the error handler, then shows what it drew.
    void Run(const std::function<void()>& handler);
    // A mouse event of the left image; a stroke that ends there (released,
    // or ended by an error) goes into the history.
    template <class F>
    void StrokeEvent(F&& handler);
    void NoteStrokeEnd();
    // Where the stroke in progress began: the point count before its press.
    int StrokeFrom = -1;
    // Shows the work after an undo or redo of Change.
    void PresentChange(const TChange& Change);
    bool CommandRunning = false;
    // The window system asked to close the window while a command ran, a
    // replay was shown or a modal window was open.
    bool CloseAsked = false;
    // Closes the window if that was asked and nothing holds it any more.
    void CloseIfAsked();
    // What a command leaves to do when it ends: the held input given back
    // once no replay runs, a close asked meanwhile answered.
    void CommandEnded();

    // The replay in progress (forms/FormAffineReplay.cpp): of composite
    // ReplayOf (0 for none), the frame to draw next.
    // The rest of a transformation command, once its dialog was accepted:
    // the entry pushed onto the current composite, as one change.
    void PushInquired();
    bool InquireOpen = false;

    void StartReplay(int n);
    void ReplayStep();
    void ReplayNext();
    int ReplayOf = 0;
    int ReplayFrameNext = 0;
    bool ReplayInWait = false; // inside FrameWait
    bool ReplayDue = false;    // Next came while inside it
    unsigned ReplayRun = 0;    // which replay a Next belongs to
    class TInputHold* InputHold = nullptr;
};

extern TFormAffine* FormAffine;

} // namespace affine
