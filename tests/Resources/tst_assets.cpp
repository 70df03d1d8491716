/*
 * Scans the .cpp, .h and .ui files under GUIApplication for image paths and turns each distinct
 * path into one data row. For each row the test asks the resources for the file, then decodes it.
 * QImage is used because, unlike QPixmap, it needs no GUI application.
 */
#include "TestSupport.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSet>

// Every built-in image that the program's code or forms name must be in the
// resources, or a label or button silently shows nothing.
class tst_Assets : public QObject
{
    Q_OBJECT

private:
    static QSet<QString> namedAssets()
    {
        QSet<QString> names;
        const QRegularExpression pattern(QStringLiteral(":/Assets/[A-Za-z0-9_./%-]+"));
        QDirIterator it(QStringLiteral(VELMARIN_SOURCE_DIR "/GUIApplication"),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.ui")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            auto matches = pattern.globalMatch(text);
            while (matches.hasNext()) {
                const QString name = matches.next().captured(0);
                // The pattern lets % through so that a name filled in at run time is captured
                // whole and dropped here. Without it, ":/Assets/lamp_%1.png" would be cut to
                // ":/Assets/lamp_" and reported as missing.
                if (!name.contains(QLatin1Char('%')))
                    names.insert(name);
            }
        }
        return names;
    }

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void everyNamedAssetIsBuiltIn_data()
    {
        QTest::addColumn<QString>("asset");
        const QSet<QString> names = namedAssets();
        QVERIFY(!names.isEmpty());
        // A QSet has no fixed order; sorting keeps the rows in the same order from run to run.
        QStringList sorted = names.values();
        sorted.sort();
        for (const QString& name : qAsConst(sorted))
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyNamedAssetIsBuiltIn()
    {
        QFETCH(QString, asset);
        QVERIFY2(QFile::exists(asset), qPrintable(asset + QStringLiteral(" is not in the resources")));
        QVERIFY2(!QImage(asset).isNull(), qPrintable(asset + QStringLiteral(" is not a readable image")));
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_Assets)
#include "tst_assets.moc"
