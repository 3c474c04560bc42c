#pragma once

#include "board/board_types.h"
#include "voice/input_method.h"
#include "voice/speech_binding.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class Panel;
class Shape;

// Counters of the board's key handler, kept for the life of the program.
extern int SpaceTurn; // presses of the space bar
extern int ResetTurn; // presses of I and F1

// What the board reaches outside itself: where its voice may live and the
// platform's input methods. A plain board uses the real ones.
struct BoardOutside {
    std::vector<std::string> voicePlaces = DefaultVoicePlaces();
    std::unique_ptr<InputMethods> inputMethods = PlatformInputMethods();
};

// The play board: one full-screen window with ten play shapes and three edge
// panels that open under the mouse.
class TForm1 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm1(BoardOutside outside = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Design-time controls.
    Panel* CPanel = nullptr;
    Panel* NPanel = nullptr;
    Panel* SPanel = nullptr;
    Shape* ShapeSquare = nullptr;
    Shape* ShapeRoundSquare = nullptr;
    Shape* ShapeCircle = nullptr;
    Panel* BtnInitialize = nullptr;
    Panel* BtnChangeColor = nullptr;

    int ShapeCount = 0;
    int ColorCount = 0;
    std::vector<TColor> ShapeColors; // the colour ring
    std::vector<Shape*> Shapes;      // play shapes, index 0 first
    std::vector<Panel*> ColorPanels; // swatches on CPanel
    std::vector<Panel*> NumberPanels;

    bool Dragging = false;
    int DragX = 0;
    int DragY = 0;
    // The mouse button that started the current drag.
    Qt::MouseButton DragButton = Qt::NoButton;
    QPointer<Shape> DragShape;
    // Qt never gives the pointer back to a shape hidden mid-drag, even once
    // it is shown again: from then on the drag follows the window's events.
    bool DragFollowsWindow = false;

    SpeechBinding Voice;

    // The input method the window holds, applied again on every focus gain.
    QByteArray ImeName;
    TImeMode ImeMode = TImeMode::imDontCare;

    void Speak(const Text& text) const { Voice.Speak(text); }
    void StopSpeaking() const { Voice.Stop(); }

    // Board operations: each announces itself, then changes the shapes.
    static Text NumberText(int n);
    void ShowShapes(int n);
    void PaintAll(TColor c);
    void AdvanceColors();
    void Arrange(int offset, bool place);
    void SetShapeKind(TShapeType kind);
    TColor NextColor(TColor c) const;

    // Event handlers.
    void FormCreate();
    void FormDestroy();
    void FormResize();
    void FormShow();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void FormMouseMove();
    void SPanelMouseMove();
    void CPanelMouseMove();
    void NPanelMouseMove();
    void NPanelClick(QObject* sender);
    void CPanelClick(QObject* sender);
    void ShapeSquareMouseUp();
    void ShapeRoundSquareMouseUp();
    void ShapeCircleMouseUp();
    void BtnInitializeClick();
    void BtnChangeColorClick();
    void Shape1MouseDown(Shape* sender, Qt::MouseButton button, int x, int y);
    void Shape1MouseMove(Shape* sender, Qt::MouseButtons buttons, int x, int y);
    void Shape1MouseUp(Shape* sender, Qt::MouseButton button);

    // Brings a play shape above the other play shapes, still below the edge panels.
    void BringToFront(Shape* shape);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildDesignControls();
    void BuildRunTimeControls();
    void StartingLook();
    void AlignEdgePanels();
    void SetEdgeWidth(Panel* panel, int width);
    void SetEdgeHeight(Panel* panel, int height);
    void EndDrag();
    void FollowDragFromWindow(const QMouseEvent& event);

    std::unique_ptr<InputMethods> inputMethods_;
    std::vector<std::string> voicePlaces_;
    bool created_ = false;
};
