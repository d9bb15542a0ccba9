// The engine's procedures, shared between its files. Hosts use Calculator.h.
#pragma once

#include "kalvo/CalcState.h"
#include "kalvo/Host.h"

// The one state, written only by the engine's procedures.
extern CalcState calc;

// The warning for a state that no command can produce.
constexpr char kWarningText[] = "Something has gone wrong.";

// The engine's pi is pi rounded to single precision, held as a double; the
// angle constants derive from it.
constexpr double kEnginePi = 3.1415927410125732;
static_assert(kEnginePi == static_cast<double>(static_cast<float>(3.14159265358979323846)));
constexpr double kDegFactor = 180 / kEnginePi;
static_assert(kDegFactor == 57.29577791868205);
constexpr double kRadFactor = 1;
constexpr double kGradFactor = 200 / kEnginePi;
static_assert(kGradFactor == 63.661975465202275);

// Number entry (NumberEntry.cpp)
void AppendEntryChar(HostWindow window, char c); // c: '0'-'9' or 'A'-'F'
void CommitEntry(HostWindow window);             // reads an open entry into x and ends it
void ReadEntry(HostWindow window);               // reads an open entry into x, leaves it open
void DiscardEntry();                             // ends an open entry unread
void LiftStack();                                // T takes Z, Z takes Y, Y takes X
void Enter(HostWindow window);
void ChangeSign(HostWindow window);
void OpenExponent(HostWindow window);
void Backspace(HostWindow window);
void DecimalPoint(HostWindow window);

// Display and bases (Display.cpp)
// Writes `text` to `field` through HostSetFieldText and keeps it in fieldText.
void ShowField(HostWindow window, int field, const char* text);
// RefreshDisplay as the window sees every write: the base and the four stack
// fields, each written whether or not its text changed.
void WriteDisplay(HostWindow window);
// RefreshDisplay with the display on demand: what field X is to show is kept
// for ShowDisplay.
void MarkDisplayDue(HostWindow window);
// Here, so that a key's few instructions of marking the display due are not
// paid with the frame that writing every field needs.
inline void RefreshDisplay(HostWindow window) {
    if (calc.displayOnDemand) {
        MarkDisplayDue(window);
    } else {
        WriteDisplay(window);
    }
}
// Writes a prompt or "DATA ERROR" straight into field X, on top of the display
// that RefreshDisplay left due.
void ShowInFieldX(HostWindow window, const char* text);
// Sets the four stack texts to 0 in the display format, as at start-up.
void ResetStackTexts();
void ApplyFormatDigit(char c); // c: '0'-'9'
void DecimalBase(HostWindow window);
void OctalBase(HostWindow window);
void HexBase(HostWindow window);
void FixFormat(HostWindow window);
void EngFormat(HostWindow window);

// Stack and arithmetic (StackOps.cpp)
void DropStack(); // Y takes Z, Z takes T
void ShowDataError(HostWindow window);
// The end of a computing command: lastX takes the old X, X the result, the
// next entry lifts, and for two operands the stack drops.
void FinishUnary(HostWindow window, double result);
void FinishBinary(HostWindow window, double result);
void Add(HostWindow window);
void Subtract(HostWindow window);
void Multiply(HostWindow window);
void Divide(HostWindow window);
void Remainder(HostWindow window);
void Reciprocal(HostWindow window);
void Square(HostWindow window);
void Factorial(HostWindow window);
void FactorialProduct(HostWindow window);
void ExchangeXY(HostWindow window);
void ExchangeXZ(HostWindow window);
void ExchangeXT(HostWindow window);
void RollDown(HostWindow window);
void RollUp(HostWindow window);
void RecallLastX(HostWindow window);
void EnterPi(HostWindow window);
void EnterE(HostWindow window);
void ClearStack(HostWindow window);

// Functions and angle modes (Functions.cpp)
void SquareRoot(HostWindow window);
void CommonLog(HostWindow window);
void NaturalLog(HostWindow window);
void Power(HostWindow window);
void TenToX(HostWindow window);
void EToX(HostWindow window);
void Sine(HostWindow window);
void Cosine(HostWindow window);
void Tangent(HostWindow window);
void ArcSine(HostWindow window);
void ArcCosine(HostWindow window);
void ArcTangent(HostWindow window);
void RadiansToDegrees(HostWindow window);
void DegreesToRadians(HostWindow window);
void RectToPolar(HostWindow window);
void PolarToRect(HostWindow window);
void DegMode(HostWindow window);
void RadMode(HostWindow window);
void GradMode(HostWindow window);

// Registers (Registers.cpp)
void Store(HostWindow window);
void Recall(HostWindow window);
void ApplyRegisterDigit(HostWindow window, char c); // c: '0'-'9'

// ALT prefix and window commands (Dispatch.cpp)
void ArmAlt(HostWindow window);
void DisarmAlt(HostWindow window);
void AltEnter(HostWindow window);
void Exit(HostWindow window);
void About(HostWindow window);
