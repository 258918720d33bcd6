#pragma once

#include "transportsettingswidget.h"

#include <memory>

class TarvikSimulator;

namespace Ui {
class VirtualGripperWidget;
}

// A simulated gripper inside the program, reached over Modbus TCP on a free
// loopback port: a working device for anyone without hardware at hand.
class VirtualGripperWidget : public TransportSettingsWidget
{
    Q_OBJECT

public:
    explicit VirtualGripperWidget(QWidget *parent = nullptr);
    ~VirtualGripperWidget() override;

    TarvikSimulator *simulator() const { return m_simulator.get(); }
    bool prepareSearch(QString *why) override;

public slots:
    void retranslateUi() override;

protected:
    bool connectionParameters(SessionSettings *settings, bool connecting) override;
    QString settingsGroup() const override { return QStringLiteral("VirtualGripper"); }

private:
    // Starts the simulator for the chosen ids, or keeps the one that serves them.
    bool ensureSimulator();

    Ui::VirtualGripperWidget *ui;
    std::unique_ptr<TarvikSimulator> m_simulator;
    int m_firstId = 0;
    int m_lastId = 0;
};
