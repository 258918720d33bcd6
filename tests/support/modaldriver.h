#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers the modal dialogs that open one after another during a test: each one is
// recorded (its title, and the items of a combo box named "comboBox" as the value
// dialog has) and handed to the next action. A dialog with no action left is closed,
// so a fault never leaves the test waiting in a dialog.
class ModalDriver : public QObject
{
public:
    using Action = std::function<void(QDialog *)>;

    explicit ModalDriver(QList<Action> actions = {});

    QStringList titles;
    QStringList comboItems;

private:
    void poll();

    QList<Action> m_actions;
    QTimer m_timer;
    QPointer<QDialog> m_last;
};
