// The transformation record, the mapping of figure points and the two
// composite stacks. A[0..1][0..2] here are rows and columns 1..2 and 1..3 of
// the design.
#include "model/Composite.h"
#include "model/TransMat.h"
#include "util/RunError.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <memory>

using namespace affine;

namespace {

// One elementary transformation as the dialog hands it over: Mode and four values.
struct TDialogStep {
    // Mode selects the entry of the model's mode table; V2 to V4 default to zero, so a row names
    // only the values its mode reads, as in {ModeRotate, 90}.
    int Mode;
    double V1, V2 = 0, V3 = 0, V4 = 0;
};
using TSteps = QList<TDialogStep>;

// Through the model's own table of the modes, as PushTransform applies them.
void apply(TTransMat& M, const TDialogStep& s)
{
    // ModeInfo gives a null pointer for a mode it has no entry for; QVERIFY2 then fails the test
    // and returns before Apply is reached. Apply always receives all four values, and each mode
    // reads only the ones it needs.
    const TModeInfo* mode = ModeInfo(s.Mode);
    QVERIFY2(mode, "unknown mode");
    const double values[4] = {s.V1, s.V2, s.V3, s.V4};
    mode->Apply(M, values);
}

// Starts from the identity and applies the steps in order. Each step multiplies on the left and
// adds its term on the left of Expr, so {Rotate 30, Enlarge 2} gives "E(2)←R(30)←I".
TTransMat build(const TSteps& steps)
{
    TTransMat M;
    SetIdentity(M);
    for (const TDialogStep& s : steps)
        apply(M, s);
    return M;
}

using TBlock = QList<double>; // A row by row

// Flattens the 2×3 block in row order, matching how TBlock rows are written in the data tables.
TBlock block(const TTransMat& M) { return {M.A[0][0], M.A[0][1], M.A[0][2], M.A[1][0], M.A[1][1], M.A[1][2]}; }

// Bit for bit: a refused operation must not even round an entry differently.
bool sameEntry(const TTransMat& a, const TTransMat& b)
{
    // memcmp compares the raw bits of A, so 0.0 against -0.0 counts as a difference, as does a NaN
    // against itself. Expr and Slot must match too.
    return std::memcmp(a.A, b.A, sizeof a.A) == 0 && a.Expr == b.Expr && a.Slot == b.Slot;
}

// Every one of the StackSize entries is compared, not only those up to Top. Entries left above Top
// by BackOne or ResetComposite must therefore stay untouched as well.
bool sameComposite(const TComposite& a, const TComposite& b)
{
    if (a.Top != b.Top || a.Shown != b.Shown)
        return false;
    for (int i = 0; i < StackSize; ++i)
        if (!sameEntry(a.Stack[i], b.Stack[i]))
            return false;
    return true;
}

// The two composites as the window holds them after start-up.
std::unique_ptr<TComposites> startUp()
{
    // InitComposite gives each composite Top 0, Shown true and an identity entry "I" whose Slot is
    // the composite's number, as initComposite checks.
    auto cs = std::make_unique<TComposites>();
    InitComposite((*cs)[1], 1);
    InitComposite((*cs)[2], 2);
    return cs;
}

// All four dialog values are passed whatever the mode, the same way apply does it.
void push(TComposite& C, const TDialogStep& s) { PushTransform(C, s.Mode, s.V1, s.V2, s.V3, s.V4); }

// Counts the "←" separators. A stack built only by pushes from "I" has exactly one per push.
int countArrows(const std::string& expr)
{
    int n = 0;
    for (size_t p = expr.find("\u2190"); p != std::string::npos; p = expr.find("\u2190", p + 1))
        ++n;
    return n;
}

// The exception a data row expects. The catch blocks map these to ERangeError, EInvalidOp and
// EOverflow.
enum TErrorKind { RangeError, InvalidOp, OverflowError };

} // namespace

// Lets QTest data columns and QFETCH carry these two types.
Q_DECLARE_METATYPE(TDialogStep)
Q_DECLARE_METATYPE(TErrorKind)

class TestModel : public QObject {
    Q_OBJECT

private slots:
    // Each _data slot fills a table, and the slot of the same name then runs once for each row.
    void transformations_data();
    void transformations();
    void transformationOverflowIsRefused_data();
    void transformationOverflowIsRefused();

    void mapPoint_data();
    void mapPoint();
    void mapPointOutOfRange_data();
    void mapPointOutOfRange();

    void initComposite();
    void pushByMode_data();
    void pushByMode();
    void stepBackThenPushOverwrites();
    void resetThenPushStartsFromIdentity();
    void fullStackRefusesThe256thPush();
    void refusedPushLeavesBothStacks_data();
    void refusedPushLeavesBothStacks();
    void compositesNeverShareEntries();
    void everyEntryOfComposite2HasSlot2();
    void backOneReportsWhetherTopMoved();
    void toggleShownReturnsNewValue();
    void compositeNumberOutOfRange();
};

void TestModel::transformations_data()
{
    QTest::addColumn<TSteps>("steps");
    QTest::addColumn<TBlock>("expected");
    QTest::addColumn<QByteArray>("expr");

    // Cosine and sine of 30 degrees. Rotating by 30 and then enlarging by 2 gives a first row of
    // about (1.732, -1, 0).
    const double c30 = std::sqrt(3.0) / 2, s30 = 0.5;
    QTest::newRow("identity") << TSteps{} << TBlock{1, 0, 0, 0, 1, 0} << QByteArray("I");
    // Angles are in degrees and turn counterclockwise. The x unit goes to (0, 1), which is the
    // first column of the block.
    QTest::newRow("rotate 90") << TSteps{{ModeRotate, 90}} << TBlock{0, -1, 0, 1, 0, 0} << QByteArray("R(90)←I");
    QTest::newRow("translate 1,2") << TSteps{{ModeTranslate, 1, 2}} << TBlock{1, 0, 1, 0, 1, 2}
                                   << QByteArray("T(1,2)←I");
    // The translation column is multiplied as well: (1, 0) becomes (2, 0).
    QTest::newRow("enlarge after translate scales the translation")
        << TSteps{{ModeTranslate, 1, 0}, {ModeEnlarge, 2}} << TBlock{2, 0, 2, 0, 2, 0} << QByteArray("E(2)←T(1,0)←I");
    // The rotation turns the translation (1, 0) into (0, 1), which lands in A[1][2].
    QTest::newRow("rotate after translate turns the translation")
        << TSteps{{ModeTranslate, 1, 0}, {ModeRotate, 90}} << TBlock{0, -1, 0, 1, 0, 1} << QByteArray("R(90)←T(1,0)←I");
    QTest::newRow("rotate 30 then enlarge 2")
        << TSteps{{ModeRotate, 30}, {ModeEnlarge, 2}} << TBlock{2 * c30, -2 * s30, 0, 2 * s30, 2 * c30, 0}
        << QByteArray("E(2)←R(30)←I");
    // S(θ) reflects in the line through the origin at θ degrees.
    QTest::newRow("symmetric 0 mirrors in the x axis")
        << TSteps{{ModeSymmetric, 0}} << TBlock{1, 0, 0, 0, -1, 0} << QByteArray("S(0)←I");
    QTest::newRow("symmetric 45 swaps x and y")
        << TSteps{{ModeSymmetric, 45}} << TBlock{0, 1, 0, 1, 0, 0} << QByteArray("S(45)←I");
    QTest::newRow("symmetric 90 mirrors in the y axis")
        << TSteps{{ModeSymmetric, 90}} << TBlock{-1, 0, 0, 0, 1, 0} << QByteArray("S(90)←I");
    // The four values fill the rows as [V1 V2; V3 V4], with no translation.
    QTest::newRow("matrix, values in order")
        << TSteps{{ModeMatrix, 1, 2, 3, 4}} << TBlock{1, 2, 0, 3, 4, 0} << QByteArray("A(1,2,3,4)←I");
    // N after M is N·M: the shear first, then the stretch.
    QTest::newRow("matrices compose by left multiplication")
        << TSteps{{ModeMatrix, 1, 1, 0, 1}, {ModeMatrix, 2, 0, 0, 1}} << TBlock{2, 2, 0, 0, 1, 0}
        << QByteArray("A(2,0,0,1)←A(1,1,0,1)←I");
    // Swapping the axes also swaps the translation (1, 2) into (2, 1).
    QTest::newRow("matrix takes the translation along")
        << TSteps{{ModeTranslate, 1, 2}, {ModeMatrix, 0, 1, 1, 0}} << TBlock{0, 1, 2, 1, 0, 1}
        << QByteArray("A(0,1,1,0)←T(1,2)←I");
    QTest::newRow("enlarge -1 is the half turn")
        << TSteps{{ModeEnlarge, -1}} << TBlock{-1, 0, 0, 0, -1, 0} << QByteArray("E(-1)←I");
    // Even the translation is scaled to zero.
    QTest::newRow("enlarge 0 collapses") << TSteps{{ModeTranslate, 1, 1}, {ModeEnlarge, 0}} << TBlock{0, 0, 0, 0, 0, 0}
                                         << QByteArray("E(0)←T(1,1)←I");
    // The expected block is empty, so the comparison loop checks nothing of A here, only the
    // terms. These show 5E-5, 1E16 and fifteen significant digits for one third.
    QTest::newRow("terms written by FloatText")
        << TSteps{{ModeRotate, 1.0 / 3}, {ModeTranslate, -0.5, 1e16}, {ModeEnlarge, 0.00005}} << TBlock{}
        << QByteArray("E(5E-5)←T(-0.5,1E16)←R(0.333333333333333)←I");
}

void TestModel::transformations()
{
    QFETCH(TSteps, steps);
    QFETCH(TBlock, expected);
    QFETCH(QByteArray, expr);

    // A matrix built outside any composite keeps Slot 0.
    const TTransMat M = build(steps);
    QCOMPARE(QByteArray::fromStdString(M.Expr), expr);
    QCOMPARE(M.Slot, std::uint8_t(0));
    const TBlock actual = block(M);
    // The tolerance is absolute, 1e-12 per entry. The loop runs over the expected entries only.
    for (qsizetype i = 0; i < expected.size(); ++i)
        QVERIFY2(std::fabs(actual[i] - expected[i]) < 1e-12,
                 qPrintable(QStringLiteral("A entry %1: %2, expected %3").arg(i).arg(actual[i]).arg(expected[i])));
}

void TestModel::transformationOverflowIsRefused_data()
{
    QTest::addColumn<TSteps>("before");
    QTest::addColumn<TDialogStep>("refused");

    // 1e308 times 1e308 is far beyond the largest double, about 1.8e308.
    QTest::newRow("enlarge 1e308 twice") << TSteps{{ModeEnlarge, 1e308}} << TDialogStep{ModeEnlarge, 1e308};
    QTest::newRow("translation beyond the range")
        << TSteps{{ModeTranslate, 1e308, 0}} << TDialogStep{ModeTranslate, 1e308, 0};
    // Rotating by 45 degrees makes the first entry cos45·1.5e308 + sin45·1.5e308, about 2.1e308,
    // which is past the largest double.
    QTest::newRow("rotation sums beyond the range")
        << TSteps{{ModeMatrix, 1.5e308, 0, -1.5e308, 0}} << TDialogStep{ModeRotate, 45};
    // The first row alone would be a valid change: it must not be kept either.
    QTest::newRow("matrix beyond the range, second row only")
        << TSteps{{ModeEnlarge, 1e300}} << TDialogStep{ModeMatrix, 2, 0, 0, 1e10};
    // The reflection at 22.5 degrees uses the line at 45 degrees through cos and sin, so the first
    // entry becomes about 2.1e308.
    QTest::newRow("reflection beyond the range")
        << TSteps{{ModeMatrix, 1.5e308, 1.5e308, 1.5e308, -1.5e308}} << TDialogStep{ModeSymmetric, 22.5};
}

void TestModel::transformationOverflowIsRefused()
{
    QFETCH(TSteps, before);
    QFETCH(TDialogStep, refused);

    TTransMat M = build(before);
    // Slot is set to a nonzero value so that sameEntry also shows the refused Apply did not reset
    // it.
    M.Slot = 2;
    const TTransMat kept = M;
    QVERIFY_THROWS_EXCEPTION(EOverflow, apply(M, refused));
    QVERIFY(sameEntry(M, kept));
}

void TestModel::mapPoint_data()
{
    QTest::addColumn<TSteps>("steps");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("expectedX");
    QTest::addColumn<int>("expectedY");

    QTest::newRow("identity, x unit") << TSteps{} << 60 << 0 << 60 << 0;
    QTest::newRow("identity, y unit") << TSteps{} << 0 << 60 << 0 << 60;
    QTest::newRow("identity, negative") << TSteps{} << -7 << 13 << -7 << 13;
    QTest::newRow("rotate 90") << TSteps{{ModeRotate, 90}} << 60 << 0 << 0 << 60;
    // Figure coordinates are pixels, and one unit of translation is 60 pixels: (1, 2) moves the
    // origin to (60, 120).
    QTest::newRow("translation in units of 60 pixels") << TSteps{{ModeTranslate, 1, 2}} << 0 << 0 << 60 << 120;
    // (60, 0) goes to (2·60, 0.5·60) = (120, 30). The next row sends (0, 60) to (-3·60, 4·60).
    QTest::newRow("matrix sends x unit to (a, c)") << TSteps{{ModeMatrix, 2, -3, 0.5, 4}} << 60 << 0 << 120 << 30;
    QTest::newRow("matrix sends y unit to (b, d)") << TSteps{{ModeMatrix, 2, -3, 0.5, 4}} << 0 << 60 << -180 << 240;

    // Half-way values go to the even neighbour, in both coordinates.
    const TSteps half{{ModeEnlarge, 0.5}};
    QTest::newRow("2.5 gives 2") << half << 5 << 0 << 2 << 0;
    QTest::newRow("3.5 gives 4") << half << 7 << 0 << 4 << 0;
    QTest::newRow("-2.5 gives -2") << half << -5 << 0 << -2 << 0;
    QTest::newRow("0.5 gives 0") << half << 1 << 0 << 0 << 0;
    QTest::newRow("y: 1.5 gives 2") << half << 0 << 3 << 0 << 2;
    QTest::newRow("y: -3.5 gives -4") << half << 0 << -7 << 0 << -4;
    // 5·0.51 = 2.55 is not a tie, so it goes to 3, and -2.55 goes to -3.
    QTest::newRow("near half rounds to nearest") << TSteps{{ModeEnlarge, 0.51}} << 5 << -5 << 3 << -3;

    // The edges of the 32-bit range.
    QTest::newRow("largest int32") << TSteps{{ModeEnlarge, 2}} << 1073741823 << 0 << 2147483646 << 0;
    // -1073741824·2 is exactly -2^31, the smallest int32.
    QTest::newRow("smallest int32") << TSteps{{ModeEnlarge, 2}} << 0 << -1073741824 << 0 << -2147483647 - 1;
    // 2147483647 + 0.4 rounds back down to the largest int32.
    QTest::newRow("just below max rounds down")
        << TSteps{{ModeTranslate, 0.4 / 60, 0}} << 2147483647 << 0 << 2147483647 << 0;
    // -2^31 - 0.5 is a tie. -2147483648 is the even neighbour, so it stays inside the range.
    QTest::newRow("half below min rounds to the even min")
        << TSteps{{ModeTranslate, 0, -0.5 / 60}} << 0 << -2147483647 - 1 << 0 << -2147483647 - 1;
}

void TestModel::mapPoint()
{
    QFETCH(TSteps, steps);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, expectedX);
    QFETCH(int, expectedY);

    const auto [mx, my] = MapPoint(build(steps), x, y);
    QCOMPARE(mx, expectedX);
    QCOMPARE(my, expectedY);
}

void TestModel::mapPointOutOfRange_data()
{
    QTest::addColumn<TSteps>("steps");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<TErrorKind>("error");

    // 1073741824·2 = 2^31, one past the largest int32.
    QTest::newRow("x just beyond max") << TSteps{{ModeEnlarge, 2}} << 1073741824 << 0 << RangeError;
    QTest::newRow("y just below min") << TSteps{{ModeEnlarge, 2}} << 0 << -1073741825 << RangeError;
    QTest::newRow("just above max rounds up") << TSteps{{ModeTranslate, 0.6 / 60, 0}} << 2147483647 << 0 << RangeError;
    // 2147483647.5 ties, and its even neighbour 2147483648 is outside the range.
    QTest::newRow("half above max rounds to the even, outside")
        << TSteps{{ModeTranslate, 0.5 / 60, 0}} << 2147483647 << 0 << RangeError;
    // 4e7·60 pixels = 2.4e9, already past 2^31 at the origin.
    QTest::newRow("translation alone beyond the range") << TSteps{{ModeTranslate, 0, 4e7}} << 0 << 0 << RangeError;
    // About 2.1e18, which fits in 64 bits but not 32, is reported as ERangeError.
    QTest::newRow("beyond 32 bits, within 64") << TSteps{{ModeEnlarge, 1e9}} << 2147483647 << 0 << RangeError;
    QTest::newRow("just below 2^63") << TSteps{{ModeEnlarge, 4294967296.0}} << 0 << -2147483647 << RangeError;
    // 2^32·(-2^31) is exactly -2^63, which still fits an int64, so it is ERangeError and not
    // EInvalidOp.
    QTest::newRow("at -2^63") << TSteps{{ModeEnlarge, 4294967296.0}} << 0 << -2147483647 - 1 << RangeError;
    // (-2^32)·(-2^31) = 2^63 does not fit an int64 and is reported as EInvalidOp.
    QTest::newRow("at 2^63") << TSteps{{ModeEnlarge, -4294967296.0}} << -2147483647 - 1 << 0 << InvalidOp;
    QTest::newRow("far beyond 2^63") << TSteps{{ModeEnlarge, 1e10}} << 2147483647 << 0 << InvalidOp;
    QTest::newRow("far below -2^63, y") << TSteps{{ModeEnlarge, 1e10}} << 0 << -2147483647 << InvalidOp;
    // 1e300·1e9·60 overflows the double itself, which is also EInvalidOp.
    QTest::newRow("product beyond the double range") << TSteps{{ModeEnlarge, 1e300}} << 0 << 1000000000 << InvalidOp;
}

void TestModel::mapPointOutOfRange()
{
    QFETCH(TSteps, steps);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(TErrorKind, error);

    const TTransMat M = build(steps);
    const TTransMat kept = M;
    // Only the two expected exception types are caught. Any other one leaves the test function,
    // and QtTest records that as a failure.
    try {
        MapPoint(M, x, y);
        QFAIL("mapped without an error");
    } catch (const ERangeError&) {
        QCOMPARE(error, RangeError);
    } catch (const EInvalidOp&) {
        QCOMPARE(error, InvalidOp);
    }
    QVERIFY(sameEntry(M, kept));
}

void TestModel::initComposite()
{
    const auto cs = startUp();
    for (int n : {1, 2}) {
        const TComposite& C = (*cs)[n];
        QCOMPARE(C.Top, std::uint8_t(0));
        QVERIFY(C.Shown);
        QCOMPARE(C.Stack[0].Expr, std::string("I"));
        QCOMPARE(C.Stack[0].Slot, std::uint8_t(n));
        QCOMPARE(block(C.Stack[0]), (TBlock{1, 0, 0, 0, 1, 0}));
        // InForce is the entry at Top, here Stack[0].
        QCOMPARE(&InForce(C), &C.Stack[0]);
    }
}

void TestModel::pushByMode_data()
{
    QTest::addColumn<TDialogStep>("step");
    QTest::addColumn<QByteArray>("expr");

    // The values 7, 8 and 9 go to parameters that these modes do not read, and they must not
    // appear in the term.
    QTest::newRow("1 enlarge") << TDialogStep{ModeEnlarge, 2, 7, 8, 9} << QByteArray("E(2)←I");
    QTest::newRow("2 rotate") << TDialogStep{ModeRotate, 30, 7, 8, 9} << QByteArray("R(30)←I");
    QTest::newRow("3 translate") << TDialogStep{ModeTranslate, 1, 2, 8, 9} << QByteArray("T(1,2)←I");
    QTest::newRow("4 symmetric") << TDialogStep{ModeSymmetric, 45, 7, 8, 9} << QByteArray("S(45)←I");
    QTest::newRow("5 matrix") << TDialogStep{ModeMatrix, 1, 2, 3, 4} << QByteArray("A(1,2,3,4)←I");
}

void TestModel::pushByMode()
{
    QFETCH(TDialogStep, step);
    QFETCH(QByteArray, expr);

    auto cs = startUp();
    TComposite& C = (*cs)[1];
    push(C, step);
    QCOMPARE(C.Top, std::uint8_t(1));
    QCOMPARE(QByteArray::fromStdString(C.Stack[1].Expr), expr);
    // The push composes with the identity at Stack[0] and writes Stack[1], giving the same block
    // as applying the step on its own.
    QCOMPARE(block(C.Stack[1]), block(build(TSteps{step})));
    QCOMPARE(C.Stack[1].Slot, std::uint8_t(1));
    QVERIFY(sameEntry(C.Stack[0], (*startUp())[1].Stack[0]));
}

void TestModel::stepBackThenPushOverwrites()
{
    auto cs = startUp();
    TComposite& C = (*cs)[1];
    push(C, {ModeRotate, 30});
    push(C, {ModeEnlarge, 2});
    // BackOne only lowers Top. The entry it leaves is not cleared.
    QVERIFY(BackOne(C));
    QCOMPARE(C.Top, std::uint8_t(1));
    QCOMPARE(InForce(C).Expr, std::string("R(30)←I"));
    // The abandoned entry stays out of force until the next push.
    QCOMPARE(C.Stack[2].Expr, std::string("E(2)←R(30)←I"));

    // The push composes with the entry in force, R(30), and overwrites the abandoned Stack[2].
    push(C, {ModeTranslate, 1, 0});
    QCOMPARE(C.Top, std::uint8_t(2));
    QCOMPARE(C.Stack[2].Expr, std::string("T(1,0)←R(30)←I"));
    const TTransMat expected = build({{ModeRotate, 30}, {ModeTranslate, 1, 0}});
    QCOMPARE(block(C.Stack[2]), block(expected));
}

void TestModel::resetThenPushStartsFromIdentity()
{
    auto cs = startUp();
    TComposite& C = (*cs)[1];
    push(C, {ModeRotate, 30});
    push(C, {ModeEnlarge, 2});
    push(C, {ModeTranslate, 1, 2});
    // A reset lowers Top to 0 and leaves Stack[1..3] as they were. Only the next pushes overwrite
    // them, one by one.
    ResetComposite(C);
    QCOMPARE(C.Top, std::uint8_t(0));
    QCOMPARE(InForce(C).Expr, std::string("I"));
    QCOMPARE(C.Stack[3].Expr, std::string("T(1,2)←E(2)←R(30)←I"));

    push(C, {ModeSymmetric, 0});
    QCOMPARE(C.Top, std::uint8_t(1));
    QCOMPARE(C.Stack[1].Expr, std::string("S(0)←I"));
    QCOMPARE(block(C.Stack[1]), (TBlock{1, 0, 0, 0, -1, 0}));
    // Only Stack[1] was overwritten, so Stack[2] still holds its old term.
    QCOMPARE(C.Stack[2].Expr, std::string("E(2)←R(30)←I"));
}

void TestModel::fullStackRefusesThe256thPush()
{
    auto cs = startUp();
    TComposite& C = (*cs)[1];
    // Top is a uint8_t, so 255 pushes fill Stack[0..255], and each push adds 1 to the x
    // translation.
    for (int i = 1; i <= 255; ++i) {
        push(C, {ModeTranslate, 1, 0});
        QCOMPARE(int(C.Top), i);
    }
    // Nothing truncates the text: one term per push.
    QCOMPARE(countArrows(InForce(C).Expr), 255);
    QVERIFY(InForce(C).Expr.starts_with("T(1,0)←T(1,0)←"));
    QVERIFY(InForce(C).Expr.ends_with("←I"));
    QCOMPARE(InForce(C).A[0][2], 255.0);

    // This is a full copy of both composites, taken before the refused push so the two can be
    // compared.
    const auto kept = std::make_unique<TComposites>(*cs);
    // The 256th push would need an index past 255, and it is refused with ERangeError.
    QVERIFY_THROWS_EXCEPTION(ERangeError, push(C, {ModeTranslate, 1, 0}));
    QCOMPARE(C.Top, std::uint8_t(255));
    QVERIFY(sameComposite((*cs)[1], (*kept)[1]));
    QVERIFY(sameComposite((*cs)[2], (*kept)[2]));
}

void TestModel::refusedPushLeavesBothStacks_data()
{
    QTest::addColumn<TSteps>("before");
    QTest::addColumn<int>("stepsBack");
    QTest::addColumn<TDialogStep>("refused");
    QTest::addColumn<TErrorKind>("error");

    // The stepped-back rows leave an old entry above Top: the refused push
    // must not overwrite it either.
    QTest::newRow("enlarge 1e308 twice") << TSteps{{ModeEnlarge, 1e308}} << 0 << TDialogStep{ModeEnlarge, 1e308}
                                         << OverflowError;
    QTest::newRow("overflow with an old entry above Top")
        << TSteps{{ModeEnlarge, 1e308}, {ModeTranslate, 5, 5}} << 1 << TDialogStep{ModeEnlarge, 1e308} << OverflowError;
    // After stepping back, the entry in force is E(1e308)·R(30). The matrix adds 1e10 times the
    // second row to the first, which overflows.
    QTest::newRow("overflow in the matrix mode") << TSteps{{ModeRotate, 30}, {ModeEnlarge, 1e308}, {ModeRotate, 10}}
                                                 << 1 << TDialogStep{ModeMatrix, 1, 1e10, 0, 1} << OverflowError;
    // ModeBack is rejected by PushTransform with ERangeError, and so is mode 0.
    QTest::newRow("mode 6 is not a push")
        << TSteps{{ModeRotate, 30}, {ModeEnlarge, 2}} << 1 << TDialogStep{ModeBack, 1} << RangeError;
    QTest::newRow("mode 0") << TSteps{} << 0 << TDialogStep{0, 1} << RangeError;
}

void TestModel::refusedPushLeavesBothStacks()
{
    QFETCH(TSteps, before);
    QFETCH(int, stepsBack);
    QFETCH(TDialogStep, refused);
    QFETCH(TErrorKind, error);

    auto cs = startUp();
    // Both composites receive the same pushes, but only composite 1 is stepped back. Only
    // composite 1 then gets the refused push.
    for (const TDialogStep& s : before) {
        push((*cs)[1], s);
        push((*cs)[2], s);
    }
    for (int i = 0; i < stepsBack; ++i)
        BackOne((*cs)[1]);
    const auto kept = std::make_unique<TComposites>(*cs);

    try {
        push((*cs)[1], refused);
        QFAIL("the push was accepted");
    } catch (const EOverflow&) {
        QCOMPARE(error, OverflowError);
    } catch (const ERangeError&) {
        QCOMPARE(error, RangeError);
    }
    // Comparing the whole stacks also covers the entry left above Top by stepping back.
    QVERIFY(sameComposite((*cs)[1], (*kept)[1]));
    QVERIFY(sameComposite((*cs)[2], (*kept)[2]));
}

void TestModel::compositesNeverShareEntries()
{
    auto cs = startUp();
    push((*cs)[2], {ModeRotate, 45});
    auto kept = std::make_unique<TComposites>(*cs);

    push((*cs)[1], {ModeEnlarge, 3});
    push((*cs)[1], {ModeTranslate, 1, 1});
    BackOne((*cs)[1]);
    QVERIFY(sameComposite((*cs)[2], (*kept)[2]));

    *kept = *cs;
    push((*cs)[2], {ModeSymmetric, 10});
    ResetComposite((*cs)[2]);
    ToggleShown((*cs)[2]);
    QVERIFY(sameComposite((*cs)[1], (*kept)[1]));
}

void TestModel::everyEntryOfComposite2HasSlot2()
{
    auto cs = startUp();
    TComposite& C = (*cs)[2];
    // Five pushes fill Stack[1..5]. BackOne and the next push overwrite Stack[5], and the reset
    // and final push overwrite Stack[1].
    for (const TDialogStep& s : TSteps{
             {ModeEnlarge, 2}, {ModeRotate, 30}, {ModeTranslate, 1, 2}, {ModeSymmetric, 45}, {ModeMatrix, 1, 2, 3, 4}})
        push(C, s);
    BackOne(C);
    push(C, {ModeEnlarge, 1});
    ResetComposite(C);
    push(C, {ModeRotate, 90});
    // Slot stays 2 through pushes, overwrites and resets.
    for (int i = 0; i <= 5; ++i)
        QCOMPARE(C.Stack[i].Slot, std::uint8_t(2));
}

void TestModel::backOneReportsWhetherTopMoved()
{
    auto cs = startUp();
    TComposite& C = (*cs)[1];
    // At Top 0 there is nothing to step back to. BackOne returns false and leaves Top at 0.
    QVERIFY(!BackOne(C));
    QCOMPARE(C.Top, std::uint8_t(0));
    push(C, {ModeEnlarge, 2});
    push(C, {ModeEnlarge, 3});
    QVERIFY(BackOne(C));
    QVERIFY(BackOne(C));
    QCOMPARE(C.Top, std::uint8_t(0));
    QVERIFY(!BackOne(C));
    QCOMPARE(C.Top, std::uint8_t(0));
    QCOMPARE(InForce(C).Expr, std::string("I"));
}

void TestModel::toggleShownReturnsNewValue()
{
    auto cs = startUp();
    // ToggleShown returns the new value, starting from Shown true, and changes only the composite
    // it is given.
    QCOMPARE(ToggleShown((*cs)[2]), false);
    QVERIFY(!(*cs)[2].Shown);
    QVERIFY((*cs)[1].Shown);
    QCOMPARE(ToggleShown((*cs)[2]), true);
    QVERIFY((*cs)[2].Shown);
}

void TestModel::compositeNumberOutOfRange()
{
    auto cs = startUp();
    // Composites are numbered 1 and 2. Indexing with 0 or 3 throws ERangeError.
    QVERIFY_THROWS_EXCEPTION(ERangeError, (*cs)[0]);
    QVERIFY_THROWS_EXCEPTION(ERangeError, (*cs)[3]);
}

// Runs the tests without creating a GUI application object. The .moc include below is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestModel)

#include "tst_model.moc"
