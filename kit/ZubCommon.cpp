/*
 * Helpers shared by the kit's dialogs: a theme flag cached for the whole run, the setting and
 * reading of a dialog's modal result, splitting of "tooltip|long text" hints, and resetting of the
 * override cursor. Only ThemesActive and SetThemesActive share state, the cached flag.
 */
#include "kit/ZubCommon.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace {
// Empty until the first ThemesActive call or a SetThemesActive call.
std::optional<bool> g_themesActive;

// The classic "windows" style is the unthemed look; every other style draws
// its own themed push buttons.
bool detectThemes()
{
    // Before a QApplication exists this answers true, and ThemesActive keeps that answer for the
    // rest of the run.
    if (!qApp)
        return true;
    const QStyle *style = QApplication::style();
    return !(style && style->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0);
}
}

bool ThemesActive()
{
    if (!g_themesActive)
        g_themesActive = detectThemes();
    return *g_themesActive;
}

void SetThemesActive(bool active) { g_themesActive = active; }

void SetModalResult(QDialog *dialog, int result)
{
    if (!dialog)
        return;
    dialog->setResult(result);
    if (result == mrNone)
        return;
    // The deferred close does nothing if the dialog was deleted, hidden, or given another result
    // (such as mrNone) before the event loop reaches it.
    QPointer<QDialog> guard(dialog);
    QTimer::singleShot(0, dialog, [guard, result] {
        if (guard && guard->isVisible() && guard->result() == result)
            guard->done(result);
    });
}

int ModalResult(const QDialog *dialog) { return dialog ? dialog->result() : mrNone; }

QString GetShortHint(const QString &hint)
{
    // For "Save|Saves the file" the short hint is "Save" and the long one "Saves the file"; for
    // "Save" both are "Save".
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString GetLongHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void SetHint(QWidget *widget, const QString &hint)
{
    if (!widget)
        return;
    widget->setToolTip(GetShortHint(hint));
    widget->setStatusTip(GetLongHint(hint));
}

void ResetScreenCursor()
{
    // Changes the cursor only while an override cursor is set; otherwise the cursor is left as it
    // is.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
}
