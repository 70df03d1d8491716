/*
 * Compares the covers a screen counts with what is visible and what a tap hits, and words the
 * first mismatch it meets. coverFault() goes through the top screen's own covers first, then
 * through the siblings stacked above that screen. holderOf() finds the screen a stray widget
 * belongs to, and name() puts widgets into the message.
 */
#include "CoverCheck.h"

#include "DaddyPanel.h"
#include "ScreenMaster.h"

#include <QApplication>

namespace {
QString name(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("nothing");
    const QString cls = QString::fromLatin1(widget->metaObject()->className());
    return widget->objectName().isEmpty() ? cls : QStringLiteral("%1 \"%2\"").arg(cls, widget->objectName());
}

// The screen of the stack that counts the widget as a cover, if any.
DaddyPanel* holderOf(const ScreenMaster& master, QWidget* widget)
{
    for (QWidget* w : master.screens()) {
        auto* screen = qobject_cast<DaddyPanel*>(w);
        if (screen && screen->covers().contains(widget))
            return screen;
    }
    return nullptr;
}
} // namespace

QString coverFault(const ScreenMaster& master)
{
    auto* top = qobject_cast<DaddyPanel*>(master.currentScreen());
    // With no DaddyPanel on top there are no covers to compare, which counts as no fault.
    if (!top)
        return QString();
    const QVector<QWidget*> covers = top->covers();
    for (int i = 0; i < covers.size(); ++i) {
        QWidget* cover = covers.at(i);
        if (!cover->isVisible())
            return QStringLiteral("%1 counts %2 as covering it, which is not shown").arg(name(top), name(cover));
        // Where a finger on the cover's centre lands.
        QWidget* hit = QApplication::widgetAt(cover->mapToGlobal(cover->rect().center()));
        bool reached = false;
        // Starts at i, not 0. With covers A then B, a tap on A's centre may land in B, but one on
        // B's centre that lands in A is a fault.
        for (int j = i; j < covers.size() && !reached; ++j)
            reached = hit && (hit == covers.at(j) || covers.at(j)->isAncestorOf(hit));
        if (!reached)
            return QStringLiteral("%1 counts %2 as covering it, and a tap at its centre reaches %3")
                .arg(name(top), name(cover), name(hit));
    }
    // Siblings are stacked in the order of their parent's children.
    const QObjectList children = master.children();
    for (int k = children.indexOf(top) + 1; k < children.size(); ++k) {
        auto* widget = qobject_cast<QWidget*>(children.at(k));
        if (!widget || widget->isWindow() || !widget->isVisible() || covers.contains(widget))
            continue;
        // A widget that no screen counts as a cover is let pass.
        if (DaddyPanel* holder = holderOf(master, widget))
            return QStringLiteral("%1 of %2 is shown over the top screen %3").arg(name(widget), name(holder), name(top));
    }
    return QString();
}
