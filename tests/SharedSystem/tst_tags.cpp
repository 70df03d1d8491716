/*
 * Checks a tag tree read from XML, where filters hold entries and entries can hold further
 * filters, and the lookups made on it. setTagsArray() installs a tree together with its
 * translations; a filter name repeated in several branches counts as one state. Entries are then
 * found by state, by the choices made in the states above, by ancestor or by typed prefix, and the
 * expected lists follow the order of the document. fixture() builds a new Tags at each call, so
 * tests that use it share nothing.
 */
#include "Tags.h"
#include "TestSupport.h"

namespace {
// Make > Model > Colour, with the same filter names repeated in each branch.
const char* const kTree =
    "<Filters ContentVersion=\"1\">"
    " <Filter Name=\"Make\">"
    "  <Entry Id=\"m1\" Name=\"Alba\">"
    "   <Filter Name=\"Model\">"
    "    <Entry Id=\"a1\" Name=\"Corsa\"><Filter Name=\"Colour\"><Entry Id=\"c1\" Name=\"Red\"/><Entry Id=\"c2\" Name=\"Rosso\"/></Filter></Entry>"
    "    <Entry Id=\"a2\" Name=\"Cielo\"><Filter Name=\"Colour\"><Entry Id=\"c3\" Name=\"Blue\"/></Filter></Entry>"
    "   </Filter>"
    "  </Entry>"
    "  <Entry Id=\"m2\" Name=\"Birk\">"
    "   <Filter Name=\"Model\">"
    "    <Entry Id=\"b1\" Name=\"Delta\"><Filter Name=\"Colour\"><Entry Id=\"c4\" Name=\"Green\"/><Entry Id=\"c5\" Name=\"Red\"/></Filter></Entry>"
    "   </Filter>"
    "  </Entry>"
    " </Filter>"
    "</Filters>";

// A translation is keyed either by the name of a filter, as for Make and Model, or by the id of an
// entry, as for m2. Colour has none and German is the only language, so the tests can also see
// what happens when a translation is missing.
const char* const kTranslations =
    "<Tags>"
    " <Tag Name=\"Make\"><Translation Name=\"de\">Marke</Translation></Tag>"
    " <Tag Name=\"Model\"><Translation Name=\"de\">Modell</Translation></Tag>"
    " <Tag Name=\"m2\"><Translation Name=\"de\">Birke</Translation></Tag>"
    "</Tags>";

// A tag as the tests pass it in, with nothing but its default name filled in. Lookups that also
// compare the id need it set afterwards, as parentLookup() and ancestorLookup() do.
TAG_ENTRY_DATA_T tag(const QString& name)
{
    TAG_ENTRY_DATA_T d;
    d.nameHash.insert(QStringLiteral("default"), name);
    return d;
}

// Keeps order and duplicates, so a comparison also notices an entry that is listed twice or in the
// wrong place. An entry without a default name shows up as an empty string.
QStringList names(const QVector<TAG_ENTRY_DATA_T>& list)
{
    QStringList out;
    for (const TAG_ENTRY_DATA_T& d : list)
        out.append(d.nameHash.value(QStringLiteral("default")));
    return out;
}

Tags fixture()
{
    QByteArray xml(kTree), lang(kTranslations);
    Tags tags;
    // QVERIFY cannot be used here, because on failure it returns without a value and this function
    // has to return a Tags. Stopping the program also spares the tests a run of failures that
    // would only repeat this one.
    if (!tags.setTagsArray(xml, lang))
        qFatal("fixture tree did not install");
    return tags;
}

// Names with ß beside names spelled with ss.
const char* const kSharpSTree =
    "<Filters ContentVersion=\"1\">"
    " <Filter Name=\"Colour\">"
    "  <Entry Id=\"w1\" Name=\"Weißmetallic\"/><Entry Id=\"w2\" Name=\"Weissgold\"/>"
    "  <Entry Id=\"s1\" Name=\"Straße\"/><Entry Id=\"s2\" Name=\"Strasse\"/>"
    " </Filter>"
    "</Filters>";

// Builds filters side by side, none inside another: topLevel(2) gives F0 and F1, each with one
// entry of the same id and name.
QByteArray topLevel(int count)
{
    QByteArray xml = "<Filters ContentVersion=\"1\">";
    for (int i = 0; i < count; ++i)
        xml += "<Filter Name=\"F" + QByteArray::number(i) + "\"><Entry Id=\"e\" Name=\"E\"/></Filter>";
    return xml + "</Filters>";
}
} // namespace

class TestTags : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void rulesFollowTopLevelCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("rules");
        // The number of top-level filters alone decides: this tree has no filter below its only
        // one, so there is nothing to narrow yet, and the rules are still 3.
        QTest::newRow("one filter narrows both lower states") << 1 << 3;
        QTest::newRow("two filters narrow the second state") << 2 << 1;
        QTest::newRow("three filters narrow nothing") << 3 << 0;
    }
    void rulesFollowTopLevelCount()
    {
        QFETCH(int, count);
        QFETCH(int, rules);
        Tags tags;
        QByteArray xml = topLevel(count), lang;
        QVERIFY(tags.setTagsArray(xml, lang));
        QCOMPARE(int(tags.getRules()), rules);
    }

    void reloadStartsFromNoRules()
    {
        Tags tags;
        QByteArray one = topLevel(1), three = topLevel(3), lang;
        // From one filter to three, not the other way round: rules that were only ever added would
        // stay at 3 here, while going from 0 to 3 would look right even without a reset.
        QVERIFY(tags.setTagsArray(one, lang));
        QCOMPARE(int(tags.getRules()), 3);
        QVERIFY(tags.setTagsArray(three, lang));
        QCOMPARE(int(tags.getRules()), 0);
    }

    void failedInstallKeepsThePreviousTree()
    {
        Tags tags = fixture();
        // Both documents are well-formed XML and are refused for what they contain: this one has
        // the expected root but a filter named DisplayName, the next one has another root element.
        QByteArray bad("<Filters ContentVersion=\"1\"><Filter Name=\"DisplayName\"/></Filters>"), lang;
        QVERIFY(!tags.setTagsArray(bad, lang));
        QByteArray invalid("<nope/>");
        QVERIFY(!tags.setTagsArray(invalid, lang));
        // Name, rules and entries must still be those of the fixture, so a load may not empty the
        // object before the new tree has been accepted.
        QCOMPARE(tags.getFilterName(TAG_STATE_1, QStringLiteral("default")), QStringLiteral("Make"));
        QCOMPARE(int(tags.getRules()), 3);
        QVERIFY(tags.hasTags());
    }

    void stateNames_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("name");
        QTest::newRow("first state in German") << int(TAG_STATE_1) << "de" << "Marke";
        // There is no French translation, so the name written in the tree is the fallback and not
        // an empty string.
        QTest::newRow("missing language gives the file's name") << int(TAG_STATE_1) << "fr" << "Make";
        // kTree has a Model filter under each make. Counted one by one, the second of them would
        // push Colour out of the third state.
        QTest::newRow("repeated filter is one state") << int(TAG_STATE_2) << "de" << "Modell";
        QTest::newRow("third state untranslated") << int(TAG_STATE_3) << "de" << "Colour";
        // 3 is cast to the state type without being one of the states, and gives an empty name.
        QTest::newRow("no fourth state") << 3 << "default" << "";
    }
    void stateNames()
    {
        QFETCH(int, state);
        QFETCH(QString, language);
        QFETCH(QString, name);
        QCOMPARE(fixture().getFilterName(static_cast<TAG_STATES_T>(state), language), name);
    }

    void thirdStateMissingOnTwoNameTree()
    {
        Tags tags;
        // Two filter names make two states, even though B has no entries. The third state then has
        // neither name nor entries, and asking for it gives empty results.
        QByteArray xml("<Filters ContentVersion=\"1\"><Filter Name=\"A\"><Entry Id=\"1\" Name=\"x\"><Filter Name=\"B\"/></Entry></Filter></Filters>"), lang;
        QVERIFY(tags.setTagsArray(xml, lang));
        QCOMPARE(tags.getFilterName(TAG_STATE_3, QStringLiteral("de")), QString());
        QVERIFY(tags.getEntryDatasForState(TAG_STATE_3).isEmpty());
    }

    void entriesForState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("makes") << int(TAG_STATE_1) << QStringList{"Alba", "Birk"};
        QTest::newRow("models of every make") << int(TAG_STATE_2) << QStringList{"Corsa", "Cielo", "Delta"};
        // Red is listed twice because c1 and c5 are separate entries under different models; equal
        // names are not merged here.
        QTest::newRow("colours of every branch") << int(TAG_STATE_3) << QStringList{"Red", "Rosso", "Blue", "Green", "Red"};
    }
    void entriesForState()
    {
        QFETCH(int, state);
        QFETCH(QStringList, expected);
        QCOMPARE(names(fixture().getEntryDatasForState(static_cast<TAG_STATES_T>(state))), expected);
    }

    void smartNarrowing_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("tag1");
        QTest::addColumn<QString>("tag2");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first state is never narrowed") << int(TAG_STATE_1) << "Birk" << "" << QStringList{"Alba", "Birk"};
        QTest::newRow("models of the second make") << int(TAG_STATE_2) << "Birk" << "" << QStringList{"Delta"};
        // A choice that is not in the tree switches the narrowing off: the full list comes back,
        // not an empty one.
        QTest::newRow("unknown make gives every model") << int(TAG_STATE_2) << "Zeta" << "" << QStringList{"Corsa", "Cielo", "Delta"};
        QTest::newRow("colours under the second make's model") << int(TAG_STATE_3) << "Birk" << "Delta" << QStringList{"Green", "Red"};
        QTest::newRow("colours under the second model of the first make") << int(TAG_STATE_3) << "Alba" << "Cielo" << QStringList{"Blue"};
        // Both names exist, but Delta belongs to Birk, so the path breaks at the second step. The
        // result is all five colours, not the three found under Alba.
        QTest::newRow("model of another make gives every colour") << int(TAG_STATE_3) << "Alba" << "Delta"
                                                                    << QStringList{"Red", "Rosso", "Blue", "Green", "Red"};
    }
    void smartNarrowing()
    {
        QFETCH(int, state);
        QFETCH(QString, tag1);
        QFETCH(QString, tag2);
        QFETCH(QStringList, expected);
        QCOMPARE(names(fixture().getSmartEntryDatasForState(static_cast<TAG_STATES_T>(state), tag(tag1), tag(tag2))), expected);
    }

    void parentLookup_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parentId");
        QTest::newRow("model of the second make") << "b1" << "Delta" << "m2";
        // Blue lies under model a2, yet the answer is m1: the lookup gives the make at the top of
        // the branch and not the entry directly above. For a given level there is
        // getAncestorTags().
        QTest::newRow("colour in the first make") << "c3" << "Blue" << "m1";
        QTest::newRow("same name, other id") << "c5" << "Red" << "m2";
        QTest::newRow("a make has no parent") << "m1" << "Alba" << "";
        // Id and name have to match together; b1 is Delta, so b1 with the name Corsa finds
        // nothing.
        QTest::newRow("name must match too") << "b1" << "Corsa" << "";
    }
    void parentLookup()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, parentId);
        TAG_ENTRY_DATA_T child = tag(name);
        child.id = id;
        const TAG_ENTRY_DATA_T parent = fixture().getParentFilterTag(child);
        QCOMPARE(parent.id, parentId);
        // Without a parent the result has an empty id but still carries a default name entry, so
        // the id is what tells the two cases apart.
        QVERIFY(parent.nameHash.contains(QStringLiteral("default")));
    }

    // (tree, child, level) -> the entries of that level the child lies under
    void ancestorLookup_data()
    {
        QTest::addColumn<bool>("sharedRed");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("ancestors");
        QTest::newRow("colour's model") << false << "c1" << "Red" << int(TAG_STATE_2) << QStringList{"a1"};
        QTest::newRow("same name, other id: its own model") << false << "c5" << "Red" << int(TAG_STATE_2)
                                                            << QStringList{"b1"};
        QTest::newRow("colour's make") << false << "c3" << "Blue" << int(TAG_STATE_1) << QStringList{"m1"};
        QTest::newRow("one colour under two models: both, in tree order")
            << true << "c1" << "Red" << int(TAG_STATE_2) << QStringList{"a1", "b1"};
        QTest::newRow("one colour under two makes: both makes") << true << "c1" << "Red" << int(TAG_STATE_1)
                                                                << QStringList{"m1", "m2"};
        QTest::newRow("a model's make") << false << "b1" << "Delta" << int(TAG_STATE_1) << QStringList{"m2"};
        // The level asked for lies below the make, and only entries above the child count.
        QTest::newRow("nothing above a make") << false << "m1" << "Alba" << int(TAG_STATE_2) << QStringList{};
        QTest::newRow("a tag is not its own ancestor") << false << "c1" << "Red" << int(TAG_STATE_3) << QStringList{};
        QTest::newRow("name must match too") << false << "c1" << "Rosso" << int(TAG_STATE_2) << QStringList{};
        QTest::newRow("no such level") << false << "c1" << "Red" << 3 << QStringList{};
    }
    void ancestorLookup()
    {
        QFETCH(bool, sharedRed);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(int, level);
        QFETCH(QStringList, ancestors);
        QByteArray xml(kTree), lang(kTranslations);
        // Turns c5 into a second c1, so that the same colour, by id and name, stands under a1 in
        // make m1 and under b1 in make m2. Only the local copy of the XML changes. Asking for the
        // ancestors of c1 in the second state then gives a1 and b1.
        if (sharedRed)
            xml.replace("<Entry Id=\"c5\" Name=\"Red\"/>", "<Entry Id=\"c1\" Name=\"Red\"/>");
        Tags tags;
        QVERIFY(tags.setTagsArray(xml, lang));
        TAG_ENTRY_DATA_T child = tag(name);
        child.id = id;
        QStringList found;
        for (const TAG_ENTRY_DATA_T& d : tags.getAncestorTags(child, TAG_STATES_T(level)))
            found << d.id;
        QCOMPARE(found, ancestors);
    }

    void existence_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("entry anywhere") << -1 << "Green" << true;
        QTest::newRow("blanks around are ignored") << -1 << "  Alba " << true;
        // This check respects letter case, unlike the prefix lookups, which find "Corsa" from "c".
        QTest::newRow("other letter case is not the name") << -1 << "alba" << false;
        // Without a state the names of the filters count as well as those of the entries. With a
        // state only its entries do, which is why "Make" is not found in the first state below.
        QTest::newRow("a state's own name") << -1 << "Model" << true;
        QTest::newRow("entry of the state") << int(TAG_STATE_2) << "Delta" << true;
        QTest::newRow("entry of another state") << int(TAG_STATE_2) << "Alba" << false;
        QTest::newRow("state name is no entry of a state") << int(TAG_STATE_1) << "Make" << false;
    }
    void existence()
    {
        QFETCH(int, state);
        QFETCH(QString, name);
        QFETCH(bool, exists);
        const Tags tags = fixture();
        // A negative number in a row selects the overload without a state.
        QCOMPARE(state < 0 ? tags.doesTagNameExist(name) : tags.doesTagNameExist(static_cast<TAG_STATES_T>(state), name), exists);
    }

    void prefixLookups()
    {
        const Tags tags = fixture();
        // Colour starts with the same letter but is the name of a filter, and only entries are
        // offered.
        QCOMPARE(names(tags.autoLookup(QStringLiteral("c"))), (QStringList{"Corsa", "Cielo"}));
        QCOMPARE(names(tags.autoLookup(QStringLiteral("RE"))), (QStringList{"Red", "Red"}));
        // The string list merges equal names, while autoLookup() above returns both entries called
        // Red.
        QCOMPARE(tags.autoLookupStringList(QStringLiteral("re")), QStringList{"Red"});
        // An empty prefix matches each entry: 2 makes, 3 models and 5 colours.
        QCOMPARE(tags.autoLookup(QString()).size(), 10);
        // A prefix is held against one name at a time. Blue does lie under Cielo, but the two
        // names are not joined into a path.
        QVERIFY(tags.autoLookup(QStringLiteral("Cielo blue")).isEmpty());
        QCOMPARE(names(tags.autoLookup(TAG_STATE_3, QStringLiteral("r"))), (QStringList{"Red", "Rosso", "Red"}));
        QCOMPARE(tags.autoLookupStringList(TAG_STATE_3, QStringLiteral("r")), (QStringList{"Red", "Rosso"}));
        // Narrowing and prefix work together: Delta has Green and Red, and "r" leaves Red. Without
        // the choices Rosso would be offered too.
        QCOMPARE(tags.autoLookupSmartStringList(TAG_STATE_3, QStringLiteral("r"), tag("Birk"), tag("Delta")), QStringList{"Red"});
        // An empty prefix leaves just the narrowing, so all models of Alba come back. The second
        // choice plays no part in the second state.
        QCOMPARE(names(tags.autoLookupSmart(TAG_STATE_2, QString(), tag("Alba"), tag(""))), (QStringList{"Corsa", "Cielo"}));
    }

    // Typed letter by letter, as written or on the capital keys: the name
    // stays offered after every letter, and from the letter where ß and ss
    // part it is the only one.
    void prefixTypedLetterByLetter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        // Number of typed letters from which no other name may be offered.
        QTest::addColumn<int>("aloneFrom");
        // Weißmetallic and Weissgold share "Wei", and the fourth letter tells them apart. Straße
        // and Strasse share "Stra", so there it is the fifth.
        QTest::newRow("Weißmetallic as written") << QStringLiteral("Weißmetallic") << QStringLiteral("Weißmetallic") << 4;
        // The ß stays as it is between capitals. A lookup that compared both sides in upper case
        // would turn it into SS, and "WEIß" would then offer Weissgold as well.
        QTest::newRow("Weißmetallic in capitals") << QStringLiteral("WEIßMETALLIC") << QStringLiteral("Weißmetallic") << 4;
        QTest::newRow("Straße as written") << QStringLiteral("Straße") << QStringLiteral("Straße") << 5;
        QTest::newRow("Straße in capitals") << QStringLiteral("STRAßE") << QStringLiteral("Straße") << 5;
        QTest::newRow("Weissgold beside it, with ss") << QStringLiteral("WEISSGOLD") << QStringLiteral("Weissgold") << 4;
        QTest::newRow("Strasse beside it, with ss") << QStringLiteral("Strasse") << QStringLiteral("Strasse") << 5;
    }
    void prefixTypedLetterByLetter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(int, aloneFrom);
        QByteArray xml(kSharpSTree), lang;
        Tags tags;
        QVERIFY(tags.setTagsArray(xml, lang));
        for (int letters = 1; letters <= typed.size(); ++letters) {
            const QString prefix = typed.left(letters);
            const QStringList offered = tags.autoLookupStringList(TAG_STATE_1, prefix);
            // Before the names part, others may be offered too: "W" has to offer Weißmetallic but
            // may also list Weissgold. From aloneFrom on, the check below wants the exact list.
            QVERIFY2(offered.contains(name), qPrintable(prefix + QLatin1String(" offers ") + offered.join(QLatin1Char(','))));
            if (letters >= aloneFrom)
                QCOMPARE(offered, QStringList{name});
        }
    }

    void translationsByIdReachEntries()
    {
        // Kept in a vector of its own, because the Tags made by fixture() is gone at the end of
        // this statement.
        const QVector<TAG_ENTRY_DATA_T> makes = fixture().getEntryDatasForState(TAG_STATE_1);
        // m2 gets its German name through its id, while displayName keeps the name from the tree.
        QCOMPARE(makes[1].nameHash.value(QStringLiteral("de")), QStringLiteral("Birke"));
        QCOMPARE(makes[1].displayName, QStringLiteral("Birk"));
    }

    void wideTags()
    {
        TAG_ITEM_T item;
        // One letter outside ASCII is enough to make a tag wide, even one like ü that still fits
        // in Latin-1.
        item.tagText = QStringLiteral("Grün");
        QVERIFY(isTag32(item));
        item.tagText = QStringLiteral("Green");
        QVERIFY(!isTag32(item));
    }
};

VELMARIN_TEST_GUILESS_MAIN(TestTags)
#include "tst_tags.moc"
