#ifndef VELMARINUIM_H
#define VELMARINUIM_H

#include <QChar>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVector>

typedef QHash<QString, QVector<QChar>> UIM_Hash;

// The input method's conversion table: a typed key sequence (Korean
// romanisation, pinyin or zhuyin) to its candidate characters, in table
// order. One table at a time, chosen by language. User-interface thread only.
class VelmarinUIM : public QObject
{
    Q_OBJECT
public:
    static VelmarinUIM* instance();

    bool initUIM(const QString& languageCode);
    QVector<QChar> GetCharVector(const QString& key) const;
    void flush();
    bool isUIM_initialized() const;
    QString getSCM_FileName(const QString& languageCode) const;
    bool loadFile(const QString& path);

private:
    VelmarinUIM();

    UIM_Hash m_uimHash;
};

#endif
