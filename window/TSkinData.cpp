#include "window/TSkinData.h"

#include <QApplication>
#include <QFile>
#include <QMetaEnum>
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

QPalette TSkinFile::BasePalette()
{
    // The light grey of the widget styles; the constructor derives the
    // shades, the text (black), the edits (white) and greyed text from it.
    const QColor face(0xef, 0xef, 0xef);
    QPalette p(face, face);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, QColor(0x30, 0x8c, 0xc6));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::PlaceholderText, QColor(0x6e, 0x6e, 0x6e));
        p.setColor(group, QPalette::Link, QColor(0x00, 0x00, 0xcc));
        p.setColor(group, QPalette::LinkVisited, QColor(0x55, 0x1a, 0x8b));
        p.setColor(group, QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
        p.setColor(group, QPalette::ToolTipText, Qt::black);
    }
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::white);
    return p;
}

QPalette TSkinFile::Palette() const
{
    QPalette p = BasePalette();
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    for (int i = 0; i < roles.keyCount(); ++i) {
        const auto role = QPalette::ColorRole(roles.value(i));
        if (role >= QPalette::NColorRoles || role == QPalette::NoRole)
            continue;
        const QColor c = Color(QLatin1String(roles.key(i)));
        if (!c.isValid())
            continue;
        // Text colours stay greyed on disabled controls; faces are the same
        // in every state.
        const bool text = role == QPalette::WindowText || role == QPalette::Text || role == QPalette::ButtonText
                          || role == QPalette::PlaceholderText || role == QPalette::HighlightedText;
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            if (!text || group != QPalette::Disabled)
                p.setColor(group, role, c);
        }
        if (role == QPalette::Button) {
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                p.setColor(group, QPalette::Light, c.lighter(150));
                p.setColor(group, QPalette::Midlight, c.lighter(125));
                p.setColor(group, QPalette::Mid, c.darker(150));
                p.setColor(group, QPalette::Dark, c.darker(200));
            }
        }
    }
    return p;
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

TSkinData::~TSkinData()
{
    applyPalette(false);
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
    return c.isValid() ? c : m_skin.Palette().color(QPalette::Button);
}

QColor TSkinData::FaceTextColor() const
{
    const QColor c = m_skin.Color(QStringLiteral("FaceTextColor"));
    return c.isValid() ? c : m_skin.Palette().color(QPalette::ButtonText);
}

QColor TSkinData::WindowColor() const
{
    const QColor c = m_skin.Color(QStringLiteral("WindowColor"));
    return c.isValid() ? c : m_skin.Palette().color(QPalette::Base);
}

QColor TSkinData::WindowTextColor() const
{
    const QColor c = m_skin.Color(QStringLiteral("WindowTextColor"));
    return c.isValid() ? c : m_skin.Palette().color(QPalette::Text);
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
    // The style sheet is worked out against the application's palette, so
    // the palette changes first when a skin comes and last when it goes.
    if (m_active)
        applyPalette(true);
    if (m_target->styleSheet() != sheet)
        m_target->setStyleSheet(sheet);
    if (m_active)
        emit FormSkin(m_target);
    else
        applyPalette(false);
}

void TSkinData::applyPalette(bool skinned)
{
    if (skinned) {
        if (!m_foundPalette) {
            // Kept colour by colour: an application palette nobody set names
            // no colour of its own and would be made anew from the desktop's
            // theme when it comes back, yet a theme may stop giving its
            // colours once the program set a palette (qt6ct does), and the
            // desktop would come back in Qt's light colours.
            QPalette found = QApplication::palette();
            found.setResolveMask(~QPalette::ResolveMask(0));
            m_foundPalette = found;
        }
        QApplication::setPalette(m_skin.Palette());
    } else if (m_foundPalette) {
        QApplication::setPalette(*m_foundPalette);
        m_foundPalette.reset();
    }
}
