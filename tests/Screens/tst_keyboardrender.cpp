// The keyboard screen in each kind of language, as the operator sees it.
// The renders must differ from each other. With VELMARIN_SCREENSHOT_DIR set
// they are written there as PNG files, for the documentation
// (tools/render_keyboard_screens.sh runs this under Xvfb).

#include "DataManager.h"
#include "JobKeypadScreen.h"
#include "KeyPadLabel.h"
#include "LocaleHelper.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <memory>

namespace {
// Both hooks are overridden with empty bodies, so nothing that would normally follow a next action
// or a popup request gets in the way of the picture. Keys, composition and drawing stay those of
// JobKeypadScreen.
class ShownKeypadScreen : public JobKeypadScreen
{
public:
    using JobKeypadScreen::JobKeypadScreen;

protected:
    void onNextAction() override {}
    void createPopup() override {}
};
} // namespace

class tst_KeyboardRender : public QObject
{
    Q_OBJECT

    QHash<QString, QImage> m_renders;
    // Temporary device root that receives the copied layouts in initTestCase().
    QString m_root;

    // Searches only the key set of the current row index, comparing the text exactly, so case
    // counts: "a" is not found while the keys read "A". Returns null when no key matches, and
    // type() reports that.
    static KeyPadLabel* key(JobKeypadScreen* s, const QString& character)
    {
        for (KeyPadLabel* k : s->keys().at(s->currentRow())) {
            if (k->text() == character)
                return k;
        }
        return nullptr;
    }
    // geometry() is in the coordinates of the key's parent, which suits events sent to the screen
    // as long as the keys lie directly on it.
    static QPoint centre(const QWidget* w) { return w->geometry().center(); }
    // Sends the mouse events to the screen itself rather than to the key label. Each character
    // must be one UTF-16 unit with a key of its own. A failed check leaves this helper only, and
    // the calling test runs on, already marked as failed.
    static void type(JobKeypadScreen* s, const QString& characters)
    {
        for (QChar c : characters) {
            // Looked up again for each character, because the current key set may change between
            // presses.
            KeyPadLabel* k = key(s, QString(c));
            QVERIFY2(k, qPrintable(QString(c)));
            QTest::mousePress(s, Qt::LeftButton, Qt::NoModifier, centre(k));
            QTest::mouseRelease(s, Qt::LeftButton, Qt::NoModifier, centre(k));
        }
    }
    static void click(JobKeypadScreen* s, const char* name)
    {
        QTest::mouseClick(s->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }

    // Takes the picture, checks it, compares it with the earlier ones and stores it. The tests run
    // in the order of their declaration, so the first picture meets no other and the fifth meets
    // four.
    void keep(const QString& name, QWidget* window)
    {
        // Lets pending show, layout and paint events run, so the picture is not taken of a
        // half-built screen.
        QCoreApplication::processEvents();
        QImage image;
        // Under X the picture comes from the display itself.
        if (QGuiApplication::platformName() == QLatin1String("xcb") && window->windowHandle()) {
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QTest::qWait(50); // let the X server finish drawing
            image = window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
        } else {
            // Other platforms paint the widget straight into a pixmap, which needs no display.
            image = window->grab().toImage();
        }
        QVERIFY(!image.isNull());
        // The size is in device pixels: a scale factor of 2 would give 640 x 480 doubled in both
        // directions, and fail here.
        QCOMPARE(image.size(), QSize(320, 480));
        for (auto it = m_renders.cbegin(); it != m_renders.cend(); ++it)
            QVERIFY2(it.value() != image, qPrintable(name + QStringLiteral(" looks like ") + it.key()));
        // Stored only after the comparison, otherwise the picture would be compared with itself
        // and fail.
        m_renders.insert(name, image);
        const QString dir = qEnvironmentVariable("VELMARIN_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            // An existing directory is fine here. If it cannot be made, the save below fails and
            // reports it.
            QDir().mkpath(dir);
            QVERIFY(image.save(dir + QStringLiteral("/") + name + QStringLiteral(".png")));
        }
    }

    // Language and font are set before the screen is built, so that its constructor already finds
    // both. They apply to the whole process and stay until the next call or cleanupTestCase(). The
    // caller owns the screen, which closes when the test function ends.
    std::unique_ptr<ShownKeypadScreen> screenIn(const QString& code)
    {
        DataManager::instance()->setLanguageCode(code);
        QApplication::setFont(LocaleHelper::instance()->determineFontFromCountryCode(code));
        auto s = std::make_unique<ShownKeypadScreen>();
        // Without a frame, at a fixed size and in the corner, the window covers exactly the 320 x
        // 480 pixels that keep() expects.
        s->setWindowFlags(Qt::FramelessWindowHint);
        s->setFixedSize(320, 480);
        s->move(0, 0);
        s->show();
        return s;
    }

private slots:
    void initTestCase()
    {
        TestSupport::failOnUnexpectedWarnings();
        // The demo layouts, in a root of our own: the language switch writes its file there.
        m_root = TestSupport::makeTemporaryDeviceRoot();
        // QFile::copy() does not create directories, so the target must exist before the loop.
        QVERIFY(QDir().mkpath(m_root + QStringLiteral("/opt/GUI/Keypad")));
        const QString demo = QStringLiteral(VELMARIN_DEVICE_DIR "/opt/GUI/Keypad/");
        for (const QString& name : QDir(demo).entryList({QStringLiteral("keypad_*.xml")}))
            QVERIFY(QFile::copy(demo + name, m_root + QStringLiteral("/opt/GUI/Keypad/") + name));
    }

    // The language and the font belong to the process, not to a screen, so they are put back here.
    void cleanupTestCase()
    {
        DataManager::instance()->setLanguageCode(QStringLiteral("en"));
        TestSupport::applyTestFont();
    }

    // The last press is held while keep() takes the picture, and released afterwards at a point
    // away from the T key. Releasing earlier would lose the bubble.
    void english()
    {
        auto s = screenIn(QStringLiteral("en"));
        type(s.get(), QStringLiteral("JOB"));
        click(s.get(), "BtnSpace");
        type(s.get(), QStringLiteral("42"));
        // A finger resting on T shows its bubble.
        QTest::mousePress(s.get(), Qt::LeftButton, Qt::NoModifier, centre(key(s.get(), QStringLiteral("T"))));
        keep(QStringLiteral("keyboard-en"), s.get());
        QTest::mouseRelease(s.get(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }

    // The capital F has to be typed before Shift and the small letters after it, since key()
    // matches case. The ü is looked up as a single key, not composed.
    void german()
    {
        auto s = screenIn(QStringLiteral("de"));
        type(s.get(), QStringLiteral("F"));
        click(s.get(), "BtnShift");
        type(s.get(), QStringLiteral("arbe"));
        click(s.get(), "BtnSpace");
        type(s.get(), QStringLiteral("grün"));
        keep(QStringLiteral("keyboard-de"), s.get());
    }

    // Keys are found by their Latin letters. The second syllable gets no Enter, so its popup is
    // still open for the picture, and the check before keep() makes sure of that.
    void koreanMidComposition()
    {
        auto s = screenIn(QStringLiteral("ko"));
        type(s.get(), QStringLiteral("HAN"));
        click(s.get(), "BtnEnter");
        // The everyday spelling: the common 국 leads the syllables of guk.
        type(s.get(), QStringLiteral("GUK"));
        QVERIFY(s->multilingualPopup());
        keep(QStringLiteral("keyboard-ko"), s.get());
    }

    void simplifiedChineseMidComposition()
    {
        auto s = screenIn(QStringLiteral("zh_Hans"));
        type(s.get(), QStringLiteral("ZHONG"));
        click(s.get(), "BtnEnter");
        type(s.get(), QStringLiteral("WEN"));
        QVERIFY(s->multilingualPopup());
        keep(QStringLiteral("keyboard-zh-hans"), s.get());
    }

    // Here the keys carry phonetic symbols: three make the first syllable and two the second,
    // which again stays unconfirmed so that the popup is in the picture.
    void traditionalChineseMidComposition()
    {
        auto s = screenIn(QStringLiteral("zh_Hant"));
        type(s.get(), QStringLiteral("ㄓㄨㄥ"));
        click(s.get(), "BtnEnter");
        type(s.get(), QStringLiteral("ㄨㄣ"));
        QVERIFY(s->multilingualPopup());
        keep(QStringLiteral("keyboard-zh-hant"), s.get());
    }
};

VELMARIN_TEST_MAIN(tst_KeyboardRender)
#include "tst_keyboardrender.moc"
