#pragma once

#include "app/serialportscanner.h"
#include "transportsettingswidget.h"

#include <QMap>
#include <QStringList>

namespace Ui {
class ModbusRTUWidget;
}

// Serial line settings: port, baud rate, data format and the device ids. The port
// field takes a listed port or a typed path (a virtual line made by socat or
// ser2net, any link to a tty); typed paths that were used are remembered and listed
// first from then on.
class ModbusRTUWidget : public TransportSettingsWidget
{
    Q_OBJECT

public:
    enum ModbusParity { Parity_None, Parity_Odd, Parity_Even };
    Q_ENUM(ModbusParity)

    explicit ModbusRTUWidget(QWidget *parent = nullptr);
    ~ModbusRTUWidget() override;

    // Rebuilds the port list when the ports present changed, listing them now.
    void refreshPorts();
    // The same, with the ports listed on a pool thread; the list follows when they
    // are. The widget starts one of these as it is built.
    void scanPorts();
    bool isScanningPorts() const;
    // Ports the system does not enumerate (pseudo terminals), listed all the same;
    // name -> description.
    static void setExtraPorts(const QMap<QString, QString> &ports);
    // The port as the field holds it: a listed name or a typed path.
    QString portName() const;
    QStringList typedPorts() const { return m_typedPorts; }
    // The port of the connection this page answered for, while that connection runs;
    // empty otherwise.
    QString activePort() const { return m_activePort; }
    bool prepareSearch(QString *why) override;

    // How many typed paths are remembered, the most recent first.
    static constexpr int RememberedTypedPorts = 8;

public slots:
    void refreshDeviceStateWidget(DeviceSession::Phase state, QVariantHash args) override;
    void retranslateUi() override;
    void on_cBoxRtuName_currentTextChanged(const QString &text);

protected:
    bool connectionParameters(SessionSettings *settings, bool connecting) override;
    QString settingsGroup() const override { return QStringLiteral("RTU"); }
    void saveOwnSettings(QSettings *settings) const override;
    void restoreOwnSettings(QSettings *settings) override;
    void showOwnSettings(const SessionSettings &settings) override;

private:
    void warnAboutPermission(const QString &devicePath);
    void applyPorts(const SerialPortScanner::PortMap &found);
    void showPortInfo();
    // The remembered typed paths with `name` in front when it is one.
    QStringList typedPortsWith(const QString &name) const;

    Ui::ModbusRTUWidget *ui;
    SerialPortScanner m_scanner;
    // What the last scan found; a name outside it (and the extra ports) was typed.
    SerialPortScanner::PortMap m_found;
    QStringList m_typedPorts;
    QString m_activePort;
};
