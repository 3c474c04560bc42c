// SPDX-FileCopyrightText: 2026 Tessivar <pindoro@tessivar.example>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "board/spoken_texts.h"
#include "recorder/capture.h"
#include "recorder/sample_player.h"
#include "recorder/voice_folder.h"

#include <QWidget>
#include <memory>

// Declares a window that ties recording, playback, the spoken reading and the folder of kept
// recordings to one list of texts, with buttons, a level meter and labels.
class LevelMeter;
class QLabel;
class QPushButton;
class QTreeWidget;
namespace govcapi
{
class Speaker;
}

// The parents' window: every text the board says, each with the computer's
// reading and the family's recording of it.
class RecorderWindow : public QWidget
{
    Q_OBJECT

public:
    explicit RecorderWindow(const QString& folder, QWidget* parent = nullptr);
    // Defined out of line because speaker_ deletes a govcapi::Speaker, which is only
    // forward-declared here, and that deletion needs the complete type.
    ~RecorderWindow() override;

private:
    void ListenClicked();
    void RecordClicked();
    void StopClicked();
    void PlayClicked();
    void DeleteClicked();
    void RecordingFinished(const std::vector<std::int16_t>& samples, Capture::Failure failure);
    void KeepTake(const std::vector<std::int16_t>& samples);

    const SpokenText* Current() const;
    void ShowRow(int row);
    void UpdateButtons();
    void Tell(const QString& sentence);
    void StopSound();

    std::vector<SpokenText> texts_;
    // Reads the index once, on construction, and afterwards follows only its own saves and
    // removals; changes made to the index elsewhere stay unseen.
    VoiceFolder folder_;
    Capture* capture_;
    SamplePlayer player_;
    std::unique_ptr<govcapi::Speaker> speaker_;
    QTreeWidget* list_;
    QPushButton* listen_;
    QPushButton* record_;
    QPushButton* stop_;
    QPushButton* play_;
    QPushButton* delete_;
    LevelMeter* meter_;
    QLabel* status_;
    QLabel* count_;
};
