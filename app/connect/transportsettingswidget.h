#pragma once

#include "app/pages/basewidget.h"

#include <QVariant>

class QComboBox;
class QSettings;
class QSpinBox;

// What every transport settings page shares: the device addressing and its transport
// parameters, as the settings of a device session.
class TransportSettingsWidget : public BaseWidget
{
    Q_OBJECT

public:
    explicit TransportSettingsWidget(QWidget *parent = nullptr);

    // The page's parameters in the settings file, so that the next start offers the
    // connection used last. Each page keeps its own group.
    void saveSettings(QSettings *settings) const;
    void restoreSettings(QSettings *settings);
    // Whether a connection can be made through this page at all.
    virtual bool canConnect() const { return true; }
    // The session settings the page shows: its ids and its link. With connecting set,
    // a connection is about to be made with them, and the page may prepare for it (free
    // the port, start a device) or refuse it (false).
    bool sessionSettings(SessionSettings *settings, bool connecting);
    // Readies the page's link for a search of its ids without a connection (frees the
    // port, starts a device); false, with the reason for the user, when it cannot be.
    virtual bool prepareSearch(QString *why)
    {
        Q_UNUSED(why)
        return canConnect();
    }
    // Shows these settings in the page's fields (the device id and the page's own).
    void showSettings(const SessionSettings &settings);

protected:
    // The link and its transport parameters; false refuses the connection.
    virtual bool connectionParameters(SessionSettings *settings, bool connecting) = 0;
    // Device id 0 is a broadcast: only one device can then be addressed.
    void bindDeviceSpinBoxes(QSpinBox *deviceId, QSpinBox *deviceNum, bool lockCount);
    bool isShownPage() const;
    // The settings group and the page's own fields beside id, count and retries.
    virtual QString settingsGroup() const = 0;
    virtual void saveOwnSettings(QSettings *) const {}
    virtual void restoreOwnSettings(QSettings *) {}
    virtual void showOwnSettings(const SessionSettings &) {}
    // Selects text in a list that may not hold it yet (a port that appears later):
    // the wish is kept and met by applyPreferredText once the item is there.
    static void selectText(QComboBox *box, const QString &text);
    static void applyPreferredText(QComboBox *box);

    QSpinBox *m_deviceId = nullptr;
    QSpinBox *m_deviceNum = nullptr;
    QSpinBox *m_retries = nullptr;
};
