/*
 * Polls the application's top-level widgets from a timer, so that boxes are answered while the
 * code that opened them is still blocked. Each tick records the texts of newly visible message
 * boxes and then clicks their OK button. The ticks need a running event loop, which a modal dialog
 * provides.
 */
#pragma once

#include "velura/framelessmessagebox.h"
#include "velura/framelessprogressdialog.h"

#include <QApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <algorithm>

// Reads and confirms every message box that shows up, and notes whether a progress
// dialog was seen, while modal dialogs run their own event loops.
class MessageBoxCloser : public QObject
{
public:
    MessageBoxCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start(30);
    }

    QStringList texts;
    QStringList titles;
    QStringList informativeTexts;
    // look() never clears this; a dialog that opens and closes between two ticks is missed.
    bool sawProgress = false;

    static bool progressOpen()
    {
        const auto widgets = QApplication::topLevelWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [](QWidget *w) {
            return qobject_cast<FramelessProgressDialog *>(w) && w->isVisible();
        });
    }

private:
    void look()
    {
        const auto widgets = QApplication::topLevelWidgets();
        for (QWidget *w : widgets) {
            if (qobject_cast<FramelessProgressDialog *>(w) && w->isVisible())
                sawProgress = true;
            auto *box = qobject_cast<FramelessMessageBox *>(w);
            if (!box || !box->isVisible() || m_closing.contains(box))
                continue;
            // A box still visible after its click is found again at the next tick; being listed
            // keeps it from being recorded and clicked twice.
            m_closing.append(box);
            texts << box->text();
            informativeTexts << box->informativeText();
            titles << box->windowTitle();
            QTest::mouseClick(box->btnOk(), Qt::LeftButton);
        }
        // Dropping hidden boxes lets the same object count as new when it is shown again later.
        m_closing.removeIf([](const QPointer<FramelessMessageBox> &b) {
            return b.isNull() || !b->isVisible();
        });
    }

    QTimer m_timer;
    QList<QPointer<FramelessMessageBox>> m_closing;
};
