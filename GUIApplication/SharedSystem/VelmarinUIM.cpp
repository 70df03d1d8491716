/*
 * Loads one table of candidate characters from a bundled resource and answers key lookups from it.
 * Starting a language empties the hash, maps the language code to a table file and parses that
 * file into the hash. Later lookups only read the hash, so a key that is absent, or asked for
 * before loading, yields an empty vector.
 */
#include "VelmarinUIM.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>

VelmarinUIM* VelmarinUIM::instance()
{
    static VelmarinUIM* const uim = new VelmarinUIM();
    return uim;
}

VelmarinUIM::VelmarinUIM()
    : QObject(nullptr)
{
}

bool VelmarinUIM::initUIM(const QString& languageCode)
{
    // Emptied first, so a language without a table ends up with no candidates and a false result,
    // not with the previous language's entries.
    flush();
    return loadFile(getSCM_FileName(languageCode));
}

QVector<QChar> VelmarinUIM::GetCharVector(const QString& key) const
{
    return m_uimHash.value(key);
}

void VelmarinUIM::flush()
{
    m_uimHash.clear();
}

bool VelmarinUIM::isUIM_initialized() const
{
    return !m_uimHash.isEmpty();
}

QString VelmarinUIM::getSCM_FileName(const QString& languageCode) const
{
    // The script decides for Chinese: "zh_TW" gives the traditional table, "zh_CN" the simplified
    // one. Other languages get an empty path, which loadFile() does not try to open.
    const QLocale locale(languageCode);
    if (locale.script() == QLocale::SimplifiedHanScript)
        return QStringLiteral(":/Language/simplified_chinese.scm");
    if (locale.script() == QLocale::TraditionalHanScript)
        return QStringLiteral(":/Language/traditional_chinese.scm");
    if (locale.language() == QLocale::Korean)
        return QStringLiteral(":/Language/romaja.scm");
    return QString();
}

// Adds to the hash without clearing it. The result tells whether the hash holds entries
// afterwards, not whether this file was read.
bool VelmarinUIM::loadFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return isUIM_initialized();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    const QString text = stream.readAll();

    // Matches entries shaped (((key)) (values)). For example, ((("k a")) ("AB C")) stores key ka
    // with candidates A and C.
    static const QRegularExpression entry(QStringLiteral("\\(\\(\\(([^()]*)\\)\\)\\s*\\(([^()]*)\\)\\)"));
    static const QRegularExpression blanks(QStringLiteral("\\s"));
    QRegularExpressionMatchIterator it = entry.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        QString key = match.captured(1);
        key.remove(blanks).remove(QLatin1Char('"'));
        key = key.trimmed();
        QString values = match.captured(2).trimmed();
        values.remove(QLatin1Char('"'));
        // Each part gives its first character. An empty part or one outside
        // the Basic Multilingual Plane has no single character to give: it
        // is skipped, never half a surrogate pair.
        QVector<QChar> candidates;
        const QStringList parts = values.split(QLatin1Char(' '), Qt::KeepEmptyParts);
        for (const QString& part : parts) {
            if (part.isEmpty() || part.at(0).isSurrogate())
                continue;
            candidates.append(part.at(0));
        }
        if (key.isEmpty() || candidates.isEmpty())
            continue;
        m_uimHash.insert(key, candidates);
    }
    return isUIM_initialized();
}
