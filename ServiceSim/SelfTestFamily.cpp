// The self tests: a list numbered by position, a test run as a phase (the
// measuring state by default, so the program shows the test's progress),
// and each test's result, 0 while it runs and the test's outcome after.

#include "CommandFamily.h"
#include "FaultInjector.h"
#include "SimSettings.h"
#include "SimState.h"

namespace {

const int32_t kGetSelfTestList = 0x60000100;
const int32_t kTriggerSelfTest = 0x60000101;
const int32_t kGetSelfTestResult = 0x60000102;
const int32_t kRunSelfTest = 0x400a0300;

const char* const kTestDuration = "selftest.duration_ms";
const char* const kTestState = "selftest.state";
// The test's own approximate duration.
const qint64 kOwnDuration = -1;

// Outcome of a finished test that no control line changed.
const int32_t kDefaultOutcome = 1;

// Outcome and result are kept apart so that a scripted outcome shows only once a run has ended.
// restoreList() fills this struct by position, so a field moved or inserted here must be matched
// there.
struct SimSelfTest {
    QString description;
    uint32_t location = 0;
    uint32_t approxDuration = 0;
    int32_t outcome = kDefaultOutcome; // what the next run ends with
    int32_t result = 0;                // what the service answers now
};

// The test number in commands and control lines is the zero-based position in m_tests. Both paths
// work on that one list, so a control line changes what the client is told next.
class SelfTestFamily : public CommandFamily
{
public:
    SelfTestFamily() { restoreList(); }

    QString name() const override { return QStringLiteral("self tests"); }
    QVector<int32_t> codes() const override
    {
        return {kGetSelfTestList, kTriggerSelfTest, kGetSelfTestResult, kRunSelfTest};
    }

    void declareSettings(SimSettings& settings) override
    {
        settings.declare(QLatin1String(kTestDuration), kOwnDuration,
                         QStringLiteral("length of one self test (-1: the test's approximate duration)"));
        settings.declare(QLatin1String(kTestState), STATE_MEASURING,
                         QStringLiteral("system state while a self test runs (a SYSTEM_STATE_T number)"));
    }

    // An error is thrown as a status; the server catches it and answers with that status alone.
    void handle(int32_t code, CmdData& request, CmdData& reply, SimContext& context) override
    {
        switch (code) {
        case kGetSelfTestList:
            // The count goes first, then three fields per test in this order. The number itself is
            // not sent: the client gets it from the position.
            reply.append_si32(m_tests.size());
            for (const SimSelfTest& t : m_tests) {
                reply.appendString(t.description);
                reply.append_ui32(t.location);
                reply.append_ui32(t.approxDuration);
            }
            break;
        case kTriggerSelfTest: {
            const int num = testNumber(request);
            qint64 duration = context.settings.value(QLatin1String(kTestDuration));
            // Any negative setting, not just -1, selects the test's own time: test 1 of the
            // default list then runs 4000 ms, while a setting of 250 makes every test take 250 ms.
            if (duration < 0)
                duration = qint64(m_tests.at(num).approxDuration);
            qint64 phase = context.settings.value(QLatin1String(kTestState));
            // The setting is a free number, so it is checked before the cast to SYSTEM_STATE_T; a
            // value out of range, or STATE_INIT, becomes STATE_BUSY.
            if (phase < 0 || phase >= NUM_OF_SYSTEM_STATES || phase == STATE_INIT)
                phase = STATE_BUSY;
            // The lambda copies num because it runs after this call has returned. A refused start
            // throws before the result is zeroed, so the former result stays readable.
            if (!context.state.startOperation(SYSTEM_STATE_T(phase), duration, [this, num] { finish(num); }))
                throw STATUS_BAD_CMD_ARG;
            m_tests[num].result = 0;
            break;
        }
        case kGetSelfTestResult:
            // A test that was never run answers 0 as well, because result starts at 0.
            reply.append_si32(m_tests.at(testNumber(request)).result);
            break;
        // Acknowledged with an empty reply; no argument is read and no test is started.
        case kRunSelfTest:
            break;
        default:
            throw STATUS_BAD_CMD;
        }
    }

    // True means the verb was dealt with here, even if the answer is an ERR line; false leaves the
    // answer untouched. The word list must not be empty, since its first word is read unchecked.
    bool control(const QStringList& words, QString& answer, SimContext& context) override
    {
        Q_UNUSED(context)
        const QString& verb = words.first();
        qint64 a = 0;
        qint64 b = 0;
        if (verb == QLatin1String("selftest-outcome")) {
            // selftest-outcome NUM VALUE: what test NUM's next runs end with
            if (words.size() != 3 || !parseSimNumber(words.at(1), a) || !parseSimNumber(words.at(2), b) || a < 0
                || a >= m_tests.size()) {
                answer = QStringLiteral("ERR usage: selftest-outcome NUM VALUE");
                return true;
            }
            // The current result stays as it is. finish() reads the outcome when a run ends, so a
            // test already running picks up the new value too.
            m_tests[int(a)].outcome = int32_t(b);
            answer = QStringLiteral("OK");
            return true;
        }
        if (verb == QLatin1String("selftest-clear")) {
            // A run in progress is not stopped; finish() checks its number against the list. While
            // the list is empty, testNumber() refuses every number.
            m_tests.clear();
            answer = QStringLiteral("OK");
            return true;
        }
        if (verb == QLatin1String("selftest-add")) {
            // selftest-add LOCATION DURATION DESCRIPTION...
            if (words.size() < 4 || !parseSimNumber(words.at(1), a) || !parseSimNumber(words.at(2), b)) {
                answer = QStringLiteral("ERR usage: selftest-add LOCATION DURATION DESCRIPTION");
                return true;
            }
            SimSelfTest t;
            t.location = uint32_t(a);
            t.approxDuration = uint32_t(b);
            t.description = words.mid(3).join(QLatin1Char(' '));
            m_tests.append(t);
            // The answer carries the new test's number: added to the default list, whose last
            // number is 6, a test gets "OK 7".
            answer = QStringLiteral("OK ") + QString::number(m_tests.size() - 1);
            return true;
        }
        return false;
    }

    // The instrument's tests, each with its default outcome.
    void factoryReset(SimContext& context) override
    {
        Q_UNUSED(context)
        restoreList();
    }

private:
    // Clears first, so a reset drops added tests and scripted outcomes instead of appending to
    // them. The order of the lines sets the numbers: WHITE TRANSFER is 1.
    void restoreList()
    {
        m_tests.clear();
        // Approximate durations in milliseconds, as the instrument announces them.
        m_tests.append({QStringLiteral("TEMPERATURE TESTS"), SELF_TEST_WHITE_TILE, 800, kDefaultOutcome, 0});
        m_tests.append({QStringLiteral("WHITE TRANSFER"), SELF_TEST_WHITE_TILE, 4000, kDefaultOutcome, 0});
        m_tests.append({QStringLiteral("REFERENCE CHECK ON WHITE"), SELF_TEST_WHITE_TILE, 3000, kDefaultOutcome, 0});
        m_tests.append({QStringLiteral("REPEATABILITY TESTS"), SELF_TEST_WHITE_TILE, 6000, kDefaultOutcome, 0});
        m_tests.append({QStringLiteral("EFFECT TILE TEST"), SELF_TEST_EFFECT_TILE, 3000, kDefaultOutcome, 0});
        m_tests.append({QStringLiteral("PRESSURE SENSOR TEST"), SELF_TEST_DEVICE_LIFTED, 1500, kDefaultOutcome, 0});
        m_tests.append({QStringLiteral("CHECK ERROR LOGS"), SELF_TEST_DEVICE_LIFTED, 500, kDefaultOutcome, 0});
    }

    // Reads the next argument and returns a valid index or throws. The comparison is unsigned, so
    // a client sending -1 is refused as 0xFFFFFFFF.
    int testNumber(CmdData& request) const
    {
        const uint32_t num = request.nextArg_ui32();
        if (num >= uint32_t(m_tests.size()))
            throw STATUS_BAD_CMD_ARG;
        return int(num);
    }

    void finish(int num)
    {
        // The list may have been changed through the control port meanwhile.
        if (num < m_tests.size())
            m_tests[num].result = m_tests.at(num).outcome;
    }

    QVector<SimSelfTest> m_tests;
};

} // namespace

SIM_REGISTER_FAMILY(SelfTestFamily)
