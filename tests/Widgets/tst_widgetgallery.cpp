/*
 * Builds a single 660 x 480 window from two 320-pixel screens, a job list on the left and single
 * widgets on the right, then shows it and grabs it as an image. The widgets are put into their
 * states through their own setters and slots, with no worker or device behind them. The test
 * checks that the window can be exposed, that no unexpected warning is raised and that the image
 * has the right size; the look is left to whoever opens the saved picture.
 */
#include "ClickableLabel.h"
#include "FlickButton.h"
#include "FlickList.h"
#include "KLabel.h"
#include "ListingHeader.h"
#include "ProgressBarCircle.h"
#include "SoundRecorder.h"
#include "SpinnyCircle.h"
#include "TestSupport.h"
#include "WebSyncButton.h"
#include "WebSyncWidget.h"
#include "WordWrapButton.h"
#include "XPushButton.h"
#include "XPushButtonWordWrap.h"

#include <QImage>
#include <QLabel>
#include <QMetaObject>

// One window with each widget of the screen framework, as a reader sees them.
// With VELMARIN_GALLERY_OUT set, the window is saved there as PNG
// (tools/render_widget_gallery.sh does so under Xvfb for docs/).
class tst_WidgetGallery : public QObject
{
    Q_OBJECT

private:
    // The type selector also matches subclasses of QPushButton, so one sheet serves the different
    // button classes. The two paths are filled in together by one arg call.
    static QString buttonStyle(const char* image, const char* pressed)
    {
        return QStringLiteral("QPushButton { border-image: url(%1); color: white; }"
                              "QPushButton:pressed { border-image: url(%2); }")
            .arg(QLatin1String(image), QLatin1String(pressed));
    }

    // The row has no parent yet; the caller hands it to the list. Only state 2 is treated apart
    // and then percent is not used. For the other states percent alone decides: 0 leaves the
    // pending image, 42 shows "42%".
    static QWidget* jobRow(const QString& name, const QString& detail, int state, int percent)
    {
        auto* row = new FlickButton;
        row->resize(320, 60);
        row->setBackground(QStringLiteral(":/Assets/listing_header.png"));
        auto* title = new KLabel(name, row);
        title->setGeometry(12, 6, 230, 26);
        // The font is copied, changed and set back, because a widget's font cannot be edited in
        // place.
        QFont f = title->font();
        f.setPointSize(13);
        f.setBold(true);
        title->setFont(f);
        title->setText(name);
        title->setStyleSheet(QStringLiteral("color: rgb(50, 50, 50);"));
        auto* sub = new KLabel(detail, row);
        // Both labels end at x = 242, which leaves the sync indicator its place from 266 to 306 in
        // the 320-pixel row.
        sub->setGeometry(12, 32, 230, 22);
        sub->setStyleSheet(QStringLiteral("color: rgb(110, 110, 110);"));
        auto* sync = new WebSyncWidget(row);
        sync->setGeometry(266, 10, 40, 40);
        // The name has to be set before the report below, as the widget ignores progress for a job
        // other than its own.
        sync->setJobName(name);
        if (state == 2)
            sync->setCompleted(true);
        else
            sync->onWebSync(name, false, percent);
        return row;
    }

    // The caller owns the returned window. What is created with a parent inside it is deleted
    // along with it.
    static QWidget* buildGallery()
    {
        auto* window = new QWidget;
        window->setObjectName(QStringLiteral("WidgetGallery"));
        window->resize(660, 480);
        // A style sheet passes down to child widgets, so the object name confines this background
        // to the window itself.
        window->setStyleSheet(QStringLiteral("#WidgetGallery { background: #90a4ae; }"));

        // Left screen: a list as the job list shows it.
        auto* left = new QWidget(window);
        // The left screen ends at 320 and the right one starts at 340, so a strip of 20 pixels in
        // the window colour separates them.
        left->setGeometry(0, 0, 320, 480);
        // Without this a plain child widget paints no background and the window colour would show
        // through.
        left->setAutoFillBackground(true);
        auto* header = new ListingHeader(QStringLiteral("Jobs"), QStringLiteral("5 of 12"), left);
        header->move(0, 0);
        auto* list = new FlickList(left);
        // The list takes over below the header: 27 + 453 fills the height of 480.
        list->setGeometry(0, 27, 320, 453);
        auto* send = new WebSyncButton;
        // The button and the seven rows, each 60 high, come to 480 pixels, more than the 453 of
        // the list, so the content runs past the visible part as a long job list would.
        list->addWidget(send);
        list->addWidget(jobRow(QStringLiteral("Door panel RAL 7016"), QStringLiteral("12 samples, sent"), 2, 100));
        list->addWidget(jobRow(QStringLiteral("Bumper batch 44"), QStringLiteral("8 samples, uploading"), 1, 42));
        list->addWidget(jobRow(QStringLiteral("Mirror cap"), QStringLiteral("3 samples, pending"), 0, 0));
        list->addWidget(jobRow(QStringLiteral("Spoiler trial"), QStringLiteral("5 samples, pending"), 0, 0));
        list->addWidget(jobRow(QStringLiteral("Wheel arch"), QStringLiteral("2 samples"), 0, 0));
        list->addWidget(jobRow(QStringLiteral("Grille insert"), QStringLiteral("9 samples"), 0, 0));
        list->addWidget(jobRow(QStringLiteral("Tailgate"), QStringLiteral("1 sample"), 0, 0));

        // Right screen: buttons, labels and progress widgets.
        auto* right = new QWidget(window);
        right->setGeometry(340, 0, 320, 480);
        right->setAutoFillBackground(true);
        right->setObjectName(QStringLiteral("RightScreen"));
        // Confined by object name again, or the white would also reach the buttons and labels on
        // this screen.
        right->setStyleSheet(QStringLiteral("#RightScreen { background: white; }"));

        auto* ok = new XPushButton(right);
        ok->setGeometry(20, 16, 120, 48);
        ok->setStyleSheet(buttonStyle(":/Assets/confirm_button.png", ":/Assets/confirm_button_hit.png"));
        ok->setText(QStringLiteral("OK"));
        auto* del = new XPushButtonWordWrap(right);
        del->setGeometry(180, 16, 120, 48);
        del->setStyleSheet(buttonStyle(":/Assets/delete_button.png", ":/Assets/delete_button_hit.png"));
        // Too long for one line at a width of 120, so this button has to show its wrapping.
        del->setText(QStringLiteral("Delete all samples"));
        auto* wrap = new WordWrapButton(right);
        wrap->setStyleSheet(buttonStyle(":/Assets/cancel_button.png", ":/Assets/cancel_button_hit.png"));
        wrap->setGeometry(QRect(20, 76, 280, 56));
        wrap->setFontColor(QColor(255, 255, 255));
        wrap->setText(QStringLiteral("Word-wrapped button text that needs two lines"));

        auto* fitted = new KLabel(right);
        fitted->setGeometry(20, 144, 280, 24);
        // The box stays at 280 x 24, so a long text can fit only by a smaller font.
        fitted->setAutoSize(true);
        fitted->setStyleSheet(QStringLiteral("color: rgb(70, 70, 70);"));
        fitted->setText(QStringLiteral("KLabel shrinks its font until this rather long line of text fits in"));
        auto* link = new ClickableLabel(QStringLiteral("ClickableLabel: tap me"), right);
        link->setGeometry(20, 172, 280, 24);
        link->setStyleSheet(QStringLiteral("color: #1e88e5; text-decoration: underline;"));

        auto* ring = new ProgressBarCircle(right);
        ring->move(20, 208);
        ring->setValue(60);
        auto* spinner = new SpinnyCircle(right);
        spinner->move(220, 230);
        // Two ticks by hand turn the spinner 120 degrees before the window is shown. Its timer
        // starts on showing, so the grabbed angle may be further on; nothing here depends on it.
        for (int i = 0; i < 2; ++i)
            QMetaObject::invokeMethod(spinner, "onTimeout", Qt::DirectConnection);

        const char* syncStates[] = {"pending", "42%", "completed"};
        for (int i = 0; i < 3; ++i) {
            auto* sync = new WebSyncWidget(right);
            // Steps of 42 leave 2 pixels between the 40-pixel indicators, and the last one ends at
            // 274 + 40 = 314, inside the screen.
            sync->setGeometry(190 + i * 42, 310, 40, 40);
            sync->setJobName(QStringLiteral("J"));
            // The first indicator gets no report at all, since a new one already shows the pending
            // image.
            if (i == 1)
                sync->onWebSync(QStringLiteral("J"), false, 42);
            else if (i == 2)
                sync->setCompleted(true);
            auto* caption = new QLabel(QString::fromLatin1(syncStates[i]), right);
            // Being 48 wide, the caption starts 4 pixels further left to share the indicator's
            // centre: 186 + 24 equals 190 + 20.
            caption->setGeometry(186 + i * 42, 350, 48, 14);
            caption->setAlignment(Qt::AlignCenter);
            QFont small = caption->font();
            // A size in pixels keeps the caption within its 14-pixel height whatever the screen's
            // resolution in dots per inch.
            small.setPixelSize(9);
            caption->setFont(small);
        }

        // Made before the state icons, because later siblings are stacked on top: created after
        // them, the strip would cover them.
        auto* icons = new QLabel(right);
        icons->setGeometry(0, 380, 320, 28);
        icons->setPixmap(QPixmap(QStringLiteral(":/Assets/status_bar.png")));
        const char* stateIcons[] = {":/Assets/calibrate_needed_icon.png", ":/Assets/calibrate_status_icon.png",
                                    ":/Assets/wifi_not_connected.png", ":/Assets/wifi_1bar.png",
                                    ":/Assets/wifi_2bar.png", ":/Assets/wifi_3bar.png",
                                    ":/Assets/battery_not_present.png", ":/Assets/battery_10.png",
                                    ":/Assets/battery_50.png", ":/Assets/battery_100.png",
                                    ":/Assets/battery_charging.png"};
        // Eleven icons of 28 pixels starting at 4 end at 312, just within the 320 of the strip;
        // there is no room for a twelfth.
        int x = 4;
        for (const char* icon : stateIcons) {
            auto* l = new QLabel(right);
            l->setGeometry(x, 380, 28, 28);
            l->setPixmap(QPixmap(QString::fromLatin1(icon)));
            x += 28;
        }
        auto* infoIcon = new QLabel(right);
        infoIcon->setGeometry(90, 418, 50, 50);
        infoIcon->setPixmap(QPixmap(QStringLiteral(":/Assets/info_popup_icon.png")));
        auto* alertIcon = new QLabel(right);
        alertIcon->setGeometry(180, 418, 50, 50);
        alertIcon->setPixmap(QPixmap(QStringLiteral(":/Assets/alert_popup_red_icon.png")));
        return window;
    }

private slots:
    void initTestCase() { TestSupport::failOnUnexpectedWarnings(); }

    void galleryRenders()
    {
        // Declared before the window and therefore destroyed after it, so it is there for the
        // whole life of the widgets.
        SoundRecorder recorder;
        // Frees the window with its children even when a failed check returns early from the test.
        QScopedPointer<QWidget> window(buildGallery());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.data()));
        // Works off events still queued after the exposure, so that pending layout and paint
        // requests are done before the grab.
        QCoreApplication::processEvents();
        const QImage image = window->grab().toImage();
        // The image is measured in device pixels, so this holds at a scale factor of 1; at 2 it
        // would be 1320 x 960.
        QCOMPARE(image.size(), QSize(660, 480));
        // Unset and empty are treated alike: nothing is written. When a path is given, a failed
        // save fails the test, and the format is PNG whatever the file's suffix.
        const QString out = qEnvironmentVariable("VELMARIN_GALLERY_OUT");
        if (!out.isEmpty())
            QVERIFY(image.save(out, "PNG"));
    }
};

VELMARIN_TEST_MAIN(tst_WidgetGallery)
#include "tst_widgetgallery.moc"
