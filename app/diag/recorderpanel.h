#pragma once

#include "app/pages/basewidget.h"
#include "model/liverecorder.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class QGroupBox;

// The recorder's settings and buttons on the Advanced page: which live registers, how
// it starts (by hand, or armed with a bit change or a threshold crossing), the
// pre-trigger time, how it ends, and the file.
class RecorderPanel : public BaseWidget
{
    Q_OBJECT

public:
    enum StartMode { Start_Hand, Start_BitChange, Start_Rising, Start_Falling };

    explicit RecorderPanel(QWidget *parent = nullptr);

    LiveRecorder::Settings settings() const;
    QString filePath() const;
    void setFilePath(const QString &path);
    // The live registers checked in the register menu.
    QList<RegisterConfig> chosenChannels() const;
    void setChosen(const QList<int> &addresses);

public slots:
    void onSessionRegistered() override;
    void retranslateUi() override;
    void startRecording();
    void stopRecording();

private:
    void updateState();
    void updateInputs();
    LiveRecorder::Trigger trigger(int mode) const;

    QGroupBox *m_box;
    QLabel *m_channelsLabel;
    QToolButton *m_channels;
    QLabel *m_startLabel;
    QComboBox *m_start;
    QLabel *m_stopLabel;
    QComboBox *m_stop;
    QLabel *m_registerLabel;
    QComboBox *m_register;
    QLabel *m_maskLabel;
    QSpinBox *m_mask;
    QLabel *m_levelLabel;
    QDoubleSpinBox *m_level;
    QLabel *m_preLabel;
    QDoubleSpinBox *m_pre;
    QLabel *m_durationLabel;
    QDoubleSpinBox *m_duration;
    QLabel *m_fileLabel;
    QLineEdit *m_file;
    QPushButton *m_browse;
    QPushButton *m_startButton;
    QPushButton *m_stopButton;
    QLabel *m_state;
};
