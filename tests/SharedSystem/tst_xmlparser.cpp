/*
 * Checks XMLParser on its three kinds of document: filter trees, translations of their names, and
 * keypad layouts. Most tests build a parser on the built-in schemas, pass it a short document and
 * compare the return code and the output vector. For filters 0 is success, 1 a refused document,
 * and larger values are bits for reserved names found in the tree. Other tests make sure that
 * costly or deeply nested input is refused and that a schema address inside a document is not
 * contacted.
 */
#include "TestSupport.h"
#include "XMLParser.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>

namespace {
// Nests a filter inside an entry, the shape the tree has to keep, and has a name with a non-ASCII
// letter, so the UTF-8 decoding is tested along with it.
const char* const kGoodFilters =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Filters ContentVersion=\"1\">\n"
    "  <Filter Name=\"Make\">\n"
    "    <Entry Id=\"m1\" Name=\"Alba\">\n"
    "      <Filter Name=\"Model\">\n"
    "        <Entry Id=\"m1a\" Name=\"Corsa\"/>\n"
    "        <Entry Id=\"m1b\" Name=\"Étoile\"/>\n"
    "      </Filter>\n"
    "    </Entry>\n"
    "    <Entry Id=\"m2\" Name=\"Birk\"/>\n"
    "  </Filter>\n"
    "  <Filter Name=\"Year\"><Entry Id=\"y1\" Name=\"2024\"/></Filter>\n"
    "</Filters>\n";

// Supplies the root with its required ContentVersion, so that a refusal in a test comes from the
// body and not from the wrapper.
QByteArray filters(const QByteArray& body)
{
    return "<Filters ContentVersion=\"1\">" + body + "</Filters>";
}

// Neither path exists, which makes the parser take the schemas from its resources. The tests then
// give the same result on a machine with or without the device files.
XMLParser builtInParser()
{
    return XMLParser(QStringLiteral("/nonexistent/FilterSchema.xsd"), QStringLiteral("/nonexistent/TranslationSchema.xsd"));
}
} // namespace

class TestXMLParser : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void missingSchemaFallsBackToBuiltIn()
    {
        XMLParser parser = builtInParser();
        QCOMPARE(parser.filterSchema(), QStringLiteral(":/etc/FilterSchema.xsd"));
        QCOMPARE(parser.translationSchema(), QStringLiteral(":/etc/TranslationSchema.xsd"));
        const QString device = QStringLiteral(VELMARIN_DEVICE_DIR "/opt/Filter/FilterSchema.xsd");
        // The device tree need not be there. If it is, an existing path has to be used as given
        // and not replaced by the built-in one.
        if (QFile::exists(device))
            QCOMPARE(XMLParser(device, QString()).filterSchema(), device);
    }

    void goodFilterTree()
    {
        XMLParser parser = builtInParser();
        // The two ids address different things: "Make" is the name of a filter, "m1b" the Id of an
        // entry. Translations are matched to filters by name and to entries by Id.
        QVector<TRANSLATION_T> translations(2);
        translations[0].id = QStringLiteral("Make");
        translations[0].translations.insert(QStringLiteral("de"), QStringLiteral("Marke"));
        translations[1].id = QStringLiteral("m1b");
        translations[1].translations.insert(QStringLiteral("fr"), QStringLiteral("Étoile FR"));
        translations[1].translations.insert(QStringLiteral("default"), QStringLiteral("Star"));
        QVector<TAG_FILTER_T> tree;
        QCOMPARE(parser.parseTagXML(QByteArray(kGoodFilters), tree, translations), 0);
        QCOMPARE(tree.size(), 2);
        QCOMPARE(tree[0].name, QStringLiteral("Make"));
        // A filter's own name is stored under "default" beside its translations, so there is a
        // name for languages that have none.
        QCOMPARE(tree[0].filterNameHash.value(QStringLiteral("default")), QStringLiteral("Make"));
        QCOMPARE(tree[0].filterNameHash.value(QStringLiteral("de")), QStringLiteral("Marke"));
        QCOMPARE(tree[0].entries.size(), 2);
        const TAG_ENTRY_T& alba = tree[0].entries[0];
        QCOMPARE(alba.data.id, QStringLiteral("m1"));
        // An entry carries the name of the filter directly above it: "Make" here, "Model" for the
        // entry one level further down.
        QCOMPARE(alba.data.filterName, QStringLiteral("Make"));
        QCOMPARE(alba.filters.size(), 1);
        const TAG_ENTRY_T& etoile = alba.filters[0].entries[1];
        // The display name stays as the file wrote it, even where a "default" translation changes
        // the hash.
        QCOMPARE(etoile.data.displayName, QStringLiteral("Étoile"));
        QCOMPARE(etoile.data.filterName, QStringLiteral("Model"));
        // A translation under "default" replaces the file's own name in the hash.
        QCOMPARE(etoile.data.nameHash.value(QStringLiteral("default")), QStringLiteral("Star"));
        QCOMPARE(etoile.data.nameHash.value(QStringLiteral("fr")), QStringLiteral("Étoile FR"));
        // The names come from the filters below the entry, so the "Make" filter it belongs to is
        // not among them.
        QCOMPARE(parser.getAllFilterNamesForEntry(alba), QStringList{QStringLiteral("Model")});
        QCOMPARE(tree[1].entries[0].data.displayName, QStringLiteral("2024"));
    }

    // A lone Filter is accepted as root, without the ContentVersion that Filters must have, and
    // becomes a tree with one element.
    void singleFilterRoot()
    {
        XMLParser parser = builtInParser();
        QVector<TAG_FILTER_T> tree;
        QCOMPARE(parser.parseTagXML("<Filter Name=\"Only\"><Entry Id=\"a\" Name=\"A\"/></Filter>", tree, {}), 0);
        QCOMPARE(tree.size(), 1);
        QCOMPARE(tree[0].entries.size(), 1);
    }

    // Comments and processing instructions are nodes of the document too and stand before the
    // root. A reader that took the first node as the root would find no filters.
    void prologBeforeRootStillReadsTheTree_data()
    {
        QTest::addColumn<QByteArray>("prolog");
        QTest::newRow("comment") << QByteArray("<!-- exported by the back office -->\n");
        QTest::newRow("processing instruction") << QByteArray("<?xml-stylesheet href=\"a.xsl\"?>\n");
        QTest::newRow("both") << QByteArray("<!-- a -->\n<?pi x?>\n<!-- b -->\n");
    }
    void prologBeforeRootStillReadsTheTree()
    {
        QFETCH(QByteArray, prolog);
        XMLParser parser = builtInParser();
        QVector<TAG_FILTER_T> tree;
        // The XML declaration has to be the very first thing in a document, so the prolog under
        // test goes between it and the root.
        const QByteArray doc = "<?xml version=\"1.0\"?>\n" + prolog + filters("<Filter Name=\"Make\"><Entry Id=\"1\" Name=\"A\"/></Filter>");
        QCOMPARE(parser.parseTagXML(doc, tree, {}), 0);
        QCOMPARE(tree.size(), 1);
        QCOMPARE(tree[0].name, QStringLiteral("Make"));
    }

    // Two kinds of result: 1 for text that is empty, malformed or against the schema, and
    // otherwise a set of bits for reserved names. A code of 0 means neither applied.
    void filterResults_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("code");
        QTest::newRow("empty text") << QByteArray() << 1;
        QTest::newRow("not well formed") << QByteArray("<Filters ContentVersion=\"1\"><Filter>") << 1;
        QTest::newRow("missing required Name") << filters("<Filter/>") << 1;
        QTest::newRow("unknown element") << filters("<Thing/>") << 1;
        QTest::newRow("root without ContentVersion") << QByteArray("<Filters/>") << 1;
        QTest::newRow("DisplayName") << filters("<Filter Name=\"DisplayName\"/>") << 0x100;
        QTest::newRow("DisplayNotes") << filters("<Filter Name=\"DisplayNotes\"/>") << 0x10;
        // The name matches both the prefix and the suffix rule, but the prefix decides and 0x10000
        // is not added.
        QTest::newRow("Display prefix and Id suffix sets only the prefix bit") << filters("<Filter Name=\"DisplayColourId\"/>") << 0x1000;
        QTest::newRow("Id suffix") << filters("<Filter Name=\"PaintId\"/>") << 0x10000;
        // Bits from different filters are combined: 0x100 and 0x10000 give 0x10100.
        QTest::newRow("DisplayName plus an Id suffix") << filters("<Filter Name=\"DisplayName\"/><Filter Name=\"PaintId\"/>") << 0x10100;
        // The suffix test respects case: only "Id" is reserved, "ID" and "id" are ordinary names.
        QTest::newRow("Id in other case is accepted") << filters("<Filter Name=\"PaintID\"/><Filter Name=\"Paintid\"/>") << 0;
        QTest::newRow("reserved name deep in the tree") << filters("<Filter Name=\"A\"><Entry Id=\"1\" Name=\"x\"><Filter Name=\"DisplayNotes\"/></Entry></Filter>") << 0x10;
        // The bit is set, not added. Adding it twice would give 0x20000.
        QTest::newRow("repeated reserved name counted once") << filters("<Filter Name=\"PaintId\"/><Filter Name=\"PaintId\"/>") << 0x10000;
    }
    void filterResults()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, code);
        XMLParser parser = builtInParser();
        QVector<TAG_FILTER_T> tree;
        QCOMPARE(parser.parseTagXML(xml, tree, {}), code);
    }

    void hostileDocumentsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE Filters [\n<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n";
        // Each entity repeats the one before ten times, from b up to l. Expanding &l; would give
        // 10 to the power of 11 copies of the text of a, from a document of about a kilobyte.
        for (int i = 1; i < 12; ++i)
            bomb += QByteArray("<!ENTITY ") + char('a' + i) + " \"" + QByteArray("&").append(char('a' + i - 1)).append(';').repeated(10) + "\">\n";
        bomb += "]>\n<Filters ContentVersion=\"&l;\"/>";
        QTest::newRow("entity expansion bomb") << bomb;
        // The entity points to a local file. Resolving it would copy the file's contents into an
        // attribute.
        QTest::newRow("external entity") << QByteArray(
            "<?xml version=\"1.0\"?><!DOCTYPE Filters [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
            "<Filters ContentVersion=\"&x;\"/>");
        // This DTD declares nothing and the root is valid, yet the document is refused: a DOCTYPE
        // is enough by itself.
        QTest::newRow("plain DTD") << QByteArray("<!DOCTYPE Filters><Filters ContentVersion=\"1\"/>");
        // The 200 pairs of Filter and Entry put 400 levels below the root. Each element is valid,
        // so the depth alone has to be the reason for the refusal.
        QByteArray deep = "<Filters ContentVersion=\"1\">";
        for (int i = 0; i < 200; ++i)
            deep += "<Filter Name=\"f\"><Entry Id=\"e\" Name=\"e\">";
        for (int i = 0; i < 200; ++i)
            deep += "</Entry></Filter>";
        deep += "</Filters>";
        QTest::newRow("deep nesting") << deep;
        // The element is 18 bytes long. One repetition more than the limit divided by 18 goes past
        // it even before filters() adds the root.
        QTest::newRow("oversized") << filters(QByteArray("<Filter Name=\"a\"/>").repeated(XMLParser::kMaxDocumentBytes / 18 + 1));
    }
    // Sends the same bytes through all three entry points, as each takes a document of its own.
    // They report a refusal differently: 1 for filters and translations, XML_KEYPAD_EMPTY for
    // keypads. The filter and key vectors must stay empty.
    void hostileDocumentsAreRefused()
    {
        QFETCH(QByteArray, xml);
        XMLParser parser = builtInParser();
        QVector<TAG_FILTER_T> tree;
        QVector<TRANSLATION_T> translations;
        QVector<KEYPAD_BUTTON_T> keys;
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(parser.parseTagXML(xml, tree, {}), 1);
        QVERIFY(tree.isEmpty());
        QCOMPARE(parser.parseTagLanguageXML(xml, translations), 1);
        QCOMPARE(parser.parseKeypadXML(xml, keys), int(XMLParser::XML_KEYPAD_EMPTY));
        QVERIFY(keys.isEmpty());
    }

    void validationFetchesNothing()
    {
        // A schema location pointing at a listening socket must never be contacted.
        QTcpServer server;
        // The system picks a free port on the loopback address, and the document below is built
        // with that number, so the test needs no fixed port and no network.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        XMLParser parser = builtInParser();
        const QByteArray doc = QByteArray("<Filters xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                          "xsi:noNamespaceSchemaLocation=\"http://127.0.0.1:")
            + QByteArray::number(server.serverPort()) + "/evil.xsd\" ContentVersion=\"1\"/>";
        QVector<TAG_FILTER_T> tree;
        // The return code is ignored on purpose: whether the document is accepted does not matter
        // here, only whether the parser tried to connect.
        parser.parseTagXML(doc, tree, {});
        // Lets pending socket events be handled before the server is asked, as a connection might
        // otherwise go unnoticed.
        QCoreApplication::processEvents();
        QVERIFY(!server.hasPendingConnections());
    }

    // In the records column -1 means that the caller's vector is left as it was, while 0 means
    // that it was replaced by an empty one.
    void translations_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("records");
        // Unlike an empty filter document, which gives 1, empty translations are a success that
        // changes nothing.
        QTest::newRow("empty text keeps nothing and succeeds") << QByteArray() << 0 << -1;
        QTest::newRow("invalid") << QByteArray("<Tags><Bad/></Tags>") << 1 << -1;
        QTest::newRow("two tags") << QByteArray("<Tags><Tag Name=\"Make\"><Translation Name=\"de\">Marke</Translation></Tag>"
                                               "<Tag Name=\"m1\"><Translation Name=\"ko\">작업</Translation></Tag></Tags>") << 0 << 2;
        QTest::newRow("tag without name skipped") << QByteArray("<Tags><Tag><Translation Name=\"de\">x</Translation></Tag></Tags>") << 0 << 0;
    }
    void translations()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, code);
        QFETCH(int, records);
        XMLParser parser = builtInParser();
        // Starts with one record so that both outcomes can be told apart: a size of 1 shows that
        // it was kept, any other size that the parser replaced it.
        QVector<TRANSLATION_T> result(1);
        result[0].id = QStringLiteral("kept");
        QCOMPARE(parser.parseTagLanguageXML(xml, result), code);
        QCOMPARE(result.size(), records < 0 ? 1 : records);
    }

    // The second "fr" overwrites the first, and the Translation without a Name adds no entry, so a
    // single one is left.
    void laterTranslationWins()
    {
        XMLParser parser = builtInParser();
        QVector<TRANSLATION_T> result;
        QCOMPARE(parser.parseTagLanguageXML("<Tags><Tag Name=\"t\"><Translation Name=\"fr\">un</Translation>"
                                            "<Translation>nameless</Translation>"
                                            "<Translation Name=\"fr\">deux</Translation></Tag></Tags>", result), 0);
        QCOMPARE(result.size(), 1);
        QCOMPARE(result[0].translations.size(), 1);
        QCOMPARE(result[0].translations.value(QStringLiteral("fr")), QStringLiteral("deux"));
    }

    void builtInKeypadLayout()
    {
        QFile file(QStringLiteral(":/Language/keypad_en.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        XMLParser parser = builtInParser();
        QVector<KEYPAD_BUTTON_T> keys;
        QCOMPARE(parser.parseKeypadXML(file.readAll(), keys), 0);
        QCOMPARE(keys.size(), 36);
        // Describes one keyboard row: its top edge, the left edge of its first key, and its
        // characters without and with lower case. The rows lie 55 apart, which is also the height
        // of a key.
        struct Row { int y, x0; const char* caps; const char* low; };
        const Row rows[] = {{170, 30, "1234567890", "1234567890"}, {225, 30, "QWERTYUIOP", "qwertyuiop"},
                            {280, 43, "ASDFGHJKL", "asdfghjkl"}, {335, 58, "ZXCVBNM", "zxcvbnm"}};
        int k = 0;
        for (const Row& row : rows) {
            // Ends at the string's terminating zero, while k runs on across the rows: 10 + 10 + 9
            // + 7 keys make the 36 checked above. D, the third key of its row, has i = 2 and so x
            // = 43 + 52 = 95.
            for (int i = 0; row.caps[i]; ++i, ++k) {
                QCOMPARE(keys[k].characterCap, QChar::fromLatin1(row.caps[i]));
                QCOMPARE(keys[k].characterLow, QChar::fromLatin1(row.low[i]));
                QCOMPARE(keys[k].geometry, QRect(row.x0 + 26 * i, row.y, 26, 55));
                QVERIFY(!keys[k].special);
                QVERIFY(keys[k].description.isEmpty());
            }
        }
    }

    void keypadKeys_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("special");
        QTest::newRow("empty text") << QByteArray() << 0x100000 << 0 << false;
        // The height is missing. The key is left out without an error of its own, and as no key
        // remains the result is the same as for empty text.
        QTest::newRow("five of six attributes skipped")
            << QByteArray("<k><a characterCap=\"65\" characterLow=\"97\" xCoord=\"1\" yCoord=\"2\" width=\"3\"/></k>") << 0x100000 << 0 << false;
        // Characters are given as decimal code points: 44032 is U+AC00, 가. Keys are found by their
        // attributes at any depth, whatever the element is called.
        QTest::newRow("any element name, special after trim and upper-case")
            << QByteArray("<layout><row><button characterCap=\"44032\" characterLow=\"44032\" xCoord=\"1\" yCoord=\"2\" width=\"3\" height=\"4\" special=\" true \"/></row></layout>")
            << 0 << 1 << true;
        QTest::newRow("special other text is not special")
            << QByteArray("<k><key characterCap=\"65\" characterLow=\"97\" xCoord=\"1\" yCoord=\"2\" width=\"3\" height=\"4\" special=\"yes\"/></k>")
            << 0 << 1 << false;
        // 65601 is 65536 + 65, so keeping the low 16 bits leaves 65, the letter A.
        QTest::newRow("code point above 16 bits keeps the low unit")
            << QByteArray("<k><key characterCap=\"65601\" characterLow=\"x\" xCoord=\"1\" yCoord=\"2\" width=\"3\" height=\"4\"/></k>")
            << 0 << 1 << false;
    }
    void keypadKeys()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, code);
        QFETCH(int, count);
        QFETCH(bool, special);
        XMLParser parser = builtInParser();
        QVector<KEYPAD_BUTTON_T> keys;
        QCOMPARE(parser.parseKeypadXML(xml, keys), code);
        QCOMPARE(keys.size(), count);
        // Rows without keys stop here, as keys[0] must not be read from an empty vector.
        if (count) {
            QCOMPARE(keys[0].special, special);
            QCOMPARE(keys[0].geometry, QRect(1, 2, 3, 4));
        }
        // Applies to one data row, chosen by its tag. The text has to match the row's name
        // exactly, or these two checks would silently be left out.
        if (QTest::currentDataTag() == QByteArray("code point above 16 bits keeps the low unit")) {
            QCOMPARE(keys[0].characterCap, QChar(ushort(65601 & 0xFFFF)));
            QCOMPARE(keys[0].characterLow, QChar(ushort(0))); // no number reads as 0
        }
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestXMLParser)
#include "tst_xmlparser.moc"
