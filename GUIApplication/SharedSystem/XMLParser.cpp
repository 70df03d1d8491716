/*
 * Turns filter, tag-translation and keypad XML into plain structures, checking the text before
 * building anything from it. Filter and translation files must pass the size and structure check
 * and then a schema; keypad files pass only the first check. The filter tree is built by two
 * methods that call each other, one per filter and one per entry, sharing a single stream reader
 * that moves forward only. Names found in the finished tree are then condensed into a bit mask,
 * which becomes the return code.
 */
#include "XMLParser.h"

#include "DevicePath.h"
#include "Logging.h"

#include <QAbstractMessageHandler>
#include <QAbstractUriResolver>
#include <QBuffer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSet>
#include <QXmlSchema>
#include <QXmlSchemaValidator>
#include <QXmlStreamReader>

namespace {

// Schema diagnostics go to the debug log instead of stderr warnings.
class QuietMessageHandler : public QAbstractMessageHandler
{
protected:
    void handleMessage(QtMsgType, const QString& description, const QUrl&, const QSourceLocation& where) override
    {
        qCDebug(lcCore) << "XMLParser: schema message at line" << where.line() << description.left(200);
    }
};

// Validation resolves nothing outside the schema text itself: no fetches.
class RefusingUriResolver : public QAbstractUriResolver
{
public:
    QUrl resolve(const QUrl&, const QUrl&) const override { return QUrl(); }
};

// Schema locations named inside a document are never fetched: every request
// is turned into one for an unsupported scheme, which fails at once.
class RefusingNetworkAccessManager : public QNetworkAccessManager
{
protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest&, QIODevice* outgoingData) override
    {
        return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl(QStringLiteral("refused:"))), outgoingData);
    }
};

// Called only at construction, so a schema file that appears later is not picked up. A file that
// exists but is broken does not fall back to the built-in one; validateXML() then rejects the
// documents.
QString pickSchema(const QString& path, const QString& builtIn)
{
    return QFile::exists(path) ? path : builtIn;
}

void copyTranslations(const QString& id, const QVector<TRANSLATION_T>& translations, TagNameTranslations& into)
{
    // An element without an id would otherwise pick up records whose own id is empty.
    if (id.isEmpty())
        return;
    for (const TRANSLATION_T& t : translations) {
        if (t.id != id)
            continue;
        for (auto it = t.translations.constBegin(); it != t.translations.constEnd(); ++it)
            into.insert(it.key(), it.value());
    }
}

// Depth first, each filter before those nested in its entries; repeated names are kept. For a
// parsed tree the nesting limit also bounds this recursion: filters and entries alternate, so 64
// elements hold at most 32 filter levels.
void collectFilterNames(const QVector<TAG_FILTER_T>& filters, QStringList& names)
{
    for (const TAG_FILTER_T& f : filters) {
        names.append(f.name);
        for (const TAG_ENTRY_T& e : f.entries)
            collectFilterNames(e.filters, names);
    }
}

} // namespace

XMLParser::XMLParser(const QString& filterSchema, const QString& translationSchema)
    : m_filterSchema(pickSchema(filterSchema, QStringLiteral(":/etc/FilterSchema.xsd")))
    , m_translationSchema(pickSchema(translationSchema, QStringLiteral(":/etc/TranslationSchema.xsd")))
{
}

bool XMLParser::isSafeDocument(const QByteArray& xmlData)
{
    // A text of exactly 4 MiB still passes.
    if (xmlData.size() > kMaxDocumentBytes)
        return false;
    QXmlStreamReader reader(xmlData);
    int depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // Built-in escapes such as &amp; arrive as ordinary characters and do not end up here.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            return false;
        case QXmlStreamReader::StartElement:
            // The 64th level is accepted, the 65th refused. This limit is what bounds the
            // recursion of parseFilter() and parseEntry() later on.
            if (++depth > kMaxNestingDepth)
                return false;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    // The loop also stops at a parse error, so only this test tells a complete document from a
    // broken or empty one.
    return !reader.hasError();
}

// The schema text goes through the same check as the document. Callers cannot tell the causes of a
// false result apart: bad document, unreadable schema or mismatch.
bool XMLParser::validateXML(const QByteArray& xmlData, const QString& xsdFileLocation)
{
    if (!isSafeDocument(xmlData))
        return false;
    QFile file(xsdFileLocation);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray schemaText = file.readAll();
    if (!isSafeDocument(schemaText))
        return false;

    // Declared ahead of the schema and the validator, which keep plain pointers to these three;
    // destruction in reverse order lets them outlive both.
    QuietMessageHandler messages;
    RefusingUriResolver resolver;
    RefusingNetworkAccessManager network;
    QXmlSchema schema;
    schema.setMessageHandler(&messages);
    schema.setUriResolver(&resolver);
    schema.setNetworkAccessManager(&network);
    schema.load(schemaText, QUrl());
    // An unusable schema rejects the document; validation is never skipped.
    if (!schema.isValid())
        return false;
    QXmlSchemaValidator validator(schema);
    validator.setMessageHandler(&messages);
    validator.setUriResolver(&resolver);
    validator.setNetworkAccessManager(&network);
    return validator.validate(xmlData, QUrl());
}

// On XML_INVALID the caller's filters stay untouched. Otherwise they are replaced, and the result
// is the mask from validateTagXML(), whose bits start at 0x10 and so cannot be mistaken for
// XML_INVALID. A non-zero mask therefore still comes with a filled tree.
int XMLParser::parseTagXML(QByteArray xmlData, QVector<TAG_FILTER_T>& filters, const QVector<TRANSLATION_T>& translations)
{
    if (!validateXML(xmlData, m_filterSchema))
        return XML_INVALID;
    QBuffer buffer(&xmlData);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    reader.readNext();
    filters = parseFilters(reader, translations);
    return validateTagXML(filters);
}

// Works from the reader's current token. The first Filter found is taken together with its
// following siblings, and the search ends there.
QVector<TAG_FILTER_T> XMLParser::parseFilters(QXmlStreamReader& xmlReader, const QVector<TRANSLATION_T>& translations)
{
    // Iterative form of the descent: the same tokens lead to the same tree,
    // without recursion on tokens that carry no filter.
    while (!xmlReader.atEnd() && !xmlReader.hasError()) {
        const QXmlStreamReader::TokenType token = xmlReader.tokenType();
        if (token == QXmlStreamReader::StartElement && xmlReader.name() == QLatin1String("Filters")) {
            if (!xmlReader.readNextStartElement())
                return {};
            // No read here: the reader already stands on the first child, which the next pass
            // examines.
            continue;
        }
        if (token == QXmlStreamReader::StartElement && xmlReader.name() == QLatin1String("Filter")) {
            QVector<TAG_FILTER_T> result;
            result.append(parseFilter(xmlReader, translations));
            // parseFilter() leaves the reader on the filter's end tag, so this finds the next
            // sibling and turns false at the parent's end.
            while (xmlReader.readNextStartElement()) {
                if (xmlReader.name() == QLatin1String("Filter"))
                    result.append(parseFilter(xmlReader, translations));
                else
                    xmlReader.skipCurrentElement();
            }
            return result;
        }
        // Comments, processing instructions and blank text ahead of the root
        // belong to the prolog; stopping there would report an empty tree as success.
        if (token == QXmlStreamReader::StartDocument || token == QXmlStreamReader::EndElement
            || token == QXmlStreamReader::Comment || token == QXmlStreamReader::ProcessingInstruction
            || token == QXmlStreamReader::Characters || token == QXmlStreamReader::NoToken) {
            xmlReader.readNext();
            continue;
        }
        // Reached, for example, by an element that is neither Filters nor Filter; the result is an
        // empty list.
        return {};
    }
    return {};
}

// Expects the reader on the Filter start tag and returns with it on the matching end tag.
// parseEntry() keeps the same contract, and the sibling loops of both depend on it.
TAG_FILTER_T XMLParser::parseFilter(QXmlStreamReader& xmlReader, const QVector<TRANSLATION_T>& translations)
{
    TAG_FILTER_T filter;
    // Copied before the loop, because the reader's attributes change once it moves to a child.
    const QXmlStreamAttributes attributes = xmlReader.attributes();
    if (attributes.hasAttribute(QLatin1String("Name"))) {
        filter.name = attributes.value(QLatin1String("Name")).toString();
        filter.filterNameHash.insert(QStringLiteral("default"), filter.name);
        // For a filter the name itself serves as the translation id.
        copyTranslations(filter.name, translations, filter.filterNameHash);
    }
    // Unknown children are skipped whole; otherwise their inner elements would be taken for
    // children of this filter.
    while (xmlReader.readNextStartElement()) {
        if (xmlReader.name() == QLatin1String("Entry"))
            filter.entries.append(parseEntry(xmlReader, filter.name, translations));
        else
            xmlReader.skipCurrentElement();
    }
    return filter;
}

TAG_ENTRY_T XMLParser::parseEntry(QXmlStreamReader& xmlReader, const QString& filterName, const QVector<TRANSLATION_T>& translations)
{
    TAG_ENTRY_T entry;
    const QXmlStreamAttributes attributes = xmlReader.attributes();
    if (attributes.hasAttribute(QLatin1String("Id")))
        entry.data.id = attributes.value(QLatin1String("Id")).toString();
    if (attributes.hasAttribute(QLatin1String("Name"))) {
        const QString name = attributes.value(QLatin1String("Name")).toString();
        entry.data.nameHash.insert(QStringLiteral("default"), name);
        entry.data.displayName = name;
        // Looked up by Id, not by name as for filters. An entry without an Id keeps only its
        // default name.
        copyTranslations(entry.data.id, translations, entry.data.nameHash);
    }
    entry.data.filterName = filterName;
    while (xmlReader.readNextStartElement()) {
        if (xmlReader.name() == QLatin1String("Filter"))
            entry.filters.append(parseFilter(xmlReader, translations));
        else
            xmlReader.skipCurrentElement();
    }
    return entry;
}

// Covers filters at any depth below the entry, but not the filter that contains it.
QStringList XMLParser::getAllFilterNamesForEntry(const TAG_ENTRY_T& entry)
{
    QStringList names;
    collectFilterNames(entry.filters, names);
    return names;
}

// Names "DisplayName", "DisplayColor" and "TagId" give 0x100 | 0x1000 | 0x10000 = 0x11100; a tree
// with no matching name gives 0.
int XMLParser::validateTagXML(const QVector<TAG_FILTER_T>& filters)
{
    QStringList names;
    collectFilterNames(filters, names);
    names.removeDuplicates();
    int bits = 0;
    for (const QString& name : qAsConst(names)) {
        // Exact names are tested before the prefix they share. The prefix also beats the suffix:
        // "DisplayId" sets only the prefix bit.
        if (name == QLatin1String("DisplayName"))
            bits |= XML_FILTER_DISPLAY_NAME;
        else if (name == QLatin1String("DisplayNotes"))
            bits |= XML_FILTER_DISPLAY_NOTES;
        else if (name.startsWith(QLatin1String("Display")))
            bits |= XML_FILTER_DISPLAY_PREFIX;
        else if (name.endsWith(QLatin1String("Id")))
            bits |= XML_FILTER_ID_SUFFIX;
    }
    return bits;
}

int XMLParser::parseTagLanguageXML(QByteArray xmlData, QVector<TRANSLATION_T>& translations)
{
    // An empty text counts as success and leaves the caller's list as it was.
    if (xmlData.isEmpty())
        return XML_OK;
    if (!validateXML(xmlData, m_translationSchema))
        return XML_INVALID;
    // Cleared only after validation, so a rejected file does not cost the caller the earlier
    // translations.
    translations.clear();
    QBuffer buffer(&xmlData);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement() || reader.name() != QLatin1String("Tag"))
            continue;
        if (!reader.attributes().hasAttribute(QLatin1String("Name")))
            continue;
        TRANSLATION_T record;
        record.id = reader.attributes().value(QLatin1String("Name")).toString();
        // Consumes the children up to the end of this Tag; the outer loop then carries on behind
        // it.
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("Translation") && reader.attributes().hasAttribute(QLatin1String("Name"))) {
                // Fetched first, since readElementText() moves the reader on to the end tag.
                const QString language = reader.attributes().value(QLatin1String("Name")).toString();
                record.translations.insert(language, reader.readElementText());
            } else {
                reader.skipCurrentElement();
            }
        }
        translations.append(record);
    }
    return XML_OK;
}

// Element names are not looked at: any element carrying the six numeric attributes becomes a key.
// Empty or refused input returns XML_KEYPAD_EMPTY and leaves the caller's keys unchanged.
int XMLParser::parseKeypadXML(QByteArray xmlData, QVector<KEYPAD_BUTTON_T>& keys)
{
    if (xmlData.isEmpty() || !isSafeDocument(xmlData))
        return XML_KEYPAD_EMPTY;
    keys.clear();
    QBuffer buffer(&xmlData);
    buffer.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&buffer);
    while (!reader.atEnd()) {
        reader.readNext();
        // Tokens other than start tags have no attributes, so their count stays 0 and they add
        // nothing.
        const QXmlStreamAttributes a = reader.attributes();
        int found = 0;
        KEYPAD_BUTTON_T key;
        int x = 0, y = 0, w = 0, h = 0;
        auto number = [&a, &found](const char* name) {
            const QLatin1String attr(name);
            if (!a.hasAttribute(attr))
                return 0u;
            // Counts presence, not validity: text that is not a number yields 0 and is still
            // counted.
            ++found;
            return a.value(attr).toUInt();
        };
        // The value is a decimal UTF-16 code, cut to 16 bits: "65" gives 'A'.
        key.characterCap = QChar(ushort(number("characterCap") & 0xFFFF));
        key.characterLow = QChar(ushort(number("characterLow") & 0xFFFF));
        x = int(number("xCoord"));
        y = int(number("yCoord"));
        w = int(number("width"));
        h = int(number("height"));
        key.geometry = QRect(x, y, w, h);
        // Optional and outside the count; case and surrounding blanks do not matter, so " true "
        // also sets it.
        key.special = a.hasAttribute(QLatin1String("special"))
            && a.value(QLatin1String("special")).toString().toUpper().trimmed() == QLatin1String("TRUE");
        // Two characters and four geometry values; a key lacking one of them is dropped.
        if (found == 6)
            keys.append(key);
    }
    return validateKeypadXML(keys);
}

int XMLParser::validateKeypadXML(const QVector<KEYPAD_BUTTON_T>& keys)
{
    return keys.isEmpty() ? XML_KEYPAD_EMPTY : XML_OK;
}

// Returns only the code; the parsed tree is discarded and no translations are applied.
int testTagXML(QByteArray xmlData)
{
    XMLParser parser(devicePath(QStringLiteral("/opt/Filter/FilterSchema.xsd")),
                     devicePath(QStringLiteral("/opt/Filter/TranslationSchema.xsd")));
    QVector<TAG_FILTER_T> filters;
    return parser.parseTagXML(xmlData, filters, QVector<TRANSLATION_T>());
}

// Empty data yields XML_OK without a schema being opened.
int testTagLanguageXML(QByteArray xmlData)
{
    XMLParser parser(devicePath(QStringLiteral("/opt/Filter/FilterSchema.xsd")),
                     devicePath(QStringLiteral("/opt/Filter/TranslationSchema.xsd")));
    QVector<TRANSLATION_T> translations;
    return parser.parseTagLanguageXML(xmlData, translations);
}
