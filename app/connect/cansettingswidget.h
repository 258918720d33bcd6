#pragma once

#include "transportsettingswidget.h"

class QLabel;

// The page of the "CAN" entry. This version has no CAN transport: the page says so,
// and a connection in this mode is never started.
class CanSettingsWidget : public TransportSettingsWidget
{
    Q_OBJECT

public:
    explicit CanSettingsWidget(QWidget *parent = nullptr);

    bool canConnect() const override { return false; }

public slots:
    void retranslateUi() override;

protected:
    bool connectionParameters(SessionSettings *settings, bool connecting) override;
    QString settingsGroup() const override { return QStringLiteral("CAN"); }

private:
    QLabel *m_notice = nullptr;
};
