// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "board/board_form.h"

#include "board/after_first_frame.h"
#include "board/application_title.h"
#include "board/edge_clicks.h"
#include "board/edge_pointer.h"
#include "board/exception_display.h"
#include "board/fonts.h"
#include "board/left_button_capture.h"
#include "board/palette.h"
#include "board/panel.h"
#include "board/phrase_gate.h"
#include "board/phrases.h"
#include "board/shape.h"
#include "board/touch_play.h"
#include "keep_in/full_screen_keeper.h"
#include "platform/ime_activation.h"
#include "platform/input_method.h"
#include "platform/window_backdrop.h"
#include "voice/speech_binding.h"

#include <QApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <qpa/qplatformscreen.h>

namespace
{

constexpr TColor BoardColor = 0x00FFDADA;       // pale blue
constexpr TColor TopStripColor = 0x00ACFFD0;    // pale green
constexpr TColor SidePanelColor = 0x00D0E8FF;   // pale peach
constexpr TColor SampleShapeColor = 0x0000FF00; // lime
constexpr TColor NavyColor = 0x00800000;

constexpr int ClosedSize = EdgePanels::ClosedSize;
constexpr int PlayShapeSize = 168;

// No caption bar and no system menu; on Windows also above the taskbar and
// every other program's window.
constexpr Qt::WindowFlags BoardWindowFlags = Qt::Window | Qt::FramelessWindowHint
#ifdef Q_OS_WIN
                                             | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint
#endif
    ;

// The top strip's samples and big buttons, and the captions' pixel heights.
constexpr QRect SquareSample(128, 12, 65, 65);
constexpr QRect RoundSquareSample(212, 12, 65, 65);
constexpr QRect CircleSample(296, 12, 65, 65);
constexpr QRect ChangeColorButton(384, 12, 241, 65);
constexpr QRect InitializeButton(636, 12, 241, 65);
constexpr int ButtonCaptionHeight = 27;
constexpr int NumberCaptionHeight = 64;

// The place and size the layout's lengths are given for; the window then covers its screen.
constexpr QRect DesignGeometry(217, 188, 773, 450);

} // namespace

BoardEnvironment::BoardEnvironment()
    : voicePlaces(DefaultVoicePlaces()), inputMethods(PlatformInputMethods())
{
}

BoardEnvironment::BoardEnvironment(std::vector<std::string> voicePlaces,
                                   std::unique_ptr<InputMethods> inputMethods)
    : voicePlaces(std::move(voicePlaces)), inputMethods(std::move(inputMethods))
{
}

BoardEnvironment::BoardEnvironment(BoardEnvironment&&) noexcept = default;
BoardEnvironment& BoardEnvironment::operator=(BoardEnvironment&&) noexcept = default;
BoardEnvironment::~BoardEnvironment() = default;

TForm1::TForm1(BoardEnvironment environment, QWidget* parent)
    : QWidget(parent), voice_(std::make_unique<SpeechBinding>()),
      phrases_(std::make_unique<PhraseGate>(*voice_)),
      inputMethods_(std::move(environment.inputMethods)),
      voicePlaces_(std::move(environment.voicePlaces)), imeMode_(TImeMode::imDontCare)
{
    touch_ = new TouchPlay(this);
    BuildDesignControls();
    try {
        FormCreate();
    } catch (const std::exception& error) {
        ShowException(error);
    }
    created_ = true;
    // The window's own geometry, not only the full-screen request: without a
    // window manager nobody else would size it to the screen.
    CoverScreen(*this);
    setWindowState(Qt::WindowFullScreen);
    FitLayout();
    edges_.Align();
    FormResize();
}

TForm1::~TForm1()
{
    try {
        FormDestroy();
    } catch (const std::exception& error) {
        ShowException(error);
    }
}

void TForm1::BuildDesignControls()
{
    setWindowFlags(BoardWindowFlags);
    setWindowTitle(ApplicationTitle);
    setGeometry(DesignGeometry);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette board = palette();
    board.setColor(QPalette::Window, ToQColor(BoardColor));
    setPalette(board);
    setFont(DesignFont(DefaultSansFamily, 11, false));

    SPanel = new Panel(this);
    SPanel->setObjectName(QStringLiteral("SPanel"));
    SPanel->setColor(TopStripColor);
    SPanel->setGeometry(0, 0, DesignGeometry.width(), ClosedSize);

    const auto makeSample = [this](const char* name, const QRect& place, TShapeType kind) {
        auto* shape = new Shape(SPanel);
        shape->setObjectName(QLatin1String(name));
        shape->setGeometry(place);
        shape->setKind(kind);
        shape->setBrushColor(SampleShapeColor);
        return shape;
    };
    ShapeSquare = makeSample("ShapeSquare", SquareSample, TShapeType::stSquare);
    ShapeRoundSquare = makeSample("ShapeRoundSquare", RoundSquareSample, TShapeType::stRoundSquare);
    ShapeCircle = makeSample("ShapeCircle", CircleSample, TShapeType::stCircle);

    const auto makeButton = [this](const char* name, const QRect& place, const Text& caption) {
        auto* button = new Panel(SPanel);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(place);
        button->setColor(SidePanelColor);
        button->setFont(DesignFont(KaiFamily, ButtonCaptionHeight, true));
        button->setCaption(caption);
        return button;
    };
    BtnChangeColor =
        makeButton("BtnChangeColor", ChangeColorButton, PhraseText(Phrase::AllOneColor));
    BtnInitialize = makeButton("BtnInitialize", InitializeButton, PhraseText(Phrase::BackToStart));

    CPanel = new Panel(this);
    CPanel->setObjectName(QStringLiteral("CPanel"));
    CPanel->setColor(SidePanelColor);
    CPanel->setGeometry(DesignGeometry.width() - ClosedSize, 0, ClosedSize,
                        DesignGeometry.height());

    NPanel = new Panel(this);
    NPanel->setObjectName(QStringLiteral("NPanel"));
    NPanel->setColor(SidePanelColor);
    NPanel->setGeometry(0, 0, ClosedSize, DesignGeometry.height());
    NPanel->setFont(DesignFont(HeavySansFamily, NumberCaptionHeight, true));
    QPalette navy = NPanel->palette();
    navy.setColor(QPalette::WindowText, ToQColor(NavyColor));
    NPanel->setPalette(navy);
    edges_.Attach(NPanel, CPanel, SPanel);

    // A click against the screen's edge goes to the control beside it.
    new EdgeClicks(NPanel, EdgeClicks::Stack::Column);
    new EdgeClicks(CPanel, EdgeClicks::Stack::Column);
    new EdgeClicks(SPanel, EdgeClicks::Stack::Row);

    connect(SPanel, &Panel::mouseMoved, this, &TForm1::SPanelMouseMove);
    connect(CPanel, &Panel::mouseMoved, this, &TForm1::CPanelMouseMove);
    connect(NPanel, &Panel::mouseMoved, this, &TForm1::NPanelMouseMove);
    connect(CPanel, &Panel::clicked, this, [this] { CPanelClick(CPanel); });
    connect(NPanel, &Panel::clicked, this, [this] { NPanelClick(NPanel); });
    connect(ShapeSquare, &Shape::mouseReleased, this, &TForm1::ShapeSquareMouseUp);
    connect(ShapeRoundSquare, &Shape::mouseReleased, this, &TForm1::ShapeRoundSquareMouseUp);
    connect(ShapeCircle, &Shape::mouseReleased, this, &TForm1::ShapeCircleMouseUp);
    connect(BtnInitialize, &Panel::clicked, this, &TForm1::BtnInitializeClick);
    connect(BtnChangeColor, &Panel::clicked, this, &TForm1::BtnChangeColorClick);
}

void TForm1::FormCreate()
{
    voice_->Load(voicePlaces_);
    BuildRunTimeControls();
    StartingLook();
}

void TForm1::BuildRunTimeControls()
{
    state_.Fill();
    const int shapeCount = state_.ShapeCount();
    const int colorCount = state_.ColorCount();

    Shapes.assign(shapeCount, nullptr);
    ColorPanels.assign(colorCount, nullptr);
    NumberPanels.assign(shapeCount, nullptr);

    for (int i = 0; i < colorCount; ++i) {
        auto* swatch = new Panel(CPanel);
        swatch->setColor(Colors[i % colorCount]);
        connect(swatch, &Panel::clicked, this, [this, swatch] { CPanelClick(swatch); });
        ColorPanels[i] = swatch;
    }

    for (int i = 0; i < shapeCount; ++i) {
        auto* number = new Panel(NPanel);
        number->setColor(NPanel->color());
        number->setCaption(QByteArray::number(i + 1));
        connect(number, &Panel::clicked, this, [this, number] { NPanelClick(number); });
        NumberPanels[i] = number;

        auto* shape = new Shape(this);
        shape->installEventFilter(this); // to see it hidden mid-drag
        shape->setPenWidth(0);
        shape->resize(PlayShapeSize, PlayShapeSize);
        connect(shape, &Shape::mousePressed, this,
                [this, shape](Qt::MouseButton button, Qt::MouseButtons, QPoint pos) {
                    Shape1MouseDown(shape, button, pos.x(), pos.y());
                });
        connect(shape, &Shape::mouseMoved, this,
                [this, shape](Qt::MouseButtons buttons, QPoint pos) {
                    Shape1MouseMove(shape, buttons, pos.x(), pos.y());
                });
        connect(shape, &Shape::mouseReleased, this,
                [this, shape](Qt::MouseButton button) { Shape1MouseUp(shape, button); });
        Shapes[i] = shape;
    }

    // The edge panels lie above every play shape; the side panels above the
    // top strip where they meet it.
    SPanel->raise();
    CPanel->raise();
    NPanel->raise();
}

void TForm1::StartingLook()
{
    SetShapeKind(TShapeType::stCircle);
    StopSpeaking();
    ShowShapes(state_.ShapeCount());
    StopSpeaking();
    Arrange(0);
    StopSpeaking();
}

void TForm1::FormDestroy()
{
    phrases_->Drop();
    voice_->Unload();
}

void TForm1::Speak(const Text& text) const
{
    phrases_->Speak(text);
}

void TForm1::StopSpeaking() const
{
    phrases_->Stop();
}

void TForm1::BringToFront(Shape* shape)
{
    shape->stackUnder(SPanel);
}

void TForm1::FormResize()
{
    if (!created_)
        return;
    const auto stack = [](Panel* edge, const std::vector<Panel*>& column) {
        const int h = edge->height() / int(column.size());
        for (int i = 0; i < int(column.size()); ++i) {
            column[i]->setGeometry(column[i]->x(), h * i, column[i]->width(), h);
            edge->alignTop(column[i]);
        }
    };
    stack(NPanel, NumberPanels);
    stack(CPanel, ColorPanels);
}

void TForm1::FitLayout()
{
    // The screen decides, not the window: the window covers it, and a window
    // sized otherwise keeps the layout of its screen.
    const QScreen* shownOn = screen();
    const LayoutScale fitting = LayoutScale::Fitting(shownOn ? shownOn->geometry().size() : size());
    if (!created_ || fitting == layout_)
        return;
    const LayoutScale before = layout_;
    layout_ = fitting;

    ShapeSquare->setGeometry(layout_(SquareSample));
    ShapeRoundSquare->setGeometry(layout_(RoundSquareSample));
    ShapeCircle->setGeometry(layout_(CircleSample));
    BtnChangeColor->setGeometry(layout_(ChangeColorButton));
    BtnInitialize->setGeometry(layout_(InitializeButton));
    const QFont caption = DesignFont(KaiFamily, layout_(ButtonCaptionHeight), true);
    BtnChangeColor->setFont(caption);
    BtnInitialize->setFont(caption);
    NPanel->setFont(DesignFont(HeavySansFamily, layout_(NumberCaptionHeight), true));

    for (std::size_t i = 0; i < Shapes.size(); ++i) {
        Shapes[i]->resize(layout_(PlayShapeSize), layout_(PlayShapeSize));
        Shapes[i]->move(shapePlaces_.Carry(i, Shapes[i]->pos(), before, layout_));
    }
    edges_.Refit(layout_);
}

void TForm1::PaintBackdrop()
{
    // A window manager sizes the window to its screen in device pixels, and
    // Qt draws a whole number of logical ones: what lies past them is a last
    // column under the right strip's dark edge line, or else a last row
    // along the board's foot.
    const QScreen* shownOn = screen();
    if (!windowHandle() || !shownOn || !shownOn->handle())
        return;
    const QSize drawn = size() * devicePixelRatioF();
    const bool columnShort = drawn.width() < shownOn->handle()->geometry().width();
    SetWindowBackdrop(this, (columnShort ? ToQColor(Panel::EdgeDark) : ToQColor(BoardColor)).rgb(),
                      drawn);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PaintBackdrop();
    FitLayout();
    edges_.Align();
    FormResize();
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    PaintBackdrop();
    if (QWindow* window = windowHandle()) {
        // Each filter installed after the one before, so that it runs first:
        // the pointer is pulled onto the window, the drag hears of every
        // release, and only then is the receiver chosen.
        if (!window->findChild<LeftButtonCapture*>(QString(), Qt::FindDirectChildrenOnly))
            new LeftButtonCapture(window, this);
        window->installEventFilter(this);
        if (!window->findChild<EdgePointer*>(QString(), Qt::FindDirectChildrenOnly))
            new EdgePointer(window);
        // Last, so that it sees the touches and the mouse made of them first.
        touch_->Watch(window);
    }
    // The keyboard focus taken, not left to follow the pointer as it does
    // with no window manager: keys reach the board wherever the pointer is.
    // Once the first frame is out: with no window manager, taking the focus
    // waits on the X server, and the frame would wait with it. A window of
    // the program's own that has the focus by then (the board, given it by
    // a window manager, or one the user chose meanwhile) keeps it.
    // A board shown minimised leaves the activation where it is.
    AfterFirstFrame(this, [this] {
        if (!QApplication::activeWindow() && !isMinimized())
            activateWindow();
    });
    FormShow();
}

void TForm1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Losing the window also loses the mouse: a drag never outlives it.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        drag_.End();
}

void TForm1::NPanelMouseMove()
{
    edges_.Open(NPanel, layout_);
}

void TForm1::CPanelMouseMove()
{
    edges_.Open(CPanel, layout_);
}

void TForm1::SPanelMouseMove()
{
    edges_.Open(SPanel, layout_);
}

// A panel a finger is still on stays open under it.
void TForm1::FormMouseMove()
{
    edges_.CloseAllBut([this](const Panel* edge) { return touch_->HoldsOpen(edge); });
}

void TForm1::FormShow()
{
    const QByteArray chosen =
        ActivateInputMethod(*inputMethods_, this, PhraseText(Phrase::InputMethod));
    if (!chosen.isEmpty()) {
        imeName_ = chosen;
        imeMode_ = TImeMode::imOpen;
    }
    Speak(PhraseText(Phrase::Welcome));
}
