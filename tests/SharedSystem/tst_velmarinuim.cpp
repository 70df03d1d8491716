#include "TestSupport.h"
#include "VelmarinUIM.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
QVector<QChar> chars(const QString& text)
{
    QVector<QChar> out;
    for (QChar c : text)
        out.append(c);
    return out;
}
} // namespace

class TestVelmarinUIM : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString writeTable(const QString& name, const QString& text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write(text.toUtf8());
        return path;
    }

    static VelmarinUIM* uim() { return VelmarinUIM::instance(); }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        QVERIFY(m_dir.isValid());
    }
    void init() { uim()->flush(); }

    void fixtureEntries_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        const QString header = QStringLiteral(";;; comment (((\"x\"))(\"no\"))\n(define rule\n'(\n");
        QTest::newRow("key tokens joined") << header + "(((\"b\" \"a\" \"n\"))(\"班\" \"般\"))\n))" << "ban" << QStringLiteral("班般");
        QTest::newRow("blank between key and candidates") << header + "(((\"k\"))  \n (\"K\"))" << "k" << "K";
        QTest::newRow("later duplicate wins")
            << header + "(((\"d\" \"a\"))(\"大\"))\n(((\"d\" \"a\"))(\"打\" \"达\"))" << "da" << QStringLiteral("打达");
        QTest::newRow("multi-character candidate gives its first")
            << header + "(((\"z\"))(\"中国\" \"在\"))" << "z" << QStringLiteral("中在");
        QTest::newRow("empty part skipped") << header + "(((\"e\"))(\"A\"  \"B\" \"\"))" << "e" << "AB";
        QTest::newRow("part outside the BMP skipped")
            << header + QStringLiteral("(((\"s\"))(\"%1\" \"字\"))").arg(QString::fromUcs4(U"\U00020000")) << "s"
            << QStringLiteral("字");
        QTest::newRow("parenthesis in the key: entry not read") << header + "((((\"(\"))(\"(\"))\n(((\"p\"))(\"P\"))" << "(" << "";
        QTest::newRow("entry not in the format is skipped, the next read")
            << header + "((\"q\")(\"Q\"))\n(((\"r\"))(\"R\"))" << "q" << "";
        QTest::newRow("keys match exactly") << header + "(((\"g\" \"a\"))(\"가\"))" << "GA" << "";
    }
    void fixtureEntries()
    {
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        const QString path = writeTable(QStringLiteral("fixture.scm"), table);
        QVERIFY(!path.isEmpty());
        QVERIFY(uim()->loadFile(path));
        QCOMPARE(uim()->GetCharVector(key), chars(expected));
    }

    void entryWithoutUsableCandidatesIsNotStored()
    {
        const QString path = writeTable(QStringLiteral("empty.scm"), QStringLiteral("(((\"a\"))(\"\"))\n(((\"b\"))(\"%1\"))")
                                                                         .arg(QString::fromUcs4(U"\U0001F600")));
        QVERIFY(!uim()->loadFile(path));
        QVERIFY(!uim()->isUIM_initialized());
    }

    void unreadableFileGivesFalse()
    {
        QVERIFY(!uim()->loadFile(m_dir.filePath(QStringLiteral("missing.scm"))));
        QVERIFY(!uim()->initUIM(QStringLiteral("en")));
        QVERIFY(!uim()->isUIM_initialized());
        QVERIFY(uim()->GetCharVector(QStringLiteral("a")).isEmpty());
    }

    void tableChosenByLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::newRow("Korean") << "ko" << ":/Language/romaja.scm";
        QTest::newRow("simplified Chinese") << "zh_Hans" << ":/Language/simplified_chinese.scm";
        QTest::newRow("traditional Chinese") << "zh_Hant" << ":/Language/traditional_chinese.scm";
        QTest::newRow("Japanese has none") << "ja" << "";
        QTest::newRow("English has none") << "en" << "";
    }
    void tableChosenByLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, file);
        QCOMPARE(uim()->getSCM_FileName(code), file);
    }

    // The shipped tables: non-empty, every candidate in the BMP and no
    // surrogate, and the entries the keyboard's users rely on.
    void shippedTables_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("alsoHolds");
        QTest::newRow("Korean vowel letter: capital, then syllable") << "ko" << "a" << "A" << QStringLiteral("아");
        QTest::newRow("Korean consonant letter: capital") << "ko" << "g" << "G" << "G";
        QTest::newRow("Korean ga") << "ko" << "ga" << QStringLiteral("가") << QStringLiteral("가");
        QTest::newRow("Korean han") << "ko" << "han" << QStringLiteral("한") << QStringLiteral("한");
        QTest::newRow("Korean gwaeng (double vowel and final)") << "ko" << "gwaeng" << QStringLiteral("괭") << QStringLiteral("괭");
        QTest::newRow("Korean Jamo name ca kept beside cha") << "ko" << "ca" << QStringLiteral("차") << QStringLiteral("차");
        QTest::newRow("Korean Jamo name ggoc kept beside kkoch") << "ko" << "ggoc" << QStringLiteral("꽃") << QStringLiteral("꽃");
        QTest::newRow("Korean Jamo name weo kept beside wo") << "ko" << "weo" << QStringLiteral("워") << QStringLiteral("워");
        QTest::newRow("Korean Jamo name yi kept beside ui") << "ko" << "yi" << QStringLiteral("의") << QStringLiteral("의");
        QTest::newRow("Korean Jamo name ddeog kept beside tteog") << "ko" << "ddeog" << QStringLiteral("떡") << QStringLiteral("떡");
        QTest::newRow("Korean Jamo name bbal kept beside ppal") << "ko" << "bbal" << QStringLiteral("빨") << QStringLiteral("빨");
        QTest::newRow("pinyin zhong, most common first") << "zh_Hans" << "zhong" << QStringLiteral("中") << QStringLiteral("种");
        QTest::newRow("pinyin lv (u-umlaut as v)") << "zh_Hans" << "lv" << QStringLiteral("律") << QStringLiteral("绿");
        QTest::newRow("zhuyin zhong") << "zh_Hant" << QStringLiteral("ㄓㄨㄥ") << QStringLiteral("中") << QStringLiteral("種");
        QTest::newRow("zhuyin of zhi is the initial alone") << "zh_Hant" << QStringLiteral("ㄓ") << QString() << QStringLiteral("之");
    }
    void shippedTables()
    {
        QFETCH(QString, code);
        QFETCH(QString, key);
        QFETCH(QString, first);
        QFETCH(QString, alsoHolds);
        QVERIFY(uim()->initUIM(code));
        const QVector<QChar> got = uim()->GetCharVector(key);
        QVERIFY2(!got.isEmpty(), qPrintable(key));
        if (!first.isEmpty())
            QCOMPARE(got.first(), first.at(0));
        QVERIFY(got.contains(alsoHolds.at(0)));
    }

    // Every precomposed syllable answers its Revised Romanization, written
    // letter by letter, and is the only syllable of that key; a key of one
    // vowel letter offers the capital first, as every single letter does.
    void everyKoreanSyllableUnderItsRevisedRomanization()
    {
        static const char* const initials[19] = {"g", "kk", "n", "d", "tt", "r", "m", "b", "pp", "s",
                                                  "ss", "", "j", "jj", "ch", "k", "t", "p", "h"};
        static const char* const vowels[21] = {"a", "ae", "ya", "yae", "eo", "e", "yeo", "ye", "o", "wa", "wae",
                                                "oe", "yo", "u", "wo", "we", "wi", "yu", "eu", "ui", "i"};
        static const char* const finals[28] = {"", "g", "kk", "gs", "n", "nj", "nh", "d", "l", "lg",
                                               "lm", "lb", "ls", "lt", "lp", "lh", "m", "b", "bs", "s",
                                               "ss", "ng", "j", "ch", "k", "t", "p", "h"};
        QVERIFY(uim()->initUIM(QStringLiteral("ko")));
        for (int s = 0; s < 11172; ++s) {
            const QChar syllable(0xAC00 + s);
            const QString key = QLatin1String(initials[s / 588]) + QLatin1String(vowels[s % 588 / 28])
                                + QLatin1String(finals[s % 28]);
            const QVector<QChar> expected =
                key.size() == 1 ? QVector<QChar>{key.at(0).toUpper(), syllable} : QVector<QChar>{syllable};
            const QVector<QChar> got = uim()->GetCharVector(key);
            if (got != expected) {
                QString gotText;
                for (QChar c : got)
                    gotText.append(c);
                QFAIL(qPrintable(QStringLiteral("%1 should give %2, gives \"%3\"").arg(key, QString(syllable), gotText)));
            }
        }
    }

    void shippedTablesHoldOnlyBmpCharacters_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("Korean") << "ko";
        QTest::newRow("simplified Chinese") << "zh_Hans";
        QTest::newRow("traditional Chinese") << "zh_Hant";
    }
    void shippedTablesHoldOnlyBmpCharacters()
    {
        QFETCH(QString, code);
        QVERIFY(uim()->initUIM(code));
        QFile f(uim()->getSCM_FileName(code));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        for (QChar c : text)
            QVERIFY(!c.isSurrogate() && !c.isNull());
        // Every key of the table is looked up as the keyboard asks: lower case.
        int entries = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("(((")))
                continue;
            ++entries;
            const QString tokens = line.mid(3, line.indexOf(QLatin1String("))")) - 3);
            const QString key = QString(tokens).remove(QLatin1Char('"')).remove(QLatin1Char(' '));
            QCOMPARE(key, key.toLower());
            QVERIFY2(!uim()->GetCharVector(key).isEmpty(), qPrintable(key));
        }
        QVERIFY(entries > 300);
    }

    // The committed tables are what the generator makes from the installed data.
    void generatorConfirmsCommittedTables()
    {
        if (!QFile::exists(QStringLiteral("/usr/share/unicode/Jamo.txt")))
            QSKIP("the unicode-data package is not installed");
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        QProcess p;
        p.start(python, {QStringLiteral(VELMARIN_SOURCE_DIR "/tools/gen_uim_tables.py"), QStringLiteral("--check")});
        QVERIFY(p.waitForFinished(TestSupport::bound(120000)));
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardOutput().constData());
    }

    void reloadReplacesTheTable()
    {
        QVERIFY(uim()->initUIM(QStringLiteral("ko")));
        QVERIFY(!uim()->GetCharVector(QStringLiteral("ga")).isEmpty());
        QVERIFY(uim()->initUIM(QStringLiteral("zh_Hans")));
        QVERIFY(uim()->GetCharVector(QStringLiteral("ga")).first() != QChar(0xAC00));
        QVERIFY(!uim()->initUIM(QStringLiteral("de")));
        QVERIFY(uim()->GetCharVector(QStringLiteral("ga")).isEmpty());
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestVelmarinUIM)
#include "tst_velmarinuim.moc"
