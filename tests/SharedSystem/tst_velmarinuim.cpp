/*
 * Checks the table lookup behind the on-screen keyboard, from a typed key such as "han" to an
 * ordered list of candidate characters. Small fixture tables written to a temporary directory pin
 * down how entries are read; the shipped tables are then loaded by language code and compared with
 * spellings computed here from the Hangul arithmetic. The tests work on one shared VelmarinUIM
 * instance, so init() flushes it before each test, and a table has to be loaded before a lookup
 * can give anything. The Korean checks go through all 11,172 precomposed syllables, first for the
 * order of older results, then for everyday spelling.
 */
#include "MultilingualPopup.h"
#include "TestSupport.h"
#include "VelmarinUIM.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCodec>

namespace {
// Works on UTF-16 units, which is also what GetCharVector returns, so an expected string can be
// compared with a result in length and order at once. A character outside the BMP would become two
// elements.
QVector<QChar> chars(const QString& text)
{
    QVector<QChar> out;
    for (QChar c : text)
        out.append(c);
    return out;
}

// The reverse of chars(): results become a QString so that the Korean checks can use indexOf,
// remove and readable failure messages.
QString text(const QVector<QChar>& chars)
{
    QString out;
    for (QChar c : chars)
        out.append(c);
    return out;
}
// A syllable s (0 to 11171 from U+AC00) is initial s / 588, vowel s % 588 / 28
// and final s % 28; their Revised Romanization letter by letter:
const char* const initials[19] = {"g", "kk", "n", "d", "tt", "r", "m", "b", "pp", "s",
                                  "ss", "", "j", "jj", "ch", "k", "t", "p", "h"};
// Example for the three tables: 한 is U+D55C, so s = 10588. 10588 / 588 = 18 gives "h", 10588 % 588
// = 4 and 4 / 28 = 0 gives "a", 10588 % 28 = 4 gives "n": together "han". The order of the entries
// is the Unicode order and must not change.
const char* const vowels[21] = {"a", "ae", "ya", "yae", "eo", "e", "yeo", "ye", "o", "wa", "wae",
                                "oe", "yo", "u", "wo", "we", "wi", "yu", "eu", "ui", "i"};
// Index 0 stands for a syllable without a final, hence the empty string; every syllable can be
// looked up without a special case.
const char* const finals[28] = {"", "g", "kk", "gs", "n", "nj", "nh", "d", "l", "lg",
                                "lm", "lb", "ls", "lt", "lp", "lh", "m", "b", "bs", "s",
                                "ss", "ng", "j", "ch", "k", "t", "p", "h"};
// The finals as they are heard at a word's end, as everyday spelling writes them.
const char* const spokenFinals[28] = {"",  "k", "k", "k", "n", "n", "n", "t", "l", "k",
                                      "m", "l", "l", "l", "p", "l", "m", "p", "p", "t",
                                      "t", "ng", "t", "t", "k", "t", "p", "t"};
// The Jamo short names, the spelling the table began with.
const char* const jamoInitials[19] = {"g", "gg", "n", "d", "dd", "r", "m", "b", "bb", "s",
                                      "ss", "", "j", "jj", "c", "k", "t", "p", "h"};
// Differs from vowels at index 14 ("weo" for "wo") and index 19 ("yi" for "ui") only.
const char* const jamoVowels[21] = {"a", "ae", "ya", "yae", "eo", "e", "yeo", "ye", "o", "wa", "wae",
                                    "oe", "yo", "u", "weo", "we", "wi", "yu", "eu", "yi", "i"};
// Differs from finals at index 2 ("gg" for "kk") and index 23 ("c" for "ch") only, so most
// syllables have the same spelling in both systems.
const char* const jamoFinals[28] = {"", "g", "gg", "gs", "n", "nj", "nh", "d", "l", "lg",
                                    "lm", "lb", "ls", "lt", "lp", "lh", "m", "b", "bs", "s",
                                    "ss", "ng", "j", "c", "k", "t", "p", "h"};
} // namespace

// Holds the fixture directory for the whole run. QTemporaryDir removes it with its files when the
// test object goes.
class TestVelmarinUIM : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Gives an empty string when the file can't be opened. The QFile is closed on leaving the
    // function, so the text is on disk before a caller hands the path to loadFile.
    QString writeTable(const QString& name, const QString& text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        f.write(text.toUtf8());
        return path;
    }

    // Every test gets the same instance, so what one test loads is still there for the next unless
    // it is flushed.
    static VelmarinUIM* uim() { return VelmarinUIM::instance(); }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        QVERIFY(m_dir.isValid());
    }
    // Qt Test calls this before each test function and each data row. A lookup must not be
    // answered from a table an earlier row loaded.
    void init() { uim()->flush(); }

    void fixtureEntries_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // Every row's table starts with this: a comment line that contains something shaped like
        // an entry, then a definition opening. Neither may stop the entries after it from being
        // read.
        const QString header = QStringLiteral(";;; comment (((\"x\"))(\"no\"))\n(define rule\n'(\n");
        QTest::newRow("key tokens joined") << header + "(((\"b\" \"a\" \"n\"))(\"班\" \"般\"))\n))" << "ban" << QStringLiteral("班般");
        QTest::newRow("blank between key and candidates") << header + "(((\"k\"))  \n (\"K\"))" << "k" << "K";
        // The second entry replaces the whole candidate list of the first rather than adding to
        // it: 大 is gone from the result.
        QTest::newRow("later duplicate wins")
            << header + "(((\"d\" \"a\"))(\"大\"))\n(((\"d\" \"a\"))(\"打\" \"达\"))" << "da" << QStringLiteral("打达");
        // A candidate is a single QChar, so "中国" contributes 中 and the candidate after it keeps
        // its place.
        QTest::newRow("multi-character candidate gives its first")
            << header + "(((\"z\"))(\"中国\" \"在\"))" << "z" << QStringLiteral("中在");
        QTest::newRow("empty part skipped") << header + "(((\"e\"))(\"A\"  \"B\" \"\"))" << "e" << "AB";
        // U+20000 needs two UTF-16 units and can't be held in one QChar. The candidate is dropped
        // whole instead of leaving half a surrogate pair, and 字 is still taken.
        QTest::newRow("part outside the BMP skipped")
            << header + QStringLiteral("(((\"s\"))(\"%1\" \"字\"))").arg(QString::fromUcs4(U"\U00020000")) << "s"
            << QStringLiteral("字");
        // An unknown key gives an empty list. The "p" entry is needed because the test also
        // requires loadFile to succeed, which it does not do for a table without a usable entry.
        QTest::newRow("parenthesis in the key: entry not read") << header + "((((\"(\"))(\"(\"))\n(((\"p\"))(\"P\"))" << "(" << "";
        // The first entry has one parenthesis too few before its key. Looking up "q" gives
        // nothing, while the "r" entry lets the load succeed.
        QTest::newRow("entry not in the format is skipped, the next read")
            << header + "((\"q\")(\"Q\"))\n(((\"r\"))(\"R\"))" << "q" << "";
        // The table holds "ga" and the test asks for "GA": the lookup does not fold case, so
        // lower-casing is left to the caller.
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

    // One entry has only an empty candidate, the other only a character that needs a surrogate
    // pair. Both lists come out empty, so nothing is stored and the load counts as failed although
    // the file was readable.
    void entryWithoutUsableCandidatesIsNotStored()
    {
        const QString path = writeTable(QStringLiteral("empty.scm"), QStringLiteral("(((\"a\"))(\"\"))\n(((\"b\"))(\"%1\"))")
                                                                         .arg(QString::fromUcs4(U"\U0001F600")));
        QVERIFY(!uim()->loadFile(path));
        QVERIFY(!uim()->isUIM_initialized());
    }

    // A missing file and a language without a table fail in the same way: false, not initialized,
    // and a lookup that returns an empty list.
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
        // A key of one letter offers its capital before the syllables, so "a" starts with A and 아
        // follows.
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
        // 국 ends in final 1, "g" by letters but "k" as heard, so it answers to "guk" as well as
        // "gug". 궄 ends in final 24, which is "k" both ways. The common syllable has to come
        // first.
        QTest::newRow("Korean everyday guk: 국 before the letter-by-letter 궄")
            << "ko" << "guk" << QStringLiteral("국") << QStringLiteral("궄");
        // 같 has final 25, already "t" by letters. 갔 has final 20, "ss" by letters and "t" as
        // heard, so it joins the same key without taking the first place.
        QTest::newRow("Korean everyday gat: 같, given so far, still first; 갔 beside it")
            << "ko" << "gat" << QStringLiteral("같") << QStringLiteral("갔");
        QTest::newRow("pinyin zhong, most common first") << "zh_Hans" << "zhong" << QStringLiteral("中") << QStringLiteral("种");
        QTest::newRow("pinyin lv (u-umlaut as v)") << "zh_Hans" << "lv" << QStringLiteral("律") << QStringLiteral("绿");
        QTest::newRow("zhuyin zhong") << "zh_Hant" << QStringLiteral("ㄓㄨㄥ") << QStringLiteral("中") << QStringLiteral("種");
        // The empty first column means that the order is not checked, only that 之 is among the
        // candidates.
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
        // Comes before first(), which must not be called on an empty vector, and names the key
        // that failed.
        QVERIFY2(!got.isEmpty(), qPrintable(key));
        if (!first.isEmpty())
            QCOMPARE(got.first(), first.at(0));
        QVERIFY(got.contains(alsoHolds.at(0)));
    }

    // Every key the table gave before still gives what it gave, in that
    // order: each precomposed syllable under its Revised Romanization written
    // letter by letter and under its Jamo short names, the syllables of one
    // key in Unicode order; a key of one vowel letter offers the capital first,
    // as every single letter does.
    void everyKoreanSyllableUnderItsRevisedRomanization()
    {
        // The expected candidates of each key, built up in Unicode order because the loop below
        // runs through the syllables in that order.
        QMap<QString, QString> before;
        for (int s = 0; s < 11172; ++s) {
            const QChar syllable(0xAC00 + s);
            // 19 initials x 21 vowels x 28 finals make 11,172 syllables; 588 is 21 x 28. The % and
            // / operators group from the left, so v is (s % 588) / 28.
            const int i = s / 588, v = s % 588 / 28, f = s % 28;
            const QString letters =
                QLatin1String(initials[i]) + QLatin1String(vowels[v]) + QLatin1String(finals[f]);
            const QString names =
                QLatin1String(jamoInitials[i]) + QLatin1String(jamoVowels[v]) + QLatin1String(jamoFinals[f]);
            for (const QString& key : {letters, names}) {
                QString& cands = before[key];
                // Runs once per key, before its first syllable. One-letter keys come from the
                // silent initial 11 with a one-letter vowel and no final: 아 has s = 6468, key "a",
                // and its list becomes "A아".
                if (cands.isEmpty() && key.size() == 1)
                    cands.append(key.at(0).toUpper());
                // For a syllable such as 한 both spellings are "han", and without this check it
                // would be listed twice.
                if (!cands.contains(syllable))
                    cands.append(syllable);
            }
        }
        QVERIFY(uim()->initUIM(QStringLiteral("ko")));
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString got = text(uim()->GetCharVector(it.key()));
            // What the key gave keeps its order; what was added may stand between.
            int from = 0;
            // Looks for the old candidates as a subsequence. Old "AB" is kept in "AxB"; in "BA"
            // the A is found at 1, the search for B starts at 2 and fails.
            bool kept = true;
            for (QChar c : it.value()) {
                from = got.indexOf(c, from);
                if (from < 0) {
                    kept = false;
                    break;
                }
                ++from;
            }
            if (!kept)
                QFAIL(qPrintable(QStringLiteral("%1 gave \"%2\", gives \"%3\"").arg(it.key(), it.value(), got)));
        }
    }

    // Revised Romanization as written everywhere: the final as it sounds.
    // Each syllable answers that spelling too; where several share it the
    // 2,350 syllables of KS X 1001 come first, all on the candidate strip's
    // first page, before the rare ones.
    void everyKoreanSyllableUnderItsEverydaySpelling()
    {
        // Codecs depend on how Qt was built, so a null result is possible and is checked before
        // the lambda uses the pointer.
        QTextCodec* euckr = QTextCodec::codecForName("EUC-KR");
        QVERIFY(euckr);
        // KS X 1001 holds a syllable in two bytes of its 94 x 94 set, A1 to FE each.
        auto common = [euckr](QChar syllable) {
            // The quint8 casts matter where char is signed: a byte such as 0xB0 would be negative
            // and fail the comparison. Converting back catches a character the codec could only
            // replace with something else.
            const QByteArray bytes = euckr->fromUnicode(QString(syllable));
            return bytes.size() == 2 && quint8(bytes.at(0)) >= 0xA1 && quint8(bytes.at(1)) >= 0xA1
                && euckr->toUnicode(bytes) == QString(syllable);
        };
        QMap<QString, QString> sharing;
        int commonSyllables = 0;
        for (int s = 0; s < 11172; ++s) {
            const QChar syllable(0xAC00 + s);
            // Collects all syllables that sound alike. Seven finals are heard as "t", so "gat"
            // gathers 갇, 갓, 갔, 갖, 갗, 같 and 갛.
            sharing[QLatin1String(initials[s / 588]) + QLatin1String(vowels[s % 588 / 28])
                    + QLatin1String(spokenFinals[s % 28])]
                .append(syllable);
            commonSyllables += common(syllable) ? 1 : 0;
        }
        // Checks the lambda itself before relying on it. With a codec that covers another set the
        // order checks below would mean nothing.
        QCOMPARE(commonSyllables, 2350);

        QVERIFY(uim()->initUIM(QStringLiteral("ko")));
        for (auto it = sharing.cbegin(); it != sharing.cend(); ++it) {
            const QString got = text(uim()->GetCharVector(it.key()));
            const QString why = QStringLiteral("%1 gives \"%2\": ").arg(it.key(), got);
            int commonSeen = 0;
            for (QChar c : it.value()) {
                const int at = got.indexOf(c);
                if (at < 0)
                    QFAIL(qPrintable(why + QStringLiteral("%1 missing").arg(c)));
                if (common(c)) {
                    ++commonSeen;
                    // Positions count from 0, so a position equal to the page size is already on
                    // the second page. A leading capital counts too, as it takes a place on the
                    // strip.
                    if (at >= MultilingualPopup::kCandidatesPerPage)
                        QFAIL(qPrintable(why + QStringLiteral("%1 beyond the first page").arg(c)));
                }
            }
            // The common syllables lead (a single letter's capital stands before them all).
            QString syllables = got;
            // Removes everything outside U+AC00 to U+D7A3, such as a capital, so that positions
            // below count syllables alone.
            syllables.remove(QRegularExpression(QStringLiteral("[^\\x{AC00}-\\x{D7A3}]")));
            for (int at = 0; at < syllables.size(); ++at) {
                // With commonSeen 2, positions 0 and 1 must be common and all later ones rare. It
                // also fails on a common syllable listed under a key it is not heard as, since
                // that one makes the count too high.
                if (common(syllables.at(at)) != (at < commonSeen))
                    QFAIL(qPrintable(why + QStringLiteral("the %1 common ones do not lead").arg(commonSeen)));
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
        // In the decoded file a character outside the BMP shows up as two surrogates, so testing
        // unit by unit finds it wherever it stands.
        for (QChar c : text)
            QVERIFY(!c.isSurrogate() && !c.isNull());
        // Every key of the table is looked up as the keyboard asks: lower case.
        int entries = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String("(((")))
                continue;
            ++entries;
            // Takes the text between "(((" and the first "))". In ((("g" "a"))("가")) that is found
            // at 10, so 7 characters from 3 give "g" "a", and without quotes and blanks the key is
            // ga.
            const QString tokens = line.mid(3, line.indexOf(QLatin1String("))")) - 3);
            const QString key = QString(tokens).remove(QLatin1Char('"')).remove(QLatin1Char(' '));
            QCOMPARE(key, key.toLower());
            QVERIFY2(!uim()->GetCharVector(key).isEmpty(), qPrintable(key));
        }
        // Without a lower bound the test would pass on a file in which no line had the expected
        // start.
        QVERIFY(entries > 300);
    }

    // The committed tables are what the generator makes from the installed data.
    void generatorConfirmsCommittedTables()
    {
        // The generator needs outside data and python3. Where either is absent the test is
        // skipped, not failed.
        if (!QFile::exists(QStringLiteral("/usr/share/unicode/Jamo.txt")))
            QSKIP("the unicode-data package is not installed");
        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            QSKIP("python3 is not installed");
        QProcess p;
        p.start(python, {QStringLiteral(VELMARIN_SOURCE_DIR "/tools/gen_uim_tables.py"), QStringLiteral("--check")});
        QVERIFY(p.waitForFinished(TestSupport::bound(120000)));
        // The exit code means something only after a normal exit, so the status is tested first.
        // The script's output becomes the failure message.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, p.readAllStandardOutput().constData());
    }

    // "ga" is a key in both the Korean and the pinyin table, so its first candidate tells which
    // one answers. The last step shows that a failed load leaves nothing behind: after "de" the
    // Chinese entries are gone as well.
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

// Q_OBJECT in a .cpp file needs the generated .moc included after the class, or the test would not
// link.
VELMARIN_TEST_GUILESS_MAIN(TestVelmarinUIM)
#include "tst_velmarinuim.moc"
