// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recorder/recorder_window.h"

#include "govcapi/audio_output.h"
#include "govcapi/recording_format.h"
#include "govcapi/speaker.h"
#include "recorder/characters_font.h"
#include "recorder/level_meter.h"
#include "recorder/pinyin_marks.h"
#include "recorder/recorder_strings.h"
#include "recorder/take.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

// Lists the texts and lets the user hear, record, play and delete the recording of the selected
// one. A click on Record starts the capture, whose levels go to the meter; its finished signal
// brings the samples back, which are processed, judged and only then saved. The selection says
// which text is meant throughout, so the list is locked while recording. What is recorded is asked
// of the folder each time, and the buttons are set again after each step that changes it.
QPushButton* Button(Words words, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(Say(words), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Has no default case, so that a compiler can warn of a verdict without a sentence. Good gives an
// empty string.
QString TakeProblem(Take::Verdict verdict)
{
    switch (verdict) {
    case Take::Verdict::Silent:
        return Say(Words::Silent);
    case Take::Verdict::TooQuiet:
        return Say(Words::TooQuiet);
    case Take::Verdict::Clipped:
        return Say(Words::Clipped);
    case Take::Verdict::Good:
        break;
    }
    return {};
}

} // namespace

// The widgets and the capture have the window as parent, which deletes them.
RecorderWindow::RecorderWindow(const QString& folder, QWidget* parent)
    : QWidget(parent), texts_(SpokenTexts()), folder_(folder), capture_(new Capture(this)),
      list_(new QTreeWidget(this)), listen_(Button(Words::Listen, "listen", this)),
      record_(Button(Words::Record, "record", this)), stop_(Button(Words::Stop, "stop", this)),
      play_(Button(Words::Play, "play", this)), delete_(Button(Words::Delete, "delete", this)),
      meter_(new LevelMeter(this)), status_(new QLabel(Say(Words::Ready), this)),
      count_(new QLabel(this))
{
    setWindowTitle(Say(Words::Title));
    list_->setObjectName(QStringLiteral("texts"));
    list_->setHeaderLabels(
        {Say(Words::TextColumn), Say(Words::PinyinColumn), Say(Words::RecordedColumn)});
    list_->setRootIsDecorated(false);
    // The welcome's pinyin is long: its column takes the room left and elides.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    const QFont characters = CharactersFont(list_->font());
    // One row per text, in the same order: a row's number is also its index in texts_, which
    // Current and ShowRow rely on. The third column stays empty until ShowRow fills it.
    for (const SpokenText& text : texts_) {
        auto* item = new QTreeWidgetItem(list_, {text.characters, ToneMarked(text.pinyin), {}});
        item->setFont(0, characters);
    }
    meter_->setObjectName(QStringLiteral("level"));
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    count_->setObjectName(QStringLiteral("count"));

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {listen_, record_, stop_, play_, delete_})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    layout->addWidget(meter_);
    layout->addWidget(status_);
    layout->addWidget(count_);

    connect(listen_, &QPushButton::clicked, this, &RecorderWindow::ListenClicked);
    connect(record_, &QPushButton::clicked, this, &RecorderWindow::RecordClicked);
    connect(stop_, &QPushButton::clicked, this, &RecorderWindow::StopClicked);
    connect(play_, &QPushButton::clicked, this, &RecorderWindow::PlayClicked);
    connect(delete_, &QPushButton::clicked, this, &RecorderWindow::DeleteClicked);
    connect(list_, &QTreeWidget::currentItemChanged, this, &RecorderWindow::UpdateButtons);
    // Capture emits both signals on the window's thread, so these slots may touch widgets.
    connect(capture_, &Capture::levelChanged, meter_, &LevelMeter::setLevel);
    connect(capture_, &Capture::finished, this, &RecorderWindow::RecordingFinished);

    for (int row = 0; row < int(texts_.size()); ++row)
        ShowRow(row);
    list_->setCurrentItem(list_->topLevelItem(0));
    // Needed for an empty list too, where no current item changes and the signal above stays
    // silent.
    UpdateButtons();
    resize(640, 560);
}

RecorderWindow::~RecorderWindow() = default;

// Null when no row is selected, as the index is then -1. The pointer leads into texts_.
const SpokenText* RecorderWindow::Current() const
{
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    return row < 0 ? nullptr : &texts_[std::size_t(row)];
}

void RecorderWindow::ListenClicked()
{
    const SpokenText* text = Current();
    if (!text)
        return;
    StopSound();
    // Made at the first use and kept for later ones.
    if (!speaker_)
        speaker_ = std::make_unique<govcapi::Speaker>(govcapi::MakeDeviceOutput());
    speaker_->Say(text->big5.toStdString());
    Tell(Say(Words::Listening));
}

// Sound is stopped first, so that the computer's voice or an old recording does not play into the
// new one. If the capture does not start, the buttons can stay as they are, since nothing is
// running.
void RecorderWindow::RecordClicked()
{
    StopSound();
    if (!capture_->Start()) {
        Tell(Say(Words::NoDevice));
        return;
    }
    // No level can be lost or come too early here: the capture's thread queues them, and they are
    // delivered after this handler returns.
    meter_->Reset();
    Tell(Say(Words::Recording));
    UpdateButtons();
}

// Stop only asks the capture to end. What was recorded so far still arrives in RecordingFinished,
// which judges and saves it, and the buttons stay locked until then.
void RecorderWindow::StopClicked()
{
    capture_->Stop();
    StopSound();
}

void RecorderWindow::PlayClicked()
{
    if (const SpokenText* text = Current()) {
        StopSound();
        player_.Play(folder_.Samples(text->characters));
    }
}

void RecorderWindow::DeleteClicked()
{
    const SpokenText* text = Current();
    if (!text)
        return;
    StopSound();
    // An empty string means success; otherwise it holds the reason, which goes into the status
    // line.
    const QString problem = folder_.Remove(text->characters);
    Tell(problem.isEmpty() ? Say(Words::Deleted).arg(text->characters)
                           : Say(Words::NotSaved).arg(problem));
    // Read from the folder again, so the row is right whether or not the removal worked.
    ShowRow(list_->indexOfTopLevelItem(list_->currentItem()));
    UpdateButtons();
}

// Capture clears its running state before it emits this, so UpdateButtons unlocks the list and
// buttons. After a device failure the samples are dropped, even if some were recorded.
void RecorderWindow::RecordingFinished(const std::vector<std::int16_t>& samples,
                                       Capture::Failure failure)
{
    if (failure != Capture::Failure::None)
        Tell(Say(Words::DeviceFailed));
    else
        KeepTake(samples);
    UpdateButtons();
}

// The selected text is still the one that was recorded, because the list was disabled meanwhile. A
// rejected take returns before the save, which leaves an earlier recording in place.
void RecorderWindow::KeepTake(const std::vector<std::int16_t>& samples)
{
    const SpokenText* text = Current();
    if (!text)
        return;
    const Take take = ProcessTake(samples, govcapi::RecordingSampleRate);
    if (take.verdict != Take::Verdict::Good) {
        Tell(TakeProblem(take.verdict));
        return;
    }
    // The processed samples are saved, not the raw ones from the capture.
    const QString problem = folder_.Save(text->characters, text->fileName, take.samples);
    Tell(problem.isEmpty() ? Say(Words::Saved).arg(text->characters)
                           : Say(Words::NotSaved).arg(problem));
    ShowRow(list_->indexOfTopLevelItem(list_->currentItem()));
}

// Also recounts all the texts, so the total follows any single change. A row of -1, from a missing
// selection, is ignored.
void RecorderWindow::ShowRow(int row)
{
    if (row < 0)
        return;
    const bool recorded = folder_.has(texts_[std::size_t(row)].characters);
    list_->topLevelItem(row)->setText(2, recorded ? QStringLiteral("✔") : QString());
    const auto done = std::count_if(texts_.begin(), texts_.end(), [this](const SpokenText& t) {
        return folder_.has(t.characters);
    });
    count_->setText(Say(Words::Count).arg(done).arg(texts_.size()));
}

void RecorderWindow::UpdateButtons()
{
    const bool recording = capture_->running();
    const SpokenText* text = Current();
    const bool recorded = text && folder_.has(text->characters);
    // Disabling the list keeps its selection, which KeepTake needs at the end.
    list_->setEnabled(!recording);
    listen_->setEnabled(!recording && text);
    record_->setEnabled(!recording && text);
    // Stop also ends speech and playback, which do not count as recording, so it does not depend
    // on the capture.
    stop_->setEnabled(true);
    play_->setEnabled(!recording && recorded);
    delete_->setEnabled(!recording && recorded);
}

void RecorderWindow::Tell(const QString& sentence)
{
    status_->setText(sentence);
}

void RecorderWindow::StopSound()
{
    // There is no speaker until Listen is first used.
    if (speaker_)
        speaker_->Stop();
    player_.Stop();
}
