/*
 * Forwards self-test and calibration requests to their commands through sysApiCall, so the caller
 * learns only success or failure; the status code itself is dropped, and false promises nothing
 * about the output argument.
 */
#include "SystemAPI.h"

#include "CalibrationOutCommands.h"
#include "SystemOutSelfTestPowerCommands.h"

bool SysAPI_GetAllTests(QVector<TEST>& tests)
{
    return sysApiCall([&] { return CmdOut_GetSelfTestList(tests); });
}

bool SysAPI_TriggerSelfTest(unsigned int testNum)
{
    return sysApiCall([&] { return CmdOut_TriggerSelfTest(testNum); });
}

bool SysAPI_GetSelfTestResult(unsigned int testNum, unsigned int& result)
{
    return sysApiCall([&] { return CmdOut_GetSelfTestResult(testNum, result); });
}

bool SysAPI_GetCalibrationState(CALIBRATION_STATE_T& state)
{
    return sysApiCall([&] { return CmdOut_GetCalibrationState(state); });
}
