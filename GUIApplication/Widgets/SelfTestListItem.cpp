/*
 * Shows a self-test's name and its result in one row. The constructor puts the name through
 * mapTestName and then calls setResult, which can be called again for a new result; it sets the
 * result text and colours both labels. The service's name is kept beside the displayed one, since
 * the displayed one may be translated and ends in a colon.
 */
#include "SelfTestListItem.h"

#include "Logging.h"

#include "ui_SelfTestListItem.h"

#include <QApplication>
#include <QStyle>

QString mapTestName(const QString& testName)
{
    // Keys must be in capitals, as the name is upper-cased before the comparison. The display
    // texts are only marked for translation here and translated at each call, so the table holds
    // no language.
    static const struct {
        const char* service;
        const char* display;
    } names[] = {
        {"TEMPERATURE TESTS", QT_TRANSLATE_NOOP("QApplication", "Temperature tests")},
        {"REFERENCE CHECK ON WHITE", QT_TRANSLATE_NOOP("QApplication", "Reference check on white")},
        {"REPEATABILITY TESTS", QT_TRANSLATE_NOOP("QApplication", "Repeatability tests")},
        {"EFFECT TILE TEST", QT_TRANSLATE_NOOP("QApplication", "Effect tile test")},
        {"PRESSURE SENSOR TEST", QT_TRANSLATE_NOOP("QApplication", "Pressure sensor test")},
        {"CHECK ERROR LOGS", QT_TRANSLATE_NOOP("QApplication", "Check error logs")},
        {"WHITE TRANSFER", QT_TRANSLATE_NOOP("QApplication", "White Calibration")},
    };
    const QString upper = testName.toUpper();
    for (const auto& name : names) {
        if (upper == QLatin1String(name.service))
            return QApplication::translate("QApplication", name.display);
    }
    qCDebug(lcUi).noquote() << QStringLiteral("Test Name not translated: ") + testName;
    return testName;
}

SelfTestListItem::SelfTestListItem(const QString& testName, unsigned int result, QWidget* parent)
    : KLabel(parent)
    , ui(new Ui::SelfTestListItem)
    , m_testName(testName)
{
    ui->setupUi(this);
    ui->labelTestName->setText(mapTestName(testName) + QLatin1Char(':'));
    ui->labelTestName->setAutoSize(true);
    ui->labelTestResult->setAutoSize(true);
    setResult(result);
}

SelfTestListItem::~SelfTestListItem()
{
    delete ui;
}

void SelfTestListItem::setResult(unsigned int result)
{
    QString text;
    QString style;
    switch (result) {
    case 0:
        style = QStringLiteral("color: rgb(45, 45, 45);");
        break;
    case 1:
        text = tr("Pass");
        style = QStringLiteral("color: rgb(0, 146, 69);");
        break;
    case 2:
        text = tr("Fail");
        style = QStringLiteral("color: rgb(255, 62, 62);");
        break;
    case 3:
        text = tr("Canceled");
        style = QStringLiteral("color: rgb(28, 117, 188);");
        break;
    // 4 and above read as errors, in the same red as a failure.
    default:
        text = tr("Error");
        style = QStringLiteral("color: rgb(255, 62, 62);");
        break;
    }
    ui->labelTestResult->setText(text);
    for (QLabel* label : {static_cast<QLabel*>(ui->labelTestName), static_cast<QLabel*>(ui->labelTestResult)}) {
        label->setStyleSheet(style);
        // Makes the style drop and reapply its settings, so that the new colour takes effect.
        label->style()->unpolish(label);
        label->style()->polish(label);
        label->update();
    }
}

// The translated text, empty for result 0, so it is no substitute for the result code.
QString SelfTestListItem::resultText() const
{
    return ui->labelTestResult->text();
}

QString SelfTestListItem::displayName() const
{
    return ui->labelTestName->text();
}
