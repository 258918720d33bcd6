#include "cansettingswidget.h"

#include "velura/customlabel.h"

#include <QVBoxLayout>

CanSettingsWidget::CanSettingsWidget(QWidget *parent)
    : TransportSettingsWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_notice = new CustomLabel(this);
    m_notice->setObjectName(QStringLiteral("labelCanUnavailable"));
    m_notice->setWordWrap(true);
    layout->addWidget(m_notice);
    layout->addStretch();
    retranslateUi();
}

void CanSettingsWidget::retranslateUi()
{
    m_notice->setText(tr("CAN is not available in this version. Choose Modbus RTU, "
                         "Modbus TCP or Modbus ROT to connect."));
}

bool CanSettingsWidget::connectionParameters(SessionSettings *, bool)
{
    // Connect is disabled in this mode; should a connection start anyway, it is
    // refused here instead of reaching for a transport that does not exist.
    return false;
}
