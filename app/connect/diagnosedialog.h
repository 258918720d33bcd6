#pragma once

#include "model/doctorstep.h"
#include "model/doctortarget.h"
#include "model/doctorverdict.h"
#include "velura/framelessdialog.h"

#include <memory>

class ConnectionDoctor;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;
class QTreeWidget;

// Runs the connection doctor for the Connect page's settings on a worker thread and shows
// each step with its evidence as it finishes, then the verdict. When the doctor found
// settings that work, "Apply these settings" hands them back to the page.
class DiagnoseDialog : public FramelessDialog
{
    Q_OBJECT

public:
    explicit DiagnoseDialog(const DoctorTarget &target, QWidget *parent = nullptr);
    ~DiagnoseDialog() override;

    // Before the run starts (it starts once the dialog is shown).
    void setIdRange(int first, int last);
    bool isRunning() const;
    bool hasVerdict() const { return m_done; }
    const DoctorVerdict &verdict() const { return m_verdict; }

signals:
    void applyRequested(const DoctorTarget &settings);

public slots:
    void start();
    void stop();
    void retranslateUi();

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void reject() override;

private:
    void addStep(const DoctorStep &step);
    void showProgress(int done, int total, const QString &what);
    void showVerdict(const DoctorVerdict &verdict);
    static QString statusText(DoctorStep::Status status);

    DoctorTarget m_target;
    std::unique_ptr<ConnectionDoctor> m_doctor;
    QThread *m_worker = nullptr;
    bool m_started = false;
    bool m_done = false;
    DoctorVerdict m_verdict;

    QLabel *m_title = nullptr;
    QTreeWidget *m_steps = nullptr;
    QLabel *m_progressText = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_verdictTitle = nullptr;
    QLabel *m_verdictText = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_stop = nullptr;
    QPushButton *m_close = nullptr;
};
