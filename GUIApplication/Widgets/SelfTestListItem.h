#ifndef SELFTESTLISTITEM_H
#define SELFTESTLISTITEM_H

#include "KLabel.h"

namespace Ui {
class SelfTestListItem;
}

// The display name of one of the service's self-test names, translated;
// unknown names come back unchanged.
QString mapTestName(const QString& testName);

// One row of the self-test results: the test's display name and its result.
class SelfTestListItem : public KLabel
{
    Q_OBJECT
public:
    SelfTestListItem(const QString& testName, unsigned int result, QWidget* parent);
    ~SelfTestListItem() override;

    void setResult(unsigned int result);
    // The service's own name, by which results find their row.
    QString getTestName() const { return m_testName; }
    QString resultText() const;
    QString displayName() const;

private:
    Ui::SelfTestListItem* ui;
    QString m_testName;
};

#endif
