#include "transportsettingswidget.h"

#include "model/machinedevice.h"
#include "model/tarvikdatamodel.h"

#include <QComboBox>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>

TransportSettingsWidget::TransportSettingsWidget(QWidget *parent)
    : BaseWidget(parent)
{
}

namespace {
const char *const kPreferredText = "preferredText";
}

void TransportSettingsWidget::saveSettings(QSettings *settings) const
{
    settings->beginGroup(settingsGroup());
    if (m_deviceId)
        settings->setValue(QStringLiteral("deviceId"), m_deviceId->value());
    if (m_deviceNum)
        settings->setValue(QStringLiteral("deviceNum"), m_deviceNum->value());
    if (m_retries)
        settings->setValue(QStringLiteral("retries"), m_retries->value());
    saveOwnSettings(settings);
    settings->endGroup();
}

void TransportSettingsWidget::restoreSettings(QSettings *settings)
{
    settings->beginGroup(settingsGroup());
    auto restore = [settings](QSpinBox *box, const char *key) {
        if (box && settings->contains(QLatin1String(key)))
            box->setValue(settings->value(QLatin1String(key)).toInt());
    };
    // The id first: id 0 forces the count to 1.
    restore(m_deviceId, "deviceId");
    restore(m_deviceNum, "deviceNum");
    restore(m_retries, "retries");
    restoreOwnSettings(settings);
    settings->endGroup();
}

void TransportSettingsWidget::selectText(QComboBox *box, const QString &text)
{
    if (text.isEmpty())
        return;
    const int index = box->findText(text);
    if (index >= 0) {
        box->setCurrentIndex(index);
        box->setProperty(kPreferredText, QVariant());
    } else if (box->isEditable()) {
        box->setEditText(text);
    } else {
        box->setProperty(kPreferredText, text);
    }
}

void TransportSettingsWidget::applyPreferredText(QComboBox *box)
{
    const QString wish = box->property(kPreferredText).toString();
    if (!wish.isEmpty() && box->findText(wish) >= 0)
        selectText(box, wish);
}

bool TransportSettingsWidget::isShownPage() const
{
    auto *stack = qobject_cast<QStackedWidget *>(parentWidget());
    return stack && stack->currentWidget() == this;
}

void TransportSettingsWidget::bindDeviceSpinBoxes(QSpinBox *deviceId, QSpinBox *deviceNum,
                                                  bool lockCount)
{
    m_deviceId = deviceId;
    m_deviceNum = deviceNum;
    connect(deviceId, qOverload<int>(&QSpinBox::valueChanged), this, [this, lockCount](int v) {
        if (v == 0)
            m_deviceNum->setValue(1);
        if (lockCount)
            m_deviceNum->setEnabled(v != 0);
        // Between runs the session keeps the shown id for the next one (a reconnect
        // after a firmware update). During a run the field is read-only and shows the
        // run's id: the image and the pages belong to that device.
        if (isShownPage() && session() && !session()->isRunning())
            session()->setDeviceId(v);
    });
    connect(deviceNum, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (m_deviceId->value() == 0 && v != 1)
            m_deviceNum->setValue(1);
    });
}

bool TransportSettingsWidget::sessionSettings(SessionSettings *settings, bool connecting)
{
    if (m_deviceId)
        settings->deviceId = m_deviceId->value();
    if (m_deviceNum)
        settings->deviceNum = m_deviceNum->value();
    return connectionParameters(settings, connecting);
}

void TransportSettingsWidget::showSettings(const SessionSettings &settings)
{
    if (m_deviceId)
        m_deviceId->setValue(settings.deviceId);
    showOwnSettings(settings);
}
