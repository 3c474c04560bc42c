// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/board_controls.h"
#include "board/board_state.h"
#include "board/board_types.h"
#include "board/edge_panels.h"
#include "board/layout_scale.h"
#include "board/shape_drag.h"

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class InputMethods;
class Panel;
class PhraseGate;
class Shape;
class SpeechBinding;
class TouchPlay;
enum class TImeMode;

// What the board reaches outside itself: where its voice may live and the
// platform's input methods.
struct BoardEnvironment {
    // The real ones: the voice's two fixed places and the platform's input methods.
    BoardEnvironment();
    BoardEnvironment(std::vector<std::string> voicePlaces,
                     std::unique_ptr<InputMethods> inputMethods);
    BoardEnvironment(BoardEnvironment&&) noexcept;
    BoardEnvironment& operator=(BoardEnvironment&&) noexcept;
    ~BoardEnvironment();

    std::vector<std::string> voicePlaces;
    std::unique_ptr<InputMethods> inputMethods;
};

// The play board: one full-screen window with ten play shapes and three edge
// panels that open under the mouse. Its handlers hand over to the units that
// do the work: the board's state, the edge panels, the key table, the drag.
class TForm1 : public QWidget, private TForm1Controls
{
    Q_OBJECT
public:
    explicit TForm1(BoardEnvironment environment = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // What the board is built of and what it holds, to look at.
    const TForm1Controls& Controls() const { return *this; }
    const BoardState& State() const { return state_; }
    // The one drag of a play shape (Dragging, DragX, DragY and the button).
    const ShapeDrag& Drag() const { return drag_; }
    const SpeechBinding& Voice() const { return *voice_; }

    // The input method chosen when the window was first shown, and its state.
    // Only a record: where the platform has input methods, they keep the
    // choice applied on every focus gain themselves.
    const QByteArray& ImeName() const { return imeName_; }
    TImeMode ImeMode() const { return imeMode_; }

    void Speak(const Text& text) const;
    void StopSpeaking() const;

    // Board operations: each announces itself, then changes the shapes.
    void ShowShapes(int n);
    void PaintAll(TColor c);
    void AdvanceColors();
    void Arrange(int offset);
    void SetShapeKind(TShapeType kind);
    // One shape, as a right-click turns it: its next colour in the ring.
    void TurnToNextColor(Shape* shape);

    // What the operations say and paint; neither speaks.
    static Text NumberText(int n);    // the Chinese reading of `n`
    TColor NextColor(TColor c) const; // the colour after `c` in the ring

    // Event handlers.
    void FormCreate();
    void FormDestroy();
    void FormResize();
    void FormShow();
    void FormKeyDown(int key);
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
    // The ten play shapes share these three.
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
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void BuildDesignControls();
    void BuildRunTimeControls();
    void StartingLook();
    // Shrinks the layout to fit a window smaller than it, or gives it back
    // its own size.
    void FitLayout();
    // Colours the device pixels past the window's logical size.
    void PaintBackdrop();

    BoardState state_;
    EdgePanels edges_;
    ShapeDrag drag_;
    TouchPlay* touch_ = nullptr; // the fingers on a touch screen
    LayoutScale layout_;
    PlaceCarrier shapePlaces_;
    std::unique_ptr<SpeechBinding> voice_;
    std::unique_ptr<PhraseGate> phrases_; // between the board and voice_
    std::unique_ptr<InputMethods> inputMethods_;
    std::vector<std::string> voicePlaces_;
    QByteArray imeName_;
    TImeMode imeMode_;
    bool created_ = false;
};
