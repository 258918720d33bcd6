/*
 * Looks for the active modal dialog every 10 ms and hands each newly found one to the next queued
 * action.
 */
#include "modaldriver.h"

#include <QApplication>
#include <QComboBox>

ModalDriver::ModalDriver(QList<Action> actions)
    : m_actions(std::move(actions))
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
}

void ModalDriver::poll()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || dialog == m_last || !dialog->isVisible())
        return;
    m_last = dialog;
    titles << dialog->windowTitle();
    if (auto *combo = dialog->findChild<QComboBox *>(QStringLiteral("comboBox"))) {
        for (int i = 0; i < combo->count(); ++i)
            comboItems << combo->itemText(i);
    }
    if (m_actions.isEmpty()) {
        // -1 is neither QDialog::Rejected (0) nor QDialog::Accepted (1), so the result of exec()
        // differs from both.
        dialog->done(-1);
        return;
    }
    m_actions.takeFirst()(dialog);
}
