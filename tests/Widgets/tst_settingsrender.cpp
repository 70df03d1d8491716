// The two option pages and every settings row kind drawn with their images.
// Each render must differ from the others (a missing image or form shows up
// as a repeat). With VELMARIN_SCREENSHOT_DIR set they are also written there
// as PNG files, for the documentation; tools/render_settings_screens.sh
// does that under Xvfb.

#include "FlickList.h"
#include "ScreenMaster.h"
#include "SettingsListSelectionCheckableItem.h"
#include "SettingsListSelectionCompressedSliderItem.h"
#include "SettingsListSelectionHeader.h"
#include "SettingsListSelectionItem.h"
#include "SettingsListSelectionPowerInfo.h"
#include "SettingsListSelectionProgressItem.h"
#include "SettingsListSelectionSliderItem.h"
#include "SettingsListSelectionSubMenuItem.h"
#include "SettingsListSelectionToggleItem.h"
#include "SettingsMeasurementPage.h"
#include "SettingsPowerOptionsPage.h"
#include "StringTables.h"
#include "TestSupport.h"
#include "UserParams.h"

#include <QDir>
#include <QImage>

#include <memory>

// Grabs each page and row as an image and compares it with the ones grabbed before, so the test
// needs no stored reference pictures. Qt Test calls initTestCase first, which fills the shared
// UserParams; optionPages and rowKinds then follow in the order declared. Both go through keepPage
// or keepRow, which see to the widget's lifetime, into keep, which shows, grabs, compares and
// stores. The stored images outlive a test slot, so rows are compared with the pages too.
class tst_SettingsRender : public QObject
{
    Q_OBJECT

private:
    // Keyed by render name, which is also the PNG's base name. Names must be unique: a second
    // insert under the same name would replace the first image.
    QHash<QString, QImage> m_renders;

    // A failed check returns from keep, not from its caller, so the remaining renders still run
    // although the test counts as failed. An image that fails is not stored and takes no part in
    // later comparisons.
    void keep(const QString& name, QWidget* widget)
    {
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget));
        // Runs the events still queued after exposure, so the grab shows the settled widget.
        QCoreApplication::processEvents();
        const QImage image = widget->grab().toImage();
        QVERIFY(!image.isNull());
        // Images of different size are unequal at once, so this comparison matters most between
        // renders of the same size, such as the pages.
        for (auto it = m_renders.cbegin(); it != m_renders.cend(); ++it)
            QVERIFY2(it.value() != image, qPrintable(name + QStringLiteral(" looks like ") + it.key()));
        m_renders.insert(name, image);
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            // Also makes missing parent directories and accepts one that exists. If it fails, the
            // save below fails and reports it.
            QDir().mkpath(dir);
            QVERIFY(image.save(dir + QStringLiteral("/") + name + QStringLiteral(".png")));
        }
    }

    // A page as the settings screen shows it: 320 x 480, its shadow strip beyond the edge.
    template <typename Page>
    void keepPage(const QString& name, const std::function<void(Page*)>& prepare = {})
    {
        // The screen owns the page and deletes it on return. The page is made before the screen is
        // shown, so it becomes visible together with it.
        QWidget screen;
        screen.setFixedSize(320, 480);
        auto* page = new Page(&screen);
        // Calling an empty std::function throws, hence the test for callers that pass no prepare
        // step.
        if (prepare)
            prepare(page);
        keep(name, &screen);
    }

    // Takes ownership of the row: it is deleted on return, so callers must finish their setters
    // first and not touch the pointer afterwards.
    template <typename Row>
    void keepRow(const QString& name, Row* row)
    {
        std::unique_ptr<Row> owned(row);
        keep(name, row);
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        TestSupport::makeTemporaryDeviceRoot();
        registerWidgetQueuedMetaTypes();
        StringTables::instance()->Init();
        UserParams* params = UserParams::instance();
        params->setAutoMeasureSwitchAvailable(true);
        params->setAutoMeasure(true);
        params->setAutoMeasureTimeout(2.0f);
        params->setDisplayLABCH(true);
        params->setOverridePressureSensors(false);
        params->setDisplayLABCH_MenuItem(true);
        params->setDisplayOverridePressureSensorMenuItem(true);
        params->setDisplayMeasurementModeSelectionMenuItem(true);
        // Times are in seconds: 60 is one minute, 1800 is thirty.
        params->setPowerDisplayOffTime(60);
        params->setPowerStandbyTime(1800);
        params->setPowerOffTime(0);
    }

    void optionPages()
    {
        JOB_AVERAGING_INFO_T info;
        info.mode = JOB_AVG_MODE_SIMPLE_5;
        info.smcGoodMeasurements = 3;
        info.smcMaxMeasurements = 5;
        info.averageNumber = 5;
        // Set before the page is built, since each keepPage call makes a new page and nothing
        // refreshes it later.
        UserParams::instance()->setJobDefaultAvgInfo(info);
        keepPage<SettingsMeasurementPage>(QStringLiteral("settings-measurement-page"));

        // SMC chosen: its two counts at the end of the list.
        info.mode = JOB_AVG_MODE_SMC;
        info.smcGoodMeasurements = 4;
        info.smcMaxMeasurements = 8;
        UserParams::instance()->setJobDefaultAvgInfo(info);
        // The page type has to be named because it can't be deduced from a lambda. The scroll
        // happens before the grab, so the picture shows the end of the list.
        keepPage<SettingsMeasurementPage>(QStringLiteral("settings-measurement-page-smc"),
                                          [](SettingsMeasurementPage* page) { page->getSettingsList()->scrollToBottom(); });

        keepPage<SettingsPowerOptionsPage>(QStringLiteral("settings-power-options-page"));
    }

    void rowKinds()
    {
        auto* item = new SettingsListSelectionItem;
        item->setBtnSettingText(QStringLiteral("Language"));
        item->setBtnStatusText(QStringLiteral("English"));
        keepRow(QStringLiteral("settings-row-item"), item);

        keepRow(QStringLiteral("settings-row-submenu"), new SettingsListSelectionSubMenuItem(QStringLiteral("Legal Information")));
        keepRow(QStringLiteral("settings-row-toggle-on"),
                new SettingsListSelectionToggleItem(QStringLiteral("Display LABCH: On"), true));
        keepRow(QStringLiteral("settings-row-toggle-off"),
                new SettingsListSelectionToggleItem(QStringLiteral("Display LABCH: Off"), false));
        keepRow(QStringLiteral("settings-row-checkable"),
                new SettingsListSelectionCheckableItem(2, QStringLiteral("Averaging 5"), true));
        keepRow(QStringLiteral("settings-row-header"), new SettingsListSelectionHeader(QStringLiteral("Auto Measurements: Off")));

        auto* tall = new SettingsListSelectionSliderItem;
        tall->setSummaryText(QStringLiteral("Beeper Volume"));
        tall->setMinValue(1);
        tall->setMaxValue(10);
        tall->setValue(7);
        keepRow(QStringLiteral("settings-row-slider"), tall);

        auto* compact = new SettingsListSelectionCompressedSliderItem;
        compact->allowNever(true);
        compact->setMinValue(1);
        compact->setMaxValue(120);
        compact->setSummaryText(QStringLiteral("Minutes until standby mode:"));
        // Below the maximum of 120, so the row shows a number even though "Never" is allowed.
        compact->setValue(30);
        keepRow(QStringLiteral("settings-row-compressed-slider"), compact);

        auto* never = new SettingsListSelectionCompressedSliderItem;
        never->allowNever(true);
        never->setMinValue(1);
        never->setMaxValue(120);
        never->setSummaryText(QStringLiteral("Minutes until power off:"));
        // Equal to the maximum while "Never" is allowed, which is how the row is told to show
        // "Never" instead of 120.
        never->setValue(120);
        keepRow(QStringLiteral("settings-row-compressed-slider-never"), never);

        auto* progress = new SettingsListSelectionProgressItem;
        progress->setSummaryText(QStringLiteral("Samples"));
        progress->setMinValue(0);
        progress->setMaxValue(1000);
        // 370 of 1000, a bar 37 percent full.
        progress->setValue(370);
        keepRow(QStringLiteral("settings-row-progress"), progress);

        // Takes its times from the UserParams set in initTestCase. Stages add up, so standby reads
        // 60 + 1800 = 1860 seconds, or 31 minutes.
        keepRow(QStringLiteral("settings-row-power-info"), new SettingsListSelectionPowerInfo);
    }
};

// Offscreen unless the caller chose a platform (Xvfb for the documentation).
int main(int argc, char* argv[])
{
    // The application must exist before the first widget and outlive the last. Declared ahead of
    // the test object, it is destroyed after it.
    const auto app = TestSupport::makeApplicationKeepingPlatform(argc, argv);
    tst_SettingsRender tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_settingsrender.moc"
