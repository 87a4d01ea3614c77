#include "window/TSkinData.h"

#include <QApplication>
#include <QFile>
#include <QPalette>
#include <QRegularExpression>
#include <QWidget>

QColor TSkinFile::Color(const QString &key) const
{
    const QString v = Header.value(key.toLower()).trimmed();
    if (v.isEmpty())
        return {};
    QColor c = QColor::fromString(v);
    return c.isValid() ? c : QColor();
}

QMap<QString, QString> TSkinFile::ParseHeader(const QString &text)
{
    QMap<QString, QString> header;
    // Only the first comment block, and only when it opens the file.
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1String("/*")))
        return header;
    const int end = t.indexOf(QLatin1String("*/"));
    const QString block = t.mid(2, end < 0 ? -1 : end - 2);
    static const QRegularExpression keyLine(QStringLiteral("^\\s*\\*?\\s*([A-Za-z][A-Za-z0-9_]*)\\s*:\\s*(.*?)\\s*$"));
    for (const QString &line : block.split(QLatin1Char('\n'))) {
        const auto m = keyLine.match(line);
        if (!m.hasMatch())
            continue;
        QString value = m.captured(2);
        // Allow a comment after the value, separated by blanks.
        const int gap = value.indexOf(QRegularExpression(QStringLiteral("\\s{2,}")));
        if (gap > 0)
            value = value.left(gap);
        header.insert(m.captured(1).toLower(), value.trimmed());
    }
    return header;
}

bool TSkinFile::Load(const QString &fileName)
{
    QFile f(fileName);
    if (fileName.isEmpty() || !f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    // Style sheets are UTF-8 text; a skin is small, but a runaway file must
    // not eat the memory.
    const QByteArray bytes = f.read(1024 * 1024);
    const QString text = QString::fromUtf8(bytes);
    StyleSheet = text;
    Header = ParseHeader(text);
    return true;
}

TSkinData::TSkinData(QObject *parent)
    : QObject(parent)
{
}

void TSkinData::SetTarget(QWidget *target)
{
    m_target = target;
    apply();
}

void TSkinData::SetActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    apply();
    emit SkinChanged();
}

void TSkinData::SetSkinFile(const QString &fileName)
{
    TSkinFile skin;
    if (!skin.Load(fileName))
        return;
    m_fileName = fileName;
    m_skin = skin;
    apply();
    emit SkinChanged();
}

QColor TSkinData::FaceColor() const
{
    const QColor c = m_skin.Color(QStringLiteral("FaceColor"));
    return c.isValid() ? c : QApplication::palette().color(QPalette::Button);
}

QColor TSkinData::WindowColor() const
{
    const QColor c = m_skin.Color(QStringLiteral("WindowColor"));
    return c.isValid() ? c : QApplication::palette().color(QPalette::Base);
}

void TSkinData::Reapply()
{
    apply();
}

void TSkinData::apply()
{
    if (!m_target)
        return;
    const QString sheet = m_active ? m_skin.StyleSheet : QString();
    if (m_target->styleSheet() != sheet)
        m_target->setStyleSheet(sheet);
    if (m_active)
        emit FormSkin(m_target);
}
