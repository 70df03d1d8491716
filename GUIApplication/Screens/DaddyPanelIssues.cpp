// The screen base's popups for the issue codes of MeasurementIssue(int).

#include "DaddyPanel.h"

#include "DataManager.h"
#include "Instrument.h"
#include "Job.h"
#include "ScreenMaster.h"

#include <QHash>
#include <QMetaObject>

namespace {
// Picks which of the base screen's three playSound calls goes with a row; onMeasurementIssue plays
// it before it carries out the row's action.
enum IssueSound { ErrorUser, MeasurementFailed, CalculationFinished };
// What follows the sound: a notice under one of two popup names, the tag popup, a change of
// screen, or nothing at all.
enum IssueAction { NoPopup, ErrorPopupAction, NotificationPopupAction, TagInvalidPopup, OpenCalibration };

// One issue's complete reaction. The two texts are untranslated source strings and may be null
// only where the action shows neither, as for TagInvalidPopup, OpenCalibration and NoPopup.
struct IssueRow {
    IssueSound sound;
    IssueAction action;
    const char* header;
    const char* message;
};

// Marked for translation here but translated only by tr() when shown, so the table can be built
// once and still follow the current language. The context must stay "DaddyPanel", the class whose
// tr() looks the text up.
const char* const kNoEntries = QT_TRANSLATE_NOOP("DaddyPanel", "No database entries");
const char* const kMoved = QT_TRANSLATE_NOOP("DaddyPanel", "The instrument was moved during a measurement");

// Maps an issue code to its reaction. The hash is built on the first call and then shared by every
// screen, so the reference and the iterators into it stay valid and must be treated as read-only.
const QHash<int, IssueRow>& issueTable()
{
    static const QHash<int, IssueRow> table = [] {
        QHash<int, IssueRow> t;
        // Rows that open an ErrorPopup; the sound stays a parameter because a failed measurement
        // sounds different from a user error. Inserting a code twice would silently replace the
        // earlier row, so each code may appear once.
        auto error = [&t](int code, IssueSound sound, const char* header, const char* message) {
            t.insert(code, {sound, ErrorPopupAction, header, message});
        };
        // Rows that open a NotificationPopup; the sound is fixed to the user error one, even for
        // plain warnings such as 2034.
        auto notice = [&t](int code, const char* header, const char* message) {
            t.insert(code, {ErrorUser, NotificationPopupAction, header, message});
        };
        // These locals end with the lambda, but the rows copy the pointers, and string literals
        // live as long as the program.
        const char* const E = QT_TRANSLATE_NOOP("DaddyPanel", "Error");
        const char* const W = QT_TRANSLATE_NOOP("DaddyPanel", "Warning");
        t.insert(-92934, {ErrorUser, TagInvalidPopup, nullptr, nullptr});
        notice(-2, W, QT_TRANSLATE_NOOP("DaddyPanel", "Reference Check Failed"));
        // Sound only: onMeasurementIssue plays the finished sound and returns null, so a caller
        // gets no popup to wait for.
        t.insert(-1, {CalculationFinished, NoPopup, nullptr, nullptr});
        error(9, ErrorUser, QT_TRANSLATE_NOOP("DaddyPanel", "Instrument Is Full"),
              QT_TRANSLATE_NOOP("DaddyPanel", "There is not enough memory to complete the requested Job. Please "
                                              "remove existing jobs to free up memory."));
        error(10, ErrorUser, E, kNoEntries);
        error(11, ErrorUser, E, kNoEntries);
        error(13, MeasurementFailed, QT_TRANSLATE_NOOP("DaddyPanel", "Measurement Cancelled"), kMoved);
        // No text here, because the reaction is to go to the calibration wizard instead of opening
        // a popup.
        t.insert(15, {ErrorUser, OpenCalibration, nullptr, nullptr});
        error(1000, ErrorUser, E, kNoEntries);
        error(1001, ErrorUser, E, kNoEntries);
        error(1065, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Index invalid"));
        error(1066, ErrorUser, E, kNoEntries);
        error(2001, MeasurementFailed, QT_TRANSLATE_NOOP("DaddyPanel", "Calibration Error"),
              QT_TRANSLATE_NOOP("DaddyPanel", "Instrument not on white tile, or internal white dirty"));
        error(2005, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Calibration data not valid"));
        error(2006, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Calibration data not valid"));
        error(2012, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Not calibrated"));
        error(2013, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Not calibrated"));
        error(2014, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Not calibrated"));
        error(2028, ErrorUser, E,
              QT_TRANSLATE_NOOP("DaddyPanel", "External white tile too dirty or incorrect white tile"));
        error(2032, MeasurementFailed, QT_TRANSLATE_NOOP("DaddyPanel", "Measurement Cancelled"), kMoved);
        error(2033, MeasurementFailed, QT_TRANSLATE_NOOP("DaddyPanel", "Measurement Aborted"),
              QT_TRANSLATE_NOOP("DaddyPanel", "The measurement has been aborted by the user"));
        notice(2034, W, QT_TRANSLATE_NOOP("DaddyPanel", "Battery is low. Charge the battery"));
        notice(2035, W, QT_TRANSLATE_NOOP("DaddyPanel", "Battery is empty. Instrument will shut down"));
        error(2036, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Error in shutter motor"));
        error(2037, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "No stored reference measurement"));
        error(2042, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Spectral integration time on white too long"));
        error(2043, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Wavelength shift above absolute limit of 5 nm"));
        notice(2047, W, QT_TRANSLATE_NOOP("DaddyPanel", "Low Storage"));
        error(2100, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Problem occurred changing Wi-Fi modes"));
        error(2101, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Problem occurred scanning for Wi-Fi"));
        error(2102, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Sample temperature too high (IR Sensor)"));
        error(2103, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Sample temperature too low (IR Sensor)"));
        error(2118, ErrorUser, W, QT_TRANSLATE_NOOP("DaddyPanel", "Battery level is too low for update"));
        error(2119, ErrorUser, W, QT_TRANSLATE_NOOP("DaddyPanel", "Date and time not set"));
        error(3234, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Problem during initialization. Please reboot the device"));
        error(3235, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Hardware communication error. Please reboot the device"));
        error(3236, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Error during measurement"));
        error(3237, ErrorUser, E, QT_TRANSLATE_NOOP("DaddyPanel", "Different best matches for checkpoints"));
        return t;
    }();
    return table;
}

// The service's answer "busy" to a trigger.
const int kIssueServiceBusy = 19;

// What went wrong, for the status codes that refuse a trigger or an
// operation and that the table does not show: a screen waiting for the
// issue's popup to close must not wait for ever. Null for any other code.
const char* refusalMessage(int issue)
{
    // Negative issues are the table's business (-1, -2 and -92934); any other negative code has no
    // text and is not cast to STATUS_T.
    if (issue < 0)
        return nullptr;
    // Reached only for codes without a table row, since onMeasurementIssue looks there first. A
    // code given a row later would therefore no longer use its text here.
    switch (STATUS_T(issue)) {
    case STATUS_BAD_CMD_ARG:
        return QT_TRANSLATE_NOOP("DaddyPanel", "The instrument refused the request");
    // A plain int constant among the enumerators: 19 must stay different from the value of every
    // other label, or the switch does not compile.
    case kIssueServiceBusy:
        return QT_TRANSLATE_NOOP("DaddyPanel", "The instrument is busy. Please try again");
    case STATUS_TCP_COULD_NOT_CONNECT:
    case STATUS_TCP_TIMEOUT:
    case STATUS_TCP_WRITE_ERROR:
    case STATUS_TCP_READ_ERROR:
    case STATUS_TCP_NOT_CONNECTED:
    case STATUS_DATA_TOO_SMALL:
    case STATUS_DATA_TOO_BIG:
    case STATUS_DATA_INVALID_LENGTH:
        return QT_TRANSLATE_NOOP("DaddyPanel", "Communication with the instrument failed");
    case STATUS_PARAM_BAD_NAME:
    case STATUS_PARAM_BAD_RANGE:
        return QT_TRANSLATE_NOOP("DaddyPanel", "The instrument refused a setting");
    case STATUS_HW_CAMERA_FAILURE:
        return QT_TRANSLATE_NOOP("DaddyPanel", "Camera failure");
    case STATUS_WIFI_BUSY:
        return QT_TRANSLATE_NOOP("DaddyPanel", "Wi-Fi is busy. Please try again");
    case STATUS_BATTERY_LOW_ERROR:
        return QT_TRANSLATE_NOOP("DaddyPanel", "Battery is too low. Charge the battery");
    case STATUS_CAL_BAD_TEMPERATURE:
    case STATUS_CAL_FAILED:
    case STATUS_CAL_PLAQUE_INVALID:
    case STATUS_CAL_PLAQUE_WRONG:
    case STATUS_CAL_PLAQUE_DIRTY:
    case STATUS_CAL_EXPIRED:
    case STATUS_CAL_REQUIRED:
    case STATUS_CAL_MOVED_DURING_CAL:
        return QT_TRANSLATE_NOOP("DaddyPanel", "Calibration not valid. Please calibrate the instrument");
    case STATUS_JOB_DOES_NOT_EXIST:
        return QT_TRANSLATE_NOOP("DaddyPanel", "The job does not exist");
    case STATUS_TOO_MANY_JOBS:
        return QT_TRANSLATE_NOOP("DaddyPanel", "Too many jobs. Please remove existing jobs");
    // Where two names share a value only one can be a label, so the message has to cover both
    // meanings.
    case STATUS_SAMPLE_DOES_NOT_EXIST: // also STATUS_TOO_MANY_SAMPLES
        return QT_TRANSLATE_NOOP("DaddyPanel", "The sample does not exist, or the job takes no more samples");
    case STATUS_SAMPLE_INVALID_ANGLE:
        return QT_TRANSLATE_NOOP("DaddyPanel", "This instrument does not measure that angle");
    case STATUS_IMAGE_DOES_NOT_EXIST:
        return QT_TRANSLATE_NOOP("DaddyPanel", "The image does not exist");
    // Null tells onMeasurementIssue to stay silent: no sound, no popup.
    default:
        return nullptr;
    }
}
} // namespace

// Turns an issue code into sound and reaction, first by the table, then by refusalMessage. Code
// 13, for example, plays the measurement failed sound and opens an ErrorPopup headed "Measurement
// Cancelled". Null comes back for an inactive screen, an unknown code, a sound-only row and the
// jump to calibration, so callers must not count on a popup.
PopupPanel* DaddyPanel::onMeasurementIssue(int issue)
{
    // Checked before anything else, so that an inactive screen neither plays a sound nor opens a
    // popup for the issue.
    if (!GetActiveStatus())
        return nullptr;
    const auto it = issueTable().constFind(issue);
    if (it == issueTable().constEnd()) {
        const char* refusal = refusalMessage(issue);
        if (!refusal)
            return nullptr;
        // Refusals have no row to name a sound, so all of them use the user error one.
        playSoundErrorUser();
        // What the operator must read although the screen may go before the
        // OK (the job's re-read closes it, the service sends it home, the
        // lock covers it): kept by the screen manager, which moves it on, as
        // every notice below.
        if (issue == int(STATUS_JOB_DOES_NOT_EXIST))
            return sayToOperator(tr("Error"), tr(refusal), QString());
        return sayToOperator(tr("Error"), tr(refusal), QStringLiteral("ErrorPopup"));
    }
    // The reference points into the static table, so it outlives the calls below, whatever they do
    // to this screen.
    const IssueRow& row = it.value();
    switch (row.sound) {
    case ErrorUser:
        playSoundErrorUser();
        break;
    case MeasurementFailed:
        playSoundMeasurementFailed();
        break;
    case CalculationFinished:
        playSoundCalculationFinished();
        break;
    }
    switch (row.action) {
    case ErrorPopupAction:
        // The row's strings are translated at this point; error and notice rows always carry both,
        // so neither pointer is null here.
        return sayToOperator(tr(row.header), tr(row.message), QStringLiteral("ErrorPopup"));
    case NotificationPopupAction:
        return sayToOperator(tr(row.header), tr(row.message), QStringLiteral("NotificationPopup"));
    case TagInvalidPopup:
        return onShowTagInvalidPopup();
    case OpenCalibration:
        // The screen change replaces the popup, hence the null result although the issue was
        // handled.
        onGotoScreen(CAL_WIZARD_SCREEN_ID);
        return nullptr;
    case NoPopup:
        break;
    }
    return nullptr;
}

// Looks up a job that the caller is about to use and tells the operator when it is gone. An empty
// result means the caller must stop; a missing index is treated just like an index that no longer
// has a job.
std::optional<Job> DaddyPanel::listedJobOrSay(std::optional<int> jobDBIndex)
{
    std::optional<Job> listed;
    if (jobDBIndex)
        listed = DataManager::instance()->getJobOfDBIndex(*jobDBIndex);
    if (listed)
        return listed;
    // Goes through the common issue path, which finds no table row and takes the text from
    // refusalMessage. The result is null when this screen is inactive; the caller still gets the
    // empty job.
    PopupPanel* notice = onMeasurementIssue(int(STATUS_JOB_DOES_NOT_EXIST));
    // Kept by the screen manager: its OK is told to whoever listens.
    ScreenMaster* master = screenManager();
    if (notice && master) {
        // Remembered so that isRefreshHeld can see the notice is open and onNoticeGone can tell it
        // from other notices; the entry is removed there.
        m_jobGoneNotices.append(notice);
        // This runs for every missing job, and the unique connection keeps it at one link to the
        // manager however many notices are opened.
        connect(master, &ScreenMaster::noticeGone, this, &DaddyPanel::onNoticeGone, Qt::UniqueConnection);
    }
    return listed;
}

// True while a screen that asked to wait, by m_refreshWaitsForJobGoneNotice, still has a job-gone
// notice open. Without that flag open notices hold nothing back.
bool DaddyPanel::isRefreshHeld() const
{
    if (!m_refreshWaitsForJobGoneNotice)
        return false;
    return !m_jobGoneNotices.isEmpty();
}

// Ends the hold set up in listedJobOrSay. The notice leaves the list before the other conditions
// are looked at, so one that closes unanswered also stops holding the refresh, but does not start
// one itself.
void DaddyPanel::onNoticeGone(PopupPanel* notice, bool answered)
{
    // By identity: one closed unread is on its way to deletion.
    const bool ours = m_jobGoneNotices.removeAll(notice) > 0;
    // The manager's signal can concern notices this screen never opened; only an answered one of
    // its own, on a screen that waits for it, leads to a refresh.
    if (!ours || !answered || !m_refreshWaitsForJobGoneNotice)
        return;
    // From the event loop, not inside the notice's own signal: the refresh
    // may close the screen and wait for its transition.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Asked when the queued call runs, because a close may have been requested since it
            // was posted. If the screen is destroyed first, Qt drops the call, as this is its
            // context object.
            if (!isCloseRequested())
                onUpdateScreen();
        },
        Qt::QueuedConnection);
}
