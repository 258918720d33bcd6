#pragma once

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

    // Rebuilds the port list when the ports present changed.
    void refreshPorts();
    // Ports the system does not enumerate (pseudo terminals), listed all the same;
    // name -> description.
    static void setExtraPorts(const QMap<QString, QString> &ports);

public slots:
    void retranslateUi() override;
    void on_cBoxRtuName_currentTextChanged(const QString &text);

protected:
    bool connectionParameters(int *type, QVariant *param) override;

private:
    void warnAboutPermission(const QString &devicePath);

    Ui::ModbusRTUWidget *ui;
};
