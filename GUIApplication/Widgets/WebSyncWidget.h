#ifndef WEBSYNCWIDGET_H
#define WEBSYNCWIDGET_H

#include <QWidget>

class KLabel;
class QStackedLayout;

// A job's upload indicator: pending image, percentage, completed image.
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
