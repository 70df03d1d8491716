/*
 * Runs three data-driven checks with one row for each .ts file in the language directory. All of
 * them read the XML through readEntries(), which flattens a file into Entry values that carry
 * their context along. The first check compares the entries before and after an lupdate run on a
 * copy; the other two look only at the shipped file, for blank or unfinished texts and for
 * placeholders that differ from the source. The checks share no state, so they can run alone or in
 * any order.
 */
#include "TestSupport.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

// Every text the program puts through tr() must be in each shipped
// translation and translated there: a text missing from the .ts, or left
// unfinished in it, is shown in English to an operator who chose another
// language. lupdate is asked which texts the sources hold, on a copy, so the
// check sees exactly what the next update of the translation would add.
// Each failure names the texts, so that they can be found and translated
// (tools/update_translations.sh lists them too).
class tst_Translations : public QObject
{
    Q_OBJECT

    struct Entry
    {
        QString context;
        QString source;
        QString comment;
        bool numerus = false;
        QString type; // "", "unfinished", "vanished" or "obsolete"
        // Which of the two it is depends on numerus. The list stays empty for a numerus message
        // without any numerusform.
        QStringList translations; // one, or each numerus form
        // The unit separator keeps the parts apart: without it, context "ab" with source "c" and
        // context "a" with source "bc" would give the same key.
        QString key() const { return context + QChar(0x1F) + source + QChar(0x1F) + comment; }
        // An unfinished entry still counts as in use: the sources hold its text, only the
        // translation is open.
        bool inUse() const { return type != QLatin1String("vanished") && type != QLatin1String("obsolete"); }
        QString describe() const
        {
            QString text = source;
            text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
            // The three values go into one arg() call because the source may itself hold "%1".
            // Chained calls would put the next value into that placeholder instead of showing it.
            return QStringLiteral("%1: \"%2\"%3")
                .arg(context, text, comment.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(comment));
        }
    };

    static QString languageDir() { return QStringLiteral(VELMARIN_SOURCE_DIR "/GUIApplication/Resources/Language"); }

    static QStringList shippedTranslations()
    {
        return QDir(languageDir()).entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
    }

    // Appends to entries and does not clear it. On failure it returns false with error set, and
    // the entries read up to that point stay in the list. It relies on the element order of a .ts
    // file: the context's name comes before its messages, and source and comment come before the
    // translation, which completes an entry.
    static bool readEntries(const QString& path, QVector<Entry>& entries, QString& error)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = path + QStringLiteral(": ") + file.errorString();
            return false;
        }
        QXmlStreamReader xml(&file);
        QString context;
        Entry entry;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const QStringRef name = xml.name();
            if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                // Starts from a blank entry, or a message without a comment would inherit the one
                // of the message before it.
                entry = Entry();
                entry.context = context;
                entry.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            } else if (name == QLatin1String("source")) {
                entry.source = xml.readElementText();
            } else if (name == QLatin1String("comment")) {
                entry.comment = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                // The attributes belong to the current token, so the type has to be taken before
                // reading the text moves the reader on. A finished translation has no type
                // attribute and gives an empty string.
                entry.type = xml.attributes().value(QLatin1String("type")).toString();
                if (entry.numerus) {
                    // readNextStartElement() returns false at the closing translation tag, which
                    // ends the loop. Other children must be skipped whole, or their end tag would
                    // end it too early.
                    while (xml.readNextStartElement()) {
                        if (xml.name() == QLatin1String("numerusform"))
                            entry.translations << xml.readElementText();
                        else
                            xml.skipCurrentElement();
                    }
                } else {
                    entry.translations << xml.readElementText();
                }
                entries << entry;
            }
        }
        // atEnd() is also true after a parse error, so only this check tells a complete file from
        // a broken one.
        if (xml.hasError()) {
            error = QStringLiteral("%1:%2: %3").arg(path).arg(xml.lineNumber()).arg(xml.errorString());
            return false;
        }
        return true;
    }

    // %1 to %99, with or without L, and %n: the values a text is given.
    static QStringList placeholders(const QString& text)
    {
        static const QRegularExpression pattern(QStringLiteral("%L?(?:[1-9][0-9]?|n)"));
        QStringList found;
        auto matches = pattern.globalMatch(text);
        while (matches.hasNext())
            found << matches.next().captured(0);
        // Languages order their words differently, so only the set of placeholders and how often
        // each occurs may count: "%1 of %2" and "%2 von %1" both give %1, %2, while a second %1
        // makes a difference.
        found.sort();
        return found;
    }

    // Each text on its own line of the test's output (a failure message is
    // cut short), then the headline for the failure.
    static QByteArray listed(const QString& headline, const QStringList& lines)
    {
        for (const QString& line : lines)
            qInfo().noquote() << line;
        return headline.toLocal8Bit();
    }

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void lupdateAddsNoText_data()
    {
        QTest::addColumn<QString>("ts");
        // The other two checks take their rows from here as well, so a column or row changed here
        // changes all three.
        const QStringList files = shippedTranslations();
        QVERIFY2(!files.isEmpty(), qPrintable(languageDir() + QStringLiteral(" holds no translation")));
        for (const QString& file : files)
            QTest::newRow(qPrintable(file)) << file;
    }
    void lupdateAddsNoText()
    {
        QFETCH(QString, ts);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString copy = dir.filePath(ts);
        QVERIFY(QFile::copy(QDir(languageDir()).filePath(ts), copy));

        QProcess lupdate;
        // lupdate's error output is merged in, so the failure message below shows it too.
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        TestSupport::startChildOfTest(lupdate, QStringLiteral(VELMARIN_LUPDATE),
                                      {QStringLiteral("-locations"), QStringLiteral("none"),
                                       QStringLiteral(VELMARIN_SOURCE_DIR "/GUIApplication"), QStringLiteral("-ts"), copy});
        QVERIFY2(lupdate.waitForFinished(TestSupport::bound(60000)), "lupdate did not finish");
        const QString output = QString::fromLocal8Bit(lupdate.readAll());
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, qPrintable(output));

        QVector<Entry> before, after;
        QString error;
        QVERIFY2(readEntries(QDir(languageDir()).filePath(ts), before, error), qPrintable(error));
        QVERIFY2(readEntries(copy, after, error), qPrintable(error));
        // Only entries in use are known. A text marked vanished in the shipped file that the
        // sources hold again is therefore reported as missing.
        QSet<QString> known;
        for (const Entry& e : qAsConst(before))
            if (e.inUse())
                known.insert(e.key());
        QStringList missing;
        for (const Entry& e : qAsConst(after))
            if (e.inUse() && !known.contains(e.key()))
                missing << e.describe();
        QVERIFY2(after.size() > 0, qPrintable(QStringLiteral("lupdate found no text:\n") + output));
        QVERIFY2(missing.isEmpty(),
                 listed(QStringLiteral("%1 lacks the %2 text(s) above (run tools/update_translations.sh)").arg(ts).arg(missing.size()),
                        missing)
                     .constData());
    }

    void everyTextIsTranslated_data() { lupdateAddsNoText_data(); }
    void everyTextIsTranslated()
    {
        QFETCH(QString, ts);
        QVector<Entry> entries;
        QString error;
        QVERIFY2(readEntries(QDir(languageDir()).filePath(ts), entries, error), qPrintable(error));
        QStringList unfinished;
        for (const Entry& e : qAsConst(entries)) {
            if (!e.inUse())
                continue;
            // any_of is false for an empty list, hence the separate test for no translation at
            // all. One blank form is enough: "%n Dateien" beside an empty form counts as empty.
            const bool empty = e.translations.isEmpty()
                               || std::any_of(e.translations.cbegin(), e.translations.cend(),
                                              [](const QString& t) { return t.trimmed().isEmpty(); });
            if (e.type == QLatin1String("unfinished") || empty)
                unfinished << e.describe();
        }
        QVERIFY2(unfinished.isEmpty(),
                 listed(QStringLiteral("%1 leaves the %2 text(s) above unfinished or empty").arg(ts).arg(unfinished.size()),
                        unfinished)
                     .constData());
    }

    // A translation that drops or adds a placeholder shows a raw "%1" or
    // loses the value the operator needs (a count, a name, a time).
    void translationsKeepThePlaceholders_data() { lupdateAddsNoText_data(); }
    void translationsKeepThePlaceholders()
    {
        QFETCH(QString, ts);
        QVector<Entry> entries;
        QString error;
        QVERIFY2(readEntries(QDir(languageDir()).filePath(ts), entries, error), qPrintable(error));
        QStringList wrong;
        for (const Entry& e : qAsConst(entries)) {
            if (!e.inUse())
                continue;
            // A numerus form may spell its count out ("ein Auftrag"), so %n is
            // not asked of each form.
            const auto significant = [&e](const QString& text) {
                QStringList found = placeholders(text);
                if (e.numerus)
                    found.removeAll(QStringLiteral("%n"));
                return found;
            };
            const QStringList wanted = significant(e.source);
            for (const QString& t : e.translations) {
                // An empty translation is left to everyTextIsTranslated(), so that it is not
                // reported twice.
                if (t.isEmpty() || significant(t) == wanted)
                    continue;
                QString shown = t;
                shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
                // Joined with + because both texts may hold placeholders that a later arg() would
                // replace.
                wrong << e.describe() + QStringLiteral(" -> \"") + shown + QLatin1Char('"');
            }
        }
        QVERIFY2(wrong.isEmpty(),
                 listed(QStringLiteral("%1: the placeholders of the translation(s) above differ from the text's").arg(ts), wrong)
                     .constData());
    }
};

VELMARIN_TEST_GUILESS_MAIN(tst_Translations)
#include "tst_translations.moc"
