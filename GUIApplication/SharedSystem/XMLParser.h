#ifndef XMLPARSER_H
#define XMLPARSER_H

#include "Instrument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class QXmlStreamReader;

// Reader of the filter, tag-translation and keypad files. Every outcome is
// an integer code, 0 for success; nothing is thrown.
class XMLParser
{
public:
    enum : int {
        XML_OK = 0,
        XML_INVALID = 1,
        XML_FILTER_DISPLAY_NOTES = 0x10,
        XML_FILTER_DISPLAY_NAME = 0x100,
        XML_FILTER_DISPLAY_PREFIX = 0x1000,
        XML_FILTER_ID_SUFFIX = 0x10000,
        XML_KEYPAD_EMPTY = 0x100000
    };

    // Files from outside are refused beyond these bounds before any parsing.
    static const qint64 kMaxDocumentBytes = 4 * 1024 * 1024;
    static const int kMaxNestingDepth = 64;

    XMLParser(const QString& filterSchema, const QString& translationSchema);

    int parseTagXML(QByteArray xmlData, QVector<TAG_FILTER_T>& filters, const QVector<TRANSLATION_T>& translations);
    int parseTagLanguageXML(QByteArray xmlData, QVector<TRANSLATION_T>& translations);
    int parseKeypadXML(QByteArray xmlData, QVector<KEYPAD_BUTTON_T>& keys);

    bool validateXML(const QByteArray& xmlData, const QString& xsdFileLocation);
    int validateTagXML(const QVector<TAG_FILTER_T>& filters);
    int validateKeypadXML(const QVector<KEYPAD_BUTTON_T>& keys);

    QVector<TAG_FILTER_T> parseFilters(QXmlStreamReader& xmlReader, const QVector<TRANSLATION_T>& translations);
    TAG_FILTER_T parseFilter(QXmlStreamReader& xmlReader, const QVector<TRANSLATION_T>& translations);
    TAG_ENTRY_T parseEntry(QXmlStreamReader& xmlReader, const QString& filterName, const QVector<TRANSLATION_T>& translations);
    QStringList getAllFilterNamesForEntry(const TAG_ENTRY_T& entry);

    // True when the text is small, shallow, well formed and has no document type
    // declaration (and so no entity definitions of its own).
    static bool isSafeDocument(const QByteArray& xmlData);

    QString filterSchema() const { return m_filterSchema; }
    QString translationSchema() const { return m_translationSchema; }

private:
    QString m_filterSchema;
    QString m_translationSchema;
};

int testTagXML(QByteArray xmlData);
int testTagLanguageXML(QByteArray xmlData);

#endif
