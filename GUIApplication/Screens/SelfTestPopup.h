#ifndef SELFTESTPOPUP_H
#define SELFTESTPOPUP_H

#include "Instrument.h"
#include "MeasuringPopup.h"

// Covers the self-test run screen while a long test runs: the test's name
// and the ring with the service's progress. It never closes itself; the
// run screen closes it.
class SelfTestPopup : public MeasuringPopup
{
    Q_OBJECT
public:
    SelfTestPopup(const QString& name, SELF_TEST_TYPE type, QWidget* parent);

    void setState(MEASURING_POPUP_STATE_T state) override;
    QString testName() const { return m_testName; }

private:
    QString m_testName;
    SELF_TEST_TYPE m_testType;
};

#endif
