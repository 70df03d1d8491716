#ifndef WEBSYNCWIDGET_H
#define WEBSYNCWIDGET_H

#include <QWidget>

class KLabel;
class QStackedLayout;

// A job's upload indicator: pending image, percentage, completed image. Its
// owner hears the upload reports and hands each one on (onWebSync): an
// indicator of its own connected to the workers' threads would be connected
// and dropped with every row made and deleted.
class WebSyncWidget : public QWidget
{
    Q_OBJECT
public:
    explicit WebSyncWidget(QWidget* parent = nullptr);

    void setJobName(const QString& jobName);
    QString jobName() const { return m_JobName; }
    void setCompleted(bool done);
    KLabel* label() const { return m_pCompletedLabel; }

public slots:
    // An upload report of any job; only its own job's changes what it shows.
    void onWebSync(const QString& jobName, bool completed, int percentComplete);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showImage(const QString& image);

    QStackedLayout* m_pScreenStack;
    KLabel* m_pCompletedLabel;
    QString m_JobName;
};

#endif
