#pragma once

#include "app/serialportscanner.h"
#include "transportsettingswidget.h"

#include <QMap>

namespace Ui {
class ModbusRTUWidget;
}

// Serial line settings: port, baud rate, data format and the device ids.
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

public slots:
    void retranslateUi() override;
    void on_cBoxRtuName_currentTextChanged(const QString &text);

protected:
    bool connectionParameters(int *type, QVariant *param) override;
    QString settingsGroup() const override { return QStringLiteral("RTU"); }
    void saveOwnSettings(QSettings *settings) const override;
    void restoreOwnSettings(QSettings *settings) override;

private:
    void warnAboutPermission(const QString &devicePath);
    void applyPorts(const SerialPortScanner::PortMap &found);

    Ui::ModbusRTUWidget *ui;
    SerialPortScanner m_scanner;
};
